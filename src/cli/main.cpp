// qrt506m-cli: the radio programming operations without a window.
//   qrt506m-cli [--lang FILE] [--trace] [--yes] COMMAND [ARGS...]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_output.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cmdline/arg_parser.h"
#include "cmdline/terminal_text.h"
#include "history/history_setting.h"
#include "lang/format.h"
#include "lang/lang_text.h"

namespace qrt {
// Declared here for the --version line; its definition is not part of the command line code.
const char* CoreVersion();
}

namespace qrt::cli {
using cmdline::OneLine;
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
using cmdline::TerminalText;
namespace {

// The name printed in front of every usage line, usage error and help entry.
constexpr const char* kProgram = "qrt506m-cli";

// The verb table: FindCommand searches it from the top, and PrintHelp lists its usage lines in
// this order, so a new verb needs only an entry here. Entries without a fourth field have no
// details, and "COMMAND --help" then prints only the usage line.
constexpr Command kCommands[] = {
    {"new", CmdNew, "new -o FILE|- [--model 0|1] [--yes]"},
    {"show", CmdShow, "show FILE"},
    {"check", CmdCheck, "check FILE"},
    {"get", CmdGet, "get FILE [KEY...] [--show-passwords] [--json]", PrintKeysHelp},
    {"set", CmdSet, "set FILE [KEY=VALUE...] [--from PROFILE|-] [-o OUT|-] [--yes]", PrintKeysHelp},
    {"read", CmdRead, "read --port PORT... -o FILE|-|DIR/ [--password-file FILE|-] [--no-history] [--yes]"},
    {"write", CmdWrite,
     "write --port PORT... FILE [--verify] [--dry-run] [--no-history] [--overwrite-password-file FILE|-] "
     "[--password-file FILE|-] [--yes]"},
    {"info", CmdInfo, "info --port PORT"},
    {"tuning-read", CmdTuningRead, "tuning-read --port PORT -o FILE.tun|- [--yes]"},
    {"tuning-write", CmdTuningWrite, "tuning-write --port PORT FILE.tun [--yes]"},
    {"tuning-restore", CmdTuningRestore, "tuning-restore --port PORT"},
    {"ports", CmdPorts, "ports"},
    {"doctor", CmdDoctor, "doctor [--port PORT [--loopback]] [--json]"},
    {"support-report", CmdSupportReport, "support-report -o FILE|- [--yes]"},
    {"station", CmdStation,
     "station FILE [--watch DIR] [--verify] [--log LOG.csv] [--backup DIR] [--count N] [--no-history] "
     "[--overwrite-password-file FILE|-] [--yes]",
     PrintStationHelp},
    {"report", CmdReport, "report FILE -o OUT.pdf|- [--yes]"},
    {"export-csv", CmdExportCsv, "export-csv FILE -o OUT.csv|- [--yes]"},
    {"import-csv", CmdImportCsv, "import-csv FILE CHANNELS.csv [--renumber] [-o OUT|-] [--yes]", PrintCsvHelp},
    {"diff", CmdDiff, "diff A B (each a FILE or --port PORT) [--password-file FILE|-] [--no-history]", PrintDiffHelp},
    {"history", CmdHistory, "history [SERIAL | --port PORT]", PrintHistoryHelp},
    {"restore", CmdRestore,
     "restore --port PORT [COPY] [--dry-run] [--verify] [--no-history] [--overwrite-password-file FILE|-] "
     "[--password-file FILE|-] [--yes]",
     PrintHistoryHelp},
};

// --yes and --help also answer to -y and -h. --lang carries a value, which Run hands to
// LoadLanguage; the others are only tested with Has.
constexpr OptionSpec kGlobalOptions[] = {
    {"--lang", {}, true, "a file name"},
    {"--trace"},
    {"--yes", "-y"},
    {"--no-history"},
    {"--help", "-h"},
    {"--version"},
};

// Everything goes to stdout, and the command list is built from kCommands, so it cannot drift from
// the table.
void PrintHelp() {
  std::printf("usage: %s [--lang FILE] [--trace] [--yes] [--no-history] COMMAND [ARGS...]\n\n", kProgram);
  std::printf("Programs QRT-506M radios and works with their data files.\n\ncommands:\n");
  for (const Command& cmd : kCommands) std::printf("  %s %s\n", kProgram, cmd.usage);
  std::printf(
      "\noptions:\n"
      "  --lang FILE  language file (default qrt506M_en.lng from the data folder)\n"
      "  --trace      show the bytes exchanged with the radio (passwords hidden)\n"
      "  --yes        answer yes to every question (replace files, confirm writes)\n"
      "  --no-history keep no copy of the radios read or written, and do not read a\n"
      "               radio before writing it (see the radio history below)\n"
      "  --help       show this help; COMMAND --help shows the usage of one command\n"
      "  --version    show the version\n"
      "  An option's value may follow it (--port PORT) or be joined to it (--port=PORT);\n"
      "  -- ends the options.\n"
      "\nfiles written:\n"
      "  -o - writes the file to standard output, for every command that takes -o. A\n"
      "  command never writes over a file it reads (also named through ./ or a link),\n"
      "  whatever --yes says; set and import-csv without -o save back into their data\n"
      "  file. An existing file is replaced only with --yes, before or after COMMAND; a\n"
      "  folder is refused, except by read, which saves into it.\n"
      "\nseveral radios:\n"
      "  read and write take --port more than once and then work on all those radios at\n"
      "  once; each radio gets one line \"PORT: result, serial number N\" on stdout, and the\n"
      "  exit status is 0 only when every radio succeeded. read saves each radio's data in\n"
      "  the folder DIR, in a file named after its port and serial number. A password that\n"
      "  must be typed is asked once for all radios.\n"
      "  write --verify reads the written data back and names the first address that differs.\n"
      "\nradio history:\n"
      "  Every read of a radio's memory, and its memory before and after every write, is\n"
      "  kept in $XDG_DATA_HOME/qrt506m/radios/SERIAL/ (~/.local/share/qrt506m/...): the\n"
      "  first copy for good, of the rest the newest 20. The files hold the radios'\n"
      "  passwords and are readable by you alone (0600 in 0700 folders). write reads the\n"
      "  radio first and writes nothing when the radio holds the data already; --dry-run\n"
      "  lists the values it would change, as diff does, and sends nothing. history lists\n"
      "  the copies; restore writes one back (by default the radio's memory before its\n"
      "  last write). A copy that cannot be kept is a warning after the transfer.\n"
      "\npasswords:\n"
      "  read takes the radio's read password, write its overwrite password, from the first\n"
      "  of these that is given:\n"
      "    --password-file FILE, --overwrite-password-file FILE\n"
      "                 the first line of FILE (- for standard input)\n"
      "    QRT506M_READ_PASSWORD, QRT506M_OVERWRITE_PASSWORD\n"
      "                 the environment\n"
      "    a prompt on the terminal, without echo\n"
      "  A password is up to 6 digits; an empty line or variable gives the empty password.\n"
      "  Warning: --password DIGITS and --overwrite-password DIGITS still work, but every\n"
      "  user of the system can read the digits in the process list.\n"
      "\ncable and port trouble:\n"
      "  A failed exchange prints what the line showed on the line after its message:\n"
      "  no-answer, echo, garbled (first bytes), stopped or refused at a step, or why\n"
      "  the port would not open. doctor lists the USB serial adapters (also those\n"
      "  without a port), checks a port (--port) or a bridged plug (--loopback).\n"
      "  The traces of the last 20 exchanges are kept, passwords masked, in\n"
      "  $XDG_STATE_HOME/qrt506m/traces (~/.local/state/...); support-report writes\n"
      "  them with the versions, the ports and the last check into one file.\n"
      "\nenvironment:\n"
      "  QRT506M_DATA_DIR  folder searched first for language files\n"
      "\nexit status: 0 success, 1 failure (\"error [NUMBER]: text\" on stderr), 2 usage error.\n"
      "  Output that could not be written (a full disk) is a failure; a reader that leaves\n"
      "  early (| head) ends the command quietly.\n");
}

// The data folder of the prefix this program runs from (<prefix>/bin/../share/qrt506m):
// a package may be installed under another prefix than the one configured.
std::string DataDirBesideProgram() {
  // An empty folder gives an empty result rather than "/../share/qrt506m", which would name a
  // folder under the root. For "/usr/local/bin" the result is "/usr/local/bin/../share/qrt506m".
  const std::string folder = ProgramFolder();
  return folder.empty() ? std::string() : folder + "/../share/qrt506m";
}

// Folders searched for a language file given by name: the environment's data folder, the
// one beside the program, the source tree's (for a program run from its build folder),
// then the configured one. Each is tried with lang/ and directly.
std::vector<std::string> LanguageSearchPath() {
  std::vector<std::string> roots;
  // An unset or empty QRT506M_DATA_DIR adds nothing. With it set to "/opt/q", the list starts with
  // "/opt/q/lang" and then "/opt/q".
  if (const char* env = std::getenv("QRT506M_DATA_DIR"); env != nullptr && *env != '\0') roots.emplace_back(env);
  if (std::string beside = DataDirBesideProgram(); !beside.empty()) roots.push_back(std::move(beside));
  // Both macros come from the build, so these two roots are always present even when the first two
  // are not.
  roots.emplace_back(QRT_SOURCE_DATA_DIR);
  roots.emplace_back(QRT_INSTALL_DATA_DIR);
  std::vector<std::string> dirs;
  // Each root yields two entries in place: its lang subfolder first, then the root itself.
  for (const auto& root : roots) {
    dirs.push_back(root + "/lang");
    dirs.push_back(root);
  }
  return dirs;
}

// kOk, or kFailed once the failure was printed.
CliResult LoadLanguage(Context& c, const std::string& requested) {
  // Without --lang, the English file is loaded by name through the same search path.
  const std::string name = requested.empty() ? std::string(kEnglishFile) : requested;
  // The search path is set right before Load, so the environment and program folder are read at
  // that moment.
  c.texts.SetSearchPath(LanguageSearchPath());
  LangHeader header;
  if (c.texts.Load(name, header) == LangResult::kOk) return CliResult::kOk;
  // The message number comes from the language loader and the text from LoadErrorText. Fail is
  // given the text, so it does not look the number up in texts that failed to load.
  Fail(c, c.texts.ErrorMessage(), LoadErrorText(c.texts, name));
  return CliResult::kFailed;
}

bool IsHelp(std::string_view a) { return a == "--help" || a == "-h"; }

}  // namespace

// A linear search matching the whole name exactly; a prefix or a different case finds nothing.
const Command* FindCommand(std::string_view name) {
  for (const Command& cmd : kCommands)
    if (name == cmd.name) return &cmd;
  return nullptr;
}

int Fail(const Context& c, int number, const std::string& text) {
  // The number is zero-padded to eight digits, so 42 prints as "error [00000042]: ...". Without a
  // text, the language's text for that number is used, flattened by OneLine to one line.
  std::fprintf(stderr, "error [%08d]: %s\n", number, OneLine(text.empty() ? c.texts.Text(number) : text).c_str());
  return kExitFailure;
}

// TerminalText with true escapes control characters, so data from a file or a radio cannot drive
// the terminal.
void Print(const std::string& text, std::FILE* to) { std::fprintf(to, "%s\n", TerminalText(text, true).c_str()); }

int Usage(const std::string& problem) {
  // A usage error names the problem on one line and points to the general help.
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", kProgram, OneLine(problem).c_str(), kProgram);
  return kExitUsage;
}

int Usage(const std::string& problem, std::string_view verb) {
  // Only a known verb gets its own usage line; otherwise the general hint is used.
  const Command* cmd = FindCommand(verb);
  if (cmd == nullptr) return Usage(problem);
  std::fprintf(stderr, "%s: %s\nusage: %s %s\n", kProgram, OneLine(problem).c_str(), kProgram, cmd->usage);
  return kExitUsage;
}

}  // namespace qrt::cli

