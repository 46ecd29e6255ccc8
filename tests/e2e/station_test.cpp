// The programming station as a technician runs it: qrt506m-cli station watching a folder
// into which qrt506m-radio --link plugs radios, each in a process of its own.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_support.h"
#include "files/data_file.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_station.h"
#include "message_tag.h"
#include "model/model_info.h"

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
  void StartStation(std::vector<std::string> options, const std::string& language = {}) {
    std::vector<std::string> args{QRT_CLI_PATH};
    if (!language.empty()) args.insert(args.end(), {"--lang", LanguageFile(language)});
    args.insert(args.end(), {"station", File("data.dat"), "--watch", File("ports"), "--log", File("log.csv")});
    args.insert(args.end(), options.begin(), options.end());
    station_ = SpawnProcess(args, -1, dir_ / "station.out", dir_ / "station.err");
    WaitReady();
  }
  // Ready once it said so: radios plugged in from now on are seen as they come.
  void WaitReady() {
    ASSERT_TRUE(WaitFor([&] { return StationErr().find(Tag(msg::kStationReady)) != std::string::npos; }))
        << StationErr();
  }
  static std::string LanguageFile(const std::string& name) {
    return std::string(QRT_SOURCE_DATA_DIR) + "/lang/" + name;
  }
  // The texts of a language file as the station shows them.
  static LangText Texts(const std::string& name) {
    LangText t;
    LangHeader h;
    t.SetSearchPath({std::string(QRT_SOURCE_DATA_DIR) + "/lang"});
    EXPECT_EQ(t.Load(name, h), LangResult::kOk) << name;
    return t;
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

// A refused radio of the other model variant: the message names both models, in the
// language in force, under the number its row carries.
class StationLanguage : public Station, public ::testing::WithParamInterface<const char*> {};

TEST_P(StationLanguage, ARadioOfTheOtherModelIsRefusedNamingBothModelsAndKeepsItsData) {
  PluggedRadio other(dir_, "r1", {"--serial", "2001", "--model", "0", "--quiet"});
  StartStation({"--count", "1"}, GetParam());
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Cell(rows[1], 2), "2001");
  EXPECT_EQ(Cell(rows[1], 5), "refused");
  EXPECT_EQ(Cell(rows[1], 6), std::to_string(msg::kStationOtherModel));
  // The checksum of what it holds, untouched.
  EXPECT_EQ(Cell(rows[1], 7).size(), 4U);
  const LangText t = Texts(GetParam());
  const std::string text =
      FormatText(t.Text(msg::kStationOtherModel), {ModelDisplayName(ModelRecordForIndex(0)), "446 MHz", "1.40",
                                                   ModelDisplayName(ModelRecordForIndex(1)), "446 MHz", "2.xx"});
  EXPECT_NE(StationErr().find(File("ports/r1") + ": " + Tagged("error", msg::kStationOtherModel) + ": " + text),
            std::string::npos)
      << StationErr();
  EXPECT_NE(
      StationOut().find(File("ports/r1") + ": " + Tagged("refused", msg::kStationOtherModel) + ", serial number 2001"),
      std::string::npos);
  EXPECT_FALSE(HoldsData(other.Unplug()));
}

INSTANTIATE_TEST_SUITE_P(Languages, StationLanguage, ::testing::Values("qrt506M_en.lng", "qrt506M_gr.lng"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param).substr(8, 2);
                         });

