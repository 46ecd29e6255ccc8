// The desktop program's settings as the programs without Qt read them: the INI text Qt
// writes, and the file in the user's configuration folder.
#include "util/user_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace qrt {
namespace {

namespace fs = std::filesystem;

TEST(UserSettings, OnlyTheKeyOfTheGroupCounts) {
  const std::string ini =
      "[General]\n"
      "HistoryKeep=1\n"
      "\n"
      "[Backup]\n"
      "ComPort=/dev/ttyUSB0\r\n"
      "; HistoryKeep=2\n"
      "HistoryKeepOld=3\n"
      "HistoryKeep = 5 \r\n"
      "LastFilePath=\"/home/a b/x.dat\"\n"
      "[Other]\n"
      "LastModel=9\n";
  EXPECT_EQ(IniValue(ini, "Backup", "HistoryKeep"), "5");
  EXPECT_EQ(IniValue(ini, "Backup", "ComPort"), "/dev/ttyUSB0");
  EXPECT_EQ(IniValue(ini, "Backup", "LastFilePath"), "/home/a b/x.dat");
  EXPECT_EQ(IniValue(ini, "Backup", "LastModel"), std::nullopt);
  EXPECT_EQ(IniValue(ini, "General", "HistoryKeep"), "1");
  EXPECT_EQ(IniValue("", "Backup", "HistoryKeep"), std::nullopt);
}

#ifndef _WIN32
// Windows keeps the settings in the registry.
TEST(UserSettings, TheFileIsFoundInTheConfigurationFolder) {
  const fs::path dir = fs::temp_directory_path() / ("qrt-settings-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "xdg" / "VARDEXO");
  fs::create_directories(dir / ".config" / "VARDEXO");
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  };
  const std::optional<std::string> oldXdg = saved("XDG_CONFIG_HOME"), oldHome = saved("HOME");

  ::setenv("XDG_CONFIG_HOME", (dir / "xdg").c_str(), 1);
  ::setenv("HOME", dir.c_str(), 1);
  EXPECT_EQ(UserSetting("HistoryKeep"), std::nullopt);  // no file yet
  std::ofstream(dir / "xdg" / "VARDEXO" / "QRT506M.conf") << "[Backup]\nHistoryKeep=0\n";
  std::ofstream(dir / ".config" / "VARDEXO" / "QRT506M.conf") << "[Backup]\nHistoryKeep=4\n";
  EXPECT_EQ(UserSetting("HistoryKeep"), "0");
  // A relative folder is no configuration folder: ~/.config is read instead, as Qt does.
  ::setenv("XDG_CONFIG_HOME", "xdg", 1);
  EXPECT_EQ(UserSetting("HistoryKeep"), "4");

  for (const auto& [name, value] : {std::pair{"XDG_CONFIG_HOME", oldXdg}, std::pair{"HOME", oldHome}}) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  fs::remove_all(dir);
}
#endif

}  // namespace
}  // namespace qrt
