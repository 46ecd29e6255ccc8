// The radio verbs of qrt506m-cli: read, write, info, the srgurn transfers and the port list.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "cli/cli_batch.h"
#include "cli/cli_history.h"
#include "cli/cli_output.h"
#include "cli/cli_terminal.h"
#include "cli/commands.h"
#include "cli/output_target.h"
#include "cli/password_source.h"
#include "cli/radio_run.h"
#include "cmdline/arg_parser.h"
#include "cmdline/terminal_text.h"
#include "comm/operations.h"
#include "comm/program_session.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/tuning_file.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "model/model_info.h"
#include "util/sys.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
using cmdline::TerminalText;
namespace {

// A single --port taking one value, read with p.Value by info and the srgurn verbs.
constexpr OptionSpec kPort{"--port", {}, true};
constexpr OptionSpec kOutput{"-o", "--output", true};
constexpr OptionSpec kYes{"--yes", "-y"};

// Read and write take several ports, and then work on all those radios at once.
constexpr OptionSpec kPorts{"--port", {}, true, "a value", true};
// RequirePort copies --no-history into c.noHistory; only the read and write option lists accept
// it.
constexpr OptionSpec kNoHistory{"--no-history"};
constexpr OptionSpec kReadOptions[] = {
    kPorts, kOutput, kYes, kNoHistory, {"--password", {}, true}, {"--password-file", {}, true}};
// Write takes two passwords: the overwrite password for the write itself, and the read password
// for the read that runs before it.
constexpr OptionSpec kWriteOptions[] = {kPorts,
                                        kYes,
                                        kNoHistory,
                                        {"--verify"},
                                        {"--dry-run"},
                                        {"--password", {}, true},
                                        {"--password-file", {}, true},
                                        {"--overwrite-password", {}, true},
                                        {"--overwrite-password-file", {}, true}};
// --yes is taken by every verb, in any place, as the global option is.
constexpr OptionSpec kYesOnly[] = {kYes};
// kPortOnly serves info, tuning-write and tuning-restore; kPortAndOutput serves tuning-read.
constexpr OptionSpec kPortOnly[] = {kPort, kYes};
constexpr OptionSpec kPortAndOutput[] = {kPort, kOutput, kYes};

// Each password can be given by an option, by a file option, or by the third named source;
// GivenPassword chooses among them and reports a conflict as a usage problem.
constexpr PasswordSources kReadPassword{"--password", "--password-file", "QRT506M_READ_PASSWORD"};
constexpr PasswordSources kOverwritePassword{"--overwrite-password", "--overwrite-password-file",
                                             "QRT506M_OVERWRITE_PASSWORD"};

// Check common to every radio verb: --port is required. --yes after the verb is taken as
// before it.
std::optional<int> RequirePort(Context& c, const ParsedArgs& p, const char* verb) {
  // A parse problem is reported before a missing port, so a mistyped option is named first.
  if (!p.ok()) return Usage(p.problem, verb);
  if (!p.Has("--port")) return Usage("--port PORT is required", verb);
  // Setting c.yes here lets later steps, such as OutputRefusal and the RadioRun built with c.yes,
  // treat it as if it were given before the verb.
  if (p.Has("--yes")) c.yes = true;
  if (p.Has("--no-history")) c.noHistory = true;
  return std::nullopt;
}

int FileReadFailure(const Context& c, FileResult result, const FileSignature& sig, const std::string& path) {
  const MessageBox box = ReadFailureBox(result, sig, path, c.texts);
  return Fail(c, box.number, box.text);
}

int FileWriteFailure(const Context& c, int sysError, const std::string& path) {
  const MessageBox box = WriteFailureBox(sysError, path, c.texts);
  return Fail(c, box.number, box.text);
}

// The ports of a verb that takes several; a port given twice would be two sessions
// fighting over one line.
std::optional<int> CheckPorts(const ParsedArgs& p, const char* verb) {
  // Ports are compared both as given and as the file names they would produce with no serial
  // number. Both copies are sorted, so any duplicates end up next to each other for adjacent_find.
  std::vector<std::string> ports = p.All("--port");
  std::vector<std::string> names;
  names.reserve(ports.size());
  for (const std::string& port : ports) names.push_back(RadioFileName(port, {}));
  std::sort(ports.begin(), ports.end());
  std::sort(names.begin(), names.end());
  // A single port can never be a duplicate, so this passes for every one-port call.
  if (std::adjacent_find(ports.begin(), ports.end()) != ports.end()) return Usage("the same port is given twice", verb);
  // Each radio's file is named after its port.
  if (std::string(verb) == "read" && std::adjacent_find(names.begin(), names.end()) != names.end())
    return Usage("two ports would give their files the same name", verb);
  return std::nullopt;
}

bool IsFolder(const std::string& path) { return sys::IsFolder(path); }

}  // namespace

