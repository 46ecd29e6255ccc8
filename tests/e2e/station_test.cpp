// The programming station as a technician runs it: qrt506m-cli station watching a folder
// into which qrt506m-radio --link plugs radios, each in a process of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "files/data_file.h"

extern char** environ;

namespace qrt::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

pid_t SpawnProcess(std::vector<std::string> args, int in, const fs::path& out, const fs::path& err) {
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (in >= 0)
    posix_spawn_file_actions_adddup2(&fa, in, 0);
  else
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// Waits until `ready` holds, checking the file it reads as it grows.
template <typename Pred>
bool WaitFor(Pred ready, std::chrono::seconds deadline = std::chrono::seconds(20)) {
  const auto end = steady_clock::now() + deadline;
  while (!ready()) {
    if (steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A radio plugged into the watched folder: qrt506m-radio with its link there. Unplugged
// when its standard input closes: the link goes, the terminal closes, the memory is saved.
class PluggedRadio {
 public:
  PluggedRadio(const fs::path& dir, const std::string& name, std::vector<std::string> options = {})
      : memory_(dir / (name + ".bin")), log_(dir / (name + ".events")) {
    int in[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    std::vector<std::string> args{QRT_RADIO_PATH, "--memory", memory_.string(), "--link",
                                  (dir / "ports" / name).string()};
    args.insert(args.end(), options.begin(), options.end());
    pid_ = SpawnProcess(args, in[0], dir / (name + ".out"), log_);
    close(in[0]);
    stdin_ = in[1];
    link_ = dir / "ports" / name;
    EXPECT_TRUE(WaitFor([&] { return fs::is_symlink(link_); })) << "no link from " << name;
  }
  ~PluggedRadio() { Unplug(); }
  PluggedRadio(const PluggedRadio&) = delete;
  PluggedRadio& operator=(const PluggedRadio&) = delete;

  ImageBytes Unplug() { return StopRadioProcess(pid_, stdin_, memory_); }
  // What the radio reported of its exchanges so far (without --quiet).
  std::string Events() const { return Slurp(log_); }
  const fs::path& Link() const { return link_; }

 private:
  fs::path memory_, log_, link_;
  pid_t pid_ = -1;
  int stdin_ = -1;
};

class Station : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qrt-e2e-station-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "ports");
    // The data: a new data set with a message of its own, so that it differs from what a
    // new virtual radio holds.
    ASSERT_EQ(Run({"new", "-o", File("data.dat")}), 0);
    ASSERT_EQ(Run({"set", File("data.dat"), "message.line1=FLEET 7"}), 0);
    RadioImage image;
    ASSERT_EQ(ReadDataFile(image, File("data.dat")), kFileOk);
    data_ = image.transfer;
  }
  void TearDown() override {
    if (station_ > 0) {
      kill(station_, SIGKILL);
      waitpid(station_, nullptr, 0);
    }
    fs::remove_all(dir_);
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }

  int Run(std::vector<std::string> args) const {
    args.insert(args.begin(), QRT_CLI_PATH);
    const pid_t pid = SpawnProcess(args, -1, dir_ / "run.out", dir_ / "run.err");
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void StartStation(std::vector<std::string> options) {
    std::vector<std::string> args{QRT_CLI_PATH,  "station", File("data.dat"), "--watch",
                                  File("ports"), "--log",   File("log.csv")};
    args.insert(args.end(), options.begin(), options.end());
    station_ = SpawnProcess(args, -1, dir_ / "station.out", dir_ / "station.err");
    // Ready once it said so: radios plugged in from now on are seen as they come.
    ASSERT_TRUE(WaitFor([&] { return StationErr().find("[10880004]") != std::string::npos; })) << StationErr();
  }
  // The station's exit status once it ended by itself.
  int StationExit() {
    int status = 0;
    const auto end = steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(station_, &status, WNOHANG) == 0) {
      if (steady_clock::now() > end) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    station_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string StationErr() const { return Slurp(dir_ / "station.err"); }
  std::string StationOut() const { return Slurp(dir_ / "station.out"); }
  std::vector<std::string> LogRows() const {
    std::vector<std::string> rows;
    std::istringstream in(Slurp(dir_ / "log.csv"));
    std::string line;
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
  }
  bool RowsReach(std::size_t n) const {
    return WaitFor([&] { return LogRows().size() >= n + 1; });
  }
  bool HoldsData(const ImageBytes& memory) const {
    for (const Area& r : kWriteRanges)
      if (r.offset != area::ModelRecord.offset && FirstDifference(memory, data_, r) != -1) return false;
    return true;
  }

  fs::path dir_;
  ImageBytes data_{};
  pid_t station_ = -1;
};

// Column `i` of a log row (the cells of these rows hold no quotes).
std::string Cell(const std::string& row, int i) {
  std::istringstream in(row);
  std::string cell;
  for (int k = 0; k <= i; ++k) std::getline(in, cell, ',');
  return cell;
}

TEST_F(Station, RadiosPluggedInOneAfterAnotherAreEachWrittenOnceAndLogged) {
  // The first radio is there before the station starts and stays plugged in throughout.
  PluggedRadio first(dir_, "r1", {"--serial", "1001", "--quiet"});
  StartStation({"--count", "3", "--verify", "--backup", File(".")});
  PluggedRadio second(dir_, "r2", {"--serial", "1002", "--quiet"});
  ASSERT_TRUE(RowsReach(1)) << StationErr();
  PluggedRadio third(dir_, "r3", {"--serial", "1003", "--quiet"});
  ASSERT_EQ(StationExit(), 0) << StationErr();

  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_EQ(rows[0], "time,port,serial,model,firmware,result,message,checksum");
  // Each radio once: the one that stayed was not written again when the others came.
  std::set<std::string> serials;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::string& row = rows[i];
    serials.insert(Cell(row, 2));
    EXPECT_EQ(Cell(row, 1), File("ports/r" + Cell(row, 2).substr(3))) << row;
    EXPECT_EQ(Cell(row, 3), "LMV 5130:V2") << row;
    EXPECT_EQ(Cell(row, 4), "2.00") << row;
    EXPECT_EQ(Cell(row, 5), "verified") << row;
    EXPECT_EQ(Cell(row, 6), "") << row;
    EXPECT_EQ(Cell(row, 7).size(), 4U) << row;
  }
  EXPECT_EQ(serials, (std::set<std::string>{"1001", "1002", "1003"}));
  // The radio plugged in last came after the first was done.
  EXPECT_EQ(Cell(rows[3], 2), "1003");
  EXPECT_NE(StationOut().find(File("ports/r2") + ": verified, serial number 1002\n"), std::string::npos);
  for (PluggedRadio* radio : {&first, &second, &third}) EXPECT_TRUE(HoldsData(radio->Unplug()));
  // What each radio held before is kept, named after its serial number.
  int backups = 0;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().starts_with("100") && e.path().extension() == ".dat") ++backups;
  EXPECT_EQ(backups, 3);
}

TEST_F(Station, ARadioUnpluggedAndPluggedBackIsWrittenAgain) {
  StartStation({"--count", "2"});
  auto radio = std::make_unique<PluggedRadio>(dir_, "r1", std::vector<std::string>{"--serial", "77", "--quiet"});
  ASSERT_TRUE(RowsReach(1)) << StationErr();
  // Out and in again at once: the station must not take the two for nothing.
  radio->Unplug();
  radio = std::make_unique<PluggedRadio>(dir_, "r1", std::vector<std::string>{"--serial", "77", "--quiet"});
  ASSERT_EQ(StationExit(), 0) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(Cell(rows[1], 5), "written");
  EXPECT_EQ(Cell(rows[2], 5), "written");
}

TEST_F(Station, ARadioWriteWouldRefuseIsLoggedAsRefusedAndKeepsItsData) {
  // The other model variant: the data does not fit it.
  PluggedRadio other(dir_, "r1", {"--serial", "2001", "--model", "0", "--quiet"});
  StartStation({"--count", "1"});
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Cell(rows[1], 2), "2001");
  EXPECT_EQ(Cell(rows[1], 5), "refused");
  EXPECT_EQ(Cell(rows[1], 6), "10007004");
  // The checksum of what it holds, untouched.
  EXPECT_EQ(Cell(rows[1], 7).size(), 4U);
  EXPECT_NE(StationErr().find(File("ports/r1") + ": error [10007004]"), std::string::npos) << StationErr();
  EXPECT_FALSE(HoldsData(other.Unplug()));
}

TEST_F(Station, ARadioUnpluggedMidWriteIsLoggedAsFailedAndHalfWritten) {
  // The radio stops answering at a block in the middle; it is pulled out while the station
  // waits for the answer.
  PluggedRadio pulled(dir_, "r1", {"--serial", "3001", "--fault", "silence:write-block:0x300"});
  StartStation({"--count", "1"});
  ASSERT_TRUE(WaitFor([&] { return pulled.Events().find(": silent") != std::string::npos; })) << pulled.Events();
  pulled.Unplug();
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Cell(rows[1], 2), "3001");
  EXPECT_EQ(Cell(rows[1], 5), "failed");
  EXPECT_EQ(Cell(rows[1], 6), "10825002");
  EXPECT_EQ(Cell(rows[1], 7), "");
  // The user is told what the radio holds now.
  EXPECT_NE(StationErr().find("part of the new data and part of its old data"), std::string::npos) << StationErr();
}

}  // namespace
}  // namespace qrt::test
