#pragma once
// Parts of file names that come from outside: a port's name, a radio's serial number.
#include <cstddef>
#include <string>

namespace qrt {

// `text` reduced to letters, digits, '-', '_' and '.' (any other character becomes '_'),
// at most `limit` characters, without leading dots: neither a port name nor bytes from a
// radio can then lead a file out of its folder or hide it there. Empty when nothing is
// left.
std::string FileNamePart(const std::string& text, std::size_t limit = 40);

}  // namespace qrt
