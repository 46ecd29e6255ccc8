// The command-line tool as scripts use it: qrt506m-cli against the qrt506m-radio program,
// each in a process of its own, talking over a pseudo-terminal.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "files/data_file.h"
#include "files/tuning_file.h"
#include "lang/messages.h"
#include "lang/msg_station.h"
#include "message_tag.h"

namespace qrt::test {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, named by the process id and the test name, that starts
// empty and is removed afterwards.
class CliAgainstRadio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt-e2e-cli-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same pid and test name may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  // Runs the binary at QRT_CLI_PATH in a process of its own through Spawn. Start can give standard
  // input, extra environment and a hook run once the process exists.
  static Outcome Cli(std::vector<std::string> args, const Start& start = {}) {
    args.insert(args.begin(), QRT_CLI_PATH);
    return Spawn(args, start);
  }
  // Binary mode keeps line ends such as \r\n as written; the temporary stream is closed at the end
  // of the statement, before the path is returned.
  std::string TextFile(const std::string& name, const std::string& content) const {
    std::ofstream(File(name), std::ios::binary) << content;
    return File(name);
  }
  // A load failure is recorded but does not stop the test; the transfer bytes are returned either
  // way.
  static ImageBytes DataOf(const std::string& path) {
    RadioImage image;
    EXPECT_EQ(ReadDataFile(image, path), kFileOk) << path;
    return image.transfer;
  }
  fs::path dir_;
};

::testing::AssertionResult FailedWith(const Outcome& r, int number) {
  // A run failure must exit 1 and print "error [N]: " with its number on stderr; usage errors exit
  // 2 and are checked separately.
  if (r.exit != 1) return ::testing::AssertionFailure() << "exit " << r.exit << ", stderr: " << r.err;
  if (r.err.find("error [" + std::to_string(number) + "]: ") == std::string::npos)
    return ::testing::AssertionFailure() << "no [" << number << "] in: " << r.err;
  return ::testing::AssertionSuccess();
}

TEST_F(CliAgainstRadio, InfoPrintsTheDialogRowsAndReadWritesTheDataFile) {
  // The radio program keeps its memory in radio.bin and offers a pseudo-terminal path; options set
  // its serial, passwords and faults.
  RadioProcess radio(File("radio.bin"), {"--serial", "31415926"});
  const Outcome info = Cli({"info", "--port", radio.Path()});
  ASSERT_EQ(info.exit, 0) << info.err;
  EXPECT_NE(info.out.find("Model Type: LMV 5130:V2\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Frequency: 446 MHz\n"), std::string::npos);
  // The serial field is printed padded with spaces, and the expected text keeps that padding.
  EXPECT_NE(info.out.find("Serial Number: 31415926    \n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Firmware Version: 2.00   \n"), std::string::npos);
  EXPECT_NE(info.out.find("Checksum: "), std::string::npos);

  const Outcome readRun = Cli({"read", "--port", radio.Path(), "-o", File("radio.dat")});
  ASSERT_EQ(readRun.exit, 0) << readRun.err;
  // Stop ends the radio program and returns its memory, so the file can be compared with what the
  // radio held.
  const ImageBytes memory = radio.Stop();
  const ImageBytes data = DataOf(File("radio.dat"));
  // FirstDifference gives -1 when both agree over the range, so every read range must match.
  for (const Area& r : kReadRanges) EXPECT_EQ(FirstDifference(data, memory, r), -1);
  EXPECT_EQ(FirstDifference(data, memory, area::ModelRecord), -1);
}

TEST_F(CliAgainstRadio, ReadPasswordWrongOrMissingFailsAndWritesNoFile) {
  RadioProcess radio(File("radio.bin"), {"--read-password", "1234"});
  const Outcome wrong = Cli({"read", "--port", radio.Path(), "-o", File("a.dat"), "--password", "9999"});
  EXPECT_TRUE(FailedWith(wrong, msg::kWrongPassword));
  // A refused read must leave no output file.
  EXPECT_FALSE(fs::exists(File("a.dat")));
  // Standard input is not a terminal: no prompt, a clear failure.
  const Outcome missing = Cli({"read", "--port", radio.Path(), "-o", File("a.dat")});
  EXPECT_TRUE(FailedWith(missing, msg::kNoReadPassword));
  EXPECT_FALSE(fs::exists(File("a.dat")));
  // --trace, given before the verb, prints each burst on stderr.
  const Outcome right = Cli({"--trace", "read", "--port", radio.Path(), "-o", File("a.dat"), "--password", "1234"});
  ASSERT_EQ(right.exit, 0) << right.err;
  EXPECT_TRUE(fs::exists(File("a.dat")));
  // The trace shows every byte with direction and rate, but never a password's digits.
  EXPECT_NE(right.err.find(">   9600  50 52 4F 47 52 41 4D"), std::string::npos) << right.err.substr(0, 400);
  EXPECT_NE(right.err.find(">  19200  04 ** ** **"), std::string::npos);
  // "1234" as sent would read 12 34 FF, so that text must not appear anywhere in the trace.
  EXPECT_EQ(right.err.find("04 12 34 FF"), std::string::npos);
}

