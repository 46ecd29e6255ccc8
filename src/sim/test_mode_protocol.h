#pragma once
// The radio's test mode: test channels and signalling, the transmitter and the switches of
// the test dialog, and the adjustment items that end up in the srgurn block. The items are
// those of the model table, so the program and the radio agree on every code. What test
// mode shares with programming (identification, product information, serial number, end)
// is answered by the programming protocol. Runs on the radio's thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "model/adjust_items.h"
#include "sim/faults.h"
#include "sim/program_protocol.h"
#include "sim/radio_line.h"
#include "sim/radio_state.h"
#include "sim/session_io.h"

namespace qrt {

class TestModeProtocol {
 public:
  using Clock = std::chrono::steady_clock;
  using Outcome = SessionIo::Outcome;

  TestModeProtocol(RadioLine& line, RadioState& state, ProgramProtocol& shared);

  // An entry string came: no item is adjusted yet.
  void Begin() { adjust_.clear(); }
  // Serves the command whose first byte is `cmd`; `ended` once it ended the session. Each
  // command has a handler of its own; a code that none claims is an adjustment item's.
  Outcome Command(std::uint8_t cmd, bool& ended);

 private:
  using Serve = Outcome (TestModeProtocol::*)();

  // Dispatch: the commands programming mode answers for test mode, and the handler a code
  // has (none for an adjustment item).
  std::optional<Outcome> SharedCommand(std::uint8_t cmd, bool& ended);
  static Serve HandlerOf(std::uint8_t cmd);
  Outcome CommandFault(std::uint8_t cmd, const Fault& f);

  // Replies: ACK what was done, NAK what was refused.
  Outcome Done(const std::string& what);
  Outcome Refuse(std::string why);
  template <class Apply>
  Outcome SetBench(Apply apply, const std::string& what);  // then Done
  // The argument of a switch; none when it did not come or was neither (then refused).
  std::optional<bool> ReadOnOff(const char* what);
  // Data the program acknowledges, then Done.
  Outcome SendReadout(const std::uint8_t* data, std::size_t n, const char* what);

  // The test dialog's switches and settings.
  Outcome SwitchCmd(const char* what, bool BenchState::*flag);
  Outcome TestChannelCmd();
  Outcome TestSignallingCmd();
  Outcome TransmitCmd();
  Outcome SquelchCmd();
  Outcome ReceiveVolumeCmd();
  // Read-outs.
  Outcome StatusCmd();
  Outcome ReferenceDataCmd();
  Outcome BandLimitsCmd();
  Outcome DateStampCmd();
  // Adjustment.
  Outcome AdjustItemCmd(std::uint8_t code);
  Outcome AdjustValuesCmd();
  Outcome MeasurementCmd();
  Outcome StoreCmd();
  // Values of the adjustment items: the adjusted one if it was changed, else the block's.
  int AdjustValue(std::uint8_t code);
  void SetAdjustValue(std::uint8_t code, int value);
  void StepAutoSrgurn();
  const AdjustItem* ItemOf(std::uint8_t code) const;

  SessionIo io_;
  RadioState& state_;
  ProgramProtocol& shared_;
  std::map<std::uint8_t, int> adjust_;  // adjusted but not yet stored item values
};

}  // namespace qrt
