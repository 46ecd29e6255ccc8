// The history store: names that sort in the order copies were made and never collide,
// the read that adds nothing, pruning around the first copy, private permissions, and a
// folder that cannot be written.
#include "history/history_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/file_flows.h"
#include "history/history_setting.h"
#include "model/model_info.h"
#include "portable.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

// Each test works under its own folder inside a fresh temporary directory. The store reads the
// clock from now_, so tests decide the stamps in copy names.
class HistoryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // root_ lies one level below the temporary directory, so TearDown can remove the whole
    // directory through its parent.
    root_ =
        fs::path(test::MakeTempDir("qrt-history-")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    std::error_code ec;
    // Write permission is given back first, because one test takes it away and remove_all would
    // otherwise fail; the error code swallows failures.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_.parent_path(), ec);
  }
  // The clock of the store: a fixed local time that the test moves on.
  HistoryStore Store(int keep = kDefaultHistoryKeep) {
    // The lambda captures this, so moving now_ later changes the time the store sees.
    return HistoryStore(root_.string() + "/radios", keep, [this] { return now_; });
  }
  // A new default-model data set with one byte changed; the byte tells the copies apart when they
  // are loaded back.
  static ImageBytes Memory(std::uint8_t channelByte) {
    RadioImage image;
    NewDataSet(image, DefaultModelRecord());
    image.working[0x030] = channelByte;
    return image.working;
  }
  static std::vector<std::string> Names(const std::vector<HistoryCopy>& copies) {
    std::vector<std::string> names;
    for (const auto& c : copies) names.push_back(c.name);
    return names;
  }

  fs::path root_;
  // A fixed start value that tests move forward.
  std::time_t now_ = 1773489600;  // some day in March 2026
};

TEST_F(HistoryStoreTest, CopiesOfOneSecondSortInTheOrderTheyWereMadeAndArePrivate) {
  HistoryStore store = Store();
  // Three adds at the same now_ share one stamp.
  const HistoryOutcome read = store.Add("31415926", HistoryKind::kRead, Memory(1));
  ASSERT_EQ(read.result, HistoryResult::kOk);
  ASSERT_EQ(store.Add("31415926", HistoryKind::kBeforeWrite, Memory(1)).result, HistoryResult::kOk);
  ASSERT_EQ(store.Add("31415926", HistoryKind::kAfterWrite, Memory(2)).result, HistoryResult::kOk);
  const auto copies = store.Copies("31415926");
  ASSERT_EQ(copies.size(), 3U);
  const std::string stamp = copies[0].stamp;
  // The first copy of a second has no counter, and later ones get -2 and -3, so names sort in the
  // order they were made.
  EXPECT_EQ(Names(copies), (std::vector<std::string>{stamp + "-read.dat", stamp + "-2-before-write.dat",
                                                     stamp + "-3-after-write.dat"}));
  // Only the radio's first copy counts as delivered.
  EXPECT_TRUE(copies[0].asDelivered);
  EXPECT_FALSE(copies[1].asDelivered);

  // The copies hold the radio's passwords.
  if (test::HasModeBits()) {
    EXPECT_EQ(test::FileMode(read.path), 0600U);
    EXPECT_EQ(test::FileMode(store.FolderOf("31415926")), 0700U);
    EXPECT_EQ(test::FileMode(store.Root()), 0700U);
  }
  ImageBytes back{};
  // The last copy holds the after-write byte 2.
  ASSERT_EQ(LoadHistoryCopy(copies[2], back), HistoryResult::kOk);
  EXPECT_EQ(back[0x030], 2);
}

TEST_F(HistoryStoreTest, APlainReadEqualToTheLastCopyAddsNothingButTheCopiesAroundAWriteAlwaysStay) {
  HistoryStore store = Store();
  ASSERT_EQ(store.Add("7", HistoryKind::kRead, Memory(1)).result, HistoryResult::kOk);
  now_ += 60;
  ImageBytes same = Memory(1);
  // Differs from the last copy only at 0x7C5, which the comparison must ignore.
  same[0x7C5] ^= 0xFF;  // srgurn data: a read never reaches it
  EXPECT_EQ(store.Add("7", HistoryKind::kRead, same).result, HistoryResult::kSameAsLast);
  // The copies around a write are added even when they equal the last one.
  EXPECT_EQ(store.Add("7", HistoryKind::kBeforeWrite, Memory(1)).result, HistoryResult::kOk);
  EXPECT_EQ(store.Add("7", HistoryKind::kAfterWrite, Memory(1)).result, HistoryResult::kOk);
  EXPECT_EQ(store.Add("7", HistoryKind::kRead, Memory(3)).result, HistoryResult::kOk);
  // The first read, before-write, after-write and the changed read: four.
  EXPECT_EQ(store.Copies("7").size(), 4U);
}

