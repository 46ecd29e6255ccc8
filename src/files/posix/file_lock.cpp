#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qrt {

FileLock::~FileLock() { Unlock(); }

void FileLock::Unlock() {
  if (handle_ != kNone) ::close(static_cast<int>(handle_));  // releases the lock
  handle_ = kNone;
}

FileResult FileLock::Lock(const std::string& path) {
  Unlock();
  error_ = 0;
  for (;;) {
    // Read access is enough for flock, so a read-only data file is locked too (its save is
    // refused later with the file's own reason).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      error_ = errno;
      return kFileCannotOpen;
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      // A device or a pipe is no data file; the read refuses it without waiting here.
      error_ = errno != 0 ? errno : EINVAL;
      ::close(fd);
      return kFileCannotOpen;
    }
    int rc = 0;
    do {
      rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      error_ = errno;
      ::close(fd);
      return kFileCannotOpen;
    }
    // The holder before may have replaced the file while this waited: the lock is then on
    // the old one, which nobody reads any more.
    struct stat now {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
        now.st_ino == held.st_ino) {
      handle_ = fd;
      return kFileOk;
    }
    ::close(fd);
  }
}

}  // namespace qrt
