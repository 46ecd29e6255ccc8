/*
 * Names the steps and verdicts of a connection and records its first failure. The tables give each
 * enum value its token, and each verdict its message number, for LineSummary and LineAdvice. Until
 * Answered, LineWatch keeps the bytes sent and received and tracks whether everything heard so far
 * was the echo of what was sent, while Step records where the engine is. Every failure passes
 * through Fail, which keeps only the first report since Reset or ClearFailure.
 */
#include "comm/line_watch.h"

#include <cerrno>
#include <cstdio>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/msg_doctor.h"

namespace qrt {
namespace {

// Enough bytes to tell noise from a wrong speed or a stray program, few enough for a line.
constexpr std::size_t kShownBytes = 8;
// Bytes kept while the entry is tried: the echo of every speed fits.
constexpr std::size_t kKeptBytes = 64;

struct StepName {
  LineStep step;
  const char* name;
};
// Searched linearly below; a value missing here gets the name "".
constexpr StepName kSteps[] = {
    {LineStep::kNone, ""},
    {LineStep::kEntry, "entry"},
    {LineStep::kIdentify, "identify"},
    {LineStep::kProduct, "product"},
    {LineStep::kSerial, "serial"},
    {LineStep::kPassword, "password"},
    {LineStep::kReadBlock, "read-block"},
    {LineStep::kWriteBlock, "write-block"},
    {LineStep::kChecksum, "checksum"},
    {LineStep::kEnd, "end"},
    {LineStep::kTest, "test"},
};

struct VerdictName {
  LineVerdict verdict;
  const char* name;
  int message;
};
// Message 0 means no advice: LineAdvice returns an empty string for kOk and for any verdict
// missing here.
constexpr VerdictName kVerdicts[] = {
    {LineVerdict::kOk, "ok", 0},
    {LineVerdict::kNoAnswer, "no-answer", msg::kLineNoAnswer},
    {LineVerdict::kEcho, "echo", msg::kLineEcho},
    {LineVerdict::kGarbled, "garbled", msg::kLineGarbled},
    {LineVerdict::kStopped, "stopped", msg::kLineStopped},
    {LineVerdict::kRefused, "refused", msg::kLineRefused},
    {LineVerdict::kMissing, "missing", msg::kLineMissing},
    {LineVerdict::kNoPermission, "no-permission", msg::kLineNoPermission},
    {LineVerdict::kInUse, "in-use", msg::kLineInUse},
    {LineVerdict::kNotSerial, "not-serial", msg::kLineNotSerial},
    {LineVerdict::kCannotOpen, "cannot-open", msg::kLineCannotOpen},
};

// Only the first kShownBytes bytes, as two uppercase hex digits separated by single spaces: bytes
// 0x50 0x52 0x4F give "50 52 4F".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string s;
  for (std::size_t i = 0; i < bytes.size() && i < kShownBytes; ++i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02X", bytes[i]);
    if (!s.empty()) s += ' ';
    s += b;
  }
  return s;
}

}  // namespace

const char* LineStepName(LineStep s) {
  for (const auto& e : kSteps)
    if (e.step == s) return e.name;
  return "";
}

const char* LineVerdictName(LineVerdict v) {
  for (const auto& e : kVerdicts)
    if (e.verdict == v) return e.name;
  return "";
}

LineVerdict OpenVerdict(int openError) {
  switch (openError) {
    case EACCES:
    case EPERM: return LineVerdict::kNoPermission;
    case EBUSY:
    case EWOULDBLOCK: return LineVerdict::kInUse;
    case ENOENT:
    case ENODEV:
    case ENXIO: return LineVerdict::kMissing;
    case ENOTTY:
    case EISDIR: return LineVerdict::kNotSerial;
    default: return LineVerdict::kCannotOpen;
  }
}

