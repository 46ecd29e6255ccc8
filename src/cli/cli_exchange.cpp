// The exchange verbs: report (the printed report as PDF), export-csv and import-csv (the
// channel list in CHIRP's layout) and diff (two data sets compared by their values).
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_history.h"
#include "cli/cli_output.h"
#include "cli/cli_terminal.h"
#include "cli/commands.h"
#include "cli/password_source.h"
#include "cmdline/arg_parser.h"
#include "comm/operations.h"
#include "comm/program_session.h"
#include "files/atomic_file.h"
#include "files/chirp_csv.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/file_lock.h"
#include "files/pdf_writer.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_desktop.h"
#include "lang/msg_values.h"
#include "model/channels.h"
#include "model/compare.h"
#include "model/model_info.h"
#include "model/report.h"
#include "model/report_layout.h"
#include "sim/virtual_port.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
namespace {

std::span<const std::uint8_t> AsBytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

constexpr OptionSpec kOutputOptions[] = {
    {"-o", "--output", true, "a file name"},
    {"--yes", "-y"},
};

constexpr OptionSpec kImportOptions[] = {
    {"-o", "--output", true, "a file name"},
    {"--renumber"},
    {"--yes", "-y"},
};

// A channel list is a few kilobytes; anything far larger is no channel list.
constexpr std::size_t kMaxCsvSize = 1u << 20;

}  // namespace

void PrintCsvHelp() {
  std::printf(
      "\nThe channel list is read in CHIRP's CSV layout, its columns found by their names\n"
      "(Location, Frequency, Duplex, Offset, Tone, rToneFreq, cToneFreq, DtcsCode,\n"
      "DtcsPolarity, Mode, Skip, Comment; others are ignored). The rows taken become the\n"
      "channel list: a location without a row is empty afterwards. A tone missing from the\n"
      "QT/DQT table takes an entry that no channel uses. Rows that cannot be taken are\n"
      "listed with their line numbers and reasons (the first 20, then how many more);\n"
      "then nothing is saved unless --yes is given. A quote that is never closed makes the\n"
      "file unreadable: the import is refused with the line where the quote opened.\n"
      "Busy channel lockout and VOX come from the comment, as export-csv writes them, in\n"
      "the value forms of get (\"busy-channel-lockout=no; vox=disabled\"); the texts the\n"
      "channel editor shows in the language in force are taken too. A channel's VOX comes\n"
      "back as the list has it, even while the radio's VOX function is off.\n"
      "--renumber takes the rows in file order as channels 1-16, for lists that number\n"
      "their rows from 0.\n");
}

void PrintDiffHelp() {
  std::printf(
      "\nCompares two data sets, each a data file or a radio read through --port, and\n"
      "prints one line \"KEY: a -> b\" for every value that differs (the keys and texts of\n"
      "get); a password whose digits differ prints \"KEY: changed\", without them.\n"
      "Exit status: 0 equal, 1 different, 2 when a side could not be read.\n");
}

// A verb that turns one data file into an output file: its arguments read, the data file
// loaded and the output checked before any work. Returns the exit status when it stops.
struct FileToOutput {
  std::string path, out;
  RadioImage image;
};
std::optional<int> StartFileToOutput(Context& c, const Args& args, const char* verb, const char* usage,
                                     FileToOutput& job) {
  const ParsedArgs p = ParseArgs(args, kOutputOptions);
  if (!p.ok()) return Usage(p.problem, verb);
  if (p.Has("--yes")) c.yes = true;
  if (p.positional.size() != 1 || !p.Has("-o")) return Usage(usage, verb);
  job.path = p.positional[0];
  job.out = p.Value("-o");
  int status = kExitFailure;
  if (LoadDataFile(c, job.path, job.image, status) != CliResult::kOk) return status;
  return RefuseOutput(c, job.out, {{job.path}});
}

int CmdReport(Context& c, const Args& args) {
  FileToOutput job;
  if (auto rc = StartFileToOutput(c, args, "report", "give one data file and -o OUT.pdf", job)) return *rc;
  const std::string& path = job.path;
  const std::string& out = job.out;
  const RadioImage& image = job.image;

  const ReportDocument doc = BuildReportDocument(image, c.texts, FileNameOf(path), ReportDate());
  const PageSetup setup;
  const std::string pdf = BuildPdf(LayoutReport(doc, setup, c.texts), setup, {doc.name, PdfDate(std::time(nullptr))});
  if (const int rc = SaveOutput(c, out, AsBytes(pdf))) return rc;
  if (!IsStandardOutput(out)) Print(FormatText(c.texts.Text(msg::kReportSaved), {out}));
  return kExitOk;
}

