// Frequency and tone encodings, their text forms, and the clamp/step helpers of the
// editors. Texts handed in by a user or read from a file may be anything, so every parse
// here guards against non-numbers, infinities, NaN and values that do not fit an integer
// before converting.
#include "model/encoding.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "model/frequency.h"
#include "util/text.h"

namespace qrt {

namespace {

// Positions 1-39 of the tone list, in this order; written with "." and localised only by
// ToneListText.
constexpr const char* kQtTones[] = {"67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",
                                    "88.5",  "91.5",  "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9",
                                    "114.8", "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2",
                                    "151.4", "156.7", "162.2", "167.9", "173.8", "179.9", "186.2", "192.8",
                                    "203.5", "210.7", "218.1", "225.7", "233.6", "241.8", "250.3"};
// Three octal digits each; the tone list holds every code twice, first all with N, then all with
// I.
constexpr const char* kDqtCodes[] = {"023", "025", "026", "031", "032", "043", "047", "051", "054", "065", "071", "072",
                                     "073", "074", "114", "115", "116", "125", "131", "132", "134", "143", "152", "155",
                                     "156", "162", "165", "172", "174", "205", "223", "226", "243", "244", "245", "251",
                                     "261", "263", "265", "271", "306", "311", "315", "331", "343", "346", "351", "364",
                                     "365", "371", "411", "412", "413", "423", "431", "432", "445", "464", "465", "466",
                                     "503", "506", "516", "532", "546", "565", "606", "612", "624", "627", "631", "632",
                                     "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};
constexpr int kQtCount = static_cast<int>(std::size(kQtTones));
constexpr int kDqtCount = static_cast<int>(std::size(kDqtCodes));
static_assert(kQtCount == 39 && kDqtCount == 83);
// The tone list is the no-tone entry, the QT texts, then the DQT codes as N and as I: 1 + 39 + 2 ×
// 83 = 206 entries.
static_assert(1 + kQtCount + 2 * kDqtCount == kToneListCount);

// Codes the radio cannot send; a typed one is replaced by a usable code.
constexpr const char* kExcludedDqt[] = {"000", "001", "077", "257", "352", "476", "705", "760"};
constexpr const char* kExcludedReplacement = "D002N";

// NormaliseToneText clamps QT tones to this range in tenths, 67.0 to 254.1.
constexpr int kQtMinTenths = 670;
constexpr int kQtMaxTenths = 2541;

// Leading-number parse in the manner of atof: the longest decimal prefix counts, no
// number at all gives 0, and NaN becomes 0 so that no caller converts it to an integer.
double LenientDecimal(std::string_view text) {
  // The "." becomes the locale's point so that strtod reads it; an infinity passes through
  // unchanged and is left to the callers' clamps.
  const std::string local = LocaliseDecimal(Trim(text));
  // strtod also reads hexadecimal floats and "nan(...)"; decimal texts never mean those.
  const char* p = local.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  const char* q = p;
  if (*q == '+' || *q == '-') ++q;
  // A hexadecimal prefix counts as no number.
  if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X')) return 0.0;
  char* end = nullptr;
  const double v = std::strtod(p, &end);
  if (end == p || std::isnan(v)) return 0.0;
  return v;
}

// Leading-integer parse in the manner of atoi, saturating instead of overflowing.
int LenientInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Stopping once past INT_MAX + 1 keeps v inside long long; the clamp below then saturates, and
    // "-2147483648" still reaches INT_MIN. Example: "  -12ab" gives -12.
    if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) break;
  }
  if (negative) v = -v;
  v = std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  return static_cast<int>(v);
}

bool IsExcludedDqt(std::string_view fiveChars) {
  // Expects a normalised five-character code; only the three digits are compared, so D000N and
  // D000I are both excluded.
  if (fiveChars.size() != 5 || fiveChars[0] != 'D') return false;
  for (const char* code : kExcludedDqt)
    if (fiveChars.substr(1, 3) == code) return true;
  return false;
}

}  // namespace

// 26 QT texts, then 12 DQT codes with N, in table order.
const std::array<const char*, kToneTableEntries> kDefaultToneTable = {
    "67.0",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",  "94.8",  "97.4",  "100.0", "103.5",
    "107.2", "110.9", "114.8", "118.8", "123.0", "127.3", "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "162.2",
    "D132N", "D155N", "D134N", "D243N", "D311N", "D346N", "D315N", "D351N", "D423N", "D664N", "D431N", "D723N"};

