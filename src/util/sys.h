#pragma once
// The few system calls whose form differs between Linux and Windows, behind one interface.
// posix/sys.cpp and win32/sys.cpp implement it; the build picks one.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "util/sys_result.h"

namespace qrt::sys {

// The local time of `t`: kOk, or kFailed when the system cannot give it (`out` is then
// unchanged).
SysResult LocalTime(std::time_t t, std::tm& out);
// Minutes east of UTC of the local time at `t` (within a day either way).
long UtcOffsetMinutes(std::time_t t);
// The system's name, release and machine ("Linux 6.1.0 x86_64"), for a support report.
std::string SystemDescription();
// This process's id, as the system lists it among the holders of a port.
int ProcessId();
// The system's text for an errno value.
std::string ErrnoText(int err);
// Timers of this thread wake as close to their deadline as the system allows (a thread
// that paces bytes at wire speed).
void UseFineTimers();

// A file opened for appending rows, created when missing (the station's log). Returns the
// descriptor, or -1 with *error set to the errno value or kNotRegularFile (a folder, pipe
// or device). Never blocks on a pipe.
int OpenForAppend(const std::string& path, int* error);
// Reads up to `n` bytes at `offset` without moving the descriptor; the count, or -1.
long long ReadAt(int fd, void* data, std::size_t n, std::uint64_t offset);
// The size of an open file, or -1.
long long FileSize(int fd);
// Cuts an open file to `size` bytes: kOk, or kFailed with the errno value.
SysStatus Truncate(int fd, std::uint64_t size);
// The file's data are on the disk: kOk, or kFailed with the errno value.
SysStatus SyncData(int fd);
// Which file an open descriptor or a name leads to, and how many names it has (0: deleted).
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long file = 0;
  unsigned long links = 0;
  bool SameFileAs(const FileIdentity& o) const { return device == o.device && file == o.file; }
};
// kOk, or kFailed when the system cannot say (`out` is then unchanged).
SysResult IdentityOf(int fd, FileIdentity& out);
SysResult IdentityOf(const std::string& path, FileIdentity& out);
// Creates `path` empty, only when nothing is there (a link neither): kOk, kExists (error
// EEXIST), or kFailed with the errno value. `ownerOnly`: readable by its owner alone (on
// Linux; Windows gives the folder's access rights).
SysStatus CreateNewFile(const std::string& path, bool ownerOnly);
// True when `path` names a folder.
bool IsFolder(const std::string& path);
// Whether files can be made in the folder `path`: kOk, or kFailed with the errno value
// (ENOENT, ENOTDIR, EACCES...).
SysStatus FolderWriteError(const std::string& path);
// True when something is at `path` (a link is followed).
bool PathExists(const std::string& path);
// True when both names lead to the same file (links followed); false when either is missing.
bool SameFile(const std::string& a, const std::string& b);
// Why an atomic save to `path` (WriteFileAtomically) would fail, before any work: kOk,
// kNotRegular (a folder, device or pipe), or kFailed with EACCES for a read-only file
// or the errno value of a folder that cannot take the temporary file.
SysStatus SaveTargetError(const std::string& path);

}  // namespace qrt::sys
