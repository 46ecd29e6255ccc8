/*
 * Decides, before anything is written, whether a verb may save to a name, and builds the file name
 * one radio of a multi-port read saves to. JudgeOutput checks in order: standard output, a folder,
 * the in-place save, each input, what the save would refuse, and then an existing file without
 * --yes. CheckOutputTarget holds the save check it shares with callers.
 */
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
  if (exists && sys::IsFolder(path)) return {CliResult::kFolder};
  if (exists) {
    // The in-place save needs no --yes, but it must still pass the save check.
    if (!rule.inPlace.empty() && sys::SameFile(path, rule.inPlace)) {
      if (const CliSysResult r = CheckOutputTarget(path); r.status != CliResult::kOk) return {r.status, {}, r.error};
      return {};
    }
    // Inputs are compared only when the output exists, since a new name cannot be an input.
    for (const std::string& input : rule.inputs)
      if (input != kStandardOutput && sys::SameFile(path, input)) return {CliResult::kSameAsInput, input};
  }
  if (const CliSysResult r = CheckOutputTarget(path); r.status != CliResult::kOk) return {r.status, {}, r.error};
  if (exists && !rule.yes) return {CliResult::kExists};
  return {};
}

std::string RadioFileName(const std::string& port, const std::string& serial) {
  constexpr std::string_view kDevices = "/dev/";
  // Port "/dev/ttyUSB0" with serial "31415926" gives "ttyUSB0-31415926.dat". A port reduced to
  // nothing becomes "radio", and an empty serial drops the dash.
  const std::string device = port.starts_with(kDevices) ? port.substr(kDevices.size()) : port;
  std::string name = FileNamePart(device);
  if (name.empty()) name = "radio";
  if (const std::string number = FileNamePart(serial); !number.empty()) name += "-" + number;
  return name + ".dat";
}

CliSysResult CheckOutputTarget(const std::string& path) {
  if (path == kStandardOutput) return {};
  // An empty name is reported as ENOENT.
  if (path.empty()) return {CliResult::kCannotSave, ENOENT};
  if (const SysStatus target = sys::SaveTargetError(path); !target.Ok()) return {CliResult::kCannotSave, target.error};
  return {};
}

}  // namespace qrt::cli
