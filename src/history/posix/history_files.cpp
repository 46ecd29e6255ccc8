/*
 * Stores history files on POSIX systems: it makes owner-only folders, writes new files so that
 * they appear under a name only if that name was free, lists folder entries, reads modification
 * times and removes files. Create writes the bytes to a temporary file in the target folder and
 * flushes it to disk. It then hard-links that file to the final name, because a link fails rather
 * than replace an existing file. The public functions report errno values, which HistoryResultOf
 * maps to a result; EEXIST from Create becomes kNameTaken.
 */
#include "history/history_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "util/path.h"

namespace qrt::history_files {
namespace {

// Owner-only access for the history folder: read, write and search for the owner, nothing for
// group or others.
constexpr mode_t kFolderMode = 0700;
// Owner-only read and write for history files, which CreateExclusively applies to both the
// temporary and the final file.
constexpr mode_t kFileMode = 0600;

// Returns 0 or an errno value. Missing ancestors are created first, depth first, with mode 0777
// filtered by the process umask. Only the folder itself gets kFolderMode, and only when narrow is
// set. Any stat error other than ENOENT is returned at once instead of trying to create anything.
int MakeFolder(const std::string& dir, bool narrow) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT) return errno;
    const std::string parent = FolderOf(dir);
    // Recursion stops when FolderOf gives back the same string, ".", or "/". Otherwise a path such
    // as "a/b/c" would recurse forever or try to make the root.
    if (parent != dir && parent != "." && parent != "/") {
      if (const int rc = MakeFolder(parent, false)) return rc;
    }
    // EEXIST is tolerated because another process may create the folder between the stat and the
    // mkdir; the following stat then checks what was actually made.
    if (::mkdir(dir.c_str(), narrow ? kFolderMode : 0777) != 0 && errno != EEXIST) return errno;
    if (::stat(dir.c_str(), &st) != 0) return errno;
  }
  // A name that exists but is a file or other non-folder gives ENOTDIR, both when it was found and
  // when it was just created.
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // A folder made by hand or by an older program may let others in.
  if (narrow && (st.st_mode & 0077) != 0 && st.st_uid == ::geteuid()) (void)::chmod(dir.c_str(), kFolderMode);
  // Permissions are only tightened on a folder the effective user owns, and the chmod result is
  // ignored, so a folder that cannot be narrowed still returns 0.
  return 0;
}

// Loops because write may store fewer bytes than asked; each pass continues after the bytes
// already written. Example: with 10 bytes and a first write of 4, the next call writes 6 from
// offset 4. Returns 0 or the errno of the failing write or fsync.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      // A signal interrupting write is not an error; the same write is retried.
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  // The fsync runs even for an empty span. It ensures the data is on disk before Create makes the
  // file visible under its final name.
  return ::fsync(fd) == 0 ? 0 : errno;
}

// 0, EEXIST when the name is taken, or the errno value of the step that failed.
int Create(const std::string& folder, const std::string& path, std::span<const std::uint8_t> bytes) {
  // mkostemp replaces the trailing "XXXXXX" in place, so temp must be a writable buffer ending in
  // exactly those six characters. The file is made in the target folder so that the later link
  // stays on one file system.
  std::string temp = JoinPath(folder, std::string(kTempPrefix) + "XXXXXX");
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  // No temporary file exists yet, so nothing needs unlinking on this path.
  if (fd < 0) return errno;
  (void)::fchmod(fd, kFileMode);
  int rc = WriteAll(fd, bytes);
  // A close error is reported only when writing succeeded, so the first failure is the one
  // returned.
  if (::close(fd) != 0 && rc == 0) rc = errno;
  // A link never replaces: the name is taken only when it was free.
  if (rc == 0 && ::link(temp.c_str(), path.c_str()) != 0) {
    // EEXIST from link passes straight through; CreateExclusively turns it into kNameTaken.
    rc = errno;
    // These errors mean the file system refuses hard links, not that the name is taken, so an
    // exclusive open is tried instead.
    if (rc == EPERM || rc == ENOTSUP || rc == ENOSYS) {
      // A file system without links: the name is taken exclusively instead.
      const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
      // The bytes are written again from the span into the new file; the temporary file is not
      // copied.
      rc = out < 0 ? errno : WriteAll(out, bytes);
      if (out >= 0 && ::close(out) != 0 && rc == 0) rc = errno;
      // O_EXCL succeeded, so this call made the file; a partly written file is removed so it never
      // appears under the name.
      if (out >= 0 && rc != 0) ::unlink(path.c_str());
    }
  }
  ::unlink(temp.c_str());
  // The temporary name is unlinked on every path once mkostemp succeeded. On success the data
  // stays reachable through the link at path.
  return rc;
}

}  // namespace

// Only the last folder of dir is narrowed to owner-only; missing parents keep umask-filtered
// modes.
HistoryResult MakePrivateFolder(const std::string& dir, int& sysError) {
  sysError = MakeFolder(dir, true);
  return HistoryResultOf(sysError);
}

HistoryResult CreateExclusively(const std::string& folder, const std::string& path, std::span<const std::uint8_t> bytes,
                                int& sysError) {
  sysError = Create(folder, path, bytes);
  // EEXIST is checked before the general mapping, so a taken name is told apart from other
  // failures.
  return sysError == EEXIST ? HistoryResult::kNameTaken : HistoryResultOf(sysError);
}

// Returns every name readdir gives, including "." and ".." and any leftover temporary files, in
// the order the system lists them. A folder that cannot be opened gives an empty list, the same as
// an empty folder.
std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

// Seconds since the Unix epoch of the last content change. stat follows symbolic links, and any
// failure, including a missing file, gives nullopt.
std::optional<std::time_t> ModifiedAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return st.st_mtime;
}

HistoryResult RemoveFile(const std::string& path) {
  // Any unlink failure gives kFailed; the errno value is not passed on.
  return ::unlink(path.c_str()) == 0 ? HistoryResult::kOk : HistoryResult::kFailed;
}

}  // namespace qrt::history_files