// The address is shown only when a step is set. For example, kStopped at kReadBlock with address
// 0x1C0 gives "stopped at read-block 0x1C0". The buffer holds " 0x", up to four hex digits of a
// 16-bit value and the terminator.
std::string LineSummary(const LineReport& r) {
  std::string s = LineVerdictName(r.verdict);
  if (r.step != LineStep::kNone) {
    s += " at ";
    s += LineStepName(r.step);
    if (r.address) {
      char b[8];
      std::snprintf(b, sizeof b, " 0x%03X", static_cast<unsigned>(*r.address));
      s += b;
    }
  }
  if (!r.firstBytes.empty()) s += " (" + Hex(r.firstBytes) + ")";
  return s;
}

// The summary is passed as the only argument to the verdict's message text.
std::string LineAdvice(const LangText& t, const LineReport& r) {
  for (const auto& e : kVerdicts)
    if (e.verdict == r.verdict && e.message != 0) return FormatText(t.Text(e.message), {LineSummary(r)});
  return {};
}

void LineWatch::Reset() {
  step_ = LineStep::kNone;
  address_.reset();
  answered_ = false;
  echoOnly_ = true;
  unechoed_.clear();
  received_.clear();
  failure_.reset();
}

void LineWatch::OpenFailed(int openError) {
  Reset();
  Fail(OpenVerdict(openError));
}

void LineWatch::Step(LineStep step, std::optional<std::uint16_t> address) {
  step_ = step;
  address_ = address;
}

// Sent bytes are kept only before the first proper answer, and only up to kKeptBytes, the same cap
// that applies to received_.
void LineWatch::Sent(const std::uint8_t* data, std::size_t n) {
  if (answered_) return;
  for (std::size_t i = 0; i < n && unechoed_.size() < kKeptBytes; ++i) unechoed_.push_back(data[i]);
}

// received_ stops growing at kKeptBytes, but every byte is still compared for the echo. With 02 41
// sent, receiving 02 41 leaves echoOnly_ true, while 02 99 clears it for good.
void LineWatch::Received(const std::uint8_t* data, std::size_t n) {
  if (answered_) return;
  for (std::size_t i = 0; i < n; ++i) {
    if (received_.size() < kKeptBytes) received_.push_back(data[i]);
    // An echo gives back what was sent, in order; one byte that was never sent (or out
    // of turn) is something else on the line.
    if (echoOnly_ && !unechoed_.empty() && unechoed_.front() == data[i])
      unechoed_.pop_front();
    else
      echoOnly_ = false;
  }
}

// A later failure never replaces the first one; the shown bytes are cut to kShownBytes.
void LineWatch::Fail(LineVerdict v, std::vector<std::uint8_t> bytes) {
  if (failure_) return;
  LineReport r;
  r.verdict = v;
  r.step = step_;
  r.address = address_;
  r.firstBytes = std::move(bytes);
  if (r.firstBytes.size() > kShownBytes) r.firstBytes.resize(kShownBytes);
  failure_ = std::move(r);
}

void LineWatch::NoReply() { Fail(LineVerdict::kStopped); }

void LineWatch::Unexpected(const std::uint8_t* data, std::size_t n) {
  Fail(LineVerdict::kGarbled, std::vector<std::uint8_t>(data, data + n));
}

void LineWatch::Nak() { Fail(LineVerdict::kRefused); }

// Checked in order: nothing received gives no-answer, only echoed bytes give echo, and anything
// else gives garbled with the first bytes kept.
void LineWatch::EntryUnanswered() {
  if (received_.empty())
    Fail(LineVerdict::kNoAnswer);
  else if (echoOnly_)
    Fail(LineVerdict::kEcho);
  else
    Fail(LineVerdict::kGarbled, received_);
  // Neither names a step: nothing of the radio was heard at all.
  if (failure_ && failure_->verdict != LineVerdict::kGarbled) failure_->step = LineStep::kNone;
}

// The step is recorded even when an earlier failure is already kept, and Fail then leaves that
// earlier failure as it was.
void LineWatch::Refuse(LineStep step) {
  step_ = step;
  address_.reset();
  Fail(LineVerdict::kRefused);
}

}  // namespace qrt