int CmdExportCsv(Context& c, const Args& args) {
  FileToOutput job;
  if (auto rc = StartFileToOutput(c, args, "export-csv", "give one data file and -o OUT.csv", job)) return *rc;
  const std::string& out = job.out;
  const RadioImage& image = job.image;
  if (const int rc = SaveOutput(c, out, AsBytes(ExportChannelsCsv(image, c.texts)))) return rc;
  if (!IsStandardOutput(out))
    Print(FormatText(c.texts.Text(msg::kCsvExported), {std::to_string(ChannelCount(image)), out}));
  return kExitOk;
}

int CmdImportCsv(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kImportOptions);
  if (!p.ok()) return Usage(p.problem, "import-csv");
  if (p.positional.size() != 2) return Usage("give a data file and a channel list", "import-csv");
  const std::string& path = p.positional[0];
  const std::string& csvPath = p.positional[1];
  if (p.Has("--yes")) c.yes = true;
  const bool yes = c.yes;
  // Saved back into FILE without -o: locked from the read to the save, as set does.
  FileLock lock;
  if (!p.Has("-o")) (void)lock.Lock(path);  // a file that cannot be opened fails to load next
  RadioImage image;
  int status = kExitFailure;
  if (LoadDataFile(c, path, image, status) != CliResult::kOk) return status;

  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  if (const SysStatus read = ReadFileHead(csvPath, kMaxCsvSize, bytes, &size); !read.Ok()) {
    if (read.status == SysResult::kNotRegular)
      return Fail(c, msg::kCsvNotRegular, FormatText(c.texts.Text(msg::kCsvNotRegular), {csvPath}));
    return Fail(c, msg::kCsvCannotRead,
                FormatText(c.texts.Text(msg::kCsvCannotRead), {csvPath, SystemErrorText(read.error)}));
  }
  if (size > kMaxCsvSize)
    return Fail(
        c, msg::kCsvTooLarge,
        FormatText(c.texts.Text(msg::kCsvTooLarge), {csvPath, std::to_string(size), std::to_string(kMaxCsvSize)}));
  const std::string text(bytes.begin(), bytes.end());
  CsvImport result = ImportChannelsCsv(image, text, c.texts, p.Has("--renumber"));
  if (result.status == kFileOpenQuote)
    return Fail(c, msg::kCsvOpenQuote,
                FormatText(c.texts.Text(msg::kCsvOpenQuote), {std::to_string(result.openQuoteLine), csvPath}));
  if (result.status != kFileOk)
    return Fail(c, msg::kCsvNotChannelList, FormatText(c.texts.Text(msg::kCsvNotChannelList), {csvPath}));

  // Without -o the channels are saved back into FILE, the one output that may be an input.
  const std::string out = p.Has("-o") ? p.Value("-o") : path;
  if (auto rc = RefuseOutput(c, out, {{csvPath}, path})) return *rc;
  if (result.channels == 0 && !result.refused.empty()) {
    // Taking none of the rows would empty the channel list: that is no import, even with --yes.
    Fail(c, msg::kCsvNothingTaken,
         FormatText(c.texts.Text(msg::kCsvNothingTaken), {csvPath, std::to_string(result.refused.size())}));
    for (const std::string& line : RefusalListing(result.refused, c.texts)) Print("  " + line, stderr);
    if (result.zeroBased) PrintNumbered("note", msg::kCsvStartsAtZero, c.texts.Text(msg::kCsvStartsAtZero));
    return kExitFailure;
  }
  if (!result.refused.empty()) {
    // The report of refused rows is the question the desktop program asks.
    PrintNumbered("warning", msg::kCsvSummary,
                  FormatText(c.texts.Text(msg::kCsvSummary),
                             {std::to_string(result.channels), std::to_string(result.refused.size())}));
    for (const std::string& line : RefusalListing(result.refused, c.texts)) Print("  " + line, stderr);
    if (result.zeroBased) PrintNumbered("note", msg::kCsvStartsAtZero, c.texts.Text(msg::kCsvStartsAtZero));
    if (!yes)
      return Fail(c, msg::kCsvApplyQuestion,
                  FormatText(c.texts.Text(msg::kAddYes), {c.texts.Text(msg::kCsvApplyQuestion)}));
  }
  if (const int rc = SaveOutput(c, out, BuildDataFile(result.image), DataFileAccess(result.image))) return rc;
  Print(FormatText(c.texts.Text(msg::kCsvImported), {std::to_string(result.channels)}),
        IsStandardOutput(out) ? stderr : stdout);
  if (result.namesDropped > 0)
    PrintNumbered("note", msg::kCsvNamesDropped,
                  FormatText(c.texts.Text(msg::kCsvNamesDropped), {std::to_string(result.namesDropped)}));
  return kExitOk;
}

