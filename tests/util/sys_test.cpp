// The system layer under the core (util/sys.h, util/lock_file.h, util/wake_signal.h): what
// its Linux and its Windows forms must both do.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "portable.h"
#include "util/file_read.h"
#include "util/lock_file.h"
#include "util/sys.h"
#include "util/wake_signal.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary folder, removed in TearDown with the error_code form so a
// failed removal does not throw.
class SysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::MakeTempDir("qrt_sys_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_F(SysTest, ALockFileIsHeldByOneHolderAtATime) {
  const std::string path = dir_ + "/radio.bin.lock";
  LockFile first, second;
  int error = 0;
  ASSERT_EQ(first.TryLock(path, &error), SysResult::kOk);
  // The second holder is in the same process, so the lock refuses a holder within one process, not
  // only between processes.
  EXPECT_EQ(second.TryLock(path, &error), SysResult::kBusy);
  EXPECT_FALSE(second.Held());
  first.Unlock();
  EXPECT_EQ(second.TryLock(path, &error), SysResult::kOk);
  // The lock's folder is missing: TryLock reports kCannotOpen and stores the system error in its
  // out argument.
  EXPECT_EQ(LockFile().TryLock(dir_ + "/missing/x.lock", &error), SysResult::kCannotOpen);
  EXPECT_EQ(error, ENOENT);
}

TEST_F(SysTest, AnAppendedFileIsReadAtAnOffsetCutAndSynced) {
  const std::string path = dir_ + "/log.csv";
  // Starting at -2 shows that OpenForAppend sets the error to 0 on success instead of leaving it
  // alone.
  int error = -2;
  const int fd = sys::OpenForAppend(path, &error);
  ASSERT_GE(fd, 0) << error;
  EXPECT_EQ(error, 0);
  ASSERT_EQ(test::WriteFd(fd, "header\nrow\n", 11), 11);
  EXPECT_EQ(sys::FileSize(fd), 11);
  char got[3] = {};
  // "header\n" is seven bytes, so the three bytes at offset 7 are "row".
  EXPECT_EQ(sys::ReadAt(fd, got, 3, 7), 3);
  EXPECT_EQ(std::string(got, 3), "row");
  // Reading at an offset leaves the appending where it was.
  ASSERT_EQ(test::WriteFd(fd, "more\n", 5), 5);
  // 11 + 5 = 16: the write went to the end of the file, not to offset 10 where ReadAt stopped.
  EXPECT_EQ(sys::FileSize(fd), 16);
  // Cutting at 7 keeps only "header\n"; the file is closed before it is read back by path.
  EXPECT_EQ(sys::Truncate(fd, 7).status, SysResult::kOk);
  EXPECT_EQ(sys::SyncData(fd).status, SysResult::kOk);
  test::CloseFd(fd);
  std::string text;
  ASSERT_EQ(ReadWholeFile(path, 100, text), SysResult::kOk);
  EXPECT_EQ(text, "header\n");

  // Both refusals return -1; the error tells a folder (kNotRegularFile) from a missing parent
  // (ENOENT).
  EXPECT_EQ(sys::OpenForAppend(dir_, &error), -1);
  EXPECT_EQ(error, kNotRegularFile);
  EXPECT_EQ(sys::OpenForAppend(dir_ + "/missing/log.csv", &error), -1);
  EXPECT_EQ(error, ENOENT);
}

TEST_F(SysTest, FilesAreTheSameByIdentityNotByName) {
  const std::string a = dir_ + "/a.dat", b = dir_ + "/b.dat";
  std::ofstream(a) << "same text";
  std::ofstream(b) << "same text";
  // The "./" spelling names the same file, and two files with equal content are still different
  // files.
  EXPECT_TRUE(sys::SameFile(a, dir_ + "/./a.dat"));
  EXPECT_FALSE(sys::SameFile(a, b));
  // A missing path is never the same as an existing file.
  EXPECT_FALSE(sys::SameFile(a, dir_ + "/missing.dat"));
  EXPECT_TRUE(sys::PathExists(a));
  EXPECT_FALSE(sys::PathExists(dir_ + "/missing.dat"));
  EXPECT_TRUE(sys::IsFolder(dir_));
  EXPECT_FALSE(sys::IsFolder(a));
}

