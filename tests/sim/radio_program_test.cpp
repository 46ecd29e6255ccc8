// The qrt506m-radio program as a test or a user starts it. (The in-process radio behind the
// port name "virtual" is virtual_port_test.cpp's.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "comm/program_session.h"
#include "model/adjust_items.h"
#include "model/layout.h"
#include "sim/virtual_port.h"
#include "sim_fixture.h"

// Declared here so that posix_spawn can hand the test's own environment to the radio program it
// starts.
extern char** environ;

namespace qrt::test {
namespace {

using enum CommResult;

using Bytes = std::vector<std::uint8_t>;

// qrt506m-radio with pipes on its standard input and output.
class RadioProcess {
 public:
  // `nullInput`: standard input from /dev/null, as a shell starts a background job.
  // `errFile`: where its standard error goes (else the test's).
  explicit RadioProcess(std::vector<std::string> args, bool nullInput = false, const std::string& errFile = {}) {
    // `in` carries the child's standard input (the child reads in[0], the test writes in[1]) and
    // `out` its standard output (the child writes out[1], the test reads out[0]). When pipe
    // creation fails, the constructor returns with no child, and both descriptors stay at -1.
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The file actions run in the child before exec, in the order they are added: standard input,
    // then standard output, then the optional standard error file, then the closes.
    if (nullInput)
      posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    else
      posix_spawn_file_actions_adddup2(&fa, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    // O_TRUNC empties the file on each start, so a path reused across runs holds only the latest
    // child's standard error.
    if (!errFile.empty())
      posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child must not keep the test's write end of its input pipe open. Otherwise closing in[1]
    // in CloseInput would never give the child end-of-file.
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    // argv[0] is the executable path. The char pointers point into the strings of `args`, which
    // live until posix_spawn has returned.
    args.insert(args.begin(), QRT_RADIO_EXE);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // After a failed spawn, pid_ goes back to -1, so the destructor neither kills nor waits.
    if (posix_spawn(&pid_, QRT_RADIO_EXE, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    // The parent drops the child's ends. Otherwise `out` would never reach end-of-file when the
    // child exits, and FirstLine would run to its time-out instead of stopping.
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    stdout_ = out[0];
  }
  RadioProcess(const RadioProcess&) = delete;
  RadioProcess& operator=(const RadioProcess&) = delete;
  // Closing standard input first lets a child that is still running see end of input. A child that
  // Wait has not reaped is killed and reaped, so it does not outlive the test.
  ~RadioProcess() {
    if (stdin_ >= 0) close(stdin_);
    if (stdout_ >= 0) close(stdout_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The first line of its output, within the time-out.
  std::string FirstLine(int timeoutMs = 5000) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Reads one byte at a time in 100 ms polls. Nothing past the newline is consumed, so the next
    // call returns the next line, which the --help check relies on.
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{stdout_, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      // A read of 0 bytes means the child closed its output. That ends the loop like a time-out
      // does: the result is empty, and any partial line without a newline is dropped.
      if (read(stdout_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return {};
  }
  // End-of-file on the child's standard input is what the first test uses to make the radio save
  // and exit. Resetting to -1 stops the destructor from closing the descriptor a second time.
  void CloseInput() {
    close(stdin_);
    stdin_ = -1;
  }
  // Exit status, or -1 when it did not end in time.
  int Wait(int timeoutMs = 5000) {
    // Polls waitpid with WNOHANG every 10 ms, so the default 5000 ms gives 500 tries.
    for (int i = 0; i < timeoutMs / 10; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // A normal exit returns its code. Death by signal returns 128 plus the signal number, so
        // SIGKILL (9) gives 137. exited_ stops the destructor from signalling a pid it already
        // reaped.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1, stdout_ = -1;
  bool exited_ = false;
};

// SimTest supplies dir_ and config_.memoryFile in a fresh temporary folder. Each test here starts
// the real program on that file.
class RadioProgramTest : public SimTest {};

TEST_F(RadioProgramTest, ServesOnThePrintedTerminalAndSavesWhenItsInputEnds) {
  RadioProcess p({"--memory", config_.memoryFile, "--quiet", "--serial", "777", "--baud", "4800"});
  const std::string path = p.FirstLine();
  // rfind with position 0 matches only at the start, so this checks that the printed line begins
  // with /dev/pts/.
  ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
  {
    PcLine pc(path);
    ASSERT_TRUE(pc.ok());
    ASSERT_TRUE(Enter(pc, 4800));
    ASSERT_EQ(Identify(pc).size(), 48u);
    EXPECT_EQ(WriteBlock(pc, 0x5D0, Bytes(16, 'A')), kAck);
    // The serial-number query. Its 34-byte reply carries the digits given by --serial from offset
    // 17 onward.
    pc.Send({0x55, 0x52, 0x4B});
    const Bytes s = pc.Read(34);
    ASSERT_EQ(s.size(), 34u);
    EXPECT_EQ(std::string(s.begin() + 17, s.begin() + 20), "777");
    pc.Send({kAck});
    EXPECT_EQ(pc.Byte(), kAck);
    EXPECT_EQ(End(pc), kAck);
  }
  // The terminal was closed at the end of the block above. Closing standard input now must make
  // the program exit with status 0, with the 'A' block at 0x5D0 saved in a full-size memory file.
  p.CloseInput();
  EXPECT_EQ(p.Wait(), 0);
  const Bytes file = ReadFileBytes(config_.memoryFile);
  ASSERT_EQ(file.size(), kImageSize);
  EXPECT_EQ(file[0x5D0], 'A');
}

TEST_F(RadioProgramTest, StopsOnSigterm) {
  RadioProcess p({"--memory", config_.memoryFile, "--quiet"});
  // Waiting for the printed line makes sure the program is up before SIGTERM is sent. The signal
  // must still end it with status 0 and a full-size memory file.
  ASSERT_FALSE(p.FirstLine().empty());
  kill(p.pid(), SIGTERM);
  EXPECT_EQ(p.Wait(), 0);
  EXPECT_EQ(ReadFileBytes(config_.memoryFile).size(), kImageSize);
}

// "qrt506m-radio &" in a script: the shell gives it /dev/null as input, which is no sign
// that whoever started it has gone.
TEST_F(RadioProgramTest, KeepsServingWithoutAnInputPipe) {
  // The `true` argument gives the child /dev/null, whose end-of-file comes at once. A session
  // still succeeds afterwards, so the program kept running, and SIGTERM is needed to stop it.
  RadioProcess p({"--memory", config_.memoryFile, "--quiet"}, true);
  const std::string path = p.FirstLine();
  ASSERT_FALSE(path.empty());
  {
    PcLine pc(path);
    ASSERT_TRUE(pc.ok());
    ASSERT_TRUE(Enter(pc, 9600));
    EXPECT_EQ(End(pc), kAck);
  }
  kill(p.pid(), SIGTERM);
  EXPECT_EQ(p.Wait(), 0);
}

TEST_F(RadioProgramTest, RefusesBadOptionsWithoutEchoingSecretsOrControlCodes) {
  struct Case {
    std::vector<std::string> args;
    const char* says;  // a part of what stderr must hold
  };
  // A 100000-character fault value; the expected text holds only its start, and the whole message
  // must stay under 4000 characters.
  const std::string longFault = "nak:" + std::string(100000, 'x');
  // Each case must end with status 2 and a message naming the bad option. In "--read-password 12
  // 3456", the stray "3456" must not be echoed. A misspelled option and --quiet must not echo
  // their value either.
  const Case cases[] = {
      {{"--fault", "loud:entry"}, "Bad fault \"loud:entry\""},
      {{"--fault=\x1b]0;owned\x07:entry"}, "Bad fault \"\\x1B]0;owned\\x07:entry\""},
      {{"--fault", longFault}, "Bad fault \"nak:xxx"},
      {{"--model", "2"}, "--model"},
      {{"--baud", "49"}, "--baud"},
      {{"--product-flags", "100"}, "--product-flags"},
      {{"--stuck", "0x800"}, "--stuck"},
      {{"--stuck", "12q"}, "--stuck"},
      {{"--serial", "12ab"}, "--serial"},
      {{"--read-password", "1234567"}, "--read-password"},
      {{"--read-password=1234567"}, "--read-password"},
      {{"--overwrite-password=98765x"}, "--overwrite-password"},
      {{"--read-pasword=123456"}, "unknown option \"--read-pasword\""},
      {{"--quiet=123456"}, "--quiet takes no value"},
      {{"--read-password", "12", "3456"}, "unexpected argument"},
      {{"--baud"}, "--baud needs"},
  };
  const std::string err = dir_ + "/stderr.txt";
  for (const Case& c : cases) {
    // The trace shows at most 40 characters of the first argument, so the long case does not flood
    // the log.
    SCOPED_TRACE(c.args.front().substr(0, 40));
    RadioProcess p(c.args, false, err);
    EXPECT_EQ(p.Wait(), 2);
    const std::vector<std::uint8_t> bytes = ReadFileBytes(err);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // These are the password digits used in the cases above. None may appear in standard error,
    // whichever option carried them.
    for (const char* secret : {"123456", "1234567", "98765", "3456"})
      EXPECT_EQ(text.find(secret), std::string::npos) << text;
    // ESC and BEL must not reach standard error; the second case expects them written as \x1B and
    // \x07 instead.
    EXPECT_EQ(std::count_if(text.begin(), text.end(), [](char ch) { return ch == '\x1b' || ch == '\x07'; }), 0);
    EXPECT_LT(text.size(), 4000u) << "long input is echoed cut short";
  }
}

// A second radio on a memory file in use says so, and --help says how often a fault strikes
// and which there are.
TEST_F(RadioProgramTest, ASecondRadioOnTheSameMemorySaysTheFileIsInUse) {
  RadioProcess first({"--memory", config_.memoryFile, "--quiet"});
  ASSERT_FALSE(first.FirstLine().empty());
  const std::string err = dir_ + "/stderr.txt";
  RadioProcess second({"--memory", config_.memoryFile, "--quiet"}, false, err);
  // The second program, on the first one's memory file, must exit with status 1 and report the
  // file in use.
  EXPECT_EQ(second.Wait(15000), 1);
  const std::vector<std::uint8_t> bytes = ReadFileBytes(err);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("could not start: its memory file " + config_.memoryFile + " is in use"), std::string::npos)
      << text;
  // The first program is not disturbed by this: closing its input still ends it with status 0.
  first.CloseInput();
  EXPECT_EQ(first.Wait(), 0);

  RadioProcess helped({"--help"});
  const std::string firstLine = helped.FirstLine();
  EXPECT_EQ(firstLine.rfind("Usage: qrt506m-radio ", 0), 0U) << firstLine;
  std::string rest;
  // Collects lines until FirstLine returns empty, which happens at end of output, at a time-out or
  // at the first blank line. So the words checked below must appear before any blank line in the
  // help text.
  for (std::string line = helped.FirstLine(); !line.empty(); line = helped.FirstLine()) rest += line + "\n";
  EXPECT_NE(rest.find("every time it gets there"), std::string::npos) << rest;
  for (const char* word : {"silence", "nak", "no-answer", "noise", "bad-sum", "wrong-challenge", "entry", "identify",
                           "product", "serial", "password", "read-block", "write-block", "checksum", "end", "test"})
    EXPECT_NE(rest.find(word), std::string::npos) << word;
  EXPECT_EQ(helped.Wait(), 0);
}

}  // namespace
}  // namespace qrt::test
