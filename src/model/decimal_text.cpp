// Texts handed in by a user or read from a file may be anything, so the parse refuses
// non-numbers, infinities and NaN before converting.
#include "model/decimal_text.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "util/text.h"

namespace qrt {

std::string LocaliseDecimal(std::string_view text) {
  // The decimal point is read on the one thread that also sets the locale (start-up).
  const lconv* lc = std::localeconv();  // NOLINT(concurrency-mt-unsafe): read on the thread that sets the locale
  const char* point = (lc && lc->decimal_point && *lc->decimal_point) ? lc->decimal_point : ".";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '.')
      out += point;
    else
      out += c;
  }
  return out;
}

bool ParseDecimal(std::string_view text, double& value) {
  text = Trim(text);
  if (text.empty()) return false;
  // Only the characters of a plain decimal number: this keeps out "nan", "inf" and
  // hexadecimal floats that strtod would otherwise accept.
  // The decimal point is read on the one thread that also sets the locale (start-up).
  const lconv* lc = std::localeconv();  // NOLINT(concurrency-mt-unsafe): read on the thread that sets the locale
  const char* point = (lc && lc->decimal_point && *lc->decimal_point) ? lc->decimal_point : ".";
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' ||
                    std::strchr(point, c) != nullptr;
    if (!ok || c == '\0') return false;
  }
  const std::string local = LocaliseDecimal(text);
  char* end = nullptr;
  const double v = std::strtod(local.c_str(), &end);
  if (end == local.c_str() || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

}  // namespace qrt
