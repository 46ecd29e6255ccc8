// The value verbs: get prints values by key, set changes them as typing or choosing them
// in the editor would. Both go through the editors' item descriptions.
#include <cstdio>
#include <string>

#include "cli/arg_parser.h"
#include "cli/cli_output.h"
#include "cli/cli_terminal.h"
#include "cli/commands.h"
#include "files/atomic_file.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/item_access.h"

namespace qrt::cli {
namespace {

// The editors' refusal of a receive frequency outside the band.
constexpr int kMsgRxFrequencyRefused = 10007015;

constexpr OptionSpec kGetOptions[] = {
    {"--show-passwords"},
    {"--yes", "-y"},
};

constexpr OptionSpec kSetOptions[] = {
    {"-o", "--output", true, "a file name"},
    {"--yes", "-y"},
};

int Refused(const Context& c, const RadioImage& image, int number, const std::string& key, const std::string& typed) {
  const std::string value = EchoedInput(typed);
  switch (number) {
    case msg::kItemGreyed: return Fail(c, number, FormatText(c.texts.Text(number), {key, value}));
    case msg::kItemBadValue:
    case msg::kToneNotInTable:
    case msg::kItemNotOffered: return Fail(c, number, FormatText(c.texts.Text(number), {value, key}));
    case kMsgRxFrequencyRefused: {
      // The editor's own text says the value was stored, as the test frequencies' is; a
      // channel's is refused, so say what the band takes instead.
      const BandHint hint = ReceiveBandHint(image);
      return Fail(c, msg::kSetFrequencyRefused,
                  FormatText(c.texts.Text(msg::kSetFrequencyRefused), {value, hint.min, hint.max, hint.example}));
    }
    default: return Fail(c, number);
  }
}

}  // namespace

void PrintKeysHelp() {
  std::printf(
      "\nget prints \"KEY = VALUE\" for the keys named, or for every value when none is named,\n"
      "in a form that is the same under every language file:\n"
      "  frequencies in MHz (446.00625; empty for none), tones 94.8, D023N, D023I or off,\n"
      "  options as the English text in lower case with hyphens (call-momentary, last-used,\n"
      "  level-1, yes, disabled), check boxes on/off, numbers as the editor shows them without\n"
      "  units (off for an Off value), texts in double quotes with \\\" and \\\\ escaped, passwords\n"
      "  set/none (with --show-passwords the digits in double quotes).\n"
      "--json prints one JSON object with the same keys; a text is a JSON string of its own.\n"
      "set applies each KEY=VALUE as typing or choosing it in the editor would (the same\n"
      "clamping, stepping, Off, options and side effects), then saves to OUT, else FILE in\n"
      "place. It takes the values above and also what the editor shows in the language in\n"
      "force. A value the item holds already changes nothing. A value no editor could produce\n"
      "(a tone that is not in the QT/DQT table, an unknown option, a malformed number) fails\n"
      "with its message and nothing is saved.\n"
      "set --from PROFILE (- for standard input) applies a listing in get's format: KEY = VALUE\n"
      "lines, # comments and blank lines ignored. A line that cannot be read, an unknown key\n"
      "or a refused value fails the whole profile with its line number; nothing is saved.\n\nkeys:\n");
  std::string lastPattern;
  for (const ItemRef& ref : AllItems()) {
    std::string shown = ref.key;
    if (ref.table != nullptr && ref.table->keys == TableKeys::kPerRow) {
      // One line per column: "channels.N.vox (N = 1-16)".
      shown = CellKey(*ref.table, 0, *ref.column);
      shown.replace(std::string(ref.table->section).size() + 1, 1, "N");
      shown += " (N = 1-" + std::to_string(ref.table->rows) + ")";
    }
    if (shown == lastPattern) continue;
    if (ref.table != nullptr && ref.table->keys == TableKeys::kPerRow && ref.row != 0) continue;
    lastPattern = shown;
    std::printf("  %s\n", shown.c_str());
  }
}

int CmdGet(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kGetOptions);
  if (!p.problem.empty()) return Usage(p.problem, "get");
  if (p.positional.empty()) return Usage("give a data file, then the keys to print", "get");
  RadioImage image;
  int status = kExitFailure;
  if (!LoadDataFile(c, p.positional[0], image, status)) return status;
  const bool digits = p.Has("--show-passwords");

  std::vector<ItemRef> refs;
  if (p.positional.size() == 1) {
    refs = AllItems();
  } else {
    for (std::size_t i = 1; i < p.positional.size(); ++i) {
      ItemRef ref;
      if (!FindItemRef(p.positional[i], ref))
        return Fail(c, msg::kUnknownKey, FormatText(c.texts.Text(msg::kUnknownKey), {EchoedInput(p.positional[i])}));
      refs.push_back(std::move(ref));
    }
  }
  for (const ItemRef& ref : refs) Print(ref.key + " = " + GetItemValue(image, ref, digits));
  return kExitOk;
}

int CmdSet(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kSetOptions);
  if (!p.problem.empty()) return Usage(p.problem, "set");
  if (p.positional.size() < 2) return Usage("give a data file and at least one KEY=VALUE", "set");
  if (p.Has("--yes")) c.yes = true;
  const std::string& path = p.positional[0];
  RadioImage image;
  int status = kExitFailure;
  if (!LoadDataFile(c, path, image, status)) return status;
  // Without -o the values are saved back into FILE: the one output that may be an input.
  const std::string out = p.Has("-o") ? p.Value("-o") : path;
  if (auto rc = RefuseOutput(c, out, {{}, path})) return *rc;

  for (std::size_t i = 1; i < p.positional.size(); ++i) {
    const std::string& assignment = p.positional[i];
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return Usage("write each value as KEY=VALUE", "set");
    const std::string key = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    ItemRef ref;
    if (!FindItemRef(key, ref))
      return Fail(c, msg::kUnknownKey, FormatText(c.texts.Text(msg::kUnknownKey), {EchoedInput(key)}));
    int warning = 0;
    // Nothing is saved unless every value was taken: a refusal ends the command here.
    if (const int refused = SetItemText(image, ref, value, c.texts, &warning))
      return Refused(c, image, refused, key, value);
    if (warning != 0) PrintNumbered("warning", warning, c.texts.Text(warning));
  }
  return SaveOutput(c, out, BuildDataFile(image));
}

}  // namespace qrt::cli