// The trace line of one burst: direction, then the bytes as the trace prints them.
std::string TraceLine(const std::string& trace, char direction, const std::string& start) {
  // For '<' and "57 00 10 10 " this matches a line made of spaces, a time of digits and dots, the
  // direction, spaces, the rate and two spaces. It captures from the given bytes to the end of
  // that line.
  const std::regex line(std::string("\\n +[0-9.]+ \\") + direction + " +[0-9]+  (" + start + "[^\\n]*)");
  std::smatch m;
  // An empty string when no burst matches, which then fails the pattern check that follows.
  return std::regex_search(trace, m, line) ? m[1].str() : std::string();
}

TEST_F(CliAgainstRadio, TraceHidesThePasswordsInTheKeyBlockReadAndWritten) {
  RadioProcess radio(File("radio.bin"), {"--read-password", "1234", "--overwrite-password", "567890"});
  const Outcome readRun = Cli({"--trace", "read", "--port", radio.Path(), "-o", File("a.dat"), "--password-file",
                               TextFile("read.pw", "1234\n")});
  ASSERT_EQ(readRun.exit, 0) << readRun.err;
  // The block did carry the passwords: the file has them.
  const ImageBytes data = DataOf(File("a.dat"));
  // 1234 is stored as 12 34 FF and 567890 as 56 78 90: two digits a byte, padded with FF.
  const std::uint8_t passwords[] = {0x12, 0x34, 0xFF, 0x56, 0x78, 0x90};
  // The overwrite password directly follows the read password, so six bytes from the read
  // password's offset hold both.
  ASSERT_TRUE(std::equal(passwords, passwords + 6, data.begin() + area::ReadPassword.offset));

  // Read reply and write of the block at 0x010: 4 header bytes, 6 shown, 6 hidden, 4 shown.
  const std::string shown = "([0-9A-F]{2} ){6}\\*\\* \\*\\* \\*\\* \\*\\* \\*\\* \\*\\*( [0-9A-F]{2}){4}$";
  // regex_search lets the six shown bytes be the last six before the mask, and $ holds the four
  // after it to the end of the line.
  const std::string reply = TraceLine(readRun.err, '<', "57 00 10 10 ");
  EXPECT_TRUE(std::regex_search(reply, std::regex(shown))) << reply;

  // Write takes the overwrite password from the environment, and --yes answers the question asked
  // before writing passwords.
  const Outcome writeRun = Cli({"--trace", "write", "--port", radio.Path(), File("a.dat"), "--yes"},
                               {.env = {"QRT506M_OVERWRITE_PASSWORD=567890"}});
  ASSERT_EQ(writeRun.exit, 0) << writeRun.err;
  const std::string written = TraceLine(writeRun.err, '>', "58 00 10 10 ");
  EXPECT_TRUE(std::regex_search(written, std::regex(shown))) << written;
  // The command that sends the overwrite password shows 03 and then masks its three digit bytes.
  EXPECT_NE(writeRun.err.find("03 ** ** **"), std::string::npos);

  // Both the packed triples and shorter pieces of them must be absent from either trace.
  for (const Outcome* run : {&readRun, &writeRun})
    for (const char* digits : {"12 34 FF", "56 78 90", "12 34", "56 78"})
      EXPECT_EQ(run->err.find(digits), std::string::npos) << digits;
}

