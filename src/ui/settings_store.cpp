/*
 * Wraps one QSettings opened for the program's organization and application names. It stays inside
 * the "Backup" group for its whole life, so every key is relative to that group. Keys are Latin-1
 * names, and string values pass through QString.
 */
#include "ui/settings_store.h"

namespace qrt {

SettingsStore::SettingsStore()
    : settings_(QString::fromLatin1(kSettingsOrganization), QString::fromLatin1(kSettingsApplication)) {
  // The group stays open until the destructor closes it.
  settings_.beginGroup(QString::fromLatin1(kSettingsGroup));
}

SettingsStore::~SettingsStore() {
  settings_.endGroup();
  // Writes pending values out when the store ends.
  settings_.sync();
}

bool SettingsStore::Contains(const char* key) const { return settings_.contains(QString::fromLatin1(key)); }

std::string SettingsStore::String(const char* key) const {
  return settings_.value(QString::fromLatin1(key)).toString().toStdString();
}

int SettingsStore::Int(const char* key, int fallback) const {
  bool ok = false;
  // A missing key or a non-numeric value such as "abc" leaves ok false and gives `fallback`.
  const int v = settings_.value(QString::fromLatin1(key)).toInt(&ok);
  return ok ? v : fallback;
}

void SettingsStore::SetString(const char* key, const std::string& value) {
  settings_.setValue(QString::fromLatin1(key), QString::fromStdString(value));
}

void SettingsStore::Remove(const char* key) { settings_.remove(QString::fromLatin1(key)); }

}  // namespace qrt
