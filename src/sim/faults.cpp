#include "sim/faults.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "model/layout.h"
#include "util/text.h"

namespace qrt {
namespace {

struct KindName {
  FaultKind kind;
  const char* name;
};
constexpr KindName kKinds[] = {
    {FaultKind::kSilence, "silence"},    {FaultKind::kNak, "nak"},
    {FaultKind::kNoAnswer, "no-answer"}, {FaultKind::kNoiseBeforeAck, "noise"},
    {FaultKind::kBadSum, "bad-sum"},     {FaultKind::kWrongChallengeReply, "wrong-challenge"},
};
struct StepName {
  FaultStep step;
  const char* name;
};
constexpr StepName kSteps[] = {
    {FaultStep::kEntry, "entry"},
    {FaultStep::kIdentify, "identify"},
    {FaultStep::kProduct, "product"},
    {FaultStep::kSerial, "serial"},
    {FaultStep::kPassword, "password"},
    {FaultStep::kReadBlock, "read-block"},
    {FaultStep::kWriteBlock, "write-block"},
    {FaultStep::kChecksum, "checksum"},
    {FaultStep::kEnd, "end"},
    {FaultStep::kTest, "test"},
};

// Which kinds mean something at which step.
bool KindFitsStep(FaultKind k, FaultStep s) {
  switch (k) {
    case FaultKind::kBadSum: return s == FaultStep::kSerial || s == FaultStep::kIdentify || s == FaultStep::kChecksum;
    case FaultKind::kWrongChallengeReply: return s == FaultStep::kIdentify;
    default: return true;
  }
}

}  // namespace

const char* FaultKindName(FaultKind k) {
  for (const auto& e : kKinds)
    if (e.kind == k) return e.name;
  return "?";
}

const char* FaultStepName(FaultStep s) {
  for (const auto& e : kSteps)
    if (e.step == s) return e.name;
  return "?";
}

bool ParseFault(const std::string& text, Fault& out) {
  const std::string t = Lower(text);
  const auto c1 = t.find(':');
  if (c1 == std::string::npos) return false;
  const auto c2 = t.find(':', c1 + 1);
  const std::string kind = t.substr(0, c1);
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
  for (const auto& e : kSteps)
    if (step == e.name) f.step = e.step, stepOk = true;
  if (!kindOk || !stepOk || !KindFitsStep(f.kind, f.step)) return false;
  if (c2 != std::string::npos) {
    if (f.step != FaultStep::kReadBlock && f.step != FaultStep::kWriteBlock && f.step != FaultStep::kTest) return false;
    const std::string a = t.substr(c2 + 1);
    if (a.empty() || a.size() > 8) return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long v = std::strtoul(a.c_str(), &end, 0);
    const unsigned long limit = f.step == FaultStep::kTest ? 256 : kImageSize;
    if (errno != 0 || end == a.c_str() || *end != '\0' || v >= limit) return false;
    f.address = static_cast<std::uint16_t>(v);
  }
  out = f;
  return true;
}

std::string FaultText(const Fault& f) {
  std::string s = std::string(FaultKindName(f.kind)) + ":" + FaultStepName(f.step);
  if (f.address) {
    char buf[16];
    std::snprintf(buf, sizeof buf, ":0x%03X", static_cast<unsigned>(*f.address));
    s += buf;
  }
  return s;
}

void ArmedFaults::Set(const std::vector<Fault>& faults) {
  std::lock_guard lk(mu_);
  faults_.clear();
  for (const auto& f : faults) faults_.push_back({f, f.times > 0 ? f.times : -1});
}

std::optional<Fault> ArmedFaults::Take(FaultStep step, std::optional<std::uint16_t> address) {
  std::lock_guard lk(mu_);
  for (auto& a : faults_) {
    if (a.fault.step != step || a.left == 0) continue;
    if (a.fault.address && address != a.fault.address) continue;
    if (a.left > 0) --a.left;
    return a.fault;
  }
  return std::nullopt;
}

}  // namespace qrt
