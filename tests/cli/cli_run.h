#pragma once
// Running the built qrt506m-cli from a test: a folder of the test's own, the tool's exit
// status and both outputs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qrt::test {

struct CliResult {
  int status = -1;
  std::string out, err;
};

// `s` as one word of a shell command line.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A test with a fresh folder of its own under the temporary folder, named by `prefix`, the
// process and the test, and removed afterwards.
class CliFolderTest : public ::testing::Test {
 protected:
  explicit CliFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / (prefix_ + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs a shell command line that starts the tool, its standard error to a file of the
  // test's, its standard output to one too unless `stdoutTo` redirects it elsewhere (then
  // `out` stays empty).
  CliResult Run(const std::string& command, const std::string& stdoutTo = {}) const {
    const std::string out = Path("stdout.txt"), err = Path("stderr.txt");
    const std::string cmd = command + " " + (stdoutTo.empty() ? ">" + Quote(out) : stdoutTo) + " 2>" + Quote(err);
    CliResult r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = stdoutTo.empty() ? Slurp(out) : std::string();
    r.err = Slurp(err);
    return r;
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace qrt::test
