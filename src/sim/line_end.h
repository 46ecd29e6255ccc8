#pragma once
// The radio's raw end of the wire, below RadioLine: the master side of a pseudo-terminal on
// Linux (pty_line_end.cpp), an in-process line on Windows (in_process_line.h). It moves
// bytes and reports the line settings the program chose; speed checks, the link key,
// pacing and latency stay in RadioLine, so both ends keep the same timing rules and faults.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "comm/serial_port.h"
#include "sim/sim_result.h"

namespace qrt {

// A byte from the program, with the line settings it travelled at.
struct LineByte {
  std::uint8_t raw;
  int baud;
  bool twoStop;
  bool framingOk;  // 8 data bits, no parity
};

class RadioLineEnd {
 public:
  using Clock = std::chrono::steady_clock;
  RadioLineEnd() = default;
  virtual ~RadioLineEnd() = default;
  RadioLineEnd(const RadioLineEnd&) = delete;
  RadioLineEnd& operator=(const RadioLineEnd&) = delete;

  // kOk, or kNoLine with `error` naming the step and the reason.
  virtual SimResult Open(std::string& error) = 0;
  virtual void Close() = 0;
  // The name a program opens to reach the radio: the slave's path, or "virtual".
  virtual const std::string& PortName() const = 0;
  // The line as the program has set it up now: kOk, or kNoLine when it cannot be asked
  // (the arguments are then as they were).
  virtual SimResult Settings(int& baud, bool& twoStop, bool& framingOk) const = 0;
  // Waits for bytes from the program until `deadline`, or until `stop` is set and Wake
  // called; appends what came. kOk when bytes came; kTimeout (nothing by `deadline`),
  // kStopped or kLineFailed when none did.
  virtual SimResult Receive(std::deque<LineByte>& in, Clock::time_point deadline, const std::atomic<bool>& stop) = 0;
  // Hands all `n` bytes to the line, waiting for room until `giveUp`: kOk, or kTimeout (the
  // line stayed full), kStopped or kLineFailed, with some bytes perhaps gone already.
  virtual SimResult Send(const std::uint8_t* data, std::size_t n, Clock::time_point giveUp,
                         const std::atomic<bool>& stop) = 0;
  // Interrupts a Receive or Send (from any thread).
  virtual void Wake() = 0;
  // A device for this process's own program to open the line by PortName().
  virtual std::unique_ptr<SerialDevice> Connect() = 0;
};

// The system's kind of line end.
std::shared_ptr<RadioLineEnd> MakeRadioLineEnd();

}  // namespace qrt
