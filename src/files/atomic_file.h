#pragma once
// Whole-file reads and crash-safe whole-file writes for the program's small data files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrt {

// Returned instead of an errno value when the path names something other than a regular
// file (a device, a pipe, a socket, a folder): saving over it would turn it into a file,
// and opening it could block for ever.
inline constexpr int kNotRegularFile = -1;

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk and
// renames it over `path`, so that `path` holds either its old or its complete new content.
// A symbolic link at `path` is kept and the file it points to is replaced. Only a regular
// file or a new name is written; anything else is left alone with kNotRegularFile. An
// existing file's permission bits are kept; a new file gets 0666 less the umask. An
// existing file that may not be written (read-only) is left alone with EACCES. Returns 0,
// or the errno value of the step that failed (the temporary file is then removed).
//
// The temporary file is readable by its owner only until it has replaced `path`, and
// temporary files that a killed save left in the folder are removed first.
int WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads at most `limit` bytes from the start of a regular file into `out`; the file's
// whole size goes to *size when given. Returns 0, kNotRegularFile (nothing is read, and a
// pipe or device never blocks the call), or the errno value of the open or read.
int ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out,
                 std::uint64_t* size = nullptr);

// Opens a regular file for reading without blocking on a pipe or device. Returns the
// descriptor (close-on-exec, blocking reads), or -1 with *error set to kNotRegularFile or
// the errno value of the open.
int OpenRegularFile(const std::string& path, int* error);

// True when `name` is a temporary file of a save of this program.
bool IsSaveTempName(const std::string& name);

// True when something (file, folder, device) exists at `path`.
bool PathExists(const std::string& path);

// The last component of a path ("a/b/c.dat" -> "c.dat").
std::string FileNameOf(const std::string& path);
// The folder part of a path ("a/b/c.dat" -> "a/b", "c.dat" -> ".", "/c.dat" -> "/").
std::string FolderOf(const std::string& path);
// `dir` and `name` joined with one "/".
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace qrt
