/*
 * Parses fault texts against a table of kind names and a list of steps, prints them back in the
 * same form, and keeps the armed set the radio's thread draws from under a mutex. ParseFault
 * lowercases the text, splits it at up to two colons, matches the kind and the step, checks that
 * the pair fits, then reads an optional address. ArmedFaults::Set replaces the whole set at once,
 * and Take hands out the first match and counts it down.
 */
#include "sim/faults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "model/layout.h"
#include "util/text.h"

namespace qrt {
namespace {

// One table serves both directions: names to kinds in ParseFault, kinds to names in FaultKindName.
struct KindName {
  FaultKind kind;
  const char* name;
};
constexpr KindName kKinds[] = {
    {FaultKind::kSilence, "silence"},    {FaultKind::kNak, "nak"},
    {FaultKind::kNoAnswer, "no-answer"}, {FaultKind::kNoiseBeforeAck, "noise"},
    {FaultKind::kBadSum, "bad-sum"},     {FaultKind::kWrongChallengeReply, "wrong-challenge"},
};
// The steps a fault can be armed at: every step of a connection.
constexpr LineStep kFaultSteps[] = {
    LineStep::kEntry,     LineStep::kIdentify,   LineStep::kProduct,  LineStep::kSerial, LineStep::kPassword,
    LineStep::kReadBlock, LineStep::kWriteBlock, LineStep::kChecksum, LineStep::kEnd,    LineStep::kTest,
};

// Which kinds mean something at which step.
bool KindFitsStep(FaultKind k, LineStep s) {
  // Any kind not named in this switch fits every step.
  switch (k) {
    case FaultKind::kBadSum: return s == LineStep::kSerial || s == LineStep::kIdentify || s == LineStep::kChecksum;
    case FaultKind::kWrongChallengeReply: return s == LineStep::kIdentify;
    default: return true;
  }
}

}  // namespace

const char* FaultKindName(FaultKind k) {
  for (const auto& e : kKinds)
    if (e.kind == k) return e.name;
  // A kind missing from kKinds prints as "?".
  return "?";
}

std::optional<Fault> ParseFault(const std::string& text) {
  const std::string t = Lower(text);
  const auto c1 = t.find(':');
  if (c1 == std::string::npos) return std::nullopt;
  const auto c2 = t.find(':', c1 + 1);
  const std::string kind = t.substr(0, c1);
  // When there is no second colon, the step runs to the end of the text, so "nak:X" gives step
  // "x".
  const std::string step = t.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
  Fault f;
  bool kindOk = false, stepOk = false;
  for (const auto& e : kKinds)
    if (kind == e.name) f.kind = e.kind, kindOk = true;
  // Accept the names run together too ("NoiseBeforeAck", "WrongChallengeReply").
  if (!kindOk) {
    if (kind == "noisebeforeack")
      f.kind = FaultKind::kNoiseBeforeAck, kindOk = true;
    else if (kind == "noanswer")
      f.kind = FaultKind::kNoAnswer, kindOk = true;
    else if (kind == "badsum")
      f.kind = FaultKind::kBadSum, kindOk = true;
    else if (kind == "wrongchallengereply")
      f.kind = FaultKind::kWrongChallengeReply, kindOk = true;
  }
  // The text was lowercased, so a step matches only where LineStepName gives its name in
  // lowercase.
  for (const LineStep s : kFaultSteps)
    if (step == LineStepName(s)) f.step = s, stepOk = true;
  // A kind at a step where it means nothing, such as wrong-challenge at the checksum step, gives
  // none.
  if (!kindOk || !stepOk || !KindFitsStep(f.kind, f.step)) return std::nullopt;
  if (c2 != std::string::npos) {
    // A third field is allowed only at read-block, write-block and test; anywhere else it makes
    // the text invalid.
    if (f.step != LineStep::kReadBlock && f.step != LineStep::kWriteBlock && f.step != LineStep::kTest)
      return std::nullopt;
    const std::string a = t.substr(c2 + 1);
    // An empty field, from a trailing colon, is rejected.
    if (a.empty() || a.size() > 8) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // Base 0 takes decimal, "0x" hex, and also octal after a leading 0, so "010" reads as 8.
    const unsigned long v = std::strtoul(a.c_str(), &end, 0);
    const unsigned long limit = f.step == LineStep::kTest ? 256 : kImageSize;
    // Rejects a range error, a field with no digits, characters after the number, and values at or
    // above the step's limit: 256 for test, kImageSize for blocks.
    if (errno != 0 || end == a.c_str() || *end != '\0' || v >= limit) return std::nullopt;
    f.address = static_cast<std::uint16_t>(v);
  }
  return f;
}

std::string FaultText(const Fault& f) {
  std::string s = std::string(FaultKindName(f.kind)) + ":" + LineStepName(f.step);
  if (f.address) {
    char buf[16];
    // At least three uppercase hex digits, so address 64 prints as ":0x040". The strike count is
    // not written.
    std::snprintf(buf, sizeof buf, ":0x%03X", static_cast<unsigned>(*f.address));
    s += buf;
  }
  return s;
}

void ArmedFaults::Set(const std::vector<Fault>& faults) {
  std::lock_guard lk(mu_);
  faults_.clear();
  // A count of 0 becomes -1, which Take treats as unlimited. Earlier faults and their remaining
  // counts are dropped.
  for (const auto& f : faults) faults_.push_back({f, f.times > 0 ? f.times : -1});
}

std::optional<Fault> ArmedFaults::Take(LineStep step, std::optional<std::uint16_t> address) {
  std::lock_guard lk(mu_);
  for (auto& a : faults_) {
    // A fault with no strikes left stays in the list but is skipped.
    if (a.fault.step != step || a.left == 0) continue;
    // A fault that names an address matches only a call with that same address; a call without an
    // address never matches it. A fault without an address matches any call.
    if (a.fault.address && address != a.fault.address) continue;
    // The first match in arming order wins, so a later fault at the same step is reached only
    // after the earlier one is used up.
    if (a.left > 0) --a.left;
    return a.fault;
  }
  return std::nullopt;
}

}  // namespace qrt
