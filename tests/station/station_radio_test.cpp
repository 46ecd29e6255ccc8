// One radio at the station: what it leaves beside its log row.
#include "station/station_radio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "portable.h"
#include "util/path.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

class StationBackup : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt-station-backup-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Backups of two radios with one serial number, saved in the same second, never share a
// name: the second name is taken by creating it.
TEST_F(StationBackup, BackupNamesOfOneSerialNumberNeverCollide) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::string path;
    int err = -1;
    ASSERT_EQ(ReserveBackupFile(dir_.string(), "8001", "/dev/ttyUSB0", i == 0, path, err), StationResult::kOk);
    EXPECT_EQ(err, 0);
    names.push_back(path);
  }
  for (const std::string& n : names) {
    EXPECT_TRUE(FileNameOf(n).starts_with("8001-")) << n;
    EXPECT_TRUE(fs::exists(n)) << n;
  }
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  // A backup that holds passwords is its owner's alone.
  if (test::HasModeBits()) {
    EXPECT_EQ(test::FileMode(names[0]), 0600U);
  }
  std::string none;
  int err = 0;
  EXPECT_EQ(ReserveBackupFile((dir_ / "missing").string(), "8001", "p", false, none, err), StationResult::kCannotOpen);
  EXPECT_EQ(err, ENOENT);
}

// The station refuses to start on a folder that cannot take backups, and says why.
TEST_F(StationBackup, AFolderThatCannotTakeBackupsIsRefusedWithItsReason) {
  std::ofstream((dir_ / "file").string()) << "x";
  struct Case {
    fs::path dir;
    StationResult result;
    int error;
  };
  for (const Case& c :
       {Case{dir_, StationResult::kOk, 0}, Case{dir_ / "missing", StationResult::kNoBackupFolder, ENOENT},
        Case{dir_ / "file", StationResult::kNoBackupFolder, ENOTDIR}}) {
    int err = -1;
    EXPECT_EQ(ProbeBackupFolder(c.dir.string(), err), c.result) << c.dir;
    EXPECT_EQ(err, c.error) << c.dir;
  }
}

}  // namespace
}  // namespace qrt
