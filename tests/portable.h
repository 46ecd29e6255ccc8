#pragma once
// The few calls of the tests whose form differs between Linux and Windows, in one place.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "util/wake_signal.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qrt::test {

// A new, empty folder of the test's own under the temporary folder, in the program's own
// spelling ("/" between names on every system); empty on failure.
inline std::string MakeTempDir(const std::string& prefix) {
  std::random_device seed;
  std::mt19937 gen(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto dir = std::filesystem::temp_directory_path() / (prefix + std::to_string(gen() % 1000000000u));
    std::error_code ec;
    if (std::filesystem::create_directory(dir, ec)) return dir.generic_string();
  }
  return {};
}

// A FIFO at `path`; false where the system has none (Windows): the test then skips.
inline bool MakeFifo(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return false;
#else
  return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

// False when the system cannot hold the value: Windows has no variable set but empty.
inline bool SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  return _putenv_s(name, value) == 0 && value[0] != '\0';
#else
  return ::setenv(name, value, 1) == 0;
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  ::unsetenv(name);
#endif
}

// A pipe carrying bytes unchanged.
inline bool MakePipe(int fds[2]) {
#ifdef _WIN32
  return _pipe(fds, 4096, _O_BINARY) == 0;
#else
  return ::pipe(fds) == 0;
#endif
}

inline long WriteFd(int fd, const void* data, unsigned n) {
#ifdef _WIN32
  return _write(fd, data, n);
#else
  return static_cast<long>(::write(fd, data, n));
#endif
}

inline void CloseFd(int fd) {
#ifdef _WIN32
  _close(fd);
#else
  ::close(fd);
#endif
}

// True while the signal is raised (its descriptor readable, its event set).
inline bool Raised(const WakeSignal& w) {
#ifdef _WIN32
  return WaitForSingleObject(reinterpret_cast<HANDLE>(w.Handle()), 0) == WAIT_OBJECT_0;
#else
  pollfd p{w.Fd(), POLLIN, 0};
  return ::poll(&p, 1, 0) == 1;
#endif
}

// Whether folder permissions bind this process: not for root on Linux, and Windows has
// access lists instead, which a test cannot narrow this way.
inline bool PermissionsBind() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() != 0;
#endif
}

// The permission bits of `path` (07777); 0 where the system has none (Windows).
inline unsigned FileMode(const std::string& path) {
#ifdef _WIN32
  (void)path;
  return 0;
#else
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
#endif
}

// Whether files have POSIX permission bits (not on Windows).
inline bool HasModeBits() {
#ifdef _WIN32
  return false;
#else
  return true;
#endif
}

}  // namespace qrt::test
