// One radio at the station: what it leaves beside its log row.
#include "station/station_radio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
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
    ASSERT_EQ(ReserveBackupFile(dir_.string(), "8001", "/dev/ttyUSB0", i == 0, path), 0);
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
  EXPECT_EQ(ReserveBackupFile((dir_ / "missing").string(), "8001", "p", false, none), ENOENT);
}

}  // namespace
}  // namespace qrt