// A non-finite value prints as zero with the asked decimals; to_chars always writes "." whatever
// the locale, and 400 bytes hold any double in fixed form with 12 decimals. Example: (446.1, 6)
// gives "446.100000".
std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  decimals = std::clamp(decimals, 0, 12);
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// Returns -1 for an empty text and kStepNotFrequency for a refused one, both without touching out;
// otherwise writes the four bytes and returns the frequency's step.
int EncodeFrequency(std::string_view mhz, std::uint8_t out[4]) {
  Frequency frequency;
  switch (ParseFrequency(mhz, frequency)) {
    case ModelResult::kOk: break;
    case ModelResult::kEmpty: return -1;
    default: return kStepNotFrequency;  // kRefused
  }
  WriteFrequency(frequency, out);
  return static_cast<int>(frequency.step);
}

std::string DecodeFrequency(const std::uint8_t in[4]) {
  Frequency frequency;
  switch (ReadFrequency(in, frequency)) {
    case ModelResult::kOk: return FormatFrequency(frequency);
    case ModelResult::kEmpty: return {};
    default: break;  // kCorrupt
  }
  // Corrupt bytes are shown last byte first as hex digits, with a point after the third and
  // leading zeros cut: 00 25 A1 04 gives "04A12500", then "04A.12500", then "4A.12500".
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // A damaged byte shows its hexadecimal digit rather than a plausible wrong number.
  std::string s;
  for (int b = 3; b >= 0; --b) {
    s += kDigits[in[b] >> 4];
    s += kDigits[in[b] & 0x0F];
  }
  s.insert(3, 1, '.');
  const std::size_t firstNonZero = s.find_first_not_of('0');
  return s.substr(firstNonZero == std::string::npos ? s.size() : firstNonZero);
}

namespace {

// Outer thresholds: far-off values are pulled to the band edge. The UHF pair is the 446 MHz
// band itself; widened to the band's limits so that the other UHF bands of the family
// (400-430, 350-390, 440-480 MHz) are not all pulled to their minimum.
double OuterLower(const BandState& band) { return band.kind == 1 ? std::min(445.60625, band.min) : 100.0; }
// Example for a UHF band of 400-430 MHz: lower 400, upper 446.60625. Any other kind uses 100-280
// MHz whatever its limits.
double OuterUpper(const BandState& band) { return band.kind == 1 ? std::max(446.60625, band.max) : 280.0; }

}  // namespace

// False for an empty or unparsable text; a value between an outer threshold and the band's own
// limit is not far outside.
bool FrequencyFarOutsideBand(std::string_view text, const BandState& band) {
  std::string typed(text);
  double v = 0.0;
  if (Trim(typed).empty() || !ParseDecimal(typed, v)) return false;
  return v > OuterUpper(band) || v < OuterLower(band);
}

bool FrequencyInBand(const Frequency& frequency, const BandState& band) {
  // A unit is ten hertz, so 44610000 units is 446.1 MHz; the outer pair adds a check only where
  // the band's limits reach past it.
  const double mhz = static_cast<double>(frequency.units) / 1e5;
  return mhz <= OuterUpper(band) && mhz >= OuterLower(band) && mhz >= band.min && mhz <= band.max;
}

// An empty text passes and an unparsable one is refused unchanged. Otherwise the text is rewritten
// with six decimals; beyond an outer threshold it becomes the nearer band limit, so a caller can
// offer it. With a 400-430 MHz band, "435" becomes "435.000000" and "500" becomes "430.000000",
// both refused.
ModelResult CheckFrequency(std::string& text, const BandState& band) {
  if (Trim(text).empty()) return ModelResult::kOk;
  double v = 0.0;
  if (!ParseDecimal(text, v)) return ModelResult::kRefused;
  const double lower = OuterLower(band);
  const double upper = OuterUpper(band);
  if (v > upper) {
    text = FormatFixed(band.max, 6);
    return ModelResult::kRefused;
  }
  if (v < lower) {
    text = FormatFixed(band.min, 6);
    return ModelResult::kRefused;
  }
  text = FormatFixed(v, 6);
  return (v >= band.min && v <= band.max) ? ModelResult::kOk : ModelResult::kRefused;
}

void NormaliseToneText(std::string& text) {
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty()) {
    text.clear();
    return;
  }
  if (trimmed.front() != 'D' && trimmed.front() != 'd') {
    double v = LenientDecimal(trimmed);
    // The small allowance keeps tones such as 94.8 (947.99999... in binary) at their
    // own tenth when truncating.
    double tenths = std::trunc(std::clamp(v * 10.0 + 1e-7, -1e9, 1e9));
    // A text that reads as no number counts as 0 and becomes 67.0; "300" becomes 254.1, and the
    // clamp before trunc keeps an infinity finite.
    tenths = std::clamp(tenths, static_cast<double>(kQtMinTenths), static_cast<double>(kQtMaxTenths));
    text = FormatFixed(tenths / 10.0, 1);
    return;
  }
  // A DQT text keeps three digits, each forced into 0-7, with missing ones as 0: "d23" gives D230N
  // and "D9x" gives D770N.
  std::string d = "D";
  for (std::size_t i = 1; i <= 3; ++i) {
    char c = i < trimmed.size() ? trimmed[i] : '0';
    if (c < '0') c = '0';
    if (c > '7') c = '7';
    d += c;
  }
  // Only the fifth character can make the code inverted; anything else there, or nothing, gives N.
  d += (trimmed.size() > 4 && (trimmed[4] == 'I' || trimmed[4] == 'i')) ? 'I' : 'N';
  // Any code listed in kExcludedDqt, whatever its suffix, becomes the one replacement code.
  if (IsExcludedDqt(d)) d = kExcludedReplacement;
  text = d;
}

