#include "util/file_read.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>

// OpenRegularFile is the system's part: posix/sys.cpp, win32/sys.cpp.
namespace qrt {

SysStatus ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                       std::uint64_t* size) {
  out.clear();
  int openError = 0;
  const int fd = OpenRegularFile(path, &openError);
  if (fd < 0) return {openError == kNotRegularFile ? SysResult::kNotRegular : SysResult::kCannotOpen, openError};
  if (size != nullptr) {
    struct stat st {};
    *size = ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  }
  out.resize(limit);
  std::size_t got = 0;
  int err = 0;
  while (got < limit) {
    // In pieces a read of every system takes (Windows' counts are 32 bits).
    const auto chunk = static_cast<unsigned>(std::min<std::size_t>(limit - got, std::size_t{1} << 20));
    const auto n = ::read(fd, out.data() + got, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  out.resize(err == 0 ? got : 0);
  return StatusOfError(err);
}

SysResult ReadWholeFile(const std::string& path, std::size_t limit, std::string& out) {
  out.clear();
  // The type is checked on the opened descriptor, so that a pipe or a device put in place
  // of the file (even after a search found a file there) can never hang the program.
  const int fd = OpenRegularFile(path, nullptr);
  if (fd < 0) return SysResult::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) > limit) {
    ::close(fd);
    return st.st_size > 0 ? SysResult::kTooLarge : SysResult::kCannotOpen;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    ::close(fd);
    return SysResult::kCannotOpen;
  }
  std::array<char, 65536> buf{};
  bool tooLarge = false;
  for (;;) {
    const std::size_t n = std::fread(buf.data(), 1, buf.size(), f);
    if (n == 0) break;
    if (out.size() + n > limit) {
      tooLarge = true;
      break;
    }
    out.append(buf.data(), n);
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (tooLarge || failed || out.empty()) {
    out.clear();
    // A file that grew past the limit while it was read is too large all the same.
    return tooLarge ? SysResult::kTooLarge : SysResult::kEmpty;
  }
  return SysResult::kOk;
}

}  // namespace qrt
