// The radio history in the command-line tool: the write with its read before, and the
// verbs history (the copies kept) and restore (a copy written back).
#include "cli/cli_history.h"

#include <algorithm>
#include <cstdio>

#include "cli/password_source.h"
#include "cmdline/arg_parser.h"
#include "comm/operations.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "model/forms.h"
#include "model/model_info.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;

// Returns null with --no-history; callers pass the pointer on as the store, and a null store keeps
// no copies. historyKeep sets how many copies the store keeps.
std::unique_ptr<HistoryStore> OpenHistory(const Context& c) {
  if (c.noHistory) return nullptr;
  return std::make_unique<HistoryStore>(DefaultHistoryRoot(), c.historyKeep);
}

// Built without historyKeep and whatever --no-history says, so history and restore can still list
// and choose copies when nothing is to be kept.
HistoryStore ListingStore() { return HistoryStore(DefaultHistoryRoot()); }

// The store may be null. A problem keeping the copy becomes a warning on the UI and never fails
// the read that produced the memory.
void KeepReadCopy(const Context& c, TerminalUi& ui, HistoryStore* store, const SerialBlock& serial,
                  const ImageBytes& memory) {
  if (auto warning = HistoryWarning(c.texts, KeepRead(store, serial, memory))) ui.Warn(*warning);
}

PreRead ReadRadioBeforeWrite(Context& c, RadioRun& run, HistoryStore* store) {
  return ReadBeforeWrite(run.session, c.texts, run.ui, store);
}

// Warnings from the history are collected and shown only at the end, after the write's own
// messages. The early returns for bad scan settings and a failed read leave through no finish, but
// no warning has been collected by then. When before is given, as restore does, the radio is not
// read again and the caller has already kept that read.
WriteRun RunWrite(Context& c, RadioRun& run, RadioImage& data, const WriteJob& job,
                  const std::optional<PreRead>& before) {
  WriteRun out;
  std::vector<MessageBox> warnings;
  const auto warn = [&](const HistoryOutcome& kept) {
    if (auto w = HistoryWarning(c.texts, kept)) warnings.push_back(std::move(*w));
  };
  const auto finish = [&](WriteRun& r) -> WriteRun& {
    for (const MessageBox& w : warnings) run.ui.Warn(w);
    return r;
  };
  // The plain write: no preview and no copy before, and the serial number comes from the write
  // itself.
  const auto writeOnly = [&]() -> WriteRun& {
    WriteOptions options;
    options.verify = job.verify;
    options.serial = &out.serial;
    out.result = WriteRadio(run.session, data, c.texts, run.ui, options);
    out.end = out.result.ok() ? WriteEnd::kWritten : WriteEnd::kFailed;
    return finish(out);
  };
  // Without a read first and without a dry run the data goes straight to the radio, with no scan
  // check and no comparison.
  if (!job.readFirst && !job.dryRun) return writeOnly();
  // Scan settings the radio would refuse are reported before the radio is read.
  std::string scanText;
  if (CheckScanSettings(data, c.texts, scanText) != ModelResult::kOk) {
    run.ui.Show(ErrorBox(c.texts, msg::kScanSettings, scanText));
    out.result = OpResult::Failed(msg::kScanSettings);
    return out;
  }
  // The read of a dry run is kept as a plain read: nothing is written after it.
  PreRead pre = before ? *before : ReadRadioBeforeWrite(c, run, job.dryRun ? nullptr : job.store);
  out.serial = pre.serial;
  if (!pre.result.ok()) {
    // A radio whose read password is not at hand is written as the overwrite password
    // allows, without its copy; a dry run has nothing to show then.
    if (pre.readPasswordNotGiven && !job.dryRun) {
      warnings.push_back(WarningBox(c.texts, msg::kNotReadBeforeWrite, Buttons::kOk));
      return writeOnly();
    }
    // A dry run cannot compare without the radio's memory, so a missing read password ends it with
    // the error and the read's own result.
    if (pre.readPasswordNotGiven) run.ui.Show(ErrorBox(c.texts, msg::kNoReadPassword));
    out.result = pre.result;
    return out;
  }
  // Only a dry run that did its own read keeps it here; with before given the caller decided what
  // to keep.
  if (job.dryRun && !before) pre.kept = KeepRead(job.store, pre.serial, pre.memory);
  warn(pre.kept);
  const WritePreview preview = PreviewWrite(pre.memory, data, c.texts);
  // Counts the values that differ, or the bytes when no named value differs. For example, 3
  // changed values give 3; no changed value but 12 changed bytes give 12.
  out.changes = preview.values.empty() ? preview.bytes : static_cast<int>(preview.values.size());
  if (job.dryRun) {
    // The preview lines go out through ui.Line, and the nothing-to-write note through ui.Note.
    for (const std::string& line : PreviewLines(preview, c.texts)) run.ui.Line(line);
    // Standard output carries the list alone, as diff's does.
    if (preview.Nothing()) run.ui.Note(c.texts.Text(msg::kNothingToWrite), msg::kNothingToWrite);
    out.end = WriteEnd::kDryRun;
    // A dry run ends with a default result, so the run counts as a success although nothing was
    // sent.
    out.result = {};
    return finish(out);
  }
  // Data equal to the radio's memory is not sent; the run ends as unchanged with a default result.
  if (preview.Nothing()) {
    out.end = WriteEnd::kUnchanged;
    out.result = {};
    return finish(out);
  }
  WriteOptions options;
  options.verify = job.verify;
  HistoryOutcome after;
  // The write takes the read before it, and after receives the outcome of keeping the copy after
  // the write, which warn turns into a warning.
  out.result = WriteAfterRead(run.session, data, c.texts, run.ui, options, pre, job.store, after);
  out.end = out.result.ok() ? WriteEnd::kWritten : WriteEnd::kFailed;
  warn(after);
  return finish(out);
}

