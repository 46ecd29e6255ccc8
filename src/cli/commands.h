#pragma once
// The verbs of qrt506m-cli. main.cpp parses the global options and dispatches through
// kCommands; each verb parses its own arguments (both with cmdline/arg_parser.h).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_result.h"
#include "history/history_store.h"
#include "lang/lang_text.h"
#include "model/radio_image.h"

namespace qrt::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Context {
  LangText texts;
  bool trace = false;
  bool yes = false;        // --yes: answer the questions the desktop program would ask with yes
  bool noHistory = false;  // --no-history: keep no copy of a radio, and no read before a write
  // Copies the history keeps per radio: the desktop program's setting (0 sets noHistory).
  int historyKeep = kDefaultHistoryKeep;
  std::string verb;  // the command being run ("read"), as the kept traces name it
  // The exit status when standard output was lost (diff keeps 1 for "the sets differ").
  int outputLostStatus = kExitFailure;
};

using Args = std::vector<std::string>;  // the verb's arguments, without the verb
using CommandFn = int (*)(Context&, const Args&);

struct Command {
  const char* name = "";
  CommandFn run = nullptr;
  const char* usage = "";       // one line, shown by --help and on usage errors
  void (*details)() = nullptr;  // more for "COMMAND --help"
};

// File verbs (cli_files.cpp)
int CmdNew(Context&, const Args&);
int CmdShow(Context&, const Args&);
int CmdCheck(Context&, const Args&);
// Value verbs (cli_items.cpp)
int CmdGet(Context&, const Args&);
int CmdSet(Context&, const Args&);
void PrintKeysHelp();
// Reads a data file as the desktop program opens it: kOk, or kFailed after printing the
// failure (`status` is then the exit status).
CliResult LoadDataFile(Context& c, const std::string& path, RadioImage& image, int& status);
// Radio verbs (cli_radio.cpp)
int CmdRead(Context&, const Args&);
int CmdWrite(Context&, const Args&);
int CmdInfo(Context&, const Args&);
int CmdTuningRead(Context&, const Args&);
int CmdTuningWrite(Context&, const Args&);
int CmdTuningRestore(Context&, const Args&);
int CmdPorts(Context&, const Args&);
// The cable and port doctor (cli_doctor.cpp)
int CmdDoctor(Context&, const Args&);
int CmdSupportReport(Context&, const Args&);
// The programming station (cli_station.cpp)
int CmdStation(Context&, const Args&);
void PrintStationHelp();
// Exchange verbs (cli_exchange.cpp)
int CmdReport(Context&, const Args&);
int CmdExportCsv(Context&, const Args&);
int CmdImportCsv(Context&, const Args&);
int CmdDiff(Context&, const Args&);
void PrintCsvHelp();
void PrintDiffHelp();
// The radio history (cli_history.cpp)
int CmdHistory(Context&, const Args&);
int CmdRestore(Context&, const Args&);
void PrintHistoryHelp();

// Prints "error [NNNNNNNN]: text" on stderr and returns kExitFailure.
int Fail(const Context& c, int number, const std::string& text = {});
// Prints a text and a line feed on stdout (or `to`), control characters escaped.
void Print(const std::string& text, std::FILE* to = stdout);
// Prints a usage error on stderr and returns kExitUsage.
int Usage(const std::string& problem);
// The same, followed by the usage line of one verb.
int Usage(const std::string& problem, std::string_view verb);
// The verb table entry of a name, or nullptr.
const Command* FindCommand(std::string_view name);

}  // namespace qrt::cli