namespace {

int Run(qrt::cli::Context& c, const qrt::cli::Args& args) {
  using namespace qrt::cli;
  // globals.next is the index of the first argument the global parse did not take, which Run
  // treats as the verb.
  const ParsedArgs globals = ParseArgs(args, kGlobalOptions, true);
  // Help and version win over whatever follows them.
  if (globals.Has("--help")) {
    PrintHelp();
    return kExitOk;
  }
  if (globals.Has("--version")) {
    std::printf("qrt506m-cli %s\n", qrt::CoreVersion());
    return kExitOk;
  }
  // Usage errors are reported before the language is loaded, so they print even when the language
  // file is missing.
  if (!globals.ok()) return Usage(globals.problem);
  c.trace = globals.Has("--trace");
  c.yes = globals.Has("--yes");
  c.noHistory = globals.Has("--no-history");
  // The desktop setting is read only when --no-history was not given. A setting of 0 turns the
  // history off, exactly as the option does.
  if (!c.noHistory) {
    // The history the desktop program turned off is off here too.
    c.historyKeep = qrt::HistoryKeepSetting();
    c.noHistory = c.historyKeep == 0;
  }
  const std::size_t i = globals.next;
  // "qrt506m-cli --trace" with nothing after it ends here with exit status 2.
  if (i >= args.size()) return Usage("no command given");
  const Command* cmd = FindCommand(args[i]);
  // The unknown name is passed through EchoedInput before it is quoted back on stderr.
  if (cmd == nullptr) return Usage("unknown command \"" + qrt::EchoedInput(args[i]) + "\"");
  // rest holds only the verb's own arguments, starting just after the verb.
  const Args rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
  // Only a lone --help or -h is handled here. "read --port X --help" reaches the verb's own parser
  // instead. Help also needs no language file.
  if (rest.size() == 1 && IsHelp(rest[0])) {
    std::printf("usage: %s %s\n", kProgram, cmd->usage);
    if (cmd->details != nullptr) cmd->details();
    return kExitOk;
  }
  // The language is loaded only once a verb will really run, and c.verb is set before it runs.
  if (LoadLanguage(c, globals.Value("--lang")) != CliResult::kOk) return kExitFailure;
  c.verb = cmd->name;
  // The verb's return value becomes the exit status after FinishStandardOutput below.
  return cmd->run(c, rest);
}

}  // namespace

int main(int argc, char** argv) {
  // Called first, before Context or anything else can open a file onto a closed standard
  // descriptor.
  qrt::cli::GuardStandardStreams();
  qrt::cli::Context c;
  const int status = Run(c, qrt::cli::Args(argv + 1, argv + argc));
  // The verb's status and the Context go through FinishStandardOutput, which returns the status
  // the process exits with.
  return qrt::cli::FinishStandardOutput(c, status);
}
