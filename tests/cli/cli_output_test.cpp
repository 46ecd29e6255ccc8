// Runs the built qrt506m-cli for what every command that writes or prints has in common:
// an output never replaces an input, a folder or an existing file is refused at once
// (the latter without --yes, wherever --yes stands), "-o -" is standard output, and
// output that could not be written is a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_run.h"
#include "lang/messages.h"
#include "message_tag.h"

namespace {

namespace msg = qrt::msg;
using qrt::test::Tag;
using qrt::test::Tagged;

namespace fs = std::filesystem;

using Result = qrt::test::CliResult;
using qrt::test::Quote;
using qrt::test::Slurp;

class CliOutput : public qrt::test::CliFolderTest {
 protected:
  CliOutput() : CliFolderTest("qrt_cli_o_") {}
  void SetUp() override {
    CliFolderTest::SetUp();
    // The language file is an input of every command; a copy of its own lets a test
    // point an output at it.
    fs::copy_file(std::string(QRT_SOURCE_DIR) + "/lang/qrt506M_en.lng", Path("en.lng"));
  }

  // Runs the tool in the test's folder; `stdoutTo` is the shell redirection of its
  // standard output (a file of the test's by default).
  Result Exec(const std::vector<std::string>& args, const std::string& stdoutTo = {}) const {
    std::string cmd = "cd " + Quote(dir_.string()) + " && XDG_DATA_HOME=" + Quote(Path("data")) + " " +
                      Quote(QRT_CLI_PATH) + " --lang " + Quote(Path("en.lng"));
    for (const auto& a : args) cmd += " " + Quote(a);
    return Run(cmd, stdoutTo);
  }
};

// One command that writes a file: its arguments with OUT for the output, and the input
// (in the test's folder) an output must never replace.
struct Writer {
  const char* name;
  std::vector<std::string> args;
  const char* input;
  const char* starts;  // how the file it writes begins
};

const Writer kWriters[] = {
    {"new", {"new", "-o", "OUT"}, "en.lng", "QRT506M"},
    // set and import-csv may save back into their data file (below); the language file is
    // an input they must not replace.
    {"set", {"set", "a.dat", "features.squelch-level=3", "-o", "OUT"}, "en.lng", "QRT506M"},
    {"import-csv", {"import-csv", "a.dat", "a.csv", "-o", "OUT"}, "a.csv", "QRT506M"},
    {"report", {"report", "a.dat", "-o", "OUT"}, "a.dat", "%PDF-1.4"},
    {"export-csv", {"export-csv", "a.dat", "-o", "OUT"}, "a.dat", "Location,"},
    {"read", {"read", "--port", "virtual", "--password-file", "pw.txt", "-o", "OUT"}, "pw.txt", "QRT506M"},
    {"tuning-read", {"tuning-read", "--port", "virtual", "-o", "OUT"}, "en.lng", "QRT506M"},
};

std::vector<std::string> With(const Writer& w, const std::string& out, std::vector<std::string> extra = {}) {
  std::vector<std::string> args;
  for (const std::string& a : w.args) args.push_back(a == "OUT" ? out : a);
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

TEST_F(CliOutput, EveryCommandThatWritesFollowsOneRuleForItsOutput) {
  ASSERT_EQ(Exec({"new", "-o", "a.dat"}).status, 0);
  ASSERT_EQ(Exec({"export-csv", "a.dat", "-o", "a.csv"}).status, 0);
  std::ofstream(Path("pw.txt")) << "\n";
  fs::create_directory(Path("folder"));
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.name);
    const std::string input = Slurp(Path(w.input));

    // An input, named through "./" or a link, is refused whatever --yes says.
    fs::remove(Path("link"));
    fs::create_symlink(Path(w.input), Path("link"));
    for (const std::string& out : {"./" + std::string(w.input), std::string("link")}) {
      const Result r = Exec(With(w, out, {"--yes"}));
      EXPECT_EQ(r.status, 1) << out;
      EXPECT_EQ(r.err.rfind(Tagged("error", msg::kOutputIsInput) + ": " + out + " is the same file as", 0), 0u)
          << r.err;
      EXPECT_EQ(Slurp(Path(w.input)), input);
    }

    // A folder is named as one at once, --yes or not.
    for (const std::vector<std::string>& yes : {std::vector<std::string>{}, {"--yes"}}) {
      const Result r = Exec(With(w, "folder", yes));
      if (std::string(w.name) == "read") {
        // read saves into a folder, in a file named after the port and serial number.
        EXPECT_EQ(r.status, 0) << r.err;
        continue;
      }
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, Tagged("error", msg::kOutputIsFolder) +
                           ": folder is a folder. Nothing was written: give -o the name of a file, "
                           "for example a new name in that folder.\n");
    }

