/*
 * Converts four bytes of packed decimal digits, lowest pair first, to and from a count of 10 Hz
 * units, and to and from one number with the first byte highest for the raw form. For example,
 * 44600625 units pack as 25 06 60 44.
 */
#include "model/frequency_digits.h"

namespace qrt {
namespace {

std::uint32_t UnpackUnits(const std::uint8_t in[4], bool& valid) {
  std::uint32_t units = 0;
  valid = true;
  // Reading from byte 3 down puts the highest pair in first.
  for (int b = 3; b >= 0; --b) {
    const unsigned hi = in[b] >> 4, lo = in[b] & 0x0F;
    // A bad nibble does not stop the loop; units still gets a number, which the caller must
    // ignore.
    if (hi > 9 || lo > 9) valid = false;
    units = units * 100 + hi * 10 + lo;
  }
  return units;
}

}  // namespace

void PackFrequencyUnits(std::uint32_t units, std::uint8_t out[4]) {
  // Only the lowest eight digits fit.
  units %= 100000000u;
  for (int b = 0; b < 4; ++b) {
    const unsigned pair = units % 100;
    units /= 100;
    out[b] = static_cast<std::uint8_t>((pair / 10) << 4 | (pair % 10));
  }
}

bool FrequencyUnits(const std::uint8_t in[4], std::uint32_t& units) {
  bool valid = false;
  units = UnpackUnits(in, valid);
  return valid;
}

std::uint32_t FrequencyBytesValue(const std::uint8_t in[4]) {
  return (static_cast<std::uint32_t>(in[0]) << 24) | (static_cast<std::uint32_t>(in[1]) << 16) |
         (static_cast<std::uint32_t>(in[2]) << 8) | in[3];
}

void FrequencyBytesFromValue(std::uint32_t value, std::uint8_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * (3 - i)));
}

bool IsNoFrequency(const std::uint8_t in[4]) {
  return in[0] == 0xFF && in[1] == 0xFF && in[2] == 0xFF && in[3] == 0xFF;
}

}  // namespace qrt