TEST_F(HistoryStoreTest, PruningKeepsTheFirstCopyAndTheNewestOnes) {
  HistoryStore store = Store();
  for (int i = 0; i < 30; ++i) {
    // Thirty reads, an hour apart, each with a different byte.
    ASSERT_EQ(store.Add("9", HistoryKind::kRead, Memory(static_cast<std::uint8_t>(i))).result, HistoryResult::kOk);
    now_ += 3600;
  }
  const auto copies = store.Copies("9");
  // Thirty copies: the first (byte 0) stays, and of the others only the newest 20 (bytes 10 to 29)
  // remain, so copies[1] holds 10.
  ASSERT_EQ(copies.size(), 1U + kDefaultHistoryKeep);
  ImageBytes first{}, second{}, last{};
  ASSERT_EQ(LoadHistoryCopy(copies.front(), first), HistoryResult::kOk);
  ASSERT_EQ(LoadHistoryCopy(copies[1], second), HistoryResult::kOk);
  ASSERT_EQ(LoadHistoryCopy(copies.back(), last), HistoryResult::kOk);
  EXPECT_EQ(first[0x030], 0);    // as delivered
  EXPECT_EQ(second[0x030], 10);  // the oldest of the newest 20
  EXPECT_EQ(last[0x030], 29);

  // A history of 1 still keeps both copies of the last write.
  HistoryStore small = Store(1);
  // A keep below the minimum is raised to kMinimumHistoryKeep.
  EXPECT_EQ(small.Keep(), kMinimumHistoryKeep);
  ASSERT_EQ(small.Add("9", HistoryKind::kBeforeWrite, Memory(40)).result, HistoryResult::kOk);
  ASSERT_EQ(small.Add("9", HistoryKind::kAfterWrite, Memory(41)).result, HistoryResult::kOk);
  const auto pruned = small.Copies("9");
  // The first copy and the two write copies; every earlier read is pruned.
  ASSERT_EQ(pruned.size(), 3U);
  EXPECT_EQ(pruned[1].kind, HistoryKind::kBeforeWrite);
  EXPECT_EQ(pruned[2].kind, HistoryKind::kAfterWrite);
}

TEST_F(HistoryStoreTest, OffKeepsNothingAndMakesNoFolder) {
  HistoryStore store = Store(0);
  EXPECT_FALSE(store.Enabled());
  EXPECT_EQ(store.Add("9", HistoryKind::kBeforeWrite, Memory(1)).result, HistoryResult::kOff);
  // Keep 0 creates no folder at all, not even the root.
  EXPECT_FALSE(fs::exists(root_));
}

TEST_F(HistoryStoreTest, ANameTakenAlreadyIsNeverWrittenOver) {
  HistoryStore store = Store();
  ASSERT_EQ(store.Add("5", HistoryKind::kRead, Memory(1)).result, HistoryResult::kOk);
  const std::string stamp = store.Copies("5")[0].stamp;
  // Another program made the next name meanwhile, and made it in another second's order.
  const std::string taken = store.FolderOf("5") + "/" + stamp + "-2-before-write.dat";
  // Takes the name the next copy would get, as if another program had written it.
  std::ofstream(taken) << "not ours";
  const HistoryOutcome next = store.Add("5", HistoryKind::kBeforeWrite, Memory(2));
  ASSERT_EQ(next.result, HistoryResult::kOk);
  // The store moves on to the next counter instead of overwriting.
  EXPECT_EQ(fs::path(next.path).filename().string(), stamp + "-3-before-write.dat");
  std::ifstream in(taken);
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "not ours");
}

