/*
 * Holds an exclusive flock on an opened descriptor; the descriptor is the handle, and Unlock
 * closes it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "util/lock_file.h"

namespace qrt {

SysResult LockFile::TryLock(const std::string& path, int* error) {
  // A second TryLock on an object that already holds a lock succeeds without opening anything, and
  // `path` is ignored.
  if (Held()) return SysResult::kOk;
  // O_NOFOLLOW refuses a symbolic link at the path; mode 0600 applies only when the file is
  // created.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return SysResult::kCannotOpen;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting; an interrupted call is retried.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return SysResult::kBusy;
    if (error != nullptr) *error = err;
    return SysResult::kCannotOpen;
  }
  handle_ = fd;
  return SysResult::kOk;
}

void LockFile::Unlock() {
  if (!Held()) return;
  ::close(static_cast<int>(handle_));  // releases the lock
  handle_ = kNone;
}

}  // namespace qrt