namespace {

// history takes --yes only as every verb does; --port reads the serial number from a radio.
constexpr OptionSpec kHistoryOptions[] = {{"--port", {}, true}, {"--yes", "-y"}};
constexpr OptionSpec kRestoreOptions[] = {{"--port", {}, true},
                                          {"--yes", "-y"},
                                          {"--verify"},
                                          {"--dry-run"},
                                          {"--no-history"},
                                          {"--password", {}, true},
                                          {"--password-file", {}, true},
                                          {"--overwrite-password", {}, true},
                                          {"--overwrite-password-file", {}, true}};
// Each password comes from its option, from a file named by the second option, or from the
// environment variable.
constexpr PasswordSources kReadPassword{"--password", "--password-file", "QRT506M_READ_PASSWORD"};
constexpr PasswordSources kOverwritePassword{"--overwrite-password", "--overwrite-password-file",
                                             "QRT506M_OVERWRITE_PASSWORD"};

// Prints one tab-separated line per radio: serial number, count of copies, and the time of the
// last copy in the list. A radio folder without copies is skipped, and an empty history is a note
// with exit status 0.
int ListRadios(const Context& c, const HistoryStore& store) {
  const std::vector<std::string> radios = store.Radios();
  if (radios.empty()) {
    PrintNumbered("note", msg::kNoRadioHistory, FormatText(c.texts.Text(msg::kNoRadioHistory), {store.Root()}));
    return kExitOk;
  }
  for (const std::string& radio : radios) {
    const std::vector<HistoryCopy> copies = store.Copies(radio);
    if (copies.empty()) continue;
    Print(radio + "\t" + std::to_string(copies.size()) + "\t" + HistoryTimeText(copies.back().stamp));
  }
  return kExitOk;
}

int ListCopies(const Context& c, const HistoryStore& store, const std::string& serial) {
  const std::vector<HistoryCopy> copies = store.Copies(serial);
  if (copies.empty()) {
    return Fail(c, msg::kNoCopiesOfRadio,
                FormatText(c.texts.Text(msg::kNoCopiesOfRadio), {serial, store.FolderOf(serial)}));
  }
  const std::vector<int> changed = ChangedValueCounts(copies, c.texts);
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const HistoryCopy& copy = copies[i];
    ImageBytes memory{};
    const bool readable = LoadHistoryCopy(copy, memory) == HistoryResult::kOk;
    std::string kind = HistoryKindName(copy.kind);
    if (copy.asDelivered) kind += " (as delivered)";
    Print(HistoryTimeText(copy.stamp) + "\t" + kind + "\t" + (readable ? HistorySum(memory) : std::string("????")) +
          "\t" + (changed[i] < 0 ? std::string("?") : std::to_string(changed[i])) + "\t" + copy.name);
  }
  return kExitOk;
}

}  // namespace

void PrintHistoryHelp() {
  std::printf(
      "\nEvery read of a radio's memory (read, diff --port, the read before a write) is\n"
      "kept as a data file in the radio's folder of the history, $XDG_DATA_HOME/qrt506m/\n"
      "radios/SERIAL/ (~/.local/share/qrt506m/radios/SERIAL/), and so are the copies\n"
      "before and after every write. A read equal to the last copy adds none. The first\n"
      "copy of a radio is kept for good (as delivered), of the rest the newest 20, or as\n"
      "many as the desktop program's Radio History window sets (0 there turns the\n"
      "history off here too). The files hold the radios' passwords: they are readable by\n"
      "their owner only (0600, in 0700 folders). --no-history keeps no copy and skips\n"
      "the read before a write.\n"
      "\nhistory lists the radios (serial number, copies, newest), or the copies of one\n"
      "radio: time, kind, sum of the bytes read, the count of values that differ from the\n"
      "copy before, and the copy's name. restore writes a copy back to the radio on PORT\n"
      "(by default what it held before its last write), with the checks of write;\n"
      "--dry-run lists what it would change and sends nothing.\n");
}

