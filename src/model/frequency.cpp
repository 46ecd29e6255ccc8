// The frequency value: packed decimal digits in, text out, and the encoder's rounding onto
// the raster. Texts may be anything a user typed or a file held, so the parse goes through
// ParseDecimal, which refuses infinities, NaN and other non-numbers before any conversion.
#include "model/frequency.h"

#include "model/decimal_text.h"
#include "model/frequency_digits.h"
#include "util/text.h"

namespace qrt {
namespace {

// The highest value eight packed digits of 10 Hz units can hold, in hertz.
constexpr long long kMaxFrequencyHz = 999999990LL;
constexpr std::uint32_t kUnitsPerMhz = 100000;
constexpr int kFractionDigits = 5;  // of the units, in MHz

// The units as eight decimal digits, highest first.
std::string EightDigits(std::uint32_t units) {
  std::string digits(8, '0');
  for (int i = 7; i >= 0; --i, units /= 10) digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + units % 10);
  return digits;
}

StepCode StepOfHz(long long hz) {
  if (hz % 6250 == 0) return StepCode::k6250;
  if (hz % 5000 == 0) return StepCode::k5000;
  hz -= hz % 5000;
  return hz % 6250 == 0 ? StepCode::k6250 : StepCode::k5000;
}

}  // namespace

StepCode StepOfUnits(std::uint32_t units) { return StepOfHz(static_cast<long long>(units) * 10); }

ModelResult ReadFrequency(const std::uint8_t in[4], Frequency& out) {
  if (IsNoFrequency(in)) return ModelResult::kEmpty;
  std::uint32_t units = 0;
  if (!FrequencyUnits(in, units)) return ModelResult::kCorrupt;
  out = Frequency{units, StepOfUnits(units)};
  return ModelResult::kOk;
}

void WriteFrequency(const Frequency& frequency, std::uint8_t out[4]) { PackFrequencyUnits(frequency.units, out); }

ModelResult ParseFrequency(std::string_view mhz, Frequency& out) {
  double v = 0.0;
  if (!ParseDecimal(mhz, v)) return Trim(mhz).empty() ? ModelResult::kEmpty : ModelResult::kRefused;
  if (v == 0.0) return ModelResult::kEmpty;
  if (v < 0.0 || v * 1e6 + 0.5 > static_cast<double>(kMaxFrequencyHz) + 5000.0) return ModelResult::kRefused;
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): the encoding truncates v + 0.5; v is never negative here
  long long hz = static_cast<long long>(v * 1e6 + 0.5);
  const StepCode step = StepOfHz(hz);
  hz -= hz % 6250 == 0 ? 0 : hz % 5000;
  if (hz > kMaxFrequencyHz) return ModelResult::kRefused;
  out = Frequency{static_cast<std::uint32_t>(hz / 10), step};
  return ModelResult::kOk;
}

std::string FormatFrequency(const Frequency& frequency) {
  std::string s = EightDigits(frequency.units);
  s.insert(3, 1, '.');
  const std::size_t firstNonZero = s.find_first_not_of('0');
  return s.substr(firstNonZero == std::string::npos ? s.size() : firstNonZero);
}

std::string FormatMhz(const Frequency& frequency, int decimals) {
  const std::string fraction = EightDigits(frequency.units % kUnitsPerMhz).substr(8 - kFractionDigits);
  return std::to_string(frequency.units / kUnitsPerMhz) + "." + fraction +
         std::string(static_cast<std::size_t>(decimals > kFractionDigits ? decimals - kFractionDigits : 0), '0');
}

}  // namespace qrt