    // An existing file is replaced only with --yes, after the command word or before it.
    std::ofstream(Path("old")) << "precious";
    const Result asked = Exec(With(w, "old"));
    EXPECT_EQ(asked.status, 1);
    EXPECT_EQ(asked.err.rfind(Tagged("error", msg::kFileExists) + ": ", 0), 0u) << asked.err;
    EXPECT_NE(asked.err.find("--yes"), std::string::npos) << asked.err;
    EXPECT_EQ(Slurp(Path("old")), "precious");
    const Result after = Exec(With(w, "old", {"--yes"}));
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(Slurp(Path("old")).rfind(w.starts, 0), 0u);
    std::ofstream(Path("old")) << "precious";
    std::vector<std::string> before = With(w, "old");
    before.insert(before.begin(), "-y");
    EXPECT_EQ(Exec(before).status, 0);
    EXPECT_EQ(Slurp(Path("old")).rfind(w.starts, 0), 0u);

    // "-o -" is standard output, and no file named "-".
    const Result piped = Exec(With(w, "-"));
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out.rfind(w.starts, 0), 0u);
    EXPECT_FALSE(fs::exists(Path("-")));
    const Result full = Exec(With(w, "-"), ">/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find(Tagged("error", msg::kOutputLost) + ": "), std::string::npos) << full.err;
  }
}

TEST_F(CliOutput, SetAndImportSaveBackIntoTheirOwnInputOnly) {
  ASSERT_EQ(Exec({"new", "-o", "a.dat"}).status, 0);
  ASSERT_EQ(Exec({"set", "a.dat", "features.squelch-level=7", "-o", "b.dat"}).status, 0);
  ASSERT_EQ(Exec({"export-csv", "b.dat", "-o", "b.csv"}).status, 0);
  // Without -o, and with -o naming the same file: the values land in the input itself.
  ASSERT_EQ(Exec({"set", "a.dat", "features.squelch-level=7"}).status, 0);
  ASSERT_EQ(Exec({"set", "a.dat", "features.squelch-level=7", "-o", "./a.dat"}).status, 0);
  EXPECT_EQ(Slurp(Path("a.dat")), Slurp(Path("b.dat")));
  ASSERT_EQ(Exec({"import-csv", "a.dat", "b.csv"}).status, 0);
  EXPECT_EQ(Slurp(Path("a.dat")), Slurp(Path("b.dat")));
  // The channel list is an input too.
  const std::string csv = Slurp(Path("b.csv"));
  EXPECT_EQ(Exec({"import-csv", "a.dat", "b.csv", "-o", "b.csv", "--yes"}).status, 1);
  EXPECT_EQ(Slurp(Path("b.csv")), csv);
}

TEST_F(CliOutput, ReadIntoAFolderReplacesARadiosFileOnlyWithYes) {
  fs::create_directory(Path("box"));
  const Result first = Exec({"read", "--port", "virtual", "-o", "box"});
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_EQ(first.out.rfind("virtual: read into box/virtual-", 0), 0u) << first.out;
  const Result again = Exec({"read", "--port", "virtual", "-o", "box"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out.rfind("virtual: " + Tagged("failed", msg::kFileExists), 0), 0u) << again.out;
  EXPECT_EQ(again.err.rfind("virtual: " + Tagged("error", msg::kFileExists) + ": ", 0), 0u) << again.err;
  EXPECT_EQ(Exec({"read", "--port", "virtual", "-o", "box", "--yes"}).status, 0);
}

// Every command that prints fails when what it printed was lost; a reader that went away
// ends it quietly.
TEST_F(CliOutput, LostStandardOutputIsAFailure) {
  ASSERT_EQ(Exec({"new", "-o", "a.dat"}).status, 0);
  ASSERT_EQ(Exec({"set", "a.dat", "features.squelch-level=7", "-o", "b.dat"}).status, 0);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  ::close(pipeFds[0]);  // nobody reads it
  // Descriptor 9, inherited by the shell, which names only one digit.
  ASSERT_EQ(::dup2(pipeFds[1], 9), 9);
  ::close(pipeFds[1]);
  const std::string closedPipe = ">&9";
  struct Printer {
    std::vector<std::string> args;
    int lostStatus;
  };
  const Printer printers[] = {
      {{"show", "a.dat"}, 1},
      {{"get", "a.dat"}, 1},
      {{"check", "a.dat"}, 1},
      {{"--help"}, 1},
      {{"report", "a.dat", "-o", "-"}, 1},
      {{"diff", "a.dat", "b.dat"}, 2},  // 1 means "they differ"
  };
  for (const Printer& p : printers) {
    SCOPED_TRACE(p.args.front());
    for (const char* to : {">/dev/full", ">&-"}) {
      const Result r = Exec(p.args, to);
      EXPECT_EQ(r.status, p.lostStatus) << to;
      EXPECT_EQ(r.err.rfind(Tagged("error", msg::kOutputLost) + ": Standard output could not be written (", 0), 0u)
          << r.err;
    }
    const Result quiet = Exec(p.args, closedPipe);
    EXPECT_EQ(quiet.status, p.lostStatus);
    EXPECT_EQ(quiet.err, "");
  }
  ::close(9);
}

}  // namespace
