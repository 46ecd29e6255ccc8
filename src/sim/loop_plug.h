#pragma once
// A plug whose transmit and receive lines are bridged, in software: every byte the program
// sends comes back. With a fault it loses, doubles or changes every N-th byte, as a worn
// adapter or a bad contact would, so that the loopback test can be seen to count them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qrt {

struct LoopFault {
  enum class Kind { kNone, kDrop, kDuplicate, kChange };
  Kind kind = Kind::kNone;
  int every = 0;  // every N-th byte (1 = each one)
};

// "drop:N", "duplicate:N", "change:N" with N from 1 to 1000000. None for anything else.
std::optional<LoopFault> ParseLoopFault(const std::string& text);

class LoopPlug {
 public:
  explicit LoopPlug(LoopFault fault = {}) : fault_(fault) {}
  // What comes back of the bytes `in`, in order.
  std::vector<std::uint8_t> Reflect(const std::uint8_t* in, std::size_t n);

 private:
  LoopFault fault_;
  long count_ = 0;  // bytes seen so far
};

}  // namespace qrt
