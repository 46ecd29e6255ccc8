#pragma once
// Text helpers every layer shares: they work on raw bytes, never on the C locale, so
// that the bytes of UTF-8 texts are never taken for white space.
#include <string>
#include <string_view>

namespace qrt {

// The six ASCII white-space characters: space, tab, line feed, vertical tab, form feed,
// carriage return.
bool IsSpace(char c);

// `s` without white space (IsSpace) at either end.
std::string_view Trim(std::string_view s);

// ASCII letters in lower case; every other byte (the bytes of UTF-8 texts too) as it is.
char Lower(char c);
std::string Lower(std::string_view s);

}  // namespace qrt