// A serial number and --port exclude each other. Giving neither lists all radios.
int CmdHistory(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kHistoryOptions);
  if (!p.ok()) return Usage(p.problem, "history");
  if (p.positional.size() > 1 || (p.Has("--port") && !p.positional.empty()))
    return Usage("give a serial number or --port PORT, or nothing", "history");
  const HistoryStore store = ListingStore();
  if (p.Has("--port")) {
    RadioRun run(c, p.Value("--port"), false);
    RadioInfo info;
    // Only the radio's info is read, for its serial number; nothing is kept in the history.
    if (!ReadRadioInfo(run.session, c.texts, run.ui, info).ok()) return kExitFailure;
    return ListCopies(c, store, SerialNumberText(info.serial));
  }
  if (p.positional.empty()) return ListRadios(c, store);
  return ListCopies(c, store, p.positional[0]);
}

int CmdRestore(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kRestoreOptions);
  if (!p.ok()) return Usage(p.problem, "restore");
  if (!p.Has("--port")) return Usage("--port PORT is required", "restore");
  if (p.positional.size() > 1) return Usage("give at most one copy", "restore");
  if (p.Has("--yes")) c.yes = true;
  if (p.Has("--no-history")) c.noHistory = true;
  GivenPasswordResult readGiven = GivenPassword(p, kReadPassword);
  if (readGiven.status != CliResult::kOk) return Usage(readGiven.problem, "restore");
  GivenPasswordResult overwriteGiven = GivenPassword(p, kOverwritePassword);
  if (overwriteGiven.status != CliResult::kOk) return Usage(overwriteGiven.problem, "restore");
  std::optional<std::string> readPassword = std::move(readGiven.password);
  std::optional<std::string> overwritePassword = std::move(overwriteGiven.password);

  // store keeps copies and is null with --no-history; listing finds the copy to write whatever
  // --no-history says.
  const std::unique_ptr<HistoryStore> store = OpenHistory(c);
  const HistoryStore listing = ListingStore();
  RadioRun run(c, p.Value("--port"), c.yes);
  if (readPassword) run.ui.SetPassword(msg::kReadPasswordLabel, std::move(*readPassword));
  if (overwritePassword) run.ui.SetPassword(msg::kOverwritePasswordLabel, std::move(*overwritePassword));

  // The radio is read first: its serial number finds its history, and this read becomes the
  // copy before the restore once the copy to write is chosen (it must not choose itself).
  PreRead pre = ReadRadioBeforeWrite(c, run, nullptr);
  if (!pre.result.ok()) {
    if (pre.readPasswordNotGiven) run.ui.Show(ErrorBox(c.texts, msg::kNoReadPassword));
    return kExitFailure;
  }
  const std::string serial = SerialNumberText(pre.serial);
  const std::vector<HistoryCopy> copies = listing.Copies(serial);
  const HistoryCopy* chosen = nullptr;
  if (p.positional.empty()) {
    // With no copy named, the default is what LastBeforeWrite picks from the list.
    chosen = LastBeforeWrite(copies);
    if (chosen == nullptr)
      return Fail(c, msg::kNothingToRestore, FormatText(c.texts.Text(msg::kNothingToRestore), {serial}));
  } else {
    const std::string& name = p.positional[0];
    // A copy is matched only by its exact name among this radio's copies.
    const auto it = std::find_if(copies.begin(), copies.end(), [&](const HistoryCopy& h) { return h.name == name; });
    if (it == copies.end())
      return Fail(c, msg::kCopyNotFound, FormatText(c.texts.Text(msg::kCopyNotFound), {name, serial}));
    chosen = &*it;
  }
  ImageBytes memory{};
  // A copy that is listed but cannot be loaded is reported like one that is not found.
  if (LoadHistoryCopy(*chosen, memory) != HistoryResult::kOk)
    return Fail(c, msg::kCopyNotFound, FormatText(c.texts.Text(msg::kCopyNotFound), {chosen->name, serial}));

  RadioImage data = RestoreImage(memory);
  // The copy is refused before anything is written when its data does not allow a write.
  if (!data.WriteAllowed()) return Fail(c, msg::kWriteLocked);

  // A dry run keeps no copy here, and RunWrite keeps none either once it is given pre.
  if (!p.Has("--dry-run")) pre.kept = KeepRead(store.get(), pre.serial, pre.memory, HistoryKind::kBeforeWrite);
  WriteJob job;
  job.verify = p.Has("--verify");
  job.dryRun = p.Has("--dry-run");
  job.store = store.get();
  // pre is passed as the read before the write, so the radio is not read a second time.
  const WriteRun done = RunWrite(c, run, data, job, pre);
  // Only a dry run and an unchanged radio print a line of their own here; the other outcomes were
  // reported during the run.
  if (done.end == WriteEnd::kDryRun) {
    PrintNumbered("note", msg::kDryRunNothingWritten, c.texts.Text(msg::kDryRunNothingWritten));
  } else if (done.end == WriteEnd::kUnchanged) {
    Print(c.texts.Text(msg::kNothingToWrite));
  }
  return done.result.ok() ? kExitOk : kExitFailure;
}

}  // namespace qrt::cli