TEST_F(HistoryStoreTest, ATemporaryFileLeftByAKilledCopyIsTakenAwayWhileOneBeingWrittenStays) {
  HistoryStore store = Store();
  ASSERT_EQ(store.Add("5", HistoryKind::kRead, Memory(1)).result, HistoryResult::kOk);
  const fs::path folder = store.FolderOf("5");
  // Temporary files carry the .history- prefix.
  const fs::path left = folder / ".history-k1lled";
  const fs::path writing = folder / ".history-w0rk1n";
  std::ofstream(left) << "half a copy";
  std::ofstream(writing) << "half a copy";
  // One file is dated two hours back so it counts as left over; the other stays fresh.
  fs::last_write_time(left, fs::last_write_time(left) - std::chrono::hours(2));
  // File times are real time, so the store's clock is set to real time to measure their age.
  now_ = std::time(nullptr);
  ASSERT_EQ(store.Add("5", HistoryKind::kRead, Memory(2)).result, HistoryResult::kOk);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(writing));
  // Temporary files do not count as copies.
  EXPECT_EQ(store.Copies("5").size(), 2U);
}

TEST_F(HistoryStoreTest, AFolderThatCannotBeWrittenFailsWithTheSystemsReason) {
  // A folder without write permission; root writes into any, so for root a file stands
  // where the folder would be.
  const bool root = !test::PermissionsBind();
  if (root) {
    fs::create_directories(root_);
    // A regular file named "radios" makes the folder impossible to create, with ENOTDIR.
    std::ofstream(root_ / "radios") << "in the way";
  } else {
    fs::create_directories(root_);
    // Read and execute only, no write, so creating inside it fails with EACCES.
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
  }
  HistoryStore store = Store();
  const HistoryOutcome out = store.Add("5", HistoryKind::kRead, Memory(1));
  EXPECT_EQ(out.result, HistoryResult::kFailed);
  EXPECT_EQ(out.sysError, root ? ENOTDIR : EACCES);
  // The reported path must lie under the test's root.
  EXPECT_NE(out.path.find(root_.string()), std::string::npos);
}

TEST(HistorySetting, TheKeptCountIsReadAsTheDesktopWroteItAndBounded) {
  struct Case {
    std::optional<std::string> text;
    int keep;
  } const cases[] = {
      {std::nullopt, kDefaultHistoryKeep},
      {"20", 20},
      {" 7 ", 7},
      {"0", 0},
      {"1", 1},  // the store keeps at least kMinimumHistoryKeep of it
      {"-3", 0},
      {"100000", kMaxHistoryKeep},
      {"", kDefaultHistoryKeep},
      {"ten", kDefaultHistoryKeep},
      {"12abc", kDefaultHistoryKeep},
  };
  // Missing, empty, non-numeric or trailing text gives the default; outer spaces are ignored;
  // negatives become 0 (off); large values are cut to kMaxHistoryKeep.
  for (const Case& c : cases) EXPECT_EQ(ParseHistoryKeep(c.text), c.keep) << c.text.value_or("(none)");
}

TEST(HistoryNames, SerialNumbersStayInsideTheirFolderAndOnlyCopyNamesCount) {
  EXPECT_EQ(RadioFolderName("31415926"), "31415926");
  // A serial holding path separators is rewritten into a single folder name, as "../../etc"
  // becomes "_.._etc"; an empty serial or ".." gives "no-serial".
  EXPECT_EQ(RadioFolderName("../../etc"), "_.._etc");
  EXPECT_EQ(RadioFolderName(""), "no-serial");
  EXPECT_EQ(RadioFolderName(".."), "no-serial");

  struct Case {
    const char* name;
    bool copy;
    int counter;
  } const cases[] = {
      {"20260314-120501-read.dat", true, 1},         {"20260314-120501-2-after-write.dat", true, 2},
      {"20260314-120501-before-write.dat", true, 1}, {"20260314-120501-1-read.dat", false, 0},
      {"20260314-120501-read.dat.tmp", false, 0},    {".history-AbC123", false, 0},
      {"2026031-120501-read.dat", false, 0},         {"20260314-120501-write.dat", false, 0},
  };
  // A copy name needs an 8-digit and a 6-digit stamp, an optional counter from 2, a known kind and
  // ".dat". No counter means counter 1, so an explicit "-1" is rejected.
  for (const Case& c : cases) {
    const auto parsed = ParseHistoryName(c.name);
    EXPECT_EQ(parsed.has_value(), c.copy) << c.name;
    if (parsed) {
      EXPECT_EQ(parsed->counter, c.counter) << c.name;
    }
  }
}

}  // namespace
}  // namespace qrt
