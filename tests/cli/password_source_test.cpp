// Where the command-line tool takes a radio password from, other than its prompt.
#include "cli/password_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "portable.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
namespace {

namespace fs = std::filesystem;

// Both options take a value: the third field marks a value-taking option, as in the parser's own
// tests.
constexpr OptionSpec kOptions[] = {{"--password", {}, true}, {"--password-file", {}, true}};
// The option for a literal password, the option for a file holding it, and the environment
// variable read when neither is given. The variable is a test-only name, so a real setting in the
// shell is never consulted.
constexpr PasswordSources kSources{"--password", "--password-file", "QRT506M_TEST_PASSWORD"};

class PasswordSource : public ::testing::Test {
 protected:
  // The variable is cleared before each test, and again after it, so a value from the shell or an
  // earlier test cannot decide a result.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt_pw_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    test::UnsetEnv(kSources.environment);
  }
  void TearDown() override {
    test::UnsetEnv(kSources.environment);
    fs::remove_all(dir_);
  }
  // Each call writes a new numbered file, so paths from earlier calls in the same test stay valid.
  std::string File(const std::string& content) {
    const std::string path = (dir_ / ("f" + std::to_string(++files_))).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // The password the arguments give, or "problem: ..." / "none".
  static std::string Given(const std::vector<std::string>& args) {
    // Brackets tell the empty password "[]" apart from "none", which means no source gave one.
    const GivenPasswordResult given = GivenPassword(ParseArgs(args, kOptions), kSources);
    if (given.status != CliResult::kOk) return "problem: " + given.problem;
    return given.password ? "[" + *given.password + "]" : "none";
  }
  fs::path dir_;
  int files_ = 0;
};

// Only the first line counts. Its "\n" or "\r\n" is dropped, and a file without a line end is
// taken whole. An empty file gives the empty password, as a lone line end does.
TEST_F(PasswordSource, FirstLineOfAFileWithoutItsLineEnd) {
  EXPECT_EQ(Given({"--password-file", File("1234\n")}), "[1234]");
  EXPECT_EQ(Given({"--password-file", File("654321\r\nsecond line\n")}), "[654321]");
  EXPECT_EQ(Given({"--password-file", File("42")}), "[42]");
  EXPECT_EQ(Given({"--password-file", File("\n")}), "[]") << "an empty line is the empty password";
  EXPECT_EQ(Given({"--password-file", File("")}), "[]");
}

// The environment is read only when neither option is given; either option overrides it.
TEST_F(PasswordSource, OptionsComeBeforeTheEnvironment) {
  EXPECT_EQ(Given({}), "none");
  test::SetEnv(kSources.environment, "777");
  EXPECT_EQ(Given({}), "[777]");
  EXPECT_EQ(Given({"--password-file", File("1234\n")}), "[1234]");
  EXPECT_EQ(Given({"--password", "99"}), "[99]");
  // SetEnv reports whether it took the empty value. The empty-variable case is checked only where
  // it did.
  if (test::SetEnv(kSources.environment, "")) {
    EXPECT_EQ(Given({}), "[]") << "a variable set but empty is the empty password";
  }
}

// Every problem text must leave out the rejected value: a letter among digits, seven digits, 5000
// digits, a missing file, a folder, or both options at once.
TEST_F(PasswordSource, ProblemsNeverShowThePassword) {
  const std::string badFile = File("12a456\n");
  const std::string longFile = File("1234567\n");
  const std::string hugeFile = File(std::string(5000, '7'));
  struct Case {
    std::vector<std::string> args;
    const char* problem;  // start of the problem text
  };
  const Case cases[] = {
      {{"--password", "12a456"}, "--password takes up to 6 decimal digits"},
      {{"--password-file", badFile}, "the first line of \""},
      {{"--password-file", longFile}, "the first line of \""},
      {{"--password-file", hugeFile}, "the first line of \""},
      {{"--password-file", (dir_ / "missing").string()}, "cannot read the password from \""},
      {{"--password-file", dir_.string()}, "cannot read the password from \""},
      {{"--password", "1234567", "--password-file", badFile}, "give only one of --password and --password-file"},
  };
  for (const Case& c : cases) {
    const std::string given = Given(c.args);
    // rfind at position 0 is a prefix test: it returns 0 only when the text starts with the
    // expected problem.
    EXPECT_EQ(given.rfind(std::string("problem: ") + c.problem, 0), 0u) << given;
    EXPECT_EQ(given.find("12a456"), std::string::npos) << given;
    EXPECT_EQ(given.find("1234567"), std::string::npos) << given;
  }
  // A bad variable is reported by the variable's name and the rule it broke, never by its content.
  test::SetEnv(kSources.environment, "12a456");
  EXPECT_EQ(Given({}), "problem: QRT506M_TEST_PASSWORD must hold up to 6 decimal digits");
}

// The pipe holds both lines, and its write end is closed, before ReadPasswordLine runs, so the
// read cannot block.
TEST_F(PasswordSource, StandardInputIsReadOnlyToTheEndOfTheLine) {
  int fds[2];
  ASSERT_TRUE(test::MakePipe(fds));
  const std::string text = "2468\nnext\n";
  ASSERT_EQ(test::WriteFd(fds[1], text.data(), static_cast<unsigned>(text.size())), static_cast<long>(text.size()));
  test::CloseFd(fds[1]);
  // The test's standard input is saved here and restored after the read, so later tests still see
  // the original.
  const int saved = ::dup(STDIN_FILENO);
  ::dup2(fds[0], STDIN_FILENO);
  std::string line;
  const CliSysResult read = ReadPasswordLine("-", line);
  char rest[8] = {};
  // Whatever ReadPasswordLine left in the pipe is read here. If it had read past the line end,
  // "next\n" would come back short.
  const ssize_t n = ::read(STDIN_FILENO, rest, sizeof rest - 1);
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(fds[0]);
  // A value-initialised CliSysResult stands for success with no error code.
  EXPECT_EQ(read, CliSysResult{});
  EXPECT_EQ(line, "2468");
  EXPECT_EQ(std::string(rest, n > 0 ? static_cast<std::size_t>(n) : 0), "next\n");
}

}  // namespace
}  // namespace qrt::cli