std::uint16_t EncodeTone(std::string text, std::string_view noToneText) {
  // The no-tone text is matched before normalising, since normalising turns any non-empty text
  // into a QT or DQT tone.
  if (!noToneText.empty() && Trim(text) == Trim(noToneText)) return kNoTone;
  NormaliseToneText(text);
  if (text.empty()) return kNoTone;
  if (text[0] == 'D') {
    // Three octal digits go in bits 0-8, with 0x800 set, 0x2000 marking DQT and 0x8000 inversion:
    // D023N gives 0x2813, D023I gives 0xA813.
    const unsigned digits = static_cast<unsigned>((text[1] - '0') << 6 | (text[2] - '0') << 3 | (text[3] - '0'));
    return static_cast<std::uint16_t>(0x800 | digits | (text[4] == 'I' ? 0xA000 : 0x2000));
  }
  // QT tones are stored as tenths rounded to the nearest: "94.8" gives 948.
  double v = 0.0;
  if (!ParseDecimal(text, v)) return kNoTone;  // cannot happen after normalising
  // NOLINTNEXTLINE(bugprone-incorrect-roundings): tenths are v * 10 + 0.5 truncated; v is never negative here
  return static_cast<std::uint16_t>(static_cast<int>(v * 10.0 + 0.5));
}

std::string FormatTone(std::uint16_t code, std::string_view noToneText) {
  if (code == kNoTone) return std::string(noToneText);
  // Without the DQT bit the code is tenths, printed with "." and not localised: 948 gives "94.8".
  // The DQT branch undoes EncodeTone's packing, 0x2813 giving D023N.
  if ((code & 0x2000) == 0) return FormatFixed(code / 10.0, 1);
  std::string s = "D";
  s += static_cast<char>('0' + ((code >> 6) & 7));
  s += static_cast<char>('0' + ((code >> 3) & 7));
  s += static_cast<char>('0' + (code & 7));
  s += (code & 0x8000) ? 'I' : 'N';
  return s;
}

// Position 0 is the no-tone text, 1-39 QT, 40-122 DQT with N, 123-205 the same codes with I; 40
// gives D023N, 123 gives D023I, and a position outside gives "".
std::string ToneListText(int position, std::string_view noToneText) {
  if (position == 0) return std::string(noToneText);
  if (position < 0 || position >= kToneListCount) return {};
  int i = position - 1;
  if (i < kQtCount) return LocaliseDecimal(kQtTones[i]);
  i -= kQtCount;
  if (i < kDqtCount) return std::string("D") + kDqtCodes[i] + "N";
  i -= kDqtCount;
  return std::string("D") + kDqtCodes[i] + "I";
}

// Max comes before min in the arguments. With min above max the text is left as it is and the raw
// value is returned; otherwise the value is clamped and cut toward zero to a multiple of the step,
// so 17 with step 5 gives "15".
int ClampIntText(std::string& text, int max, int min, int step) {
  int v = LenientInt(text);
  if (min > max) return v;
  v = std::clamp(v, min, max);
  if (step > 0 && v % step != 0) v = v / step * step;
  text = std::to_string(v);
  return v;
}

// Decimals follow from the step: one more for each tenfold until step × scale reaches 1, at most
// nine. Step 0.05 gives two decimals, scale 100 and unit 5, so 12.37 becomes 1237, is cut to 1235
// and is written "12.35". The 0.01 added keeps a product just short of a whole number in binary
// from losing a step; bad bounds leave the text as it is.
double ClampDecimalText(std::string& text, double max, double min, double step) {
  double v = LenientDecimal(text);
  if (std::isnan(max) || std::isnan(min) || min > max) return v;
  v = std::clamp(v, min, max);
  int d = 0;
  double scale = 1.0;
  if (step > 0.0 && std::isfinite(step)) {
    while (step * scale < 1.0 && d < 9) {
      ++d;
      scale *= 10.0;
    }
  }
  const double scaled = v * scale + 0.01;
  const double unit = std::isfinite(step) ? std::trunc(step * scale + 0.01) : 0.0;
  // Outside the range of exact integers the step cannot be applied meaningfully.
  if (std::isfinite(scaled) && std::fabs(scaled) < 1e15 && unit >= 1.0 && unit < 1e15) {
    const long long s = static_cast<long long>(scaled);
    const long long u = static_cast<long long>(unit);
    // NOLINTNEXTLINE(bugprone-integer-division): truncates to a whole number of steps on purpose
    v = static_cast<double>(s / u * u) / scale;
  }
  text = FormatFixed(v, d);
  return v;
}

