#pragma once
// Path names as text: no file system access but PathExists.
#include <string>

namespace qrt {

// The characters that end a folder's name in a path: "/" on Linux, "/" and "\\" on
// Windows (posix/sys.cpp, win32/sys.cpp).
extern const char kPathSeparators[];
bool IsPathSeparator(char c);
// True when `path` names a folder part, not a bare file name.
bool HasFolderPart(const std::string& path);

// The last component of a path ("a/b/c.dat" -> "c.dat").
std::string FileNameOf(const std::string& path);
// The folder part of a path ("a/b/c.dat" -> "a/b", "c.dat" -> ".", "/c.dat" -> "/").
std::string FolderOf(const std::string& path);
// `dir` and `name` joined with one "/"; an empty `dir` gives `name`.
std::string JoinPath(const std::string& dir, const std::string& name);
// True when something (file, folder, device) exists at `path`.
bool PathExists(const std::string& path);

}  // namespace qrt