TEST_F(Station, ARadioUnpluggedMidWriteIsLoggedAndToldUnderOneNumberWithAdviceForTheStation) {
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
  EXPECT_EQ(Cell(rows[1], 6), std::to_string(msg::kPartlyWritten));
  EXPECT_EQ(Cell(rows[1], 7), "");
  // The screen names the number of the row, says what the radio holds now, and points at
  // the cable: the station has no port setting to check.
  const std::string err = StationErr();
  const LangText t = Texts("qrt506M_en.lng");
  EXPECT_NE(err.find(File("ports/r1") + ": " + Tagged("error", msg::kPartlyWritten) + ": " +
                     t.Text(msg::kStationNoAnswer) + " " + t.Text(msg::kPartlyWritten)),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find(Tag(msg::kCommunication)), std::string::npos) << err;
  EXPECT_EQ(err.find("Communication Port"), std::string::npos) << err;
  EXPECT_NE(StationOut().find(File("ports/r1") + ": " + Tagged("failed", msg::kPartlyWritten)), std::string::npos);
}

// A radio that keeps its data behind a password, at a station started from a script that
// gives no password (no terminal, no file, no variable): nothing is written, and the row
// says it was refused and why, with what the radio holds.
struct PasswordCase {
  const char* name;
  std::vector<std::string> radio;
  std::vector<std::string> station;
  int number;
};

class StationPasswords : public Station, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(StationPasswords, ARadioWhosePasswordNobodyGaveIsRefusedWithTheReasonAndItsChecksum) {
  const PasswordCase& p = GetParam();
  std::vector<std::string> radio{"--serial", "4001", "--quiet"};
  radio.insert(radio.end(), p.radio.begin(), p.radio.end());
  PluggedRadio locked(dir_, "r1", radio);
  std::vector<std::string> options{"--count", "1"};
  options.insert(options.end(), p.station.begin(), p.station.end());
  StartStation(options);
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Cell(rows[1], 5), "refused") << rows[1];
  EXPECT_EQ(Cell(rows[1], 6), std::to_string(p.number)) << rows[1];
  EXPECT_EQ(Cell(rows[1], 7).size(), 4U) << rows[1];
  EXPECT_NE(StationErr().find("[" + std::to_string(p.number) + "]"), std::string::npos) << StationErr();
  EXPECT_NE(StationOut().find(File("ports/r1") + ": refused [" + std::to_string(p.number) + "], serial number 4001"),
            std::string::npos)
      << StationOut();
  EXPECT_FALSE(HoldsData(locked.Unplug()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StationPasswords,
    ::testing::Values(PasswordCase{"Overwrite", {"--overwrite-password", "1234"}, {}, msg::kNoOverwritePassword},
                      PasswordCase{
                          "ReadForTheBackup", {"--read-password", "4321"}, {"--backup", "."}, msg::kNoReadPassword}),
    [](const ::testing::TestParamInfo<PasswordCase>& p) { return std::string(p.param.name); });

// A closed terminal or a dropped SSH connection (SIGHUP), or Ctrl+\ (SIGQUIT), ends the
// station as Ctrl+C does: the radio in progress is finished and logged.
class StationSignals : public Station, public ::testing::WithParamInterface<int> {};

TEST_P(StationSignals, ARadioInProgressIsFinishedAndLoggedWhenTheStationIsToldToEnd) {
  PluggedRadio paced(dir_, "r1", {"--serial", "5001", "--pace"});
  StartStation({});
  ASSERT_TRUE(WaitFor([&] { return paced.Events().find("X 0x300") != std::string::npos; })) << paced.Events();
  kill(station_, GetParam());
  EXPECT_EQ(StationExit(), 0) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Cell(rows[1], 5), "written") << rows[1];
  // One radio in progress is one radio.
  const LangText t = Texts("qrt506M_en.lng");
  EXPECT_NE(StationErr().find(Tagged("note", msg::kStationStoppingOne) + ": " + t.Text(msg::kStationStoppingOne)),
            std::string::npos)
      << StationErr();
  EXPECT_TRUE(HoldsData(paced.Unplug()));
}

INSTANTIATE_TEST_SUITE_P(Signals, StationSignals, ::testing::Values(SIGHUP, SIGQUIT),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return std::string(strsignal(p.param)).substr(0, 4);
                         });

