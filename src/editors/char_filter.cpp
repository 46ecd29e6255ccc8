/*
 * Decodes UTF-8 input into code points, runs each through FilterChar, and encodes the kept ones
 * back to UTF-8. FilterChar tries the decimal-point rule first, then the kind's own table in
 * Allowed, and then the upper-cased form of an ASCII lower-case letter. FilterText counts only the
 * characters it keeps against maxLength.
 */
#include "editors/char_filter.h"

#include <string_view>

namespace qrt {
namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }
bool OneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }
// Rejects the C0 controls below 0x20, DEL and the C1 range 0x80-0x9F; everything from 0xA0 up
// passes, U+FFFD included.
bool Printable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0); }

// Tests the character exactly as given, so the tables list upper-case letters only and FilterChar
// does the upper-casing; a kind outside the switch falls through to false.
bool Allowed(CharFilter kind, char32_t c) {
  switch (kind) {
    case CharFilter::kAny: return Printable(c);
    case CharFilter::kHex: return IsDigit(c) || InRange(c, U'A', U'F');
    case CharFilter::kHexNoF: return IsDigit(c) || InRange(c, U'A', U'E');
    case CharFilter::kHexNoFO: return IsDigit(c) || InRange(c, U'A', U'E') || c == U'O';
    case CharFilter::kHexNoFMPQ: return IsDigit(c) || InRange(c, U'A', U'E') || OneOf(c, U"MPQ");
    case CharFilter::kDtmf: return IsDigit(c) || InRange(c, U'A', U'D') || OneOf(c, U"*#");
    case CharFilter::kSignedDigit: return InRange(c, U'0', U'5') || OneOf(c, U"-+");
    case CharFilter::kName: return Printable(c) && !OneOf(c, U"\"*,/;<>?|");
    case CharFilter::kMessage: return IsDigit(c) || InRange(c, U'A', U'Z') || OneOf(c, U" #$%()*+,-/=\\_@");
    case CharFilter::kDigitsA: return IsDigit(c) || c == U'A';
    case CharFilter::kDigitsC: return IsDigit(c) || c == U'C';
    case CharFilter::kDigitsCO: return IsDigit(c) || c == U'C' || c == U'O';
    case CharFilter::kDigits: return IsDigit(c);
  }
  return false;
}

// Decodes one UTF-8 sequence; malformed bytes come back as U+FFFD so they are dropped by
// every kind but Any and Name (where they stand for an unknown printable character).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  // Counts continuation bytes from the lead byte's high bits; a stray continuation byte 0x80-0xBF
  // gives -1. Example: 0xC3 gives 1 extra, the mask 0x3F >> 1 = 0x1F keeps its low 5 bits, and
  // 0xC3 0xA9 becomes (0x03 << 6) | 0x29 = 0xE9.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // A cut-off sequence or a byte that is not a continuation ends the decode without consuming
    // that byte, so it is read again as the start of the next code point.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return c;
}

// Picks 1 to 4 bytes by range; 0xE9 encodes back as 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t FilterChar(CharFilter kind, char32_t typed, bool decimal) {
  // Checked before the kind's table, so with `decimal` a comma becomes "." even for kMessage,
  // which accepts a comma as it is.
  if (decimal && (typed == U'.' || typed == U',')) return U'.';
  if (Allowed(kind, typed)) return typed;
  // Only ASCII a-z is upper-cased: kHex turns a typed 'b' into 'B', while kAny and kName keep
  // lower-case letters unchanged.
  if (typed >= U'a' && typed <= U'z') {
    const char32_t upper = typed - U'a' + U'A';
    if (Allowed(kind, upper)) return upper;
  }
  return 0;
}

std::string FilterText(CharFilter kind, std::string_view utf8, bool decimal, int maxLength) {
  std::string out;
  int count = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    // The limit counts kept code points, not bytes, and dropped characters do not count; the check
    // before decoding stops the loop once the output is full.
    if (maxLength > 0 && count >= maxLength) break;
    const char32_t c = FilterChar(kind, NextCodePoint(utf8, i), decimal);
    if (c == 0) continue;
    AppendUtf8(out, c);
    ++count;
  }
  return out;
}

}  // namespace qrt
