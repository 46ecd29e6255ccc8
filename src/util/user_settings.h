#pragma once
// The desktop program's per-user settings ("Backup" group of VARDEXO/QRT506M), read by the
// programs that have no Qt: the command-line tool follows what the user chose in the
// desktop. Read only; the desktop program writes them. One function per platform
// (user_settings_*.cpp), chosen at build time.
#include <optional>
#include <string>

namespace qrt {

// The value of `key` in the "Backup" group; nullopt when it is not set or the settings
// cannot be read. On Linux the INI file Qt keeps ($XDG_CONFIG_HOME, else ~/.config,
// VARDEXO/QRT506M.conf); on Windows the registry key HKCU\Software\VARDEXO\QRT506M\Backup.
std::optional<std::string> UserSetting(const std::string& key);

// The value of `key` in INI text as Qt writes it: the line "key=value" of the section
// [`group`], the value's surrounding quotes removed. nullopt when there is none.
std::optional<std::string> IniValue(const std::string& text, const std::string& group, const std::string& key);

}  // namespace qrt
