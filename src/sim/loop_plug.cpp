/*
 * Parses a loop fault such as "drop:3" and reflects bytes through a plug that applies it. The byte
 * count carries across calls to Reflect, so "every N-th" keeps counting from one write to the
 * next.
 */
#include "sim/loop_plug.h"

#include <cerrno>
#include <cstdlib>

namespace qrt {

std::optional<LoopFault> ParseLoopFault(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string kind = text.substr(0, colon);
  const std::string every = text.substr(colon + 1);
  LoopFault f;
  if (kind == "drop")
    f.kind = LoopFault::Kind::kDrop;
  else if (kind == "duplicate")
    f.kind = LoopFault::Kind::kDuplicate;
  else if (kind == "change")
    f.kind = LoopFault::Kind::kChange;
  else
    return std::nullopt;
  // Only digits, at most seven of them, so strtol cannot overflow, and signs and spaces are
  // rejected.
  if (every.empty() || every.size() > 7 || every.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long n = std::strtol(every.c_str(), nullptr, 10);
  if (n < 1 || n > 1000000) return std::nullopt;
  f.every = static_cast<int>(n);
  return f;
}

std::vector<std::uint8_t> LoopPlug::Reflect(const std::uint8_t* in, std::size_t n) {
  std::vector<std::uint8_t> out;
  // A duplicate fault at most doubles the output.
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) {
    // With every = 3, the 3rd, 6th and 9th bytes strike. The count advances only while a fault is
    // set.
    const bool strike = fault_.kind != LoopFault::Kind::kNone && ++count_ % fault_.every == 0;
    if (!strike) {
      out.push_back(in[i]);
      continue;
    }
    switch (fault_.kind) {
      case LoopFault::Kind::kDrop: break;
      case LoopFault::Kind::kDuplicate:
        out.push_back(in[i]);
        out.push_back(in[i]);
        break;
      // One flipped bit: the smallest change, the one a weak contact makes.
      case LoopFault::Kind::kChange: out.push_back(static_cast<std::uint8_t>(in[i] ^ 0x10)); break;
      case LoopFault::Kind::kNone: out.push_back(in[i]); break;
    }
  }
  return out;
}

}  // namespace qrt
