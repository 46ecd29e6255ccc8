#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "util/user_folders.h"
#include "util/win32/wide.h"

namespace qrt {

// Windows keeps a user's program data that roams with no profile in %LOCALAPPDATA%.
std::string UserDataFolder() {
  PWSTR folder = nullptr;
  std::string base;
  if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder) == S_OK && folder != nullptr)
    base = win32::Narrow(folder, wcslen(folder));
  CoTaskMemFree(folder);
  for (char& c : base)
    if (c == '\\') c = '/';
  return (base.empty() ? std::string(".") : base) + "/qrt506m";
}

std::string UserStateFolder() { return UserDataFolder() + "/state"; }

}  // namespace qrt
