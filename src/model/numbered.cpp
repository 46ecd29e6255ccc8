/*
 * Builds and reads "(nn) text" entries; SplitNumbered recovers the number that Numbered wrote for
 * any n from 0 to 999.
 */
#include "model/numbered.h"

#include "util/text.h"

namespace qrt {

std::string Numbered(int n, std::string_view text) {
  const std::string number = std::to_string(n);
  // A one-digit number gets a leading zero, so 7 gives "(07) " and 123 gives "(123) ".
  return "(" + std::string(number.size() < 2 ? "0" : "") + number + ") " + std::string(text);
}

int SplitNumbered(std::string_view text, std::string_view& rest) {
  text = Trim(text);
  rest = text;
  if (text.empty() || text.front() != '(') return -1;
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos) return -1;
  // The rest is taken before the number is checked, so "(--) text" returns -1 with the rest
  // "text".
  rest = Trim(text.substr(close + 1));
  const std::string_view inner = Trim(text.substr(1, close - 1));
  if (inner.empty() || inner.size() > 3) return -1;
  int n = 0;
  for (char c : inner) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace qrt
