#include "util/sys.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/file_read.h"
#include "util/path.h"

namespace qrt {

const char kPathSeparators[] = "/";

}  // namespace qrt

namespace qrt::sys {

std::string SystemDescription() {
  utsname u{};
  if (uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.version + " " + u.machine;
}

int ProcessId() { return static_cast<int>(getpid()); }

SysResult LocalTime(std::time_t t, std::tm& out) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return SysResult::kFailed;
  out = local;
  return SysResult::kOk;
}

long UtcOffsetMinutes(std::time_t t) {
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return (local.tm_gmtoff / 60) % (24L * 60);
}

std::string ErrnoText(int err) {
  char buf[256] = {};
  // The GNU strerror_r returns the text, in `buf` or in static storage.
  const char* text = strerror_r(err, buf, sizeof buf);
  return text != nullptr ? std::string(text) : std::string();
}

void UseFineTimers() {
  // The default 50 us timer slack would make every paced byte late by that much.
  prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
}

int OpenForAppend(const std::string& path, int* error) {
  // Non-blocking: a pipe given as the file must be refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) {
    *error = errno == EISDIR ? kNotRegularFile : errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = kNotRegularFile;
    return -1;
  }
  fcntl(fd, F_SETFL, O_APPEND);
  *error = 0;
  return fd;
}

long long ReadAt(int fd, void* data, std::size_t n, std::uint64_t offset) {
  return ::pread(fd, data, n, static_cast<off_t>(offset));
}

long long FileSize(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

SysStatus Truncate(int fd, std::uint64_t size) {
  return StatusOfError(::ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno);
}

SysStatus SyncData(int fd) { return StatusOfError(::fdatasync(fd) == 0 ? 0 : errno); }

}  // namespace qrt::sys

namespace qrt {

int OpenRegularFile(const std::string& path, int* error) {
  // O_NONBLOCK keeps the open of a FIFO without a writer (or of a modem line waiting for
  // carrier) from hanging; the type check then refuses it before any read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error != nullptr) *error = kNotRegularFile;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (error != nullptr) *error = 0;
  return fd;
}

}  // namespace qrt

namespace qrt::sys {

namespace {

FileIdentity IdentityOfStat(const struct stat& st) {
  return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
          static_cast<unsigned long>(st.st_nlink)};
}

}  // namespace

SysResult IdentityOf(int fd, FileIdentity& out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return SysResult::kFailed;
  out = IdentityOfStat(st);
  return SysResult::kOk;
}

SysResult IdentityOf(const std::string& path, FileIdentity& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return SysResult::kFailed;
  out = IdentityOfStat(st);
  return SysResult::kOk;
}

SysStatus CreateNewFile(const std::string& path, bool ownerOnly) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, ownerOnly ? 0600 : 0666);
  if (fd < 0) {
    const int err = errno;
    return {err == EEXIST ? SysResult::kExists : SysResult::kFailed, err};
  }
  ::close(fd);
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

int FolderError(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  return ::access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

}  // namespace

SysStatus FolderWriteError(const std::string& path) { return StatusOfError(FolderError(path)); }

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

namespace {

// The file a save replaces: the target of a symbolic link, or the name itself (a dangling
// link is replaced as a link).
std::string SavedPath(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// 0, kNotRegularFile or the errno value.
int SaveTargetErrno(const std::string& path) {
  const std::string target = SavedPath(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return kNotRegularFile;
    // The save keeps a file without any write bit, even for a user who could replace it.
    if ((st.st_mode & 0222) == 0) return EACCES;
    if (::access(target.c_str(), W_OK) != 0) return errno;
  } else if (errno != ENOENT) {
    return errno;
  }
  // The save writes a temporary file beside the target and renames it.
  const std::string folder = FolderOf(target);
  if (::stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

}  // namespace

SysStatus SaveTargetError(const std::string& path) { return StatusOfError(SaveTargetErrno(path)); }

}  // namespace qrt::sys
