#pragma once
// What the line showed during one connection, and the one word that sums it up when an
// exchange failed. The protocol engine feeds it (the bytes each way, the step it is at, how
// a step failed); every front end shows the same verdict.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qrt {

class LangText;

// The steps of a connection, named as the virtual radio names its fault steps.
enum class LineStep {
  kNone,
  kEntry,
  kIdentify,
  kProduct,
  kSerial,
  kPassword,
  kReadBlock,
  kWriteBlock,
  kChecksum,
  kEnd,
  kTest
};

enum class LineVerdict {
  kOk,            // nothing failed
  kNoAnswer,      // nothing came back at any speed of the entry
  kEcho,          // only our own bytes came back
  kGarbled,       // bytes came that are no answer of the radio
  kStopped,       // the radio answered, then a reply did not come at a step
  kRefused,       // the radio answered and refused (NAK, model, firmware, password)
  kMissing,       // the port would not open: it does not exist
  kNoPermission,  // ... the user may not open it
  kInUse,         // ... another program holds it
  kNotSerial,     // ... it is no serial device
  kCannotOpen,    // ... for a reason the system did not name
};

const char* LineStepName(LineStep s);        // "entry", "identify", ... "" for kNone
const char* LineVerdictName(LineVerdict v);  // "ok", "no-answer", "echo", ...
// The verdict of a port that would not open, from the system's errno.
LineVerdict OpenVerdict(int openError);

struct LineReport {
  LineVerdict verdict = LineVerdict::kOk;
  LineStep step = LineStep::kNone;
  std::optional<std::uint16_t> address;  // read-block, write-block: the block; test: the command
  std::vector<std::uint8_t> firstBytes;  // garbled: the first bytes that were no answer
  bool failed() const { return verdict != LineVerdict::kOk; }
};

// "stopped at read-block 0x1C0", "garbled at entry (50 52 4F)", "no-answer": the verdict
// as one short token phrase, the same in every language (scripts read it).
std::string LineSummary(const LineReport& r);
// The line a failed exchange adds to its message: the summary and what to do about it.
std::string LineAdvice(const LangText& t, const LineReport& r);

class LineWatch {
 public:
  // A new connection: the port was opened.
  void Reset();
  // The port would not open.
  void OpenFailed(int openError);
  // The protocol engine starts a step.
  void Step(LineStep step, std::optional<std::uint16_t> address = std::nullopt);
  LineStep CurrentStep() const { return step_; }
  // Bytes as they go over the wire (after the link key), and bytes received, including
  // those dropped unread.
  void Sent(const std::uint8_t* data, std::size_t n);
  void Received(const std::uint8_t* data, std::size_t n);
  // The radio gave its first proper answer (the entry's SYN).
  void Answered() { answered_ = true; }

  // How the current step failed; the first failure of a connection is the one kept.
  void NoReply();                                            // a reply did not come in time
  void Unexpected(const std::uint8_t* data, std::size_t n);  // bytes that are no answer
  void Nak();                                                // the radio said NAK
  void EntryUnanswered();                                    // no SYN at any speed
  void Refuse(LineStep step);                                // the radio answered, and it or its answer was refused
  // Puts back a failure seen before (after the farewell exchange of a failed connection).
  void Keep(const LineReport& r) { failure_ = r; }
  // Forgets a failure (an action that is tried again).
  void ClearFailure() { failure_.reset(); }

  // The first failure since Reset, or kOk.
  LineReport Report() const { return failure_ ? *failure_ : LineReport{}; }

 private:
  void Fail(LineVerdict v, std::vector<std::uint8_t> bytes = {});

  LineStep step_ = LineStep::kNone;
  std::optional<std::uint16_t> address_;
  bool answered_ = false;
  bool echoOnly_ = true;                // every byte received so far was one we had sent
  std::deque<std::uint8_t> unechoed_;   // sent bytes not yet seen coming back
  std::vector<std::uint8_t> received_;  // the first bytes received since Reset
  std::optional<LineReport> failure_;
};

}  // namespace qrt
