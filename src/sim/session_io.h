#pragma once
// The radio's side of a session on its line, as both protocols use it: bytes in and out,
// and the small exchanges every command is made of (its argument bytes, the program's ACK
// of a reply, a pause the program must keep, the acknowledgement a fault may spoil). What
// goes wrong is recorded as a violation. Runs on the radio's thread.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include "sim/faults.h"
#include "sim/radio_line.h"
#include "sim/radio_state.h"

namespace qrt {

class SessionIo {
 public:
  using Clock = std::chrono::steady_clock;
  using Got = RadioLine::Got;
  // What the session does after a command: serve the next one, or drop out of the session
  // without a word (a silent fault).
  enum class Outcome { kContinue, kDrop };

  SessionIo(RadioLine& line, RadioState& state) : line_(line), state_(state) {}

  RadioLine& Line() { return line_; }
  bool Pacing() const { return line_.Pacing(); }
  void SleepUntil(Clock::time_point t) { line_.SleepUntil(t); }
  Got Next(std::uint8_t& b, Clock::time_point deadline) { return line_.Next(b, deadline); }
  // A reply the program answers: kOk, or what stopped it (RadioLine::Send).
  SimResult Send(const std::uint8_t* data, std::size_t n) { return line_.Send(data, n); }
  // Bytes that end an exchange (an ACK, a NAK, a wrong answer, noise): nothing waits for an
  // answer to them, so a send that fails changes nothing here; a stopping radio ends the
  // session at its next wait.
  void Reply(const std::uint8_t* data, std::size_t n) { (void)line_.Send(data, n); }
  void Reply(std::initializer_list<std::uint8_t> bytes) { (void)line_.Send(bytes); }

  // The command's next `n` bytes: kOk; kTimeout when they stopped coming (recorded as an
  // incomplete command), kStartedOver or kStopped.
  SimResult ReadArgs(std::uint8_t* out, std::size_t n, const char* what);
  // The program's ACK of a reply: kOk; kTimeout (recorded as a missing ACK), kStartedOver,
  // kStopped, or kUnexpectedByte (recorded; the byte is put back, perhaps the next command).
  SimResult ExpectPcAck(const char* what);
  // A reply, then the program's ACK of it: the first result that is not kOk, or kOk.
  SimResult SendForAck(const std::uint8_t* data, std::size_t n, const char* what);
  SimResult SendForAck(std::initializer_list<std::uint8_t> bytes, const char* what) {
    return SendForAck(bytes.begin(), bytes.size(), what);
  }
  // A violation when the program did not wait `pause` since `since`.
  void CheckPause(Clock::time_point since, std::chrono::milliseconds pause, const char* what);
  // The acknowledgement that ends a command, as the step's fault (if any) has it.
  Outcome FinalAck(const std::optional<Fault>& f);
  // Takes what is left of a refused command off the line: it came in the same burst.
  void DropRest();

 private:
  RadioLine& line_;
  RadioState& state_;
};

}  // namespace qrt
