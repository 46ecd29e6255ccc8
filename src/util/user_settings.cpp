/*
 * Scans INI text line by line, remembering whether the latest header names the group, and returns
 * the first matching key.
 */
#include "util/user_settings.h"

#include <sstream>

#include "util/text.h"

namespace qrt {

std::optional<std::string> IniValue(const std::string& text, const std::string& group, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  bool inGroup = false;
  while (std::getline(in, line)) {
    const std::string trimmed(Trim(line));
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
    if (trimmed.front() == '[') {
      // Every header resets the flag, so keys of other groups are skipped until the wanted one
      // comes again.
      inGroup = trimmed == "[" + group + "]";
      continue;
    }
    if (!inGroup) continue;
    const auto eq = trimmed.find('=');
    if (eq == std::string::npos || Trim(std::string_view(trimmed).substr(0, eq)) != key) continue;
    std::string value(Trim(std::string_view(trimmed).substr(eq + 1)));
    // Quotes go only when both ends hold one, so a lone quote stays.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
  }
  return std::nullopt;
}

}  // namespace qrt
