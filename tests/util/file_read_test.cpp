/*
 * Checks ReadWholeFile and ReadFileHead against real files in a fresh temporary folder per test:
 * SetUp makes the folder, Write puts each test's files in it, and TearDown removes it with
 * everything inside. The failure cases run from tables, and each checks both the status and that
 * an output buffer filled beforehand comes back empty. A FIFO stands for a path that exists but is
 * no regular file; where the system cannot make one, the test that needs it is skipped.
 */
#include "util/file_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "portable.h"

namespace qrt {
namespace {

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("qrt_util_");
    // An empty dir_ would turn every path built from it into one at the root, so the test stops
    // here instead.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    // The error_code form of remove_all reports a failure instead of throwing it out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_ + "/" + name;
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string dir_;
};

TEST_F(FileReadTest, SaysWhyAFileWasNotReadAndReturnsNoPartOfIt) {
  const std::string fifo = dir_ + "/fifo";
  if (!test::MakeFifo(fifo)) GTEST_SKIP() << "no FIFO on this system";
  const struct {
    std::string path;
    SysResult result;
  } kCases[] = {
      {dir_ + "/missing", SysResult::kCannotOpen},
      {dir_, SysResult::kCannotOpen},
      {fifo, SysResult::kCannotOpen},  // would block a plain open for ever
      {Write("empty", ""), SysResult::kEmpty},
      {Write("large", std::string(9, 'x')), SysResult::kTooLarge},
  };
  for (const auto& c : kCases) {
    // Starting from "old" shows that a failed read empties the output and does not just leave it
    // alone.
    std::string out = "old";
    EXPECT_EQ(ReadWholeFile(c.path, 8, out), c.result) << c.path;
    EXPECT_TRUE(out.empty()) << c.path;
  }
}

TEST_F(FileReadTest, ReadsAFileOfExactlyTheLimit) {
  std::string out;
  // Eight bytes against a limit of 8 is read, while the nine bytes of "large" above give
  // kTooLarge: the limit itself is allowed.
  EXPECT_EQ(ReadWholeFile(Write("full", "abcdefgh"), 8, out), SysResult::kOk);
  EXPECT_EQ(out, "abcdefgh");
}

// A head read reports a folder or a FIFO as kNotRegular with kNotRegularFile, where ReadWholeFile
// gives kCannotOpen for both.
TEST_F(FileReadTest, AHeadReadTellsAPathThatIsNoFileFromOneThatCannotBeOpened) {
  const std::string fifo = dir_ + "/fifo";
  if (!test::MakeFifo(fifo)) GTEST_SKIP() << "no FIFO on this system";
  const struct {
    std::string path;
    SysResult status;
    int error;
  } kCases[] = {
      {dir_ + "/missing", SysResult::kCannotOpen, ENOENT},
      {dir_, SysResult::kNotRegular, kNotRegularFile},
      {fifo, SysResult::kNotRegular, kNotRegularFile},  // would block a plain open for ever
  };
  for (const auto& c : kCases) {
    std::vector<std::uint8_t> out{1, 2, 3};
    const SysStatus read = ReadFileHead(c.path, 8, out);
    EXPECT_EQ(read.status, c.status) << c.path;
    EXPECT_EQ(read.error, c.error) << c.path;
    EXPECT_TRUE(out.empty()) << c.path;
  }
}

TEST_F(FileReadTest, AHeadReadStopsAtTheLimitAndGivesTheWholeSize) {
  std::vector<std::uint8_t> out;
  std::uint64_t size = 0;
  // Ten bytes against a limit of 4: out gets the first four, size gets all ten, and the longer
  // file is no error.
  const SysStatus read = ReadFileHead(Write("long", "abcdefghij"), 4, out, &size);
  EXPECT_EQ(read.status, SysResult::kOk);
  EXPECT_EQ(read.error, 0);
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcd");
  EXPECT_EQ(size, 10U);
}

}  // namespace
}  // namespace qrt
