/*
 * Reduces outside text to a file-name part: copies at most `limit` characters, turns every
 * character outside the plain set into '_', then strips leading dots.
 */
#include "files/file_names.h"

namespace qrt {

std::string FileNamePart(const std::string& text, std::size_t limit) {
  std::string part;
  for (const char c : text) {
    if (part.size() >= limit) break;
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    part += plain ? c : '_';
  }
  // No hidden file, and no "." or "..".
  const auto first = part.find_first_not_of('.');
  // The limit applies before the dots go, so the result can be shorter than `limit`; "..a/b" gives
  // "..a_b", then "a_b", and text of dots only gives an empty string.
  return first == std::string::npos ? std::string() : part.substr(first);
}

}  // namespace qrt
