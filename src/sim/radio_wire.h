#pragma once
// Bytes and small helpers shared by the radio's protocol files (internal to src/sim).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "model/layout.h"

namespace qrt::sim_wire {

inline constexpr std::uint8_t kStx = 0x02, kAck = 0x06, kNak = 0x15, kSyn = 0x16;
// Stray bytes sent by the noise fault; none of them is an ACK.
inline constexpr std::uint8_t kNoise[] = {0x00, 0xF0, 0x3C};
// What a program's line at the wrong speed makes of the radio's entry ACK.
inline constexpr std::uint8_t kGarbledAck = 0xF8;
// The one byte the stray-byte option sends after the checksum reply.
inline constexpr std::uint8_t kStrayByte = 0x3C;

// Pauses the program must keep: after the entry ACK before STX, and after the product
// information before its ACK.
inline constexpr std::chrono::milliseconds kPauseBeforeStx{50};
inline constexpr std::chrono::milliseconds kPauseBeforeProductAck{200};

// How this radio uses bytes the program leaves to it: its serial-number block. (Its factory
// copy of the srgurn data is in memory_file.h, where the tests see it.)
inline constexpr Area kSerialBlock{0x760, 32};
static_assert(kSerialBlock.end() <= area::RadioInfo.end());

inline std::string Hex(unsigned v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", width, v);
  return buf;
}

inline bool AllFF(const std::uint8_t* p, std::size_t n) {
  return std::all_of(p, p + n, [](std::uint8_t b) { return b == 0xFF; });
}

}  // namespace qrt::sim_wire
