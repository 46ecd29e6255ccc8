// The radio's thread: it waits for an entry string, answers the entry handshake and hands
// the session's bytes to the protocol the entry chose, until the session ends or the
// program starts over.
#include <string>

#include "sim/radio_wire.h"
#include "sim/virtual_radio.h"

namespace qrt {

using namespace sim_wire;
using std::chrono::milliseconds;

namespace {

constexpr int kProgramBaud = 19200;
constexpr int kTestBaud = 9600;

}  // namespace

void VirtualRadio::Serve() {
  if (config_.loop) {
    LoopPlug plug(config_.loopFault);
    while (!line_.StopRequested()) (void)line_.Reflect(plug, Clock::now() + milliseconds(200));
    return;
  }
  RadioLine::Entry pending = RadioLine::Entry::kNone;
  while (!line_.StopRequested()) {
    if (pending == RadioLine::Entry::kNone) {
      // Out of a session everything but an entry string is line noise.
      state_.SetMode(Mode::kIdle);
      pending = line_.WaitForEntry();
    }
    if (pending == RadioLine::Entry::kNone) break;
    const RadioLine::Entry which = pending;
    pending = RadioLine::Entry::kNone;
    if (EntryHandshake(which) != SimResult::kOk) {
      state_.SetMode(Mode::kIdle);
      continue;
    }
    pending = ServeSession(which);
  }
  FinishSession();
}

// SYN at the entry speed, then ACK once the program has switched the line to the session's
// speed with 2 stop bits (19200 for programming, 9600 for test mode).
SimResult VirtualRadio::EntryHandshake(RadioLine::Entry which) {
  const bool program = which == RadioLine::Entry::kProgram;
  testMode_.Begin();
  state_.Hold()->bench = BenchState{};
  program_.Begin();
  const int sessionBaud = program ? kProgramBaud : kTestBaud;
  line_.BeginSession(sessionBaud);
  const std::string name = program ? "program" : "test";

  const auto fault = state_.TakeFault(LineStep::kEntry);
  if (fault && fault->kind == FaultKind::kSilence) {
    state_.Served(name + " entry ignored (silence)");
    return SimResult::kEntryRefused;
  }
  if (const SimResult r = line_.Send({kSyn}); r != SimResult::kOk) return r;

  // A radio switches its own line a fixed time after SYN, whatever the program does: the
  // ACK then leaves at the session's speed, and a program that has not switched its line
  // by then receives it garbled.
  line_.SleepUntil(Clock::now() + milliseconds(config_.entryAckDelayMs));
  if (line_.StopRequested()) return SimResult::kStopped;
  int baud = 0;
  bool twoStop = false, framingOk = false;
  // A line that cannot be asked leaves baud 0: a wrong speed, which the checks below report.
  (void)line_.Settings(baud, twoStop, framingOk);
  if (baud != sessionBaud || !twoStop || !framingOk) {
    const std::string when = " when the " + name + " entry ACK was due";
    if (baud == config_.entryBaud && baud != sessionBaud)
      state_.Violate(Violation::kNoLineSwitch, "the line was still at " + std::to_string(baud) + " baud" + when);
    else if (baud != sessionBaud)
      state_.Violate(Violation::kWrongBaud, "the line was at " + std::to_string(baud) + " baud" + when + "; expected " +
                                                std::to_string(sessionBaud));
    else if (!twoStop)
      state_.Violate(Violation::kOneStopBit, "the line had 1 stop bit" + when);
    else
      state_.Violate(Violation::kBadFraming, "the line was not 8 data bits without parity" + when);
    (void)line_.Send({kGarbledAck});  // the session is refused whatever became of it
    return SimResult::kEntryRefused;
  }

  state_.SetMode(program ? Mode::kProgram : Mode::kTest);
  {
    const auto held = state_.Hold();
    ++(program ? held->log.programSessions : held->log.testSessions);
  }
  if (fault) {
    switch (fault->kind) {
      case FaultKind::kNak:
        state_.Served(name + " entry refused (nak)");
        (void)line_.Send({kNak});
        return SimResult::kEntryRefused;
      case FaultKind::kNoAnswer:
        state_.Served(name + " entry without ack (no-answer)");
        return SimResult::kEntryRefused;
      case FaultKind::kNoiseBeforeAck: (void)line_.Send(kNoise, sizeof kNoise); break;
      default: break;
    }
  }
  if (const SimResult r = line_.Send({kAck}); r != SimResult::kOk) return r;
  // Timed from the ACK's hand-over to the line: taken after Send returns, a thread that
  // lost the processor in between would stamp it late and blame a computer that waited.
  program_.Entered(line_.LastSentAt(), program);
  state_.Served(name + " entry at " + std::to_string(config_.entryBaud));
  return SimResult::kOk;
}

// Serves commands until the session ends (Entry::kNone) or the program starts over.
RadioLine::Entry VirtualRadio::ServeSession(RadioLine::Entry which) {
  while (!line_.StopRequested()) {
    std::uint8_t b = 0;
    const RadioLine::Got g = line_.Next(b, Clock::now() + std::chrono::hours(1));
    if (g == RadioLine::Got::kStop) break;
    if (g == RadioLine::Got::kTimeout) continue;
    if (g == RadioLine::Got::kReentry) {
      const RadioLine::Entry again = line_.TakeEntry();
      FinishSession();
      return again;
    }
    bool ended = false;
    const SessionIo::Outcome o =
        which == RadioLine::Entry::kProgram ? program_.Command(b, ended) : testMode_.Command(b, ended);
    if (o == SessionIo::Outcome::kDrop || ended) break;
  }
  FinishSession();
  return RadioLine::Entry::kNone;
}

void VirtualRadio::FinishSession() {
  state_.SetMode(Mode::kIdle);
  line_.SetKey(0);
  if (state_.TakeChanged() && KeepMemory() != SimResult::kOk) state_.MarkChanged();
}

}  // namespace qrt
