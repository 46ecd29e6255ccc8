#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "util/user_folders.h"

namespace qrt {

namespace {

// $VARIABLE when it is an absolute path, else ~/FALLBACK; "/qrt506m" added.
std::string XdgFolder(const char* variable, const char* fallback) {
  std::string base;
  if (const char* x = std::getenv(variable); x != nullptr && x[0] == '/') {
    base = x;
  } else {
    std::string home;
    if (const char* h = std::getenv("HOME"); h != nullptr) home = h;
    if (home.empty()) {
      // The reentrant form: a radio may be started from any thread.
      passwd pw{};
      passwd* found = nullptr;
      std::vector<char> buf(16384);
      if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr && found->pw_dir)
        home = found->pw_dir;
    }
    base = (home.empty() ? std::string(".") : home) + fallback;
  }
  return base + "/qrt506m";
}

}  // namespace

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string UserStateFolder() { return XdgFolder("XDG_STATE_HOME", "/.local/state"); }

}  // namespace qrt
