#include "files/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qrt {
namespace {

// The process umask without changing it (umask() can only be read by setting it, which
// would race with other threads creating files).
mode_t CurrentUmask() {
  if (std::FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f) != nullptr) {
      static constexpr char kKey[] = "Umask:";
      if (std::strncmp(line, kKey, sizeof kKey - 1) == 0) {
        char* end = nullptr;
        const unsigned long mask = std::strtoul(line + sizeof kKey - 1, &end, 8);
        std::fclose(f);
        return end != line + sizeof kKey - 1 ? static_cast<mode_t>(mask & 0777) : mode_t{022};
      }
    }
    std::fclose(f);
  }
  return 022;
}

int WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;  // a dangling link: replace the link itself
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// Takes away a temporary file that a killed save left behind: only one this user owns,
// that is a regular file and that no running save holds locked.
void RemoveIfStale(int dirFd, const char* name) {
  const int fd = ::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
    ::unlinkat(dirFd, name, 0);
  ::close(fd);  // releases the lock
}

bool IsLegacyTempOf(const std::string& name, const std::string& target) {
  // Earlier versions named their temporary files ".NAME.XXXXXX" without a suffix.
  if (name.size() != target.size() + 2 + kTempRandom || name[0] != '.') return false;
  if (name.compare(1, target.size(), target) != 0 || name[target.size() + 1] != '.') return false;
  for (std::size_t i = target.size() + 2; i < name.size(); ++i)
    if (std::isalnum(static_cast<unsigned char>(name[i])) == 0) return false;
  return true;
}

void RemoveStaleTemps(const std::string& folder, const std::string& target, std::size_t size) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dirFd = ::dirfd(dir);
  // Each call has a directory stream of its own, which glibc's readdir serves safely.
  while (const dirent* e = ::readdir(dir)) {  // NOLINT(concurrency-mt-unsafe): a stream of its own
    const std::string name = e->d_name;
    if (IsSaveTempName(name)) {
      RemoveIfStale(dirFd, e->d_name);
    } else if (IsLegacyTempOf(name, target)) {
      // Another program may name its files alike: only one of exactly our size is ours.
      struct stat st {};
      if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && static_cast<std::uint64_t>(st.st_size) == size)
        RemoveIfStale(dirFd, e->d_name);
    }
  }
  ::closedir(dir);
}

// 0, or the errno value of the step that failed.
int Replace(const std::string& path, std::span<const std::uint8_t> bytes, NewFileAccess access) {
  const std::string target = ResolveLink(path);
  const auto slash = target.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string folder = prefix.empty() ? "." : prefix;

  mode_t mode = (access == NewFileAccess::kOwnerOnly ? 0600 : 0666) & ~CurrentUmask();
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    // A device, a pipe or a folder would be replaced by a plain file (or, for a folder,
    // fail late); it is left as it is.
    if (!S_ISREG(old.st_mode)) return kNotRegularFile;
    // Renaming over a file needs only the folder's permission. A file marked read-only
    // (no write bit for anyone, which binds root too) or one this user may not write is
    // refused, as writing into it would be.
    if ((old.st_mode & 0222) == 0) return EACCES;
    if (::access(target.c_str(), W_OK) != 0) return errno;
    mode = old.st_mode & 07777;
  } else if (errno != ENOENT) {
    return errno;
  }

  RemoveStaleTemps(folder, FileNameOf(target), bytes.size());

  std::string tmpl;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmpl = prefix + "." + FileNameOf(target) + ".XXXXXX" + kTempSuffix;
    // mkostemps creates the file with mode 0600: the data set (passwords included) is
    // readable by nobody else until it has replaced the target.
    fd = ::mkostemps(tmpl.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC);
    if (fd < 0) return errno;
    // The lock tells a save in another process that this file is not stale. Another
    // process may have taken it as stale in the moment before; then it is gone and a new
    // one is made.
    struct stat own {};
    if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &own) != 0 || own.st_nlink == 0) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return EAGAIN;

  int err = WriteAll(fd, bytes.data(), bytes.size());
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  // The file takes its final permission bits once its content is complete and before it
  // replaces the target: a save running beside this one that looks at the target meanwhile
  // must find the target's own bits, not the temporary file's 0600. Failing that leaves it
  // more private than asked, never less, so the save still counts.
  if (err == 0) (void)::fchmod(fd, mode);
  if (err == 0 && ::rename(tmpl.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmpl.c_str());
    ::close(fd);
    return err;
  }
  ::close(fd);
  // Make the rename itself durable; a folder that cannot be synced is not a failed save.
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return 0;
}

}  // namespace

FileWriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                    NewFileAccess access) {
  return WriteResultOf(Replace(path, bytes, access));
}

}  // namespace qrt
