#pragma once
// The one rule for the file a verb writes, checked before anything is written (and before
// a radio verb talks to the radio: a read that cannot be saved should not run for minutes
// first): standard output for "-"; never a file the verb reads, whatever --yes says, but
// for the verb's own documented in-place save; never a folder; an existing file only with
// --yes; and nothing the save itself would refuse.
#include <string>
#include <vector>

#include "cli/cli_result.h"

namespace qrt::cli {

// The output name that means standard output.
inline constexpr const char* kStandardOutput = "-";

// kOk when a save to `path` can go ahead as far as can be seen now; otherwise kCannotSave
// with what the save would fail with, for WriteFailureBox: kNotRegularFile for a folder,
// device or pipe, or an errno value (a missing or read-only folder, a read-only file).
// Standard output is always fine.
CliSysResult CheckOutputTarget(const std::string& path);

struct OutputRule {
  // The files the verb reads. "-" (standard input) and names of nothing are passed over.
  std::vector<std::string> inputs;
  // The input the verb saves back into when no -o is given (set, import-csv), or empty.
  // An output that is this file is that save, and needs no --yes.
  std::string inPlace;
  bool yes = false;  // --yes: an existing file may be replaced
};

struct [[nodiscard]] OutputJudgement {
  CliResult status = CliResult::kOk;
  std::string input;  // kSameAsInput: the input as it was named
  int error = 0;      // kCannotSave: as CheckOutputTarget gives it
};

// Judges `path` by the rule: kOk for standard output, a new name, the in-place save or a
// file --yes replaces; else kSameAsInput, kFolder, kExists or kCannotSave. Files are compared by device and inode, so
// "./a.dat", a symbolic link and a hard link to an input are that input.
OutputJudgement JudgeOutput(const std::string& path, const OutputRule& rule);

// The name of the data file a read of several radios saves one radio's data in: the port
// (without "/dev/") and the serial number the radio gave, as "ttyUSB0-31415926.dat". Both
// are reduced to letters, digits, '-', '_' and '.' (others become '_'), so that neither a
// port name nor bytes from the radio can lead the file out of the folder or hide in it.
std::string RadioFileName(const std::string& port, const std::string& serial);

}  // namespace qrt::cli
