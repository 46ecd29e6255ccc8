#pragma once
// The data files opened or saved last, newest first (at most four), as the File menu lists
// them under the numbers 1-4. Kept in the settings.
#include <QStringList>
#include <string>

namespace qrt {

inline constexpr int kRecentFileCount = 4;

QStringList StoredRecentFiles();
// `path` goes to the top of the list (made absolute); the oldest falls off.
void RememberRecentFile(const std::string& path);
// A file gone since: no longer offered.
void ForgetRecentFile(const QString& file);

}  // namespace qrt