TEST_F(SysTest, ASaveTargetIsJudgedBeforeAnyWork) {
  const std::string file = dir_ + "/a.dat";
  std::ofstream(file) << "x";
  const auto expect = [](SysStatus got, SysResult status, int error, const std::string& what) {
    EXPECT_EQ(got.status, status) << what;
    EXPECT_EQ(got.error, error) << what;
  };
  expect(sys::SaveTargetError(file), SysResult::kOk, 0, "a file");
  expect(sys::SaveTargetError(dir_ + "/new.dat"), SysResult::kOk, 0, "a new file");
  // A folder is kNotRegular, but a missing parent folder is kFailed with the system's ENOENT.
  expect(sys::SaveTargetError(dir_), SysResult::kNotRegular, kNotRegularFile, "a folder");
  expect(sys::SaveTargetError(dir_ + "/missing/new.dat"), SysResult::kFailed, ENOENT, "a missing folder");
  expect(sys::FolderWriteError(dir_), SysResult::kOk, 0, "a folder");
  // FolderWriteError fails on a file with ENOTDIR, not with a status of its own.
  expect(sys::FolderWriteError(file), SysResult::kFailed, ENOTDIR, "a file");
  expect(sys::FolderWriteError(dir_ + "/missing"), SysResult::kFailed, ENOENT, "a missing folder");
  // Dropping every write right lets the read-only case give EACCES.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  expect(sys::SaveTargetError(file), SysResult::kFailed, EACCES, "a read-only file");
  // Gives the owner full rights back so TearDown can remove the file; on Windows a read-only file
  // cannot be deleted.
  fs::permissions(file, fs::perms::owner_all);
}

TEST_F(SysTest, ANewFileIsMadeOnlyWhereNothingIs) {
  const std::string path = dir_ + "/radio.dat";
  const SysStatus made = sys::CreateNewFile(path, true);
  EXPECT_EQ(made.status, SysResult::kOk);
  EXPECT_TRUE(sys::PathExists(path));
  const SysStatus again = sys::CreateNewFile(path, true);
  // kExists is kept apart from kFailed, so a name already taken can be told from any other
  // failure.
  EXPECT_EQ(again.status, SysResult::kExists) << "the caller picks another name on this alone";
  EXPECT_EQ(again.error, EEXIST);
  const SysStatus nowhere = sys::CreateNewFile(dir_ + "/missing/radio.dat", true);
  EXPECT_EQ(nowhere.status, SysResult::kFailed);
  EXPECT_EQ(nowhere.error, ENOENT);
}

TEST(Sys, TheSystemNamesItsErrors) {
  EXPECT_FALSE(sys::ErrnoText(ENOENT).empty());
  // Different errors must get different texts, not one generic message.
  EXPECT_NE(sys::ErrnoText(ENOENT), sys::ErrnoText(EACCES));
}

TEST(Sys, AWakeSignalStaysRaisedUntilDrainedAndWakesAnotherThread) {
  WakeSignal wake;
  EXPECT_FALSE(test::Raised(wake));
  std::thread raiser([&wake] { wake.Raise(); });
  // Joining before the check makes sure the other thread's raise has happened.
  raiser.join();
  wake.Raise();
  EXPECT_TRUE(test::Raised(wake));
  EXPECT_TRUE(test::Raised(wake)) << "looking does not take it back";
  wake.Drain();
  // Two raises are taken back by one drain, so raises are not counted.
  EXPECT_FALSE(test::Raised(wake)) << "one drain takes back every raise";
  // Draining a signal that is not raised returns at once.
  wake.Drain();  // a second drain finds nothing and does not block
  EXPECT_FALSE(test::Raised(wake));
}

}  // namespace
}  // namespace qrt