TEST_F(CliAgainstRadio, PasswordFromAFileStandardInputOrTheEnvironment) {
  RadioProcess radio(File("radio.bin"), {"--read-password", "1234"});
  // right ends in \r\n, which must not count as part of the password; empty holds only a newline.
  const std::string right = TextFile("right.pw", "1234\r\n"), empty = TextFile("empty.pw", "\n");
  const std::vector<std::string> read{"read", "--port", radio.Path(), "-o", File("a.dat"), "--yes"};
  // Extends a copy of the base read command, so each call starts from the same arguments.
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = read;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // With --password-file=- the password comes from standard input, here the file right.
  EXPECT_EQ(Cli(with({"--password-file=-"}), {.input = right}).exit, 0);
  // The environment variable alone is enough when no option names a password.
  EXPECT_EQ(Cli(read, {.env = {"QRT506M_READ_PASSWORD=1234"}}).exit, 0);
  // An option comes before the environment.
  EXPECT_EQ(Cli(with({"--password-file", right}), {.env = {"QRT506M_READ_PASSWORD=99"}}).exit, 0);
  // The empty password is sent (as FF FF FF) and refused by this radio like any wrong one.
  EXPECT_TRUE(FailedWith(Cli(with({"--password-file", empty})), msg::kWrongPassword));
  // An empty variable counts as the empty password, not as no password.
  EXPECT_TRUE(FailedWith(Cli(read, {.env = {"QRT506M_READ_PASSWORD="}}), msg::kWrongPassword));

  // The file is removed so that the last check shows that none of the usage errors below writes
  // one.
  fs::remove(File("a.dat"));
  const Outcome bad = Cli(with({"--password-file", TextFile("bad.pw", "12x4\n")}));
  // A password that is not all digits is a usage error, and the message must not echo it.
  EXPECT_EQ(bad.exit, 2);
  EXPECT_EQ(bad.err.find("12x4"), std::string::npos) << bad.err;
  // A missing password file, and both --password and --password-file at once, are usage errors
  // too.
  EXPECT_EQ(Cli(with({"--password-file", File("none.pw")})).exit, 2);
  EXPECT_EQ(Cli(with({"--password", "1234", "--password-file", right})).exit, 2);
  EXPECT_FALSE(fs::exists(File("a.dat")));
}

TEST_F(CliAgainstRadio, AnOutputThatCannotBeSavedStopsTheReadBeforeTheRadio) {
  RadioProcess radio(File("radio.bin"));
  fs::create_directories(dir_ / "folder");
  const std::string existing = TextFile("old.dat", "precious");
  struct Case {
    std::string verb, output;
    int number;
  };
  // Each output is refused before the port is used: a missing folder, a folder, a file that is not
  // regular, or an existing file without --yes.
  const Case cases[] = {
      {"read", File("no/such/folder/a.dat"), msg::kCannotSave},
      {"tuning-read", File("no/such/folder/a.tun"), msg::kCannotSave},
      {"tuning-read", File("folder"), msg::kOutputIsFolder},
      {"read", "/dev/null", msg::kNotRegularSave},
      // Replacing a file is a question that only --yes answers.
      {"read", existing, msg::kFileExists},
      {"tuning-read", existing, msg::kFileExists},
  };
  for (const Case& c : cases) {
    const Outcome r = Cli({"--trace", c.verb, "--port", radio.Path(), "-o", c.output});
    EXPECT_TRUE(FailedWith(r, c.number)) << c.output;
    // With the trace on, the absence of the opening bytes shows that no exchange began.
    EXPECT_EQ(r.err.find("50 52 4F 47 52 41 4D"), std::string::npos) << "nothing may be sent: " << r.err;
  }
}

TEST_F(CliAgainstRadio, OutputDashWritesTheFileToStandardOutput) {
  RadioProcess radio(File("radio.bin"));
  const Outcome r = Cli({"read", "--port", radio.Path(), "-o", "-"});
  ASSERT_EQ(r.exit, 0) << r.err;
  // Standard output holds only the data file, 2113 bytes, with no messages mixed in.
  ASSERT_EQ(r.out.size(), 2113u) << "the data file and nothing else";
  ImageBytes fromStdout{};
  ASSERT_EQ(ParseDataFile(reinterpret_cast<const std::uint8_t*>(r.out.data()), r.out.size(), fromStdout, nullptr),
            kFileOk);
  const ImageBytes memory = radio.Stop();
  for (const Area& a : kReadRanges) EXPECT_EQ(FirstDifference(fromStdout, memory, a), -1);
}

TEST_F(CliAgainstRadio, WriteAsksBeforeSendingPasswordsAndYesAnswersIt) {
  RadioProcess radio(File("radio.bin"), {"--read-password", "1234"});
  ASSERT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("orig.dat"), "--password", "1234"}).exit, 0);
  // New channel data in a copy of the file.
  RadioImage image;
  ASSERT_EQ(ReadDataFile(image, File("orig.dat")), kFileOk);
  // The edits go to working after CommitTransfer, and the radio's memory is later compared with
  // working.
  image.CommitTransfer();
  // Each byte from 0x020 to 0x11F gets its own address's low byte, so a block written to the wrong
  // place shows.
  for (std::size_t a = 0x020; a < 0x120; ++a) image.working[a] = static_cast<std::uint8_t>(a);
  ASSERT_EQ(WriteDataFile(image, File("new.dat")), kFileOk);

  // Without --yes, the question about writing passwords ends the command with that message's
  // number.
  const Outcome asked = Cli({"write", "--port", radio.Path(), File("new.dat")});
  EXPECT_TRUE(FailedWith(asked, msg::kPasswordWriteIntro));
  ASSERT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("check.dat"), "--password", "1234"}).exit, 0);
  // A read after the refusal finds the original data still in the radio.
  EXPECT_EQ(DataOf(File("check.dat")), DataOf(File("orig.dat"))) << "a refused question sent nothing";

  const Outcome yes = Cli({"write", "--port", radio.Path(), File("new.dat"), "--yes"});
  ASSERT_EQ(yes.exit, 0) << yes.err;
  const ImageBytes memory = radio.Stop();
  // Only the write ranges are compared; other areas need not match working.
  for (const Area& r : kWriteRanges) EXPECT_EQ(FirstDifference(memory, image.working, r), -1);
}

