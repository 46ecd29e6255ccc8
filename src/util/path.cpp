/*
 * Splits and joins paths as text, using the platform's separator set for every search.
 */
#include "util/path.h"

#include <sys/stat.h>

#include <cstring>

namespace qrt {

// strchr also matches the terminating NUL of kPathSeparators, so '\0' is ruled out first.
bool IsPathSeparator(char c) { return c != '\0' && std::strchr(kPathSeparators, c) != nullptr; }

bool HasFolderPart(const std::string& path) { return path.find_first_of(kPathSeparators) != std::string::npos; }

std::string FileNameOf(const std::string& path) {
  // A trailing separator, as in "a/b/", yields an empty name.
  const auto slash = path.find_last_of(kPathSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of(kPathSeparators);
  if (slash == std::string::npos) return ".";
  // A file under the root keeps the root: "/c.dat" gives "/", not an empty string.
  if (slash == 0) return path.substr(0, 1);
  return path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  // "a/" with "b" gives "a/b"; the separator is not doubled.
  if (IsPathSeparator(dir.back())) return dir + name;
  return dir + "/" + name;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace qrt
