/*
 * Reads the user's HistoryKeep setting and turns its text into the count of copies kept per radio.
 */
#include "history/history_setting.h"

#include <algorithm>
#include <charconv>

#include "history/history_store.h"
#include "util/text.h"
#include "util/user_settings.h"

namespace qrt {

int ParseHistoryKeep(const std::optional<std::string>& text) {
  if (!text) return kDefaultHistoryKeep;
  const std::string_view digits = Trim(*text);
  long long value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Empty, non-numeric, trailing or overflowing text gives the default; "-5" gives 0 and "5000"
  // gives 999.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return kDefaultHistoryKeep;
  return static_cast<int>(std::clamp<long long>(value, 0, kMaxHistoryKeep));
}

int HistoryKeepSetting() { return ParseHistoryKeep(UserSetting(kHistoryKeepSetting)); }

}  // namespace qrt
