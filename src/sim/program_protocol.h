#pragma once
// The radio's side of the programming protocol: the program (the PC) sends a command and the
// radio answers with data and/or an acknowledgement byte. Identification, the product
// information, the serial number and the end of a session are the same in test mode, which
// hands them here. Runs on the radio's thread.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>

#include "sim/radio_config.h"
#include "sim/radio_line.h"
#include "sim/radio_state.h"
#include "sim/session_io.h"
#include "sim/sim_result.h"

namespace qrt {

class ProgramProtocol {
 public:
  using Clock = std::chrono::steady_clock;
  using Outcome = SessionIo::Outcome;
  // Saves the memory where it is kept: kOk (also when it is kept in the process only), or
  // why its file could not be written.
  using KeepMemoryFn = std::function<SimResult()>;

  ProgramProtocol(const VirtualRadioConfig& config, RadioLine& line, RadioState& state, KeepMemoryFn keepMemory);

  // An entry string came: the passwords the memory holds now guard the session.
  void Begin();
  // The entry ACK was handed to the line at `ackAt`; in programming mode the first STX
  // must keep its pause after it.
  void Entered(Clock::time_point ackAt, bool programming);
  // Serves the command whose first byte is `cmd`; `ended` once it ended the session.
  Outcome Command(std::uint8_t cmd, bool& ended);

  // The commands test mode answers as programming mode does.
  Outcome Identify();
  Outcome ProductInfoCmd();
  Outcome SerialNumberCmd();  // "U" has been taken
  Outcome EndCmd(bool& ended);

 private:
  Outcome Password(bool overwrite);
  Outcome ReadBlockCmd();
  Outcome WriteBlockCmd();
  Outcome ChecksumCmd();
  Outcome RestoreCmd();
  bool LockedRead(std::uint16_t address, int length) const;
  bool LockedWrite(std::uint16_t address, int length) const;
  std::array<std::uint8_t, 2> Checksum() const;

  const VirtualRadioConfig& config_;
  SessionIo io_;
  RadioState& state_;
  KeepMemoryFn keepMemory_;
  bool readUnlocked_ = false;
  bool writeUnlocked_ = false;
  Clock::time_point entryAckAt_{};
  bool identifyPending_ = false;  // the first STX of a session must keep its pause
  std::uint32_t seed_ = 0x5A17C0DEu;
};

}  // namespace qrt