int CmdRead(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kReadOptions);
  if (auto rc = RequirePort(c, p, "read")) return *rc;
  if (!p.Has("-o") || !p.positional.empty()) return Usage("-o FILE is required, and nothing else", "read");
  GivenPasswordResult passwordGiven = GivenPassword(p, kReadPassword);
  if (passwordGiven.status != CliResult::kOk) return Usage(passwordGiven.problem, "read");
  std::optional<std::string> password = std::move(passwordGiven.password);
  if (auto rc = CheckPorts(p, "read")) return *rc;
  const std::string& path = p.Value("-o");
  const std::vector<std::string> ports = p.All("--port");
  // The files the read must not replace: the password file, and the language file.
  const std::string passwordFile = p.Value("--password-file");
  // The password file is listed as an input so the read cannot save over it; OutputRefusal adds
  // the language file.
  OutputRule rule{{passwordFile}};
  // Into a folder, each radio's data goes to a file named after its port and serial number.
  if (ports.size() > 1 || IsFolder(path)) {
    if (!IsFolder(path)) return Usage("-o must name an existing folder when several ports are given", "read");
    if (const SysStatus folder = sys::FolderWriteError(path); !folder.Ok())
      return FileWriteFailure(c, folder.error, path);
    // ReadFromRadios receives the same rule, so each per-port file is checked against the same
    // inputs.
    return ReadFromRadios(c, ports, path, password, rule);
  }
  // A refused output ends the command before the port is opened, so no radio session is used for
  // nothing.
  if (auto rc = RefuseOutput(c, path, rule)) return *rc;

  // The program's data before the read: a new data set, as the desktop program holds it
  // at start-up. Memory the read does not cover keeps these bytes.
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  RadioRun run(c, p.Value("--port"), false);
  // With -o - the data file goes to standard output, so progress and prompts are sent to stderr,
  // where they cannot mix with the bytes.
  if (IsStandardOutput(path)) run.ui.SetMessagesToStderr();
  // A password given in advance is handed to the session under the read password label.
  if (password) run.ui.SetPassword(msg::kReadPasswordLabel, std::move(*password));
  SerialBlock serial{};
  // A failed read ends here: nothing is saved and no copy is kept.
  if (!ReadRadio(run.session, image, c.texts, run.ui, &serial).ok()) return kExitFailure;
  // The memory is copied before FinishRead runs, so the kept copy holds the bytes as the radio
  // sent them, whatever FinishRead does to the image.
  const ImageBytes read = image.transfer;
  FinishRead(image);
  // The file is saved before the copy is kept, and the save's status is the result. A copy that
  // cannot be kept only adds a warning on the radio's terminal.
  const int status = SaveOutput(c, path, BuildDataFile(image), DataFileAccess(image));
  const std::unique_ptr<HistoryStore> history = OpenHistory(c);
  KeepReadCopy(c, run.ui, history.get(), serial, read);
  return status;
}

int CmdWrite(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kWriteOptions);
  if (auto rc = RequirePort(c, p, "write")) return *rc;
  if (p.positional.size() != 1) return Usage("one data file is required", "write");
  // The overwrite password is checked before the file is read. The read password is checked only
  // after WriteAllowed, so locked data is reported before a read-password problem.
  GivenPasswordResult passwordGiven = GivenPassword(p, kOverwritePassword);
  if (passwordGiven.status != CliResult::kOk) return Usage(passwordGiven.problem, "write");
  std::optional<std::string> password = std::move(passwordGiven.password);

  RadioImage image;
  FileSignature sig{};
  const std::string& path = p.positional[0];
  // ReadFailureBox uses the signature the read reports to word the refusal.
  if (const FileResult r = ReadDataFile(image, path, &sig); r != kFileOk) return FileReadFailure(c, r, sig, path);
  // The data as the desktop program holds it after opening the file.
  image.CommitTransfer();
  PostLoadFixup(image);
  image.MarkSaved();
  // The desktop program greys Write out for such data; --yes does not override it.
  if (!image.WriteAllowed()) return Fail(c, msg::kWriteLocked);

  GivenPasswordResult readPasswordGiven = GivenPassword(p, kReadPassword);
  if (readPasswordGiven.status != CliResult::kOk) return Usage(readPasswordGiven.problem, "write");
  std::optional<std::string> readPassword = std::move(readPasswordGiven.password);

  // The ports are checked only after the file has loaded, so a bad file is reported even when the
  // ports are also wrong.
  if (auto rc = CheckPorts(p, "write")) return *rc;
  // One store serves every radio of the write through job.store. With --no-history it is null, so
  // no copies are kept.
  const std::unique_ptr<HistoryStore> history = OpenHistory(c);
  WriteJob job;
  job.verify = p.Has("--verify");
  job.dryRun = p.Has("--dry-run");
  job.store = history.get();
  job.readFirst = !c.noHistory;
  const std::vector<std::string> ports = p.All("--port");
  // Several ports go to WriteToRadios with both passwords. The dry-run and nothing-to-write notes
  // below are printed only for a single port.
  if (ports.size() > 1) return WriteToRadios(c, ports, image, c.yes, {readPassword, password}, job);
  // Write and tuning-write pass c.yes to RadioRun; read, info, tuning-read and tuning-restore pass
  // false.
  RadioRun run(c, p.Value("--port"), c.yes);
  if (password) run.ui.SetPassword(msg::kOverwritePasswordLabel, std::move(*password));
  if (readPassword) run.ui.SetPassword(msg::kReadPasswordLabel, std::move(*readPassword));
  // No earlier read is passed, so RunWrite makes the read before the write itself unless
  // job.readFirst is false.
  const WriteRun done = RunWrite(c, run, image, job);
  if (done.end == WriteEnd::kDryRun) {
    PrintNumbered("note", msg::kDryRunNothingWritten, c.texts.Text(msg::kDryRunNothingWritten));
  } else if (done.end == WriteEnd::kUnchanged) {
    Print(c.texts.Text(msg::kNothingToWrite));
  }
  // The exit status depends only on the result, not on which WriteEnd was reached.
  return done.result.ok() ? kExitOk : kExitFailure;
}

