/*
 * Implements the radio's side of each command exchange on top of RadioLine: reading a command's
 * argument bytes, waiting for the program's ACK of a reply, checking a required pause, and sending
 * the closing acknowledgement a fault may change. Each wait gets its own deadline counted from the
 * call. Missing turns a byte that never came into a SimResult, and only timeouts and wrong bytes
 * are recorded as violations in RadioState.
 */
#include "sim/session_io.h"

#include <string>

#include "sim/radio_wire.h"

namespace qrt {

using namespace sim_wire;
using std::chrono::milliseconds;

namespace {

// Why no byte came.
SimResult Missing(RadioLine::Got g) {
  // Re-entry and stop come back as their own results; any other way of getting no byte becomes
  // kTimeout.
  switch (g) {
    case RadioLine::Got::kReentry: return SimResult::kStartedOver;
    case RadioLine::Got::kStop: return SimResult::kStopped;
    default: return SimResult::kTimeout;
  }
}

}  // namespace

SimResult SessionIo::ReadArgs(std::uint8_t* out, std::size_t n, const char* what) {
  for (std::size_t i = 0; i < n; ++i) {
    // Each byte gets a full second from when it is awaited, so a slow but steady sender never
    // times out.
    const Got g = Next(out[i], Clock::now() + milliseconds(1000));
    if (g == Got::kByte) continue;
    if (g == Got::kTimeout)
      state_.Violate(Violation::kIncompleteCommand, std::string(what) + ": the command's bytes stopped");
    return Missing(g);
  }
  return SimResult::kOk;
}

void SessionIo::CheckPause(Clock::time_point since, milliseconds pause, const char* what) {
  const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - since);
  // A millisecond of slack for the clocks of the two ends.
  if (waited + milliseconds(1) < pause)
    state_.Violate(Violation::kTooEarly, std::string(what) + " came " + std::to_string(waited.count()) +
                                             " ms after; the radio needs " + std::to_string(pause.count()) + " ms");
}

SimResult SessionIo::ExpectPcAck(const char* what) {
  std::uint8_t b = 0;
  const Got g = Next(b, Clock::now() + milliseconds(2000));
  if (g == Got::kTimeout) state_.Violate(Violation::kMissingAck, std::string(what) + ": no ACK for the reply");
  if (g != Got::kByte) return Missing(g);
  if (b != kAck) {
    state_.Violate(Violation::kUnexpectedByte, std::string(what) + ": " + Hex(b, 2) + " where the ACK belongs");
    line_.PushBack(b);  // perhaps the next command
    return SimResult::kUnexpectedByte;
  }
  return SimResult::kOk;
}

SimResult SessionIo::SendForAck(const std::uint8_t* data, std::size_t n, const char* what) {
  if (const SimResult r = Send(data, n); r != SimResult::kOk) return r;
  return ExpectPcAck(what);
}

SessionIo::Outcome SessionIo::FinalAck(const std::optional<Fault>& f) {
  if (f) {
    switch (f->kind) {
      case FaultKind::kSilence: return Outcome::kDrop;
      case FaultKind::kNak: Reply({kNak}); return Outcome::kContinue;
      case FaultKind::kNoAnswer: return Outcome::kContinue;
      // The noise fault sends its stray bytes and then falls through to the ACK; the NAK and
      // no-answer faults take the ACK's place.
      case FaultKind::kNoiseBeforeAck: Reply(kNoise, sizeof kNoise); break;
      default: break;
    }
  }
  Reply({kAck});
  return Outcome::kContinue;
}

void SessionIo::DropRest() {
  std::uint8_t b = 0;
  // Reads until 30 ms pass with no byte, or Next reports anything other than a byte.
  while (Next(b, Clock::now() + milliseconds(30)) == Got::kByte) {
  }
}

}  // namespace qrt
