// The station verb: radios programmed as they are plugged in, one row of a log for each.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cli/cli_history.h"
#include "cli/cli_output.h"
#include "cli/cli_terminal.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/password_source.h"
#include "cli/radio_run.h"
#include "cmdline/arg_parser.h"
#include "comm/operations.h"
#include "comm/port_watcher.h"
#include "files/atomic_file.h"
#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_station.h"
#include "model/forms.h"
#include "station/station.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
namespace {

constexpr OptionSpec kStationOptions[] = {
    {"--watch", {}, true, "a folder"},
    {"--verify"},
    {"--log", {}, true, "a file name"},
    {"--backup", {}, true, "a folder"},
    {"--count", {}, true, "a number"},
    {"--yes", "-y"},
    {"--overwrite-password", {}, true},
    {"--overwrite-password-file", {}, true},
    {"--password", {}, true},
    {"--password-file", {}, true},
    {"--no-history"},
};
constexpr PasswordSources kOverwritePassword{"--overwrite-password", "--overwrite-password-file",
                                             "QRT506M_OVERWRITE_PASSWORD"};
constexpr PasswordSources kReadPassword{"--password", "--password-file", "QRT506M_READ_PASSWORD"};

std::string Numbered(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", number);
  return text;
}

// "PORT: verified, serial number 31415926", as write to several ports says it.
std::string ResultLine(const StationRow& row) {
  std::string line = row.port + ": " + StationOutcomeName(row.result);
  if (row.message != 0) line += " [" + Numbered(row.message) + "]";
  return line + ", serial number " + (row.serial.empty() ? std::string("unknown") : row.serial);
}

// The terminal side of the station: each radio is one radio of a batch, named by its port
// in every line it prints.
class TerminalStation final : public StationFrontEnd {
 public:
  TerminalStation(Context& c, bool yes, std::optional<std::string> overwrite, std::optional<std::string> read)
      : c_(c), yes_(yes), overwrite_(std::move(overwrite)), read_(std::move(read)) {}

  std::unique_ptr<StationLink> Connect(const std::string& port) override {
    auto link = std::make_unique<Link>(c_, port, yes_, &shared_);
    if (overwrite_) link->run.ui.SetPassword(msg::kOverwritePasswordLabel, *overwrite_);
    if (read_) link->run.ui.SetPassword(msg::kReadPasswordLabel, *read_);
    return link;
  }

  void Update(const RadioStatus& status) override {
    if (!status.finished) return;
    // A second name of a radio handled under its first port is no radio of its own.
    const bool good = status.row.result == StationOutcome::kWritten || status.row.result == StationOutcome::kVerified ||
                      IsSecondName(status.row);
    {
      const std::lock_guard lock(mu_);
      if (!good) allGood_ = false;
    }
    shared_.Line(ResultLine(status.row), stdout);
    if (status.historyWarning)
      shared_.Line(
          status.port + ": warning [" + Numbered(status.historyWarning->number) + "]: " + status.historyWarning->text,
          stderr);
  }

  bool AllGood() {
    const std::lock_guard lock(mu_);
    return allGood_;
  }
  BatchShared& Shared() { return shared_; }

 private:
  struct Link final : StationLink {
    Link(Context& c, const std::string& port, bool yes, BatchShared* shared) : run(c, port, yes, shared) {}
    ProgramSession& Session() override { return run.session; }
    OperationUi& Ui() override { return run.ui; }
    RadioRun run;
  };

