#include "lang/format.h"
#include "util/sys.h"

#include <cstring>

namespace qrt {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c != '%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    const char conversion = format[i + 1];
    if (conversion == '%') {
      out += '%';
      ++i;
    } else if (conversion == 's' || conversion == 'd' || conversion == 'i') {
      // A placeholder without an argument left is dropped rather than shown raw: a
      // translation with one placeholder too many still reads sensibly.
      if (next != args.end()) out.append(*next++);
      ++i;
    } else {
      out += c;  // any other sequence stays as written
    }
  }
  return out;
}

std::string SystemErrorText(int err) { return sys::ErrnoText(err); }

std::string EchoedInput(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  // Never split a UTF-8 sequence: step back over continuation bytes to the lead byte.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\xe2\x80\xa6";
}

std::string PlainLabel(std::string_view label) {
  std::string out;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] == '&') {
      if (i + 1 < label.size() && label[i + 1] == '&') out += label[++i];
      continue;
    }
    out += label[i];
  }
  while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
  return out;
}

}  // namespace qrt
