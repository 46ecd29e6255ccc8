// The folder watcher: a radio plugged in is a link to a terminal appearing in the folder.
#include "comm/port_watcher.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace qrt {
namespace {

namespace fs = std::filesystem;
using Kind = PortChange::Kind;

// Each test gets its own empty folder, named after the process and the test, so runs and tests
// never see each other's links.
class FolderWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt-watch-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The changes the watcher reports within a deadline; stops at the first batch.
  static std::vector<PortChange> Next(PortWatcher& w, std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    // The time left is worked out again on each pass, so wake-ups that bring no change do not
    // stretch the deadline.
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      // Running out of time returns an empty batch, which callers read as "no change".
      if (left.count() <= 0) return {};
      pollfd p{w.Fd(), POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) > 0) {
        // A readable descriptor can still give no port change, as when a plain file is written, so
        // the loop waits again.
        std::vector<PortChange> changes = w.TakeChanges();
        if (!changes.empty()) return changes;
      }
    }
  }

  fs::path dir_;
};

TEST_F(FolderWatch, PortsThereAtTheStartArePresentAndOnlyCharacterDevicesCount) {
  // Only this link to a character device is a port. The plain file and the dangling link must be
  // ignored.
  fs::create_symlink("/dev/null", dir_ / "radio1");
  std::ofstream(dir_ / "notes.txt") << "not a port";
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  std::unique_ptr<PortWatcher> w;
  ASSERT_EQ(WatchFolder(dir_.string(), w), CommResult::kOk);
  const std::vector<PortChange> present = w->Present();
  ASSERT_EQ(present.size(), 1U);
  EXPECT_EQ(present[0].kind, Kind::kAppeared);
  EXPECT_EQ(present[0].path, (dir_ / "radio1").string());
}

TEST_F(FolderWatch, LinksAppearingAndVanishingAreReportedInTurn) {
  std::unique_ptr<PortWatcher> w;
  ASSERT_EQ(WatchFolder(dir_.string(), w), CommResult::kOk);
  // An empty folder at the start has nothing present.
  EXPECT_TRUE(w->Present().empty());

  fs::create_symlink("/dev/null", dir_ / "a");
  std::vector<PortChange> c = Next(*w);
  ASSERT_EQ(c.size(), 1U);
  EXPECT_EQ(c[0].kind, Kind::kAppeared);
  EXPECT_EQ(c[0].path, (dir_ / "a").string());

  // What is no port makes no change, and a port that vanishes is reported gone.
  std::ofstream(dir_ / "file") << "x";
  // A plain file is written just before the link is removed: the only batch that arrives must be
  // the Gone for "a".
  fs::remove(dir_ / "a");
  c = Next(*w);
  ASSERT_EQ(c.size(), 1U);
  EXPECT_EQ(c[0].kind, Kind::kGone);
  EXPECT_EQ(c[0].path, (dir_ / "a").string());

  // Plugged in again: a new appearance.
  fs::create_symlink("/dev/zero", dir_ / "a");
  // A link back to a different device under the old name is still reported as a fresh appearance.
  c = Next(*w);
  ASSERT_EQ(c.size(), 1U);
  EXPECT_EQ(c[0].kind, Kind::kAppeared);
}

TEST_F(FolderWatch, APortUnpluggedAndPluggedBackBetweenTwoLooksIsReportedBothWays) {
  fs::create_symlink("/dev/null", dir_ / "a");
  std::unique_ptr<PortWatcher> w;
  ASSERT_EQ(WatchFolder(dir_.string(), w), CommResult::kOk);
  // Both changes happen before the watcher is asked, yet it must report the Gone first and then
  // the Appeared, in one batch or in two.
  fs::remove(dir_ / "a");
  fs::create_symlink("/dev/null", dir_ / "a");
  std::vector<PortChange> all;
  // Batches are gathered until the expected count comes in or a deadline passes empty.
  while (all.size() < 2) {
    const std::vector<PortChange> c = Next(*w);
    if (c.empty()) break;
    all.insert(all.end(), c.begin(), c.end());
  }
  ASSERT_EQ(all.size(), 2U);
  EXPECT_EQ(all[0].kind, Kind::kGone);
  EXPECT_EQ(all[1].kind, Kind::kAppeared);
}

TEST_F(FolderWatch, SeveralPortsAtOnceAreEachReportedOnce) {
  std::unique_ptr<PortWatcher> w;
  ASSERT_EQ(WatchFolder(dir_.string(), w), CommResult::kOk);
  for (const char* name : {"r1", "r2", "r3"}) fs::create_symlink("/dev/null", dir_ / name);
  std::vector<PortChange> all;
  while (all.size() < 3) {
    const std::vector<PortChange> c = Next(*w);
    if (c.empty()) break;
    all.insert(all.end(), c.begin(), c.end());
  }
  ASSERT_EQ(all.size(), 3U);
  for (const PortChange& c : all) EXPECT_EQ(c.kind, Kind::kAppeared);
  // A short extra wait must find nothing more, so no link was reported twice.
  EXPECT_TRUE(Next(*w, std::chrono::milliseconds(50)).empty());
}

TEST_F(FolderWatch, AFolderThatIsNotThereIsRefused) {
  std::unique_ptr<PortWatcher> w;
  EXPECT_EQ(WatchFolder((dir_ / "missing").string(), w), CommResult::kNoFolder);
  std::ofstream(dir_ / "file") << "x";
  // A regular file is refused just as a missing path is, and the pointer stays null after both
  // tries.
  EXPECT_EQ(WatchFolder((dir_ / "file").string(), w), CommResult::kNoFolder);
  EXPECT_EQ(w, nullptr);
}

}  // namespace
}  // namespace qrt
