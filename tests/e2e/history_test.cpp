// The radio history as a user meets it: qrt506m-cli against the qrt506m-radio program, each
// in a process of its own, with a data folder of the test's own. The radio's own log
// (its standard error) says which commands it served.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "files/data_file.h"
#include "history/history_store.h"
#include "lang/msg_history.h"
#include "message_tag.h"

namespace qrt::test {
namespace {

namespace fs = std::filesystem;

// Reads a whole file as bytes; a log the radio has not created yet reads as empty, so the counts
// below start at zero.
std::string SlurpFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The radio these tests keep copies of, its served commands in a log.
class LoggedRadio : public RadioProcess {
 public:
  // Every radio here gets serial 1001 ahead of the test's own options, so its copies are kept
  // under "1001", the name that Copies() and `history 1001` look up.
  LoggedRadio(const fs::path& memory, const fs::path& log, std::vector<std::string> options = {})
      : RadioProcess(memory, WithSerial(std::move(options)), log) {}

 private:
  static std::vector<std::string> WithSerial(std::vector<std::string> options) {
    options.insert(options.begin(), {"--serial", "1001"});
    return options;
  }
};

// Each test runs in a folder of its own, named by process id and test name so that tests and
// parallel runs never share a history; Cli points the program's data and settings into it.
class HistoryCli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt-e2e-history-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id and test name left, so no old copies are
    // counted.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The radio's memory as it left the factory, before anything was written to it.
    { LoggedRadio fresh(Memory(), dir_ / "fresh.log"); }
    // Read only after the scope above has closed: the destructor stops the radio, which then saves
    // its memory to the file.
    factory_ = ReadMemory();
    // The data to write: a new data set with a few values the radio does not hold.
    ASSERT_EQ(Cli({"new", "-o", File("event.dat")}).exit, 0);
    // Spawn runs no shell, so the quote marks around the message text reach the program as they
    // stand.
    const Outcome set = Cli({"set", File("event.dat"), "features.time-out-timer=90", "message.line1=\"  EVENT\""});
    ASSERT_EQ(set.exit, 0) << set.err;
  }
  void TearDown() override {
    std::error_code ec;
    // The unwritable-folder test leaves History() without write permission, which keeps remove_all
    // from deleting inside it; the error code absorbs the case where History() is a file or does
    // not exist.
    fs::permissions(History(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  fs::path Memory() const { return dir_ / "radio.bin"; }
  fs::path Log() const { return dir_ / "radio.log"; }
  // Matches the XDG_DATA_HOME that Cli sets, plus the program's own subfolders.
  fs::path History() const { return dir_ / "data" / "qrt506m" / "radios"; }
  fs::path Config() const { return dir_ / "config"; }
  // The desktop program's setting of the copies kept per radio, as Qt writes it.
  void SetHistoryKeep(const std::string& keep) const {
    fs::create_directories(Config() / "VARDEXO");
    // Truncates on each call, so a second call replaces the first setting.
    std::ofstream(Config() / "VARDEXO" / "QRT506M.conf") << "[Backup]\nComPort=virtual\nHistoryKeep=" << keep << "\n";
  }
  // A missing or short file leaves the rest of the bytes zero.
  ImageBytes ReadMemory() const {
    ImageBytes m{};
    std::ifstream f(Memory(), std::ios::binary);
    f.read(reinterpret_cast<char*>(m.data()), m.size());
    return m;
  }
  Outcome Cli(std::vector<std::string> args) const {
    args.insert(args.begin(), QRT_CLI_PATH);
    // The settings of the desktop program are the test's own too.
    return Spawn(args, {.env = {"XDG_DATA_HOME=" + (dir_ / "data").string(), "XDG_CONFIG_HOME=" + Config().string()}});
  }
  // Builds a new store on each call, so it sees the copies that the command run just before left
  // on disk.
  std::vector<HistoryCopy> Copies() const { return HistoryStore(History().string()).Copies("1001"); }
  static ImageBytes MemoryOf(const HistoryCopy& copy) {
    ImageBytes m{};
    // A copy that cannot be loaded fails the test and yields all-zero memory.
    EXPECT_EQ(LoadHistoryCopy(copy, m), HistoryResult::kOk) << copy.path;
    return m;
  }
  // The write commands the radio served, from its log.
  std::size_t BlocksWritten() const {
    // The log is opened for appending, so radios started one after another on Log() add to one
    // file, and the counts cover the whole test.
    const std::string log = SlurpFile(Log());
    std::size_t n = 0;
    // Searching again from at + 1 counts each occurrence once.
    for (auto at = log.find(" X 0x"); at != std::string::npos; at = log.find(" X 0x", at + 1)) ++n;
    return n;
  }
  std::size_t BlocksRead() const {
    const std::string log = SlurpFile(Log());
    std::size_t n = 0;
    // Same count as BlocksWritten, for the read command's tag.
    for (auto at = log.find(" S 0x"); at != std::string::npos; at = log.find(" S 0x", at + 1)) ++n;
    return n;
  }

  fs::path dir_;
  ImageBytes factory_{};
};

TEST_F(HistoryCli, AReadKeepsOneCopyAndAnIdenticalSecondReadNone) {
  LoggedRadio radio(Memory(), Log());
  ASSERT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("a.dat")}).exit, 0);
  // The first read of a radio keeps one copy, which equals the memory the radio had from the
  // factory.
  ASSERT_EQ(Copies().size(), 1U);
  EXPECT_EQ(Copies()[0].kind, HistoryKind::kRead);
  EXPECT_TRUE(SameReadBytes(MemoryOf(Copies()[0]), factory_));

