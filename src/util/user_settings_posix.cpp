#include <cstdlib>
#include <vector>

#include "util/file_read.h"
#include "util/user_settings.h"

namespace qrt {
namespace {

// Far more than the few settings the program keeps.
constexpr std::size_t kMaxSettingsSize = 1U << 20;

// Where Qt keeps the settings of an organisation and application in INI form.
std::string SettingsFile() {
  std::string base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && x[0] == '/') {
    base = x;
  } else if (const char* h = std::getenv("HOME"); h != nullptr && h[0] != '\0') {
    base = std::string(h) + "/.config";
  } else {
    return {};
  }
  return base + "/VARDEXO/QRT506M.conf";
}

}  // namespace

std::optional<std::string> UserSetting(const std::string& key) {
  const std::string path = SettingsFile();
  if (path.empty()) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (!ReadFileHead(path, kMaxSettingsSize, bytes).Ok()) return std::nullopt;
  return IniValue(std::string(bytes.begin(), bytes.end()), "Backup", key);
}

}  // namespace qrt