namespace {

// One side of a comparison: a data file, or a radio read as the read verb reads it.
struct Side {
  std::string path;
  bool radio = false;
};

// kOk, or kFailed once the failure was printed.
CliResult ReadSide(Context& c, const Side& side, const std::optional<std::string>& password, RadioImage& image) {
  if (!side.radio) {
    int status = kExitFailure;
    return LoadDataFile(c, side.path, image, status);
  }
  // Memory the read does not cover keeps a new data set's bytes, as after the read verb.
  NewDataSet(image, DefaultModelRecord());
  ProgramSession session;
  session.Port().SetDeviceFactory(VirtualAwareFactory());
  session.Port().SetPort(side.path);
  StderrTrace trace;
  TerminalUi ui(c, c.yes);
  ui.SetMessagesToStderr();
  if (c.trace) {
    session.Port().SetTrace(&trace);
    trace.SetLinkKey([&session] { return session.Port().Key(); });
    ui.SetOnPassword([&trace] { trace.HideNextPassword(); });
  }
  if (password) ui.SetPassword(msg::kReadPasswordLabel, *password);
  InterruptGuard interrupts;
  SerialBlock serial{};
  const bool ok = ReadRadio(session, image, c.texts, ui, &serial).ok();
  session.Port().SetTrace(nullptr);
  if (!ok) return CliResult::kFailed;
  const std::unique_ptr<HistoryStore> history = OpenHistory(c);
  KeepReadCopy(c, ui, history.get(), serial, image.transfer);
  FinishRead(image);
  return CliResult::kOk;
}

}  // namespace

int CmdDiff(Context& c, const Args& args) {
  // Files and ports are compared in the order given, so --port is read here by hand.
  constexpr int kTrouble = 2;
  c.outputLostStatus = kTrouble;
  std::vector<Side> sides;
  std::vector<std::string> rest;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--port") {
      if (i + 1 >= args.size()) return Usage("--port needs a port", "diff");
      sides.push_back({args[++i], true});
    } else if (options && a.starts_with("--port=")) {
      sides.push_back({a.substr(7), true});
    } else if (!options || a.empty() || a[0] != '-' || a == "-") {
      sides.push_back({a, false});
    } else {
      rest.push_back(a);
      // The value of a password option stays with it.
      if ((a == "--password" || a == "--password-file") && i + 1 < args.size()) rest.push_back(args[++i]);
    }
  }
  constexpr OptionSpec kDiffOptions[] = {
      {"--password", {}, true}, {"--password-file", {}, true}, {"--yes", "-y"}, {"--no-history"}};
  const ParsedArgs p = ParseArgs(rest, kDiffOptions);
  if (!p.ok()) return Usage(p.problem, "diff");
  if (p.Has("--yes")) c.yes = true;
  if (p.Has("--no-history")) c.noHistory = true;
  if (sides.size() != 2) return Usage("give two data files or --port PORT radios to compare", "diff");
  constexpr PasswordSources kReadPassword{"--password", "--password-file", "QRT506M_READ_PASSWORD"};
  GivenPasswordResult passwordGiven = GivenPassword(p, kReadPassword);
  if (passwordGiven.status != CliResult::kOk) return Usage(passwordGiven.problem, "diff");
  const std::optional<std::string> password = std::move(passwordGiven.password);

  RadioImage a, b;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    if (ReadSide(c, sides[i], password, i == 0 ? a : b) == CliResult::kOk) continue;
    // The failure may not name its file ("The file cannot be opened."): say which side it was.
    const std::string side = std::string(i == 0 ? "A, " : "B, ") + (sides[i].radio ? "--port " : "") + sides[i].path;
    Fail(c, msg::kCompareSideFailed, FormatText(c.texts.Text(msg::kCompareSideFailed), {side}));
    return kTrouble;
  }
  const std::vector<ItemDifference> differences = CompareItems(a, b, c.texts);
  for (const ItemDifference& d : differences) Print(DifferenceLine(d));
  return differences.empty() ? kExitOk : kExitFailure;
}

}  // namespace qrt::cli
