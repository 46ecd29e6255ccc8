#include "cmdline/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace qrt::cmdline {
namespace {

void Escape(std::string& out, std::uint8_t b) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "\\x%02X", b);
  out += hex;
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i] (2-4), or 0 when there is none: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  const std::uint8_t b = at(i);
  std::size_t n = 0;
  std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (!IsContinuation(at(i + k))) return 0;
  return n;
}

}  // namespace

std::string TerminalText(std::string_view text, bool keepLayout) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b < 0x80) {
      const bool layout = keepLayout && (b == '\n' || b == '\t');
      if ((b < 0x20 || b == 0x7F) && !layout)
        Escape(out, b);
      else
        out += static_cast<char>(b);
      ++i;
      continue;
    }
    if (const std::size_t n = Utf8Length(text, i)) {
      // U+0080-U+009F are the C1 codes a UTF-8 terminal acts on (U+009B opens a command).
      if (b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0) {
        Escape(out, b);
        Escape(out, static_cast<std::uint8_t>(text[i + 1]));
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
      continue;
    }
    // A byte outside UTF-8: 0x80-0x9F is a C1 code to an 8-bit terminal; 0xA0-0xFF is a
    // Latin-1 letter or sign.
    if (b < 0xA0)
      Escape(out, b);
    else
      out += static_cast<char>(b);
    ++i;
  }
  return out;
}

std::string OneLine(std::string_view text) {
  std::string line;
  for (char ch : text) {
    if (ch == '\r' || ch == '\n' || ch == '\t') ch = ' ';
    if (ch == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += ch;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return TerminalText(line);
}

}  // namespace qrt::cmdline