namespace {
// Saturates the 64-bit sums of the stepping helpers into int.
int ToInt(long long v) {
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Wraps rather than stops: up from max, or from a value outside the range, gives min, and down
// from min gives max. With 0-10 and step 2, 10 up gives 0 and 0 down gives 10; direction 0 returns
// the value unchanged.
int StepValue(int value, int max, int min, int step, int direction) {
  if (direction > 0) return (min <= value && value < max) ? ToInt(static_cast<long long>(value) + step) : min;
  if (direction < 0) return (min < value && value <= max) ? ToInt(static_cast<long long>(value) - step) : max;
  return value;
}

// off sits between max and min in the cycle: with 1-5, step 1 and off 0, up runs 4, 5, 0, 1 and
// down runs 1, 0, 5.
int StepValueWithOff(int value, int max, int min, int step, int off, int direction) {
  if (direction > 0) {
    if (value == off) return min;
    if (value < max) return ToInt(static_cast<long long>(value) + step);
    if (value == max) return off;
    return min;
  }
  if (direction < 0) {
    if (value == off) return max;
    if (value == min) return off;
    if (value < min) return max;
    return ToInt(static_cast<long long>(value) - step);
  }
  return value;
}

// After the plain step, each of the low four hex digits that reads F is moved one further in the
// step's direction, lowest first so that a carry is checked next: 0x0E up gives 0x10 and 0x10 down
// gives 0x0E. A result past the range wraps.
int StepSkippingF(int value, int max, int min, int step, int direction) {
  long long v = StepValue(value, max, min, step, direction);
  if (direction == 0) return static_cast<int>(v);
  for (int pos = 0; pos < 4; ++pos) {
    const long long unit = 1LL << (4 * pos);
    if (((v >> (4 * pos)) & 0xF) == 0xF) v += direction > 0 ? unit : -unit;
  }
  if (direction > 0 && v > max) return min;
  if (direction < 0 && v < min) return max;
  return ToInt(v);
}

// List values follow max in the cycle, in list order, and are looked up first: with 0-3, step 1
// and list {10, 20}, up runs 3, 10, 20, 0 and down runs 0, 20, 10, 3.
int StepWithList(int value, int max, int min, int step, int direction, std::span<const int> list) {
  const auto it = std::find(list.begin(), list.end(), value);
  if (direction > 0) {
    if (it != list.end()) return (it + 1 != list.end()) ? *(it + 1) : min;
    if (value < max) return ToInt(static_cast<long long>(value) + step);
    if (value == max) return list.empty() ? min : list.front();
    return min;
  }
  if (direction < 0) {
    if (it != list.end()) return (it != list.begin()) ? *(it - 1) : max;
    if (value > min) return ToInt(static_cast<long long>(value) - step);
    if (value == min) return list.empty() ? max : list.back();
    return max;
  }
  return value;
}

// Values come before keys in the arguments; the first matching key wins, only the shorter span's
// length is searched, and -1 means no match.
int MapValue(int key, std::span<const int> values, std::span<const int> keys) {
  const std::size_t n = std::min(values.size(), keys.size());
  for (std::size_t i = 0; i < n; ++i)
    if (keys[i] == key) return values[i];
  return -1;
}

// Only the first length characters are touched.
void ReplaceChar(std::string& text, std::size_t length, char from, char to) {
  const std::size_t n = std::min(length, text.size());
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] == from) text[i] = to;
}

// A field holding only spaces or blank within its first length characters, an empty text included,
// becomes exactly length fill characters, growing or cutting the text: "  " with length 4 and '0'
// gives "0000".
void PadField(std::string& text, std::size_t length, char fill, char blank) {
  const std::size_t n = std::min(length, text.size());
  for (std::size_t i = 0; i < n; ++i)
    if (text[i] != ' ' && text[i] != blank) return;
  text.assign(length, fill);
}

// Only spaces inside the first length characters count, and a cut also drops anything past length:
// "A B" with length 2 gives "A" and true; with nothing to cut, the text stays whole and false is
// returned.
bool TrimTrailingSpaces(std::string& text, std::size_t length) {
  const std::size_t n = std::min(length, text.size());
  std::size_t cut = n;
  while (cut > 0 && text[cut - 1] == ' ') --cut;
  if (cut == n) return false;
  text.resize(cut);
  return true;
}

}  // namespace qrt