TEST_F(CliAgainstRadio, FailuresExitOneWithTheMessageNumber) {
  // The radio NAKs the write of block 0x320, so any write that reaches it fails.
  RadioProcess radio(File("radio.bin"), {"--fault", "nak:write-block:0x320"});
  EXPECT_TRUE(FailedWith(Cli({"info", "--port", File("no-such-port")}), msg::kCannotOpenPort));
  ASSERT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("a.dat")}).exit, 0);
  // Data the radio holds already would not be written at all.
  ASSERT_EQ(Cli({"set", File("a.dat"), "features.time-out-timer=90"}).exit, 0);
  EXPECT_TRUE(FailedWith(Cli({"write", "--port", radio.Path(), File("a.dat")}), msg::kCommunication));
  // Usage errors.
  EXPECT_EQ(Cli({"read", "-o", File("b.dat")}).exit, 2);
  // 12a4 is not all digits: a usage error, raised before any file is made.
  EXPECT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("b.dat"), "--password", "12a4"}).exit, 2);
  EXPECT_EQ(Cli({"write", "--port", radio.Path()}).exit, 2);
  EXPECT_FALSE(fs::exists(File("b.dat")));
}

TEST_F(CliAgainstRadio, LockedDataIsNotWrittenEvenWithYes) {
  RadioProcess radio(File("radio.bin"));
  ASSERT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("a.dat")}).exit, 0);
  RadioImage image;
  ASSERT_EQ(ReadDataFile(image, File("a.dat")), kFileOk);
  image.CommitTransfer();
  // Setting the write-lock byte to 0x00 makes the CLI refuse the file before it sends anything,
  // even with --yes.
  image.working[area::WriteLock.offset] = 0x00;
  ASSERT_EQ(WriteDataFile(image, File("locked.dat")), kFileOk);
  const Outcome locked = Cli({"--trace", "write", "--port", radio.Path(), File("locked.dat"), "--yes"});
  EXPECT_TRUE(FailedWith(locked, msg::kWriteLocked));
  EXPECT_EQ(locked.err.find("50 52 4F 47 52 41 4D"), std::string::npos) << "nothing may be sent: " << locked.err;
}

TEST_F(CliAgainstRadio, SrgurnWriteAlwaysAsks) {
  RadioProcess radio(File("radio.bin"));
  ASSERT_EQ(Cli({"tuning-read", "--port", radio.Path(), "-o", File("a.tun")}).exit, 0);
  // A tuning file is 160 bytes.
  EXPECT_EQ(fs::file_size(File("a.tun")), 160u);
  EXPECT_TRUE(FailedWith(Cli({"tuning-write", "--port", radio.Path(), File("a.tun")}), msg::kSrgurnWriteQuestion));
  const Outcome yes = Cli({"tuning-write", "--port", radio.Path(), File("a.tun"), "--yes"});
  EXPECT_EQ(yes.exit, 0) << yes.err;
  // With --yes the question is printed as a note instead of ending the command.
  EXPECT_NE(yes.err.find(Tagged("note", msg::kSrgurnWriteQuestion)), std::string::npos);
  EXPECT_EQ(Cli({"tuning-restore", "--port", radio.Path()}).exit, 0);
}

TEST_F(CliAgainstRadio, CtrlCDuringAReadEndsTheConnectionAndWritesNothing) {
  // --pace slows the radio, so the read is still running when SIGINT arrives 700 ms after the
  // start.
  RadioProcess radio(File("radio.bin"), {"--pace"});
  Start start;
  // Gets the child's pid once it has started, waits 700 ms and then interrupts it.
  start.onStarted = [](pid_t pid) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(pid, SIGINT);
  };
  const Outcome stopped = Cli({"read", "--port", radio.Path(), "-o", File("a.dat")}, start);
  EXPECT_TRUE(FailedWith(stopped, msg::kInterrupted));
  // An interrupted read must leave no data file.
  EXPECT_FALSE(fs::exists(File("a.dat")));
  // The radio was released: the next command gets through at once.
  const Outcome info = Cli({"info", "--port", radio.Path()});
  EXPECT_EQ(info.exit, 0) << info.err;
}

