#pragma once
// The virtual radio's faults: what can go wrong at which protocol step, their names on the
// command line ("KIND:STEP[:ADDR]"), and the armed set the radio's thread takes them from.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "comm/line_watch.h"

namespace qrt {

enum class FaultKind {
  kSilence,              // no answer at the step, and the radio drops out of the session
  kNak,                  // NAK where the acknowledgement belongs
  kNoAnswer,             // the acknowledgement of the step is left out; the session goes on
  kNoiseBeforeAck,       // a few stray bytes, then the acknowledgement
  kBadSum,               // serial number: wrong sum byte; identify: the radio keys the link wrongly;
                         // checksum: a checksum that is not the memory's
  kWrongChallengeReply,  // identify: the challenge is answered by its echo instead of ACK
};

// A fault strikes at one step of a connection, as the program's line watch names them
// (any but LineStep::kNone). LineStep::kTest is any test-mode command other than identify,
// product, serial and end, which have their own steps.
struct Fault {
  FaultKind kind = FaultKind::kNak;
  LineStep step = LineStep::kEntry;
  // read-block / write-block: only the block at this address; test: only this command
  std::optional<std::uint16_t> address;
  int times = 0;  // how often it strikes; 0 = every time
};

const char* FaultKindName(FaultKind k);  // "silence", "nak", "no-answer", "noise", "bad-sum", "wrong-challenge"
// Parses "KIND:STEP[:ADDR]" (ADDR decimal or 0x hex). None for an unknown name or a kind
// that means nothing at that step.
std::optional<Fault> ParseFault(const std::string& text);
std::string FaultText(const Fault& f);

// The faults armed in a radio, each with the strikes it has left. Thread-safe: the tests
// arm them while the radio's thread takes them.
class ArmedFaults {
 public:
  void Set(const std::vector<Fault>& faults);
  // The first armed fault of `step` (and `address`, where the fault names one), counted as
  // struck; none when nothing is armed there.
  std::optional<Fault> Take(LineStep step, std::optional<std::uint16_t> address = std::nullopt);

 private:
  struct Armed {
    Fault fault;
    int left = 0;  // strikes left; <0 = unlimited
  };
  std::mutex mu_;
  std::vector<Armed> faults_;
};

}  // namespace qrt