  const Outcome again = Cli({"read", "--port", radio.Path(), "-o", File("b.dat"), "--yes"});
  ASSERT_EQ(again.exit, 0) << again.err;
  // A second read that finds the same memory adds no copy, and neither does the read that diff
  // makes.
  EXPECT_EQ(Copies().size(), 1U);
  const Outcome diff = Cli({"diff", "--port", radio.Path(), File("a.dat")});
  EXPECT_EQ(diff.exit, 0) << diff.err;
  EXPECT_EQ(Copies().size(), 1U);
}

TEST_F(HistoryCli, AWriteKeepsWhatTheRadioHeldBeforeAndWhatItHoldsAfter) {
  LoggedRadio radio(Memory(), Log());
  const Outcome w = Cli({"write", "--port", radio.Path(), File("event.dat")});
  ASSERT_EQ(w.exit, 0) << w.err;
  // The memory file is brought up to date only when the radio stops, so this is the moment to
  // compare.
  const ImageBytes after = radio.Stop();
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 2U);
  EXPECT_EQ(copies[0].kind, HistoryKind::kBeforeWrite);
  EXPECT_EQ(copies[1].kind, HistoryKind::kAfterWrite);
  EXPECT_TRUE(SameReadBytes(MemoryOf(copies[0]), factory_));
  EXPECT_TRUE(SameReadBytes(MemoryOf(copies[1]), after));
  EXPECT_FALSE(SameReadBytes(factory_, after));

  // history lists both, the second with the values the write changed.
  const Outcome list = Cli({"history", "1001"});
  ASSERT_EQ(list.exit, 0) << list.err;
  EXPECT_NE(list.out.find("before-write (as delivered)\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("after-write\t"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("\t2\t" + copies[1].name), std::string::npos) << list.out;
  const Outcome radios = Cli({"history"});
  // The radio list starts with the serial and the count of its copies, separated by tabs.
  EXPECT_EQ(radios.out.substr(0, 7), "1001\t2\t") << radios.out;
}

TEST_F(HistoryCli, ADryRunListsTheChangesAndSendsNoWriteCommand) {
  LoggedRadio radio(Memory(), Log());
  const Outcome dry = Cli({"write", "--dry-run", "--port", radio.Path(), File("event.dat")});
  ASSERT_EQ(dry.exit, 0) << dry.err;
  const Outcome diff = Cli({"diff", "--port", radio.Path(), File("event.dat")});
  // diff ends with 1 when the file and the radio differ; the dry run must print exactly the same
  // list.
  EXPECT_EQ(diff.exit, 1);
  EXPECT_EQ(dry.out, diff.out);
  EXPECT_NE(dry.out.find("features.time-out-timer: "), std::string::npos) << dry.out;
  EXPECT_NE(dry.err.find(Tag(msg::kDryRunNothingWritten)), std::string::npos) << dry.err;
  EXPECT_EQ(BlocksWritten(), 0U);
  // The radio's memory is left as it came from the factory.
  EXPECT_EQ(radio.Stop(), factory_);
}

TEST_F(HistoryCli, DataTheRadioHoldsAlreadyIsNotWrittenAgain) {
  LoggedRadio radio(Memory(), Log());
  ASSERT_EQ(Cli({"write", "--port", radio.Path(), File("event.dat")}).exit, 0);
  const std::size_t written = BlocksWritten();
  EXPECT_EQ(written, 114U);
  // The count checked below stays the same, so this second write of the same data sends no write
  // command.
  const Outcome again = Cli({"write", "--port", radio.Path(), File("event.dat")});
  EXPECT_EQ(again.exit, 0) << again.err;
  EXPECT_NE(again.out.find("holds this data already"), std::string::npos) << again.out;
  EXPECT_EQ(BlocksWritten(), written);
}

TEST_F(HistoryCli, AWriteBrokenOffHalfwayIsUndoneByteForByteByRestore) {
  {
    // The fault makes the radio refuse the write of block 0x300, so the write fails after the
    // earlier blocks have landed.
    LoggedRadio radio(Memory(), Log(), {"--fault", "nak:write-block:0x300"});
    const Outcome w = Cli({"write", "--port", radio.Path(), File("event.dat")});
    EXPECT_EQ(w.exit, 1);
    EXPECT_NE(radio.Stop(), factory_) << "the write should have reached the radio in part";
  }
  const auto copies = Copies();
  // A write that failed keeps only the copy taken before it.
  ASSERT_EQ(copies.size(), 1U);
  EXPECT_EQ(copies[0].kind, HistoryKind::kBeforeWrite);

  // A new radio on the same memory file starts from the partly written data.
  LoggedRadio radio(Memory(), Log());
  const Outcome restore = Cli({"restore", "--port", radio.Path()});
  ASSERT_EQ(restore.exit, 0) << restore.err;
  EXPECT_EQ(radio.Stop(), factory_);
  // The restore is a write like any other: the copies around it are kept too.
  ASSERT_EQ(Copies().size(), 3U);
  EXPECT_EQ(Copies()[2].kind, HistoryKind::kAfterWrite);
}

TEST_F(HistoryCli, RestoreRefusesAMistypedPasswordBeforeItReachesTheRadio) {
  LoggedRadio radio(Memory(), Log());
  ASSERT_EQ(Cli({"write", "--port", radio.Path(), File("event.dat")}).exit, 0);
  const std::size_t reads = BlocksRead(), writes = BlocksWritten();
  // Three malformed forms, for each of the two password options and for both together.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--password", "12a4"},
                                              {"--password", "12a4", "--overwrite-password", "1"},
                                              {"--overwrite-password", "12a4"}}) {
    std::vector<std::string> args{"restore", "--port", radio.Path()};
    args.insert(args.end(), bad.begin(), bad.end());
    const Outcome restore = Cli(args);
    EXPECT_EQ(restore.exit, 2) << bad.front() << ": " << restore.err;
    EXPECT_NE(restore.err.find("takes up to 6 decimal digits"), std::string::npos) << restore.err;
  }
  // Read and write counts are unchanged, so the check happens before the radio is contacted at
  // all.
  EXPECT_EQ(BlocksRead(), reads);
  EXPECT_EQ(BlocksWritten(), writes);
}