// The lines a batch printed on stdout, by port.
std::map<std::string, std::string> ResultLines(const std::string& out) {
  // Each line is keyed by the text before its first ": ", the port path; a later line with the
  // same key replaces an earlier one.
  std::map<std::string, std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = out.substr(start, end - start);
    lines[line.substr(0, line.find(": "))] = line;
  }
  // start reaches out.size() only if the output ends with a newline.
  EXPECT_EQ(start, out.size()) << "a line without its end: " << out;
  return lines;
}

TEST_F(CliAgainstRadio, WriteVerifyNamesTheAddressTheRadioDidNotTake) {
  // stuck keeps the byte at 0x0A5 from changing, yet still acknowledges the write.
  RadioProcess good(File("good.bin")), stuck(File("stuck.bin"), {"--stuck", "0x0A5"});
  ASSERT_EQ(Cli({"read", "--port", good.Path(), "-o", File("orig.dat")}).exit, 0);
  RadioImage image;
  ASSERT_EQ(ReadDataFile(image, File("orig.dat")), kFileOk);
  image.CommitTransfer();
  for (std::size_t a = 0x020; a < 0x120; ++a) image.working[a] = static_cast<std::uint8_t>(a);
  ASSERT_EQ(WriteDataFile(image, File("new.dat")), kFileOk);

  const Outcome ok = Cli({"write", "--port", good.Path(), File("new.dat"), "--verify"});
  EXPECT_EQ(ok.exit, 0) << ok.err;
  // Without --verify the radio acknowledges every block and the write looks done.
  EXPECT_EQ(Cli({"write", "--port", stuck.Path(), File("new.dat")}).exit, 0);
  // Only the read-back done by --verify finds the byte the radio kept.
  const Outcome caught = Cli({"write", "--port", stuck.Path(), File("new.dat"), "--verify"});
  EXPECT_TRUE(FailedWith(caught, msg::kVerifyMismatch));
  // The message names the first address that differs.
  EXPECT_NE(caught.err.find("address 0x0A5 "), std::string::npos) << caught.err;
}

// The radio stops answering the read-back once every block was in: the failure says that
// the data was written and could not be verified, in the language in force.
TEST_F(CliAgainstRadio, WriteVerifyWhoseReadBackFailsSaysTheDataWasWritten) {
  // new makes a data file without a radio, so no read comes before the write.
  ASSERT_EQ(Cli({"new", "-o", File("new.dat")}).exit, 0);
  for (const char* language : {"qrt506M_en.lng", "qrt506M_gr.lng"}) {
    // A fresh radio for each language, NAKing the read of block 0x300, which only the read-back
    // meets.
    RadioProcess radio(File("radio.bin"), {"--fault", "nak:read-block:0x300"});
    const std::string file = std::string(QRT_SOURCE_DATA_DIR) + "/lang/" + language;
    // Without the read before the write, the radio's one failing block is met by the read-back.
    const Outcome r =
        Cli({"--lang", file, "--no-history", "write", "--port", radio.Path(), File("new.dat"), "--verify"});
    EXPECT_TRUE(FailedWith(r, msg::kWrittenNotVerified)) << language;
    // Loads the same language file, so the expected text is the message as that language words it.
    LangText t;
    LangHeader h;
    t.SetSearchPath({std::string(QRT_SOURCE_DATA_DIR) + "/lang"});
    ASSERT_EQ(t.Load(language, h), LangResult::kOk);
    EXPECT_NE(r.err.find(t.Text(msg::kWrittenNotVerified)), std::string::npos) << r.err;
  }
}

