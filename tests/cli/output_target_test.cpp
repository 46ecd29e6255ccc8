// The check of a radio verb's output file before the radio is reached.
#include "cli/output_target.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "files/atomic_file.h"

namespace qrt::cli {
namespace {

namespace fs = std::filesystem;

// Each case pairs a path with the errno-style code CheckOutputTarget should report. Standard
// output ("-"), a new name, an existing file and a dangling link all pass, since this check does
// not judge replacing a file. A missing or non-folder parent, a folder, a link to a folder, a
// device, a read-only file and the empty path fail.
TEST(OutputTarget, RefusesWhatTheSaveWouldRefuse) {
  // Named by the process id, so test runs in parallel processes each get their own folder.
  const fs::path dir = fs::temp_directory_path() / ("qrt_out_" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "old.dat") << "x";
  std::ofstream(dir / "locked.dat") << "x";
  ::chmod((dir / "locked.dat").c_str(), 0444);
  // Two links: "to-folder" resolves to a folder, while "dangling" names a file that never exists,
  // so only the link itself is there.
  fs::create_symlink(dir / "folder", dir / "to-folder");
  fs::create_symlink(dir / "gone.dat", dir / "dangling");
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {
      {"-", 0},
      {(dir / "new.dat").string(), 0},
      {(dir / "old.dat").string(), 0},
      {(dir / "dangling").string(), 0},
      {(dir / "no" / "such" / "a.dat").string(), ENOENT},
      {(dir / "old.dat" / "a.dat").string(), ENOTDIR},
      {(dir / "folder").string(), kNotRegularFile},
      {(dir / "to-folder").string(), kNotRegularFile},
      {"/dev/null", kNotRegularFile},
      {(dir / "locked.dat").string(), EACCES},
      {"", ENOENT},
  };
  for (const Case& c : cases) {
    const CliSysResult r = CheckOutputTarget(c.path);
    // The status follows from the error alone: zero means kOk, and any other code means
    // kCannotSave.
    EXPECT_EQ(r.status, c.error == 0 ? CliResult::kOk : CliResult::kCannotSave) << c.path;
    EXPECT_EQ(r.error, c.error) << c.path;
  }
  fs::remove_all(dir);
}

// In each rule, the first member lists the inputs, the second names the path of the in-place save,
// and the third gives --yes. An output that is an input by any spelling is refused even with
// --yes. Another existing file needs --yes. The in-place path passes without it.
TEST(JudgeOutput, AnInputIsNeverReplacedAndAnExistingFileOnlyWithYes) {
  const fs::path dir = fs::temp_directory_path() / ("qrt_judge_" + std::to_string(::getpid()));
  fs::create_directories(dir / "folder");
  std::ofstream(dir / "in.dat") << "x";
  std::ofstream(dir / "other.dat") << "x";
  fs::create_symlink(dir / "in.dat", dir / "link.dat");
  // A hard link shares the input's file and has no link of its own to follow, so this case can
  // only match by file identity, not by name.
  fs::create_hard_link(dir / "in.dat", dir / "hard.dat");
  const std::string in = (dir / "in.dat").string();
  // The same file by another name: relative, through "./", a link, a hard link.
  const std::string relative = fs::relative(in, fs::current_path()).string();
  struct Case {
    std::string path;
    OutputRule rule;
    CliResult status;
  };
  const Case cases[] = {
      {"-", {{in}}, CliResult::kOk},
      {(dir / "new.dat").string(), {{in}}, CliResult::kOk},
      {(dir / "other.dat").string(), {{in}}, CliResult::kExists},
      {(dir / "other.dat").string(), {{in}, {}, true}, CliResult::kOk},
      {in, {{in}, {}, true}, CliResult::kSameAsInput},
      {(dir / "." / "in.dat").string(), {{in}, {}, true}, CliResult::kSameAsInput},
      {relative, {{in}, {}, true}, CliResult::kSameAsInput},
      {(dir / "link.dat").string(), {{in}, {}, true}, CliResult::kSameAsInput},
      {(dir / "hard.dat").string(), {{"-", in}, {}, true}, CliResult::kSameAsInput},
      // The documented in-place save, by any name, needs no --yes.
      {in, {{}, in}, CliResult::kOk},
      {(dir / "link.dat").string(), {{}, in}, CliResult::kOk},
      {(dir / "folder").string(), {{in}, {}, true}, CliResult::kFolder},
      {(dir / "folder" / "").string(), {{in}, {}, true}, CliResult::kFolder},
      {"/dev/null", {{in}, {}, true}, CliResult::kCannotSave},
      {(dir / "no" / "a.dat").string(), {{in}}, CliResult::kCannotSave},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeOutput(c.path, c.rule).status, c.status) << c.path;
  // The result's input is the rule's entry as it was spelled, here "in", even though the output
  // was named through the link and the list also holds "x".
  EXPECT_EQ(JudgeOutput((dir / "link.dat").string(), {{"x", in}}).input, in);
  fs::remove_all(dir);
}

// Each case traces how the port and serial become one file name, with '-' between them when the
// serial is not empty. Slashes, escape bytes, brackets and line breaks each become one '_'. A port
// of "..", or one whose name would start with a dot, cannot hide the file or leave the folder:
// ".." becomes "radio", and "/dev/.hidden" loses its leading dot.
TEST(RadioFileName, PortAndSerialStayOneNameInsideTheFolder) {
  struct Case {
    const char* port;
    std::string serial;
    const char* name;
  };
  const Case cases[] = {
      {"/dev/ttyUSB0", "31415926", "ttyUSB0-31415926.dat"},
      {"/dev/pts/3", "", "pts_3.dat"},
      {"virtual", "12 34", "virtual-12_34.dat"},
      // Nothing from the port or the radio leads out of the folder or hides the file.
      {"../../etc/passwd", "", "_.._etc_passwd.dat"},
      {"..", "../x", "radio-_x.dat"},
      {"/dev/.hidden", "\x1B[2J\n/", "hidden-__2J__.dat"},
  };
  for (const Case& c : cases) EXPECT_EQ(RadioFileName(c.port, c.serial), c.name) << c.port;
}

}  // namespace
}  // namespace qrt::cli
