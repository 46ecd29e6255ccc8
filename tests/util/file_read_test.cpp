#include "util/file_read.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "portable.h"

namespace qrt {
namespace {

class WholeFileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("qrt_util_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::string dir_;
};

TEST_F(WholeFileReadTest, SaysWhyAFileWasNotReadAndReturnsNoPartOfIt) {
  const std::string fifo = dir_ + "/fifo";
  if (!test::MakeFifo(fifo)) GTEST_SKIP() << "no FIFO on this system";
  const struct {
    std::string path;
    WholeFileRead result;
  } kCases[] = {
      {dir_ + "/missing", WholeFileRead::kCannotOpen},
      {dir_, WholeFileRead::kCannotOpen},
      {fifo, WholeFileRead::kCannotOpen},  // would block a plain open for ever
      {Write("empty", ""), WholeFileRead::kEmpty},
      {Write("large", std::string(9, 'x')), WholeFileRead::kTooLarge},
  };
  for (const auto& c : kCases) {
    std::string out = "old";
    EXPECT_EQ(ReadWholeFile(c.path, 8, out), c.result) << c.path;
    EXPECT_TRUE(out.empty()) << c.path;
  }
}

TEST_F(WholeFileReadTest, ReadsAFileOfExactlyTheLimit) {
  std::string out;
  EXPECT_EQ(ReadWholeFile(Write("full", "abcdefgh"), 8, out), WholeFileRead::kOk);
  EXPECT_EQ(out, "abcdefgh");
}

}  // namespace
}  // namespace qrt