TEST_F(HistoryCli, WithoutHistoryNothingIsKeptAndTheWriteDoesNotReadFirst) {
  LoggedRadio radio(Memory(), Log());
  // --no-history is accepted both before and after the command word.
  ASSERT_EQ(Cli({"--no-history", "read", "--port", radio.Path(), "-o", File("a.dat")}).exit, 0);
  const std::size_t reads = BlocksRead();
  ASSERT_EQ(Cli({"write", "--no-history", "--port", radio.Path(), File("event.dat")}).exit, 0);
  // With no history the write skips the read it would otherwise make to keep the before copy.
  EXPECT_EQ(BlocksRead(), reads);
  EXPECT_FALSE(fs::exists(History()));
}

TEST_F(HistoryCli, TheDesktopSettingTurnsTheHistoryOffOrSetsHowManyCopiesAreKept) {
  LoggedRadio radio(Memory(), Log());
  // Off in the desktop program: off here, as --no-history.
  SetHistoryKeep("0");
  ASSERT_EQ(Cli({"read", "--port", radio.Path(), "-o", File("a.dat")}).exit, 0);
  const std::size_t reads = BlocksRead();
  ASSERT_EQ(Cli({"write", "--port", radio.Path(), File("event.dat")}).exit, 0);
  EXPECT_EQ(BlocksRead(), reads);
  EXPECT_FALSE(fs::exists(History()));

  // Two kept beside the first: a write and its undo make four copies, of which the first
  // and the newest two stay.
  SetHistoryKeep("2");
  // a.dat holds factory data while the radio holds event.dat, so this write makes a before and an
  // after copy.
  ASSERT_EQ(Cli({"write", "--port", radio.Path(), File("a.dat")}).exit, 0);
  const auto first = Copies();
  ASSERT_EQ(first.size(), 2U);
  const Outcome restore = Cli({"restore", "--port", radio.Path()});
  ASSERT_EQ(restore.exit, 0) << restore.err;
  const auto kept = Copies();
  ASSERT_EQ(kept.size(), 3U);
  // The oldest copy survives the trimming, while the middle two of the four are dropped.
  EXPECT_EQ(kept[0].name, first[0].name);
  EXPECT_TRUE(kept[0].asDelivered);
  EXPECT_EQ(kept[1].kind, HistoryKind::kBeforeWrite);
  EXPECT_EQ(kept[2].kind, HistoryKind::kAfterWrite);
  // The command line's own option still wins.
  ASSERT_EQ(Cli({"--no-history", "read", "--port", radio.Path(), "-o", File("c.dat")}).exit, 0);
  EXPECT_EQ(Copies().size(), 3U);
}

