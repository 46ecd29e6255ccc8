/*
 * Converts between the language-free text forms that files and the command line use and the values
 * the image holds. It covers case-blind comparison, option slugs, quoted text, plain numbers,
 * hexadecimal raw forms and tones. Tone parsing checks the form and leaves the code to EncodeTone.
 * Table tones add an optional entry number, split off with SplitNumbered. Byte runs reuse the
 * single-value raw parser two digits at a time.
 */
#include "model/value_form.h"

#include <cctype>

#include "model/encoding.h"
#include "model/numbered.h"
#include "util/text.h"

namespace qrt {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view TrimValue(std::string_view text) { return Trim(text); }

// Sizes are compared first, so a prefix never matches; each character pair is compared after Lower
// folds both.
bool SameValue(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

std::string OptionSlug(std::string_view english) {
  std::string slug;
  bool gap = false;
  for (const char c : english) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      // The hyphen goes in only before the next letter or digit, and only once something is
      // written, so "  A  b " gives "a-b".
      if (gap && !slug.empty()) slug += '-';
      gap = false;
      slug += Lower(c);
    } else {
      gap = true;
    }
  }
  return slug;
}

std::string OptionValue(const ItemOption& option) {
  const std::string_view english = option.text != nullptr ? option.text : "";
  // A null text counts as empty. A numeric text keeps its own form: "2.5" stays "2.5" where its
  // slug would be "2-5".
  return IsNumberValue(english) ? std::string(english) : OptionSlug(english);
}

bool OptionMatches(const ItemOption& option, std::string_view value) {
  value = TrimValue(value);
  if (value.empty()) return false;
  return SameValue(OptionValue(option), value) ||
         SameValue(OptionSlug(option.text != nullptr ? option.text : ""), value);
}

std::string QuoteValue(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool UnquoteValue(std::string_view value, std::string& text) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
  text.clear();
  for (std::size_t i = 1; i + 1 < value.size(); ++i) {
    char c = value[i];
    if (c == '"') return false;  // an unescaped quote inside
    if (c == '\\') {
      if (i + 2 >= value.size()) return false;  // the closing quote escaped
      c = value[++i];
      if (c != '"' && c != '\\') return false;
    }
    text += c;
  }
  return true;
}

bool IsNumberValue(std::string_view text) {
  // One leading sign is dropped; "+-5" then fails, because the second sign is not a digit.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  auto digits = [](std::string_view s) {
    // Each part must have 1 to 12 digits. A missing fraction counts as "0", so "5" passes while
    // "5." and ".5" fail.
    if (s.empty() || s.size() > 12) return false;
    for (const char c : s)
      if (!IsDigit(c)) return false;
    return true;
  };
  return digits(whole) && digits(fraction);
}

bool IsIntegerValue(std::string_view text) { return IsNumberValue(text) && text.find('.') == std::string_view::npos; }

std::string RawValue(std::uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  // Digits run from the most significant down, and only the low 4*digits bits show:
  // RawValue(0x1AB, 2) gives "raw:AB".
  for (int i = digits - 1; i >= 0; --i) hex += kHex[(value >> (4 * i)) & 0xF];
  return "raw:" + hex;
}

bool ParseRawValue(std::string_view text, std::uint32_t& value) {
  // Five to twelve characters leave 1 to 8 digits, so the shifts below never overflow 32 bits.
  if (text.size() < 5 || text.size() > 12 || !SameValue(text.substr(0, 4), "raw:")) return false;
  value = 0;
  for (const char c : text.substr(4)) {
    const int digit = std::isxdigit(static_cast<unsigned char>(c)) == 0 ? -1
                      : IsDigit(c)                                      ? c - '0'
                                                                        : Lower(c) - 'a' + 10;
    if (digit < 0) return false;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  return true;
}

std::string RawBytesValue(const std::uint8_t* bytes, std::size_t size) {
  std::string out = "raw:";
  // Each byte contributes RawValue's two digits without the prefix, so {0x0A, 0xFF} gives
  // "raw:0AFF".
  for (std::size_t i = 0; i < size; ++i) out += RawValue(bytes[i], 2).substr(4);
  return out;
}

bool ParseRawBytes(std::string_view text, std::size_t size, std::uint8_t* out) {
  if (text.size() != 4 + 2 * size || !SameValue(text.substr(0, 4), "raw:")) return false;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint32_t byte = 0;
    if (!ParseRawValue(std::string("raw:") + std::string(text.substr(4 + 2 * i, 2)), byte)) return false;
    out[i] = static_cast<std::uint8_t>(byte);
  }
  return true;
}

std::string ToneValue(std::uint16_t code) { return FormatTone(code, kOffValue); }

bool ParseToneValue(std::string_view text, std::uint16_t& code) {
  text = TrimValue(text);
  if (SameValue(text, kOffValue)) {
    code = kNoTone;
    return true;
  }
  if (!text.empty() && (text.front() == 'D' || text.front() == 'd')) {
    if (text.size() != 4 && text.size() != 5) return false;
    for (std::size_t i = 1; i < 4; ++i)
      if (text[i] < '0' || text[i] > '7') return false;
    std::string dqt(text);
    dqt[0] = 'D';
    if (dqt.size() == 5) {
      dqt[4] = static_cast<char>(std::toupper(static_cast<unsigned char>(dqt[4])));
      if (dqt[4] != 'N' && dqt[4] != 'I') return false;
    }
    code = EncodeTone(dqt, {});
    return true;
  }
  // A number form must have no minus sign, and a number that EncodeTone turns into kNoTone is
  // refused rather than taken as no tone.
  if (!IsNumberValue(text) || text.front() == '-') return false;
  code = EncodeTone(std::string(text), {});
  return code != kNoTone;
}

std::string TableToneValue(int entry, std::uint16_t code, bool firstCopy) {
  // The entry number is written only for a real tone held in a later copy; a first copy, or no
  // entry, gives the plain tone form.
  if (entry == 0 || code == kNoTone || firstCopy) return ToneValue(code);
  return Numbered(entry, ToneValue(code));
}

bool ParseTableToneValue(std::string_view text, int& entry, std::uint16_t& code) {
  std::string_view tone;
  entry = SplitNumbered(text, tone);
  if (entry < 0) {
    entry = 0;
    return ParseToneValue(text, code);
  }
  // "(00)" is the entry of no tone.
  return ParseToneValue(tone, code) && (entry == 0) == (code == kNoTone);
}

}  // namespace qrt
