#pragma once
// The numbered list entries of the grids' drop-downs, "(nn) text": the channel grid's
// frequencies and tones, the QT/DQT table's entries. Tables and the value forms both read
// them, so they live below either.
#include <string>
#include <string_view>

namespace qrt {

// "(nn) text", the number in two digits at least.
std::string Numbered(int n, std::string_view text);
// Splits such an entry into its number and text; a text without the prefix gives -1 and the
// whole text, and "(--)" gives -1 as well.
int SplitNumbered(std::string_view text, std::string_view& rest);

}  // namespace qrt
