// The atomic save as each system makes it (a rename on Linux, MoveFileExW on Windows): what
// both must keep, checked through the program's own calls only.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "portable.h"
#include "util/file_read.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fresh temporary directory, and TearDown gives ro.dat its owner rights
// back before removing that directory; the error_code overloads keep a missing file or a failed
// removal from throwing.
class AtomicSaveOnThisSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("qrt_save_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(fs::path(dir_) / "ro.dat", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  static std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
  static std::string Content(const std::string& path) {
    std::vector<std::uint8_t> out;
    // Reads at most 4096 bytes. An unreadable file yields "<unreadable>", which fails any content
    // comparison instead of throwing.
    if (!ReadFileHead(path, 4096, out).Ok()) return "<unreadable>";
    return {out.begin(), out.end()};
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Lists every entry in the test directory, so a temporary file left beside the target shows up
    // in the comparison.
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  std::string dir_;
};

TEST_F(AtomicSaveOnThisSystem, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const std::string path = dir_ + "/data.dat";
  // The first content is longer than the second, so a save that wrote over the file without
  // cutting it short would leave a tail after "new".
  ASSERT_EQ(WriteFileAtomically(path, Bytes("old content, longer than the new")), kFileOk);
  // A temporary file a killed save left behind goes; the new content replaces the old.
  std::ofstream(fs::path(dir_) / ".data.dat.AbC123.qrtsave") << "left by a killed save";
  ASSERT_EQ(WriteFileAtomically(path, Bytes("new")), kFileOk);
  EXPECT_EQ(Content(path), "new");
  EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(AtomicSaveOnThisSystem, NamesWithLettersBeyondAsciiWork) {
  // A user's folder and file named in German: UTF-8 in the program, whatever the system
  // calls take.
  const std::string folder = dir_ +
                             "/Gr\xC3\xBC\xC3\x9F"
                             "e";
  // The folder is made through a u8string so std::filesystem reads the bytes as UTF-8 rather than
  // in the narrow system encoding.
  fs::create_directory(fs::path(std::u8string(folder.begin(), folder.end())));
  const std::string path = folder +
                           "/\xC3\x9C"
                           "bertr\xC3\xA4ge.dat";
  ASSERT_EQ(WriteFileAtomically(path, Bytes("one")), kFileOk);
  ASSERT_EQ(WriteFileAtomically(path, Bytes("two")), kFileOk);
  EXPECT_EQ(Content(path), "two");
  const fs::path made(std::u8string(path.begin(), path.end()));
  // Looking the file up by the same UTF-8 name shows it was made under that exact name.
  EXPECT_TRUE(fs::is_regular_file(made)) << "the file carries the name as given";
}

TEST_F(AtomicSaveOnThisSystem, RefusesAFolderAndAReadOnlyFileAndKeepsThem) {
  fs::create_directory(fs::path(dir_) / "folder.dat");
  const FileWriteResult folder = WriteFileAtomically(dir_ + "/folder.dat", Bytes("x"));
  EXPECT_EQ(folder.result, kFileCannotOpen);
  EXPECT_EQ(folder.sysError, kNotRegularFile);
  EXPECT_TRUE(fs::is_directory(fs::path(dir_) / "folder.dat"));

  const std::string ro = dir_ + "/ro.dat";
  ASSERT_EQ(WriteFileAtomically(ro, Bytes("kept")), kFileOk);
  // Write rights are taken from owner, group and others, so the save must fail with EACCES and
  // leave "kept" in place.
  fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const FileWriteResult readOnly = WriteFileAtomically(ro, Bytes("lost"));
  EXPECT_EQ(readOnly.result, kFileCannotOpen);
  EXPECT_EQ(readOnly.sysError, EACCES);
  EXPECT_EQ(Content(ro), "kept");

  // A missing parent directory is reported as ENOENT.
  EXPECT_EQ(WriteFileAtomically(dir_ + "/missing/x.dat", Bytes("x")).sysError, ENOENT);
}

}  // namespace
}  // namespace qrt
