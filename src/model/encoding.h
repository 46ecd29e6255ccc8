#pragma once
// Text forms of the radio's value encodings and the numeric helpers every editor uses to
// clamp and step a typed value. Stateless, except that decimal texts follow the C
// library's current locale for their decimal point.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/decimal_text.h"
#include "model/frequency.h"
#include "model/frequency_digits.h"
#include "model/radio_image.h"

namespace qrt {

inline constexpr std::uint16_t kNoTone = 0xFFFF;
inline constexpr int kStep6250 = static_cast<int>(StepCode::k6250);
inline constexpr int kStep5000 = static_cast<int>(StepCode::k5000);
// Returned by EncodeFrequency for a text that is not a frequency (nothing written); its
// low nibble, 0x0F, is the "none" step code kept in the test-step area.
inline constexpr int kStepNotFrequency = 255;

// Packed-decimal frequency in 10 Hz units; returns the step code (2 or 1), or -1 for an
// empty text or the value 0 (nothing written).
int EncodeFrequency(std::string_view mhz, std::uint8_t out[4]);
// "446.00625"; empty for FF FF FF FF.
std::string DecodeFrequency(const std::uint8_t in[4]);
// kOk when inside the band (or empty), else kRefused; the text is normalised to "%.6f"
// (a number far outside the band is pulled to the band's edge).
ModelResult CheckFrequency(std::string& text, const BandState& band);
// CheckFrequency's judgement of a frequency value: true when inside the band.
bool FrequencyInBand(const Frequency& frequency, const BandState& band);
// True for a frequency so far outside the band that CheckFrequency pulls it to the band's
// edge: no value of the band can have been meant.
bool FrequencyFarOutsideBand(std::string_view text, const BandState& band);

void NormaliseToneText(std::string& text);
std::uint16_t EncodeTone(std::string text, std::string_view noToneText);
std::string FormatTone(std::uint16_t code, std::string_view noToneText);

// The tone selection list: position 0 = no tone, then 39 QT, 83 DQT "N", 83 DQT "I".
inline constexpr int kToneListCount = 206;
std::string ToneListText(int position, std::string_view noToneText);  // localised
extern const std::array<const char*, kToneTableEntries> kDefaultToneTable;

// "%.*f" that always writes "." whatever the locale (stored and typed texts use ".").
std::string FormatFixed(double value, int decimals);

int ClampIntText(std::string& text, int max, int min, int step);
double ClampDecimalText(std::string& text, double max, double min, double step);
int StepValue(int value, int max, int min, int step, int direction);
int StepValueWithOff(int value, int max, int min, int step, int off, int direction);
int StepSkippingF(int value, int max, int min, int step, int direction);
int StepWithList(int value, int max, int min, int step, int direction, std::span<const int> list);
int MapValue(int key, std::span<const int> values, std::span<const int> keys);
void ReplaceChar(std::string& text, std::size_t length, char from, char to);
void PadField(std::string& text, std::size_t length, char fill, char blank);
bool TrimTrailingSpaces(std::string& text, std::size_t length);

}  // namespace qrt
