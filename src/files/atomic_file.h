#pragma once
// Whole-file reads and crash-safe whole-file writes for the program's small data files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qrt {

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to the disk and
// renames it over `path`, so that `path` holds either its old or its complete new content.
// A symbolic link at `path` is kept and the file it points to is replaced. An existing
// file's permission bits are kept; a new file gets 0666 less the umask. An existing file
// that may not be written (read-only) is left alone with EACCES. Returns 0, or the
// errno value of the step that failed (the temporary file is then removed).
int WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Reads at most `limit` bytes from the start of a file into `out`. Returns 0, or the errno
// value of the open or read that failed.
int ReadFileHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out);

// True when something (file, folder, device) exists at `path`.
bool PathExists(const std::string& path);

// The last component of a path ("a/b/c.dat" -> "c.dat").
std::string FileNameOf(const std::string& path);
// The folder part of a path ("a/b/c.dat" -> "a/b", "c.dat" -> ".", "/c.dat" -> "/").
std::string FolderOf(const std::string& path);
// `dir` and `name` joined with one "/".
std::string JoinPath(const std::string& dir, const std::string& name);

}  // namespace qrt