// The same signals end a write on its own as cleanly: the radio is told, the user is told
// what the radio holds, and the process ends by itself.
TEST_P(StationSignals, AWriteToldToEndReleasesTheRadioAndSaysWhatItHolds) {
  PluggedRadio paced(dir_, "r1", {"--serial", "5101", "--pace"});
  const pid_t pid = SpawnProcess({QRT_CLI_PATH, "write", "--port", paced.Link().string(), File("data.dat")}, -1,
                                 dir_ / "write.out", dir_ / "write.err");
  ASSERT_TRUE(WaitFor([&] { return paced.Events().find("X 0x300") != std::string::npos; })) << paced.Events();
  kill(pid, GetParam());
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = Slurp(dir_ / "write.err");
  const LangText t = Texts("qrt506M_en.lng");
  EXPECT_NE(err.find(Tagged("error", msg::kInterrupted)), std::string::npos) << err;
  EXPECT_NE(err.find(t.Text(msg::kPartlyWritten)), std::string::npos) << err;
  EXPECT_TRUE(WaitFor([&] { return paced.Events().find("abort") != std::string::npos; })) << paced.Events();
}

// The log is deleted under the running station: the next radio is not taken (no radio is
// written without its row), and the station says why then and ends.
TEST_F(Station, ALogDeletedUnderTheStationStopsItBeforeTheNextRadio) {
  StartStation({"--count", "3"});
  PluggedRadio first(dir_, "r1", {"--serial", "6001", "--quiet"});
  ASSERT_TRUE(RowsReach(1)) << StationErr();
  fs::remove(dir_ / "log.csv");
  PluggedRadio second(dir_, "r2", {"--serial", "6002", "--quiet"});
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const LangText t = Texts("qrt506M_en.lng");
  EXPECT_NE(StationErr().find(Tagged("error", msg::kStationLogReplaced) + ": " +
                              FormatText(t.Text(msg::kStationLogReplaced), {File("log.csv")})),
            std::string::npos)
      << StationErr();
  EXPECT_EQ(StationOut().find("r2"), std::string::npos) << StationOut();
  EXPECT_TRUE(HoldsData(first.Unplug()));
  EXPECT_FALSE(HoldsData(second.Unplug()));
}

// A log whose file system is full (here: the file size limit of the process) takes no row:
// the radio in progress is finished, and the station says so at once and takes no more.
TEST_F(Station, ALogRowThatCannotBeWrittenStopsTheStationAtOnce) {
  // An existing log near the limit of 1 KiB set below: the next row does not fit.
  {
    std::ofstream log(dir_ / "log.csv", std::ios::binary);
    log << "time,port,serial,model,firmware,result,message,checksum\n";
    while (log.tellp() < 1000) log << "2026-03-01T14:05:09+01:00,old,1,LMV 5130:V2,2.00,written,,F3A9\n";
  }
  // Standard output and error go through a pipe, which the limit does not cover; a limit
  // exceeded then fails the write instead of ending the process.
  const std::string command = "set -o pipefail; trap '' XFSZ; (ulimit -f 1; exec '" + std::string(QRT_CLI_PATH) +
                              "' station '" + File("data.dat") + "' --watch '" + File("ports") + "' --log '" +
                              File("log.csv") + "' --count 3) 2>&1 | cat > '" + (dir_ / "station.err").string() + "'";
  station_ = SpawnProcess({"/bin/bash", "-c", command}, -1, dir_ / "station.out", dir_ / "bash.err");
  WaitReady();
  PluggedRadio first(dir_, "r1", {"--serial", "7001", "--quiet"});
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const std::string err = StationErr();
  EXPECT_NE(err.find("r1: written, serial number 7001"), std::string::npos) << err;
  const LangText t = Texts("qrt506M_en.lng");
  // The part of a row that fitted is cut off again: the row did not fit, as on a full disk.
  EXPECT_NE(err.find(Tagged("error", msg::kStationLogStopped) + ": " +
                     FormatText(t.Text(msg::kStationLogStopped), {File("log.csv"), SystemErrorText(ENOSPC)})),
            std::string::npos)
      << err;
  EXPECT_TRUE(HoldsData(first.Unplug()));
  // The log is as it was: no torn row.
  const std::vector<std::string> rows = LogRows();
  EXPECT_EQ(rows.back(), "2026-03-01T14:05:09+01:00,old,1,LMV 5130:V2,2.00,written,,F3A9");
}