  Context& c_;
  bool yes_;
  std::optional<std::string> overwrite_, read_;
  BatchShared shared_;
  std::mutex mu_;
  bool allGood_ = true;
};

// kOk, or kUsage for anything but a whole number above 0.
CliResult ParseCount(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out > 0 ? CliResult::kOk : CliResult::kUsage;
}

// The watcher of --watch DIR, or of the system's USB ports. nullptr after the failure was
// reported.
std::unique_ptr<PortWatcher> StartWatcher(const Context& c, const std::string& folder) {
  std::unique_ptr<PortWatcher> watcher;
  const CommResult r = folder.empty() ? WatchSystemPorts(watcher) : WatchFolder(folder, watcher);
  switch (r) {
    case CommResult::kOk: return watcher;
    case CommResult::kNoFolder:
      Fail(c, msg::kStationNoFolder, FormatText(c.texts.Text(msg::kStationNoFolder), {folder}));
      break;
    default:  // kNoSystemWatch, kSystemError: the watchers give nothing else
      if (folder.empty()) {
        Fail(c, msg::kStationNoUdev, FormatText(c.texts.Text(msg::kStationNoUdev), {SystemErrorText(errno)}));
      } else {
        const MessageBox box = WriteFailureBox(errno, folder, c.texts);
        Fail(c, box.number, box.text);
      }
      break;
  }
  return nullptr;
}

// Watching the system, only USB serial adapters are radios: an on-board port is no cable
// that gets plugged in.
std::vector<PortChange> Radios(std::vector<PortChange> changes, bool system) {
  if (system) std::erase_if(changes, [](const PortChange& p) { return !p.usb; });
  return changes;
}

std::optional<int> OpenLog(const Context& c, StationLog& log, const std::string& path) {
  const StationResult r = log.Open(path);
  const int err = errno;
  switch (r) {
    case StationResult::kOk: return std::nullopt;
    case StationResult::kNotALog:
      return Fail(c, msg::kStationNotALog, FormatText(c.texts.Text(msg::kStationNotALog), {path}));
    case StationResult::kNotRegular: {
      const MessageBox box = WriteFailureBox(kNotRegularFile, path, c.texts);
      return Fail(c, box.number, box.text);
    }
    case StationResult::kCannotOpen:
    case StationResult::kNoBackupFolder:
    case StationResult::kCannotWrite:
    case StationResult::kReplaced: {
      const MessageBox box = WriteFailureBox(err, path, c.texts);
      return Fail(c, box.number, box.text);
    }
  }
  return kExitFailure;
}

std::optional<int> CheckBackupFolder(const Context& c, const std::string& dir) {
  int err = 0;
  if (ProbeBackupFolder(dir, err) == StationResult::kOk) return std::nullopt;
  return Fail(c, msg::kStationNoBackupDir,
              FormatText(c.texts.Text(msg::kStationNoBackupDir), {dir, SystemErrorText(err)}));
}

// Says once, when it happens, that the log failed and no more radios are taken.
void ReportLogFailure(const Station& station, BatchShared& shared, bool& reported) {
  if (reported || !station.LogFailed()) return;
  reported = true;
  const MessageBox box = station.LogFailureBox();
  const std::lock_guard lock(shared.output);
  PrintNumbered("error", box.number, box.text);
}

// Waits for radios until the count is reached or Ctrl+C: the first lets the radios in
// progress finish, the second breaks them off. A log that fails stops the taking of radios
// at once. kOk when the log took every row, else kFailed (the failure was printed).
CliResult RunStation(const Context& c, Station& station, PortWatcher& watcher, bool system, BatchShared& shared) {
  int interrupts = 0;
  bool logReported = false;
  ReportLogFailure(station, shared, logReported);
  while (!station.Done()) {
    WaitForStationEvents(watcher, station);
    if (InterruptGuard::Count() > interrupts) {
      interrupts = InterruptGuard::Count();
      if (interrupts == 1) {
        station.StopTaking();
        if (station.Running() == 1) {
          const std::lock_guard lock(shared.output);
          PrintNumbered("note", msg::kStationStoppingOne, c.texts.Text(msg::kStationStoppingOne));
        } else if (station.Running() > 1) {
          const std::lock_guard lock(shared.output);
          PrintNumbered("note", msg::kStationStopping,
                        FormatText(c.texts.Text(msg::kStationStopping), {std::to_string(station.Running())}));
        }
      } else {
        station.BreakOff();
      }
    }
    // Radios that finished first: a row that failed stops the taking before new ports.
    // Asking a watcher or the station that has nothing new costs nothing and finds nothing.
    station.Reap();
    ReportLogFailure(station, shared, logReported);
    station.Apply(Radios(watcher.TakeChanges(), system));
    ReportLogFailure(station, shared, logReported);
  }
  return station.LogFailed() ? CliResult::kFailed : CliResult::kOk;
}

}  // namespace

