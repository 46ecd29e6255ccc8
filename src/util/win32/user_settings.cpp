/*
 * Reads the value in two registry calls: the first asks its size in bytes, the second fills a
 * buffer of that size.
 */
#include <windows.h>

#include <cwchar>

#include "util/user_settings.h"
#include "util/win32/wide.h"

namespace qrt {

// Qt keeps a Windows program's settings in the registry, a string value per setting.
std::optional<std::string> UserSetting(const std::string& key) {
  const std::wstring name = win32::Widen(key);
  DWORD size = 0;
  constexpr const wchar_t* kGroup = L"Software\\VARDEXO\\QRT506M\\Backup";
  if (RegGetValueW(HKEY_CURRENT_USER, kGroup, name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // One spare wchar_t leaves room for a terminator that the stored value may lack.
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, kGroup, name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  // The size counts the terminator, so the string is cut at its first null.
  value.resize(wcsnlen(value.c_str(), value.size()));
  return win32::Narrow(value);
}

}  // namespace qrt