TEST_F(HistoryCli, AHistoryFolderThatCannotBeWrittenWarnsAndTheTransferSucceeds) {
  // Without write permission; root writes into any folder, so for root a file stands where
  // the folder would be.
  if (::geteuid() == 0) {
    fs::create_directories(History().parent_path());
    // A file where the folder should be stops even root from creating the history.
    std::ofstream(History()) << "in the way";
  } else {
    fs::create_directories(History());
    fs::permissions(History(), fs::perms::owner_read | fs::perms::owner_exec);
  }
  LoggedRadio radio(Memory(), Log());
  const Outcome r = Cli({"read", "--port", radio.Path(), "-o", File("a.dat")});
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_TRUE(fs::exists(File("a.dat")));
  EXPECT_NE(r.err.find(Tagged("warning", msg::kHistoryNotKept)), std::string::npos) << r.err;
  const Outcome w = Cli({"write", "--port", radio.Path(), File("event.dat")});
  EXPECT_EQ(w.exit, 0) << w.err;
  EXPECT_NE(w.err.find(Tagged("warning", msg::kHistoryNotKept)), std::string::npos) << w.err;
  // The write goes through in full although no copy could be kept.
  EXPECT_EQ(BlocksWritten(), 114U);
}

}  // namespace
}  // namespace qrt::test
