/*
 * Turns bytes that may hold anything into printable text that stops at the first zero byte, and
 * decodes one line of the embedded message with it.
 */
#include "model/text_bytes.h"

#include "model/layout.h"

namespace qrt {

std::string PrintableText(const std::uint8_t* bytes, std::size_t n, FfByte ff) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    if (b == 0 || (b == 0xFF && ff == FfByte::kEnds)) break;
    if (b == 0xFF)
      out += ' ';
    else
      out += (b >= 0x20 && b < 0x7F) ? static_cast<char>(b) : '?';
  }
  return out;
}

std::string EmbeddedLineText(const std::uint8_t* line) {
  // A line is half the message area, and erased 0xFF bytes inside it show as spaces instead of
  // ending the text.
  return PrintableText(line, area::EmbeddedMessage.size / 2, FfByte::kSpace);
}

}  // namespace qrt