TEST_F(CliAgainstRadio, WriteToSeveralRadiosReportsEachAndFailsIfOneFailed) {
  RadioProcess a(File("a.bin"), {"--serial", "1001", "--overwrite-password", "567890"});
  RadioProcess b(File("b.bin"), {"--serial", "1002", "--overwrite-password", "567890"});
  // The third radio keeps address 0x2A1 unchanged.
  RadioProcess stuck(File("c.bin"), {"--serial", "1003", "--overwrite-password", "567890", "--stuck", "0x2A1"});
  ASSERT_EQ(Cli({"read", "--port", a.Path(), "-o", File("orig.dat")}).exit, 0);
  RadioImage image;
  ASSERT_EQ(ReadDataFile(image, File("orig.dat")), kFileOk);
  image.CommitTransfer();
  // addr*13+5 cut to a byte gives a pattern that varies by address; for 0x270: 624*13+5 = 8117,
  // and 8117 mod 256 = 181, which is 0xB5.
  for (std::size_t addr = 0x270; addr < 0x5D0; ++addr) image.working[addr] = static_cast<std::uint8_t>(addr * 13 + 5);
  ASSERT_EQ(WriteDataFile(image, File("new.dat")), kFileOk);

  const std::string missing = File("no-such-port");
  // One password for every radio, from the environment; the data carries the overwrite
  // password, so the write asks and --yes answers.
  const Outcome r = Cli({"write", "--port", a.Path(), "--port", stuck.Path(), "--port", missing, "--port", b.Path(),
                         File("new.dat"), "--verify", "--yes"},
                        {.env = {"QRT506M_OVERWRITE_PASSWORD=567890"}});
  // One failed radio makes the whole batch exit 1, while the others are still written and
  // verified.
  EXPECT_EQ(r.exit, 1) << r.err;
  const auto lines = ResultLines(r.out);
  // One line per port, the missing port included.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines.at(a.Path()), a.Path() + ": written and verified, serial number 1001");
  EXPECT_EQ(lines.at(b.Path()), b.Path() + ": written and verified, serial number 1002");
  EXPECT_EQ(lines.at(stuck.Path()),
            stuck.Path() + ": " + Tagged("failed", msg::kVerifyMismatch) + ", serial number 1003");
  // A port that could not be opened has no serial number to report.
  EXPECT_EQ(lines.at(missing), missing + ": " + Tagged("failed", msg::kCannotOpenPort) + ", serial number unknown");
  // Each failure on stderr names its radio.
  EXPECT_NE(r.err.find(stuck.Path() + ": " + Tagged("error", msg::kVerifyMismatch) + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(missing + ": " + Tagged("error", msg::kCannotOpenPort) + ": "), std::string::npos) << r.err;

  const ImageBytes memA = a.Stop(), memB = b.Stop(), memStuck = stuck.Stop();
  for (const Area& range : kWriteRanges) {
    EXPECT_EQ(FirstDifference(memA, image.working, range), -1);
    EXPECT_EQ(FirstDifference(memB, image.working, range), -1);
  }
  // The stuck byte kept its old value.
  EXPECT_NE(memStuck[0x2A1], image.working[0x2A1]);

  // Usage: a port given twice.
  EXPECT_EQ(Cli({"write", "--port", a.Path(), "--port", a.Path(), File("new.dat")}).exit, 2);

  // The question before writing passwords, which only --yes answers, is asked before any
  // port is opened: each radio's line names the message that ended it.
  const Outcome asked = Cli({"write", "--port", File("p1"), "--port", File("p2"), File("new.dat")});
  // p1 and p2 do not exist, yet each line names the question's number rather than a port error,
  // showing the question came first.
  EXPECT_EQ(asked.exit, 1);
  const auto refused = ResultLines(asked.out);
  ASSERT_EQ(refused.size(), 2u) << asked.out;
  for (const auto& [port, line] : refused) {
    // Takes the eight characters after '[' as the message number; the stdout line and the stderr
    // message must both carry it.
    const std::string number = line.substr(line.find('[') + 1, 8);
    EXPECT_EQ(line, port + ": failed [" + number + "], serial number unknown");
    EXPECT_NE(asked.err.find(port + ": error [" + number + "]: "), std::string::npos) << asked.err;
  }
}

TEST_F(CliAgainstRadio, ReadSeveralRadiosIntoAFolderNamedByPortAndSerial) {
  RadioProcess a(File("a.bin"), {"--serial", "2001"}), b(File("b.bin"), {"--serial", "2002"});
  // Its read fails at block 0x200, so it gets a failed line and no file.
  RadioProcess failing(File("c.bin"), {"--serial", "2003", "--fault", "nak:read-block:0x200"});
  fs::create_directories(dir_ / "out");
  const Outcome r =
      Cli({"read", "--port", a.Path(), "--port", failing.Path(), "--port", b.Path(), "-o", File("out") + "/"});
  // One failed read makes the batch exit 1.
  EXPECT_EQ(r.exit, 1) << r.err;
  const auto lines = ResultLines(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines.at(failing.Path()),
            failing.Path() + ": " + Tagged("failed", msg::kCommunication) + ", serial number 2003");

  // "/dev/pts/N" gives "pts_N-SERIAL.dat".
  const auto fileOf = [&](const RadioProcess& radio, const char* serial) {
    // substr(5) drops "/dev/" and the slashes become underscores: "/dev/pts/3" gives "pts/3" and
    // then "pts_3".
    std::string name = radio.Path().substr(5);
    std::replace(name.begin(), name.end(), '/', '_');
    return File("out/" + name + "-" + serial + ".dat");
  };
  const std::string fileA = fileOf(a, "2001"), fileB = fileOf(b, "2002");
  EXPECT_EQ(lines.at(a.Path()), a.Path() + ": read into " + File("out") + "/" + fs::path(fileA).filename().string() +
                                    ", serial number 2001");
  std::size_t files = 0;
  // Counts the entries in the output folder.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_ / "out")) ++files;
  EXPECT_EQ(files, 2u) << "no file for the radio that failed";
  const ImageBytes memA = a.Stop(), memB = b.Stop();
  for (const Area& range : kReadRanges) {
    EXPECT_EQ(FirstDifference(DataOf(fileA), memA, range), -1);
    EXPECT_EQ(FirstDifference(DataOf(fileB), memB, range), -1);
  }

  // Several radios need a folder to read into.
  EXPECT_EQ(Cli({"read", "--port", a.Path(), "--port", b.Path(), "-o", File("one.dat")}).exit, 2);
}

TEST_F(CliAgainstRadio, SeveralRadiosAskForATypedPasswordOnce) {
  RadioProcess a(File("a.bin"), {"--overwrite-password", "567890"});
  RadioProcess b(File("b.bin"), {"--overwrite-password", "567890"});
  ASSERT_EQ(Cli({"read", "--port", a.Path(), "-o", File("data.dat")}).exit, 0);
  // Data the radios hold already would not be written at all.
  ASSERT_EQ(Cli({"set", File("data.dat"), "features.time-out-timer=90"}).exit, 0);

  // Standard input is a terminal the test types on. The prompt flushes what was typed
  // before it, so the answer is typed again and again until the write is over.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  char slave[128];
  // The slave side's path is given to the CLI as its standard input, so the CLI sees a terminal.
  ASSERT_EQ(ptsname_r(master, slave, sizeof slave), 0);
  std::atomic<bool> done{false};
  // Types the password every 50 ms until the CLI has exited; a failed write stops the typing
  // early.
  std::thread typist([&] {
    while (!done) {
      const char line[] = "567890\n";
      // sizeof line - 1 leaves out the terminating zero.
      if (write(master, line, sizeof line - 1) < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  const Outcome r = Cli({"write", "--port", a.Path(), "--port", b.Path(), File("data.dat"), "--yes"}, {.input = slave});
  // Set before join, so the typist's loop ends.
  done = true;
  typist.join();
  close(master);

  EXPECT_EQ(r.exit, 0) << r.err;
  std::size_t prompts = 0;
  // Counts prompts by their fixed ending; one prompt for two radios means the typed password is
  // used for both.
  for (std::size_t at = 0; (at = r.err.find("(up to 6 digits): ", at)) != std::string::npos; ++at) ++prompts;
  EXPECT_EQ(prompts, 1u) << r.err;
  const auto lines = ResultLines(r.out);
  EXPECT_EQ(lines.size(), 2u) << r.out;
  for (const auto& [port, line] : lines) EXPECT_NE(line.find(": written, serial number "), std::string::npos) << line;
}

// "doctor --port P --json" against the radio program in each state: the verdict and the
// step, and the same verdict after a failed read's message.
TEST_F(CliAgainstRadio, DoctorNamesWhatTheLineShowedAndReadPrintsTheSame) {
  struct Case {
    std::vector<std::string> radio;
    const char* verdict;
    const char* step;  // "" for none
  } cases[] = {
      {{"--fault", "silence:entry"}, "no-answer", ""},
      {{"--fault", "silence:identify"}, "stopped", "identify"},
      {{"--fault", "noise:identify"}, "garbled", "identify"},
      {{"--echo"}, "echo", ""},
      {{}, "ok", ""},
  };
  for (const Case& c : cases) {
    RadioProcess radio(File("radio.bin"), c.radio);
    const Outcome r = Cli({"doctor", "--port", radio.Path(), "--json"});
    // Only the ok verdict exits 0.
    EXPECT_EQ(r.exit, std::string(c.verdict) == "ok" ? 0 : 1) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("\"verdict\": \"") + c.verdict + "\""), std::string::npos) << r.out;
    // An empty step means the JSON must have no step key at all.
    if (*c.step) {
      EXPECT_NE(r.out.find(std::string("\"step\": \"") + c.step + "\""), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out.find("\"step\""), std::string::npos) << r.out;
    }
    if (std::string(c.verdict) == "ok") {
      EXPECT_NE(r.out.find("\"model\": \""), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("\"firmware\": \""), std::string::npos) << r.out;
      continue;
    }
    // A read keeps its message and number and adds the same verdict on the next line.
    const Outcome read = Cli({"read", "--port", radio.Path(), "-o", File("r.dat")});
    EXPECT_TRUE(FailedWith(read, msg::kCommunication));
    // For example "stopped at identify", or just "no-answer" when there is no step.
    const std::string summary = *c.step ? std::string(c.verdict) + " at " + c.step : std::string(c.verdict);
    const auto message = read.err.find(Tagged("error", msg::kCommunication));
    const auto line = read.err.find("Line: " + summary);
    EXPECT_NE(line, std::string::npos) << read.err;
    // The Line: summary must come after the error message.
    EXPECT_LT(message, line) << read.err;
  }
}

TEST_F(CliAgainstRadio, DoctorNamesAMissingPortAndTheProcessHoldingOne) {
  const Outcome missing = Cli({"doctor", "--port", File("no-such-port"), "--json"});
  EXPECT_EQ(missing.exit, 1);
  EXPECT_NE(missing.out.find("\"verdict\": \"missing\""), std::string::npos) << missing.out;

  RadioProcess radio(File("radio.bin"));
  // A second program reading the port, as "cat" on it would.
  const pid_t holder = fork();
  ASSERT_GE(holder, 0);
  // The child opens the port and waits in pause() until it is killed, keeping the port open.
  if (holder == 0) {
    const int fd = open(radio.Path().c_str(), O_RDONLY | O_NOCTTY);
    // _exit leaves the forked child without running the test framework's cleanup.
    if (fd < 0) _exit(1);
    pause();
    _exit(0);
  }
  Outcome held;
  // The child may not have opened the port yet, so doctor is tried up to 100 times, 20 ms apart,
  // until it reports in-use.
  for (int i = 0; i < 100; ++i) {
    held = Cli({"doctor", "--port", radio.Path(), "--json"});
    if (held.out.find("in-use") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The holder is killed and reaped before the checks, even when no try reported in-use.
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(held.exit, 1);
  EXPECT_NE(held.out.find("\"verdict\": \"in-use\""), std::string::npos) << held.out;
  // The JSON lists the process holding the port by its pid.
  EXPECT_NE(held.out.find("{\"pid\": " + std::to_string(holder)), std::string::npos) << held.out;
}

TEST_F(CliAgainstRadio, DoctorLoopbackCountsTheInjectedFault) {
  // A loopback plug with a duplicating fault; doctor must count four duplicated bytes.
  RadioProcess plug(File("plug.bin"), {"--loopback", "--loopback-fault", "duplicate:50"});
  const Outcome r = Cli({"doctor", "--port", plug.Path(), "--loopback", "--json"});
  EXPECT_EQ(r.exit, 1);
  EXPECT_NE(r.out.find("\"verdict\": \"loopback-failed\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"duplicated\": 4"), std::string::npos) << r.out;
  // A fault without the plug it belongs to is refused.
  EXPECT_EQ(Spawn({QRT_RADIO_PATH, "--loopback-fault", "drop:2"}).exit, 2);
}

}  // namespace
}  // namespace qrt::test

namespace qrt::test {
namespace {

TEST_F(CliAgainstRadio, SupportReportHoldsTheFailedExchangesTraceWithThePasswordMasked) {
  Start start;
  // XDG_STATE_HOME puts the CLI's saved state in the test folder, and the report command run with
  // the same start reads it from there.
  start.env = {"XDG_STATE_HOME=" + File("state")};
  // The read fails when the radio goes silent at block 0x5A0, after the password was sent.
  RadioProcess radio(File("radio.bin"), {"--read-password", "123456", "--fault", "silence:read-block:0x5A0"});
  const std::string password = TextFile("password", "123456\n");
  const Outcome read = Cli({"read", "--port", radio.Path(), "-o", File("r.dat"), "--password-file", password}, start);
  ASSERT_TRUE(FailedWith(read, msg::kCommunication));
  // A second failed command, so the report's last check is the missing port.
  ASSERT_EQ(Cli({"doctor", "--port", File("no-such-port")}, start).exit, 1);

  const Outcome report = Cli({"support-report", "-o", File("report.txt")}, start);
  ASSERT_EQ(report.exit, 0) << report.err;
  std::ifstream f(File("report.txt"));
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("qrt506m-cli read --port " + radio.Path() + ": line stopped at read-block 0x5A0"),
            std::string::npos)
      << text;
  // The password command is there, its digits are not: neither as sent nor anywhere else.
  EXPECT_NE(text.find(" 04 ** ** **"), std::string::npos) << text;
  // 123456 packed two digits a byte would read 12 34 56.
  EXPECT_EQ(text.find("12 34 56"), std::string::npos) << text;
  // The last check and the program's version.
  EXPECT_NE(text.find("missing"), std::string::npos) << text;
  EXPECT_NE(text.find("Program: qrt506m-cli "), std::string::npos) << text;
  // Others may not read, write or run the report.
  EXPECT_EQ(fs::status(File("report.txt")).permissions() & fs::perms::others_all, fs::perms::none);
  // An existing report is replaced only with --yes.
  EXPECT_EQ(Cli({"support-report", "-o", File("report.txt")}, start).exit, 1);
}

}  // namespace
}  // namespace qrt::test
