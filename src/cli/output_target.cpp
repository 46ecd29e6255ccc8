#include "cli/output_target.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "files/atomic_file.h"
#include "files/file_names.h"
#include "util/sys.h"

namespace qrt::cli {

OutputJudgement JudgeOutput(const std::string& path, const OutputRule& rule) {
  if (path == kStandardOutput) return {};
  // A dangling link is no file yet: the save creates the file it names.
  const bool exists = !path.empty() && sys::PathExists(path);
  if (exists && sys::IsFolder(path)) return {OutputVerdict::kFolder};
  if (exists) {
    if (!rule.inPlace.empty() && sys::SameFile(path, rule.inPlace)) {
      if (const int err = OutputTargetError(path)) return {OutputVerdict::kCannotSave, {}, err};
      return {};
    }
    for (const std::string& input : rule.inputs)
      if (input != kStandardOutput && sys::SameFile(path, input)) return {OutputVerdict::kSameAsInput, input};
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
  return sys::SaveTargetError(path).error;
}

}  // namespace qrt::cli
