/*
 * Keeps the recent-files list as one string list under a single settings key; each function reads
 * it afresh, edits it and writes it back.
 */
#include "app/recent_files.h"

#include <QFileInfo>

#include "ui/qt_text.h"
#include "ui/settings_store.h"

namespace qrt {
namespace {

void StoreRecentFiles(const QStringList& files) {
  SettingsStore settings;
  settings.Raw().setValue(QLatin1String(kKeyRecentFiles), files);
}

}  // namespace

QStringList StoredRecentFiles() {
  SettingsStore settings;
  QStringList files = settings.Raw().value(QLatin1String(kKeyRecentFiles)).toStringList();
  // Empty entries are dropped and the list is cut to kRecentFileCount, so an edited setting never
  // shows more.
  files.removeAll(QString());
  while (files.size() > kRecentFileCount) files.removeLast();
  return files;
}

void RememberRecentFile(const std::string& path) {
  const QString file = QFileInfo(ToQString(path)).absoluteFilePath();
  QStringList files = StoredRecentFiles();
  // Removing first moves an already listed path to the top instead of listing it twice.
  files.removeAll(file);
  files.prepend(file);
  while (files.size() > kRecentFileCount) files.removeLast();
  StoreRecentFiles(files);
}

void ForgetRecentFile(const QString& file) {
  QStringList files = StoredRecentFiles();
  files.removeAll(file);
  StoreRecentFiles(files);
}

}  // namespace qrt
