#include "cli/output_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "files/atomic_file.h"
#include "files/file_names.h"

namespace qrt::cli {
namespace {

// The file a save replaces: the target of a symbolic link, or the name itself (a dangling
// link is replaced as a link).
std::string SavedPath(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

bool SameFile(const struct stat& a, const std::string& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

OutputJudgement JudgeOutput(const std::string& path, const OutputRule& rule) {
  if (path == kStandardOutput) return {};
  struct stat st {};
  // A dangling link is no file yet: the save creates the file it names.
  const bool exists = !path.empty() && ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return {OutputVerdict::kFolder};
  if (exists) {
    if (!rule.inPlace.empty() && SameFile(st, rule.inPlace)) {
      if (const int err = OutputTargetError(path)) return {OutputVerdict::kCannotSave, {}, err};
      return {};
    }
    for (const std::string& input : rule.inputs)
      if (input != kStandardOutput && SameFile(st, input)) return {OutputVerdict::kSameAsInput, input};
  }
  if (const int err = OutputTargetError(path)) return {OutputVerdict::kCannotSave, {}, err};
  if (exists && !rule.yes) return {OutputVerdict::kExists};
  return {};
}

std::string RadioFileName(const std::string& port, const std::string& serial) {
  constexpr std::string_view kDevices = "/dev/";
  const std::string device = port.starts_with(kDevices) ? port.substr(kDevices.size()) : port;
  std::string name = FileNamePart(device);
  if (name.empty()) name = "radio";
  if (const std::string number = FileNamePart(serial); !number.empty()) name += "-" + number;
  return name + ".dat";
}

int OutputTargetError(const std::string& path) {
  if (path == kStandardOutput) return 0;
  if (path.empty()) return ENOENT;
  const std::string target = SavedPath(path);
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return kNotRegularFile;
    // The save keeps a file without any write bit, even for a user who could replace it.
    if ((st.st_mode & 0222) == 0) return EACCES;
    if (::access(target.c_str(), W_OK) != 0) return errno;
  } else if (errno != ENOENT) {
    return errno;
  }
  // The save writes a temporary file beside the target and renames it.
  const std::string folder = FolderOf(target);
  if (::stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return errno;
  return 0;
}

}  // namespace qrt::cli
