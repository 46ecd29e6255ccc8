#pragma once
// How the command line tags a line with its message number ("error [NNNNNNNN]: ..."), for
// tests that look for a message by its name rather than by its number written out.
#include <string>
#include <string_view>

namespace qrt::test {

inline std::string Tag(int number) { return "[" + std::to_string(number) + "]"; }
inline std::string Tagged(std::string_view kind, int number) { return std::string(kind) + " " + Tag(number); }

}  // namespace qrt::test