int CmdInfo(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kPortOnly);
  if (auto rc = RequirePort(c, p, "info")) return *rc;
  if (!p.positional.empty()) return Usage("unexpected argument", "info");
  RadioRun run(c, p.Value("--port"), false);
  RadioInfo info;
  if (!ReadRadioInfo(run.session, c.texts, run.ui, info).ok()) return kExitFailure;
  const RadioInfoRows rows = FormatRadioInfo(info);
  // The rows as the dialog shows them, without the two leading spaces.
  const auto value = [](const std::string& row) { return row.size() >= 2 ? row.substr(2) : row; };
  // The labels are fixed English text, whatever the language file, so scripts can match them.
  Print("Model Type: " + value(rows.modelType));
  Print("Frequency: " + value(rows.frequency));
  Print("Serial Number: " + value(rows.serialNumber));
  Print("Firmware Version: " + value(rows.firmware));
  Print("Checksum: " + value(rows.checksum));
  return kExitOk;
}

int CmdTuningRead(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kPortAndOutput);
  if (auto rc = RequirePort(c, p, "tuning-read")) return *rc;
  if (!p.Has("-o") || !p.positional.empty()) return Usage("-o FILE.tun is required, and nothing else", "tuning-read");
  const std::string& path = p.Value("-o");
  // An empty rule still counts the language file as an input, because OutputRefusal adds it.
  if (auto rc = RefuseOutput(c, path, {})) return *rc;
  RadioRun run(c, p.Value("--port"), false);
  if (IsStandardOutput(path)) run.ui.SetMessagesToStderr();
  SrgurnData data;
  if (!ReadSrgurnFromRadio(run.session, c.texts, run.ui, data).ok()) return kExitFailure;
  TuningData file;
  // The values and the identity are copied one field at a time between the radio's form and the
  // file's form; the write verb does the same in reverse.
  file.values = data.values;
  file.identity = data.identity;
  // The file is created with the default access, unlike a data file, whose access comes from
  // DataFileAccess.
  return SaveOutput(c, path, BuildTuningFile(file));
}

int CmdTuningWrite(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kPortOnly);
  if (auto rc = RequirePort(c, p, "tuning-write")) return *rc;
  if (p.positional.size() != 1) return Usage("one srgurn data file is required", "tuning-write");
  TuningData file;
  FileSignature sig{};
  const std::string& path = p.positional[0];
  // The file is read and checked before the port is opened, so a bad file never contacts the
  // radio.
  if (const FileResult r = ReadTuningFile(file, path, &sig); r != kFileOk) return FileReadFailure(c, r, sig, path);
  SrgurnData data;
  data.values = file.values;
  data.identity = file.identity;
  RadioRun run(c, p.Value("--port"), c.yes);
  return WriteSrgurnToRadio(run.session, c.texts, run.ui, data).ok() ? kExitOk : kExitFailure;
}

int CmdTuningRestore(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kPortOnly);
  if (auto rc = RequirePort(c, p, "tuning-restore")) return *rc;
  if (!p.positional.empty()) return Usage("unexpected argument", "tuning-restore");
  RadioRun run(c, p.Value("--port"), false);
  if (!RestoreSrgurnOnRadio(run.session, c.texts, run.ui).ok()) return kExitFailure;
  // kRestored is printed only when the restore succeeded; a failure has already been reported by
  // the session's terminal.
  Print(c.texts.Text(msg::kRestored));
  return kExitOk;
}

int CmdPorts(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kYesOnly);
  if (!p.ok()) return Usage(p.problem, "ports");
  if (!p.positional.empty()) return Usage("unexpected argument", "ports");
  const std::vector<PortInfo> ports = ListPorts();
  // A USB adapter names itself: its maker and product texts come from the device.
  for (const PortInfo& port : ports)
    Print(TerminalText(port.path) + "\t" + TerminalText(PortDescription(port, c.texts)));
  // No ports is not an error: the note goes to stderr, standard output stays empty, and the exit
  // status is still success.
  if (ports.empty()) Print(c.texts.Text(msg::kNoPorts), stderr);
  return kExitOk;
}

}  // namespace qrt::cli
