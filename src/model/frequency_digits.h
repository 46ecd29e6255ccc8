#pragma once
// A frequency as the radio stores it: eight packed decimal digits of 10 Hz units, lowest
// pair first, FF FF FF FF for none. The bytes only; the value and its texts build on this.
#include <cstdint>

namespace qrt {

bool IsNoFrequency(const std::uint8_t in[4]);
// The frequency in 10 Hz units; false when a nibble is not a decimal digit (units is then
// not meaningful). FF FF FF FF is not valid either.
bool FrequencyUnits(const std::uint8_t in[4], std::uint32_t& units);
// The four frequency bytes as one number, first byte highest (the raw form of a frequency,
// "44F57500"), and back.
std::uint32_t FrequencyBytesValue(const std::uint8_t in[4]);
void FrequencyBytesFromValue(std::uint32_t value, std::uint8_t out[4]);
// Packs a frequency given in 10 Hz units (below 10^8) as eight packed digits.
void PackFrequencyUnits(std::uint32_t units, std::uint8_t out[4]);

}  // namespace qrt
