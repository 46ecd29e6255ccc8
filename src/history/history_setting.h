#pragma once
// How many copies the radio history keeps per radio: the one setting the desktop program's
// Radio History window changes and every program follows.
#include <optional>
#include <string>

namespace qrt {

// The name of the setting (group "Backup"): copies kept per radio beside the first; 0 is off.
inline constexpr const char* kHistoryKeepSetting = "HistoryKeep";
// The most the setting takes: a year of daily reads, far more than anyone looks through.
inline constexpr int kMaxHistoryKeep = 999;

// The setting's text as a number: kDefaultHistoryKeep when it is missing or no number,
// else within 0..kMaxHistoryKeep.
int ParseHistoryKeep(const std::optional<std::string>& text);
// The user's setting, as the desktop program saved it.
int HistoryKeepSetting();

}  // namespace qrt
