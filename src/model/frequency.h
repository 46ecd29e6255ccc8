#pragma once
// A frequency as the radio keeps it: eight packed decimal digits of 10 Hz units, on a
// channel raster of 5 or 6.25 kHz. It is read from the image's bytes or parsed from a text
// once, where it enters, and formatted once where it leaves; in between it is compared,
// checked against the band (encoding.h) and stored in this form.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_result.h"

namespace qrt {

// The raster, by the codes the test-step area keeps beside a test frequency.
enum class StepCode : std::uint8_t {
  k5000 = 1,  // 5 kHz
  k6250 = 2,  // 6.25 kHz
};

struct Frequency {
  std::uint32_t units = 0;  // 10 Hz, below 10^8
  StepCode step = StepCode::k6250;

  friend bool operator==(const Frequency&, const Frequency&) = default;
};

// The raster a text of these units is put on: 6.25 kHz for a multiple of it, else 5 kHz for
// a multiple of that; units on neither take the raster of the 5 kHz multiple below them,
// which is where the encoder rounds a typed value.
StepCode StepOfUnits(std::uint32_t units);

// The frequency of four stored bytes. kOk: eight decimal digits, in `out` (units 0 included:
// the bytes 00 00 00 00). kEmpty: FF FF FF FF, the empty value. kCorrupt: a nibble that is
// no decimal digit; only the raw form names these bytes.
ModelResult ReadFrequency(const std::uint8_t in[4], Frequency& out);
void WriteFrequency(const Frequency& frequency, std::uint8_t out[4]);

// A frequency in MHz ("446.00625", blanks around it allowed). A value off both rasters is
// rounded down to 5 kHz. kOk: `out` holds the frequency, rounded down onto its raster.
// kEmpty: blanks only, or 0; no frequency, which clears where clearing is allowed.
// kRefused: not a decimal number, negative, or more than eight digits of units hold.
ModelResult ParseFrequency(std::string_view mhz, Frequency& out);

// The editors' and the value form's text: the eight digits with the point after the third,
// leading zeros left out ("446.00625", "27.50000").
std::string FormatFrequency(const Frequency& frequency);
// MHz with `decimals` (5 or more) decimals and at least one digit before the point
// ("446.006250"), as files of other programs write it.
std::string FormatMhz(const Frequency& frequency, int decimals);

}  // namespace qrt