// Two radios with one serial number, plugged in together: each keeps its own backup.
TEST_F(Station, TwoRadiosWithOneSerialNumberKeepABackupEach) {
  fs::create_directories(dir_ / "backups");
  PluggedRadio a(dir_, "r1", {"--serial", "8001", "--quiet"});
  PluggedRadio b(dir_, "r2", {"--serial", "8001", "--quiet"});
  StartStation({"--count", "2", "--backup", File("backups")});
  ASSERT_EQ(StationExit(), 0) << StationErr();
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(dir_ / "backups")) backups.push_back(e.path());
  ASSERT_EQ(backups.size(), 2U);
  for (const fs::path& p : backups) {
    EXPECT_TRUE(p.filename().string().starts_with("8001-")) << p;
    RadioImage image;
    EXPECT_EQ(ReadDataFile(image, p.string()), kFileOk) << p;
  }
}

// The same radio reached under two links: it is written once, and the second link's row
// says that its port was busy with that radio, which is no failure.
TEST_F(Station, TheSameRadioUnderTwoLinksIsWrittenOnceAndTheSecondLinkSaysSo) {
  PluggedRadio radio(dir_, "r1", {"--serial", "9001"});
  fs::create_symlink(fs::read_symlink(radio.Link()), dir_ / "ports" / "r1-again");
  StartStation({"--count", "1"});
  EXPECT_EQ(StationExit(), 0) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 3U);
  int written = 0, second = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (Cell(rows[i], 5) == "written") ++written;
    if (Cell(rows[i], 5) == "refused" && Cell(rows[i], 6) == std::to_string(msg::kStationSameRadio)) ++second;
  }
  EXPECT_EQ(written, 1);
  EXPECT_EQ(second, 1);
  EXPECT_NE(StationErr().find(Tagged("error", msg::kStationSameRadio)), std::string::npos) << StationErr();
  // Its first written block went over the line once.
  const std::string events = radio.Events();
  std::size_t firstBlock = 0;
  for (std::size_t at = events.find("X 0x010 16"); at != std::string::npos; at = events.find("X 0x010 16", at + 1))
    ++firstBlock;
  EXPECT_EQ(firstBlock, 1U) << events;
  fs::remove(dir_ / "ports" / "r1-again");
  EXPECT_TRUE(HoldsData(radio.Unplug()));
}

// Verify whose read-back fails once every block was in: the row and the screen say that
// the data was written and could not be verified.
TEST_F(Station, AReadBackThatFailsSaysTheDataWasWritten) {
  PluggedRadio radio(dir_, "r1", {"--serial", "9101", "--quiet", "--fault", "nak:read-block:0x300"});
  // Without the read before the write, the radio's one failing block is met by the read-back.
  StartStation({"--count", "1", "--verify", "--no-history"});
  EXPECT_EQ(StationExit(), 1) << StationErr();
  const std::vector<std::string> rows = LogRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(Cell(rows[1], 5), "failed");
  EXPECT_EQ(Cell(rows[1], 6), std::to_string(msg::kWrittenNotVerified));
  const LangText t = Texts("qrt506M_en.lng");
  EXPECT_NE(StationErr().find(Tagged("error", msg::kWrittenNotVerified) + ": " + t.Text(msg::kWrittenNotVerified)),
            std::string::npos)
      << StationErr();
  EXPECT_TRUE(HoldsData(radio.Unplug()));
}

}  // namespace
}  // namespace qrt::test