int CmdStation(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kStationOptions);
  if (!p.ok()) return Usage(p.problem, "station");
  if (p.positional.size() != 1) return Usage("one data file is required", "station");
  StationOptions options;
  if (p.Has("--no-history")) c.noHistory = true;
  const std::unique_ptr<HistoryStore> history = OpenHistory(c);
  options.history = history.get();
  options.verify = p.Has("--verify");
  options.backupDir = p.Value("--backup");
  if (p.Has("--backup") && options.backupDir.empty()) return Usage("--backup needs a folder", "station");
  if (p.Has("--count") && ParseCount(p.Value("--count"), options.count) != CliResult::kOk)
    return Usage("--count needs a whole number above 0", "station");
  if (p.Has("--watch") && p.Value("--watch").empty()) return Usage("--watch needs a folder", "station");
  GivenPasswordResult overwriteGiven = GivenPassword(p, kOverwritePassword);
  if (overwriteGiven.status != CliResult::kOk) return Usage(overwriteGiven.problem, "station");
  std::optional<std::string> overwrite = std::move(overwriteGiven.password);
  GivenPasswordResult readGiven = GivenPassword(p, kReadPassword);
  if (readGiven.status != CliResult::kOk) return Usage(readGiven.problem, "station");
  std::optional<std::string> read = std::move(readGiven.password);

  RadioImage image;
  int status = kExitFailure;
  if (LoadDataFile(c, p.positional[0], image, status) != CliResult::kOk) return status;
  // The desktop program greys Write out for such data; --yes does not override it.
  if (!image.WriteAllowed()) return Fail(c, msg::kWriteLocked);
  std::string scanText;
  if (CheckScanSettings(image, c.texts, scanText) != ModelResult::kOk) return Fail(c, msg::kScanSettings, scanText);
  if (!options.backupDir.empty()) {
    if (auto rc = CheckBackupFolder(c, options.backupDir)) return *rc;
  }
  StationLog log;
  const bool logging = p.Has("--log");
  if (logging) {
    const std::string& logPath = p.Value("--log");
    if (logPath.empty() || IsStandardOutput(logPath)) return Usage("--log needs a file name", "station");
    // A log is continued, never replaced: an existing one needs no --yes, and a file that is
    // no log (the data file among them) is left alone by OpenLog.
    OutputRule rule;
    rule.inPlace = logPath;
    if (auto rc = RefuseOutput(c, logPath, rule)) return *rc;
    if (auto rc = OpenLog(c, log, logPath)) return *rc;
  }
  const bool yes = p.Has("--yes") || c.yes;
  // The question every write asks of data that carries passwords is asked once, before
  // the first radio.
  if (auto question = WritePasswordQuestion(image.Model(), c.texts)) {
    TerminalUi ui(c, yes);
    if (ui.Show(*question) != Answer::kOk) return kExitFailure;
    options.passwordsConfirmed = true;
  }

  const std::string& folder = p.Value("--watch");
  const bool system = folder.empty();
  std::unique_ptr<PortWatcher> watcher = StartWatcher(c, folder);
  if (!watcher) return kExitFailure;

  InterruptGuard interrupts;
  TerminalStation front(c, yes, std::move(overwrite), std::move(read));
  bool logged = true;
  {
    Station station(image, c.texts, options, front, logging ? &log : nullptr);
    PrintNumbered(
        "note", msg::kStationReady,
        FormatText(c.texts.Text(msg::kStationReady), {system ? c.texts.Text(msg::kStationUsbPorts) : folder}));
    station.Apply(Radios(watcher->Present(), system));
    logged = RunStation(c, station, *watcher, system, front.Shared()) == CliResult::kOk;
  }
  return logged && front.AllGood() ? kExitOk : kExitFailure;
}

}  // namespace qrt::cli

namespace qrt::cli {

void PrintStationHelp() {
  std::printf(
      "\nWaits for radios and writes FILE to each one as it is plugged in, each on a connection\n"
      "of its own. Ports present at the start count as plugged in. Without --watch the USB\n"
      "serial adapters of the system are watched (udev); --watch DIR watches a folder for\n"
      "character devices and links to them (such as /dev/serial/by-id, or the links of\n"
      "qrt506m-radio --link). A radio that stays plugged in is programmed once; unplug it and\n"
      "plug it back to program it again.\n"
      "\n"
      "For each radio: its identity is read; a radio that write would refuse (another model or\n"
      "band, a wrong overwrite password, a password nobody gave) is refused, not written;\n"
      "--backup DIR first saves what the radio holds as DIR/SERIAL-YYYYMMDD-HHMMSS.dat (-2,\n"
      "-3 ... added rather than replacing a backup); FILE is written and, with --verify, read\n"
      "back. Each radio ends with one line \"PORT: RESULT, serial number N\" on stdout. A second\n"
      "name of a port whose radio is handled already is refused with %d, no failure.\n"
      "\n"
      "--log LOG.csv appends one row per radio (created with its header when new):\n"
      "  time,port,serial,model,firmware,result,message,checksum\n"
      "result is written, verified, refused or failed; message the number of a refusal or\n"
      "failure (%d: the radio holds part of the new data and must be written again);\n"
      "checksum the radio's memory checksum (after the write when it was written).\n"
      "\n"
      "A row that cannot be written (a full disk, a log deleted or replaced) stops the taking\n"
      "of radios at once; the radios in progress are finished, and the exit status is 1.\n"
      "\n"
      "--count N stops after N radios, whatever their results. Ctrl+C stops after the radios\n"
      "in progress; a second Ctrl+C breaks them off (SIGTERM, SIGHUP and SIGQUIT count as\n"
      "Ctrl+C). The overwrite password is asked once for all radios (or taken from\n"
      "--overwrite-password-file or QRT506M_OVERWRITE_PASSWORD); a backup of a radio with a\n"
      "read password takes --password-file or QRT506M_READ_PASSWORD.\n"
      "Exit status 0 only when every radio handled was written.\n",
      msg::kStationSameRadio, msg::kPartlyWritten);
}

}  // namespace qrt::cli
