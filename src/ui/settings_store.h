#pragma once
// The program's per-user settings: QSettings("VARDEXO", "QRT506M"), group "Backup".
#include <QSettings>
#include <string>

namespace qrt {

inline constexpr const char* kSettingsOrganization = "VARDEXO";
inline constexpr const char* kSettingsApplication = "QRT506M";
inline constexpr const char* kSettingsGroup = "Backup";

inline constexpr const char* kKeyLastModel = "LastModel";
inline constexpr const char* kKeyComPort = "ComPort";
inline constexpr const char* kKeyLastFilePath = "LastFilePath";
inline constexpr const char* kKeyLanguage = "Language";
inline constexpr const char* kKeyLanguageName = "LanguageName";
inline constexpr const char* kKeyLastWinPos = "LastWinPos";
// 1: the write dialog reads the data back after writing (its check box, remembered).
inline constexpr const char* kKeyVerifyAfterWrite = "VerifyAfterWrite";
// The programming station's log (chosen once, continued at every start) and the folder of
// its backups (empty: no backups).
inline constexpr const char* kKeyStationLog = "StationLog";
inline constexpr const char* kKeyStationBackupDir = "StationBackupDir";
// The data files opened or saved last, newest first (a list of at most four paths).
inline constexpr const char* kKeyRecentFiles = "RecentFiles";

class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  bool Contains(const char* key) const;
  std::string String(const char* key) const;
  int Int(const char* key, int fallback) const;
  void SetString(const char* key, const std::string& value);
  void Remove(const char* key);
  QSettings& Raw() { return settings_; }

 private:
  QSettings settings_;
};

}  // namespace qrt
