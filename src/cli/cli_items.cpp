// The value verbs: get prints values by key, set changes them as typing or choosing them
// in the editor would. Both go through the editors' item descriptions.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/cli_output.h"
#include "cli/cli_terminal.h"
#include "cli/commands.h"
#include "cmdline/arg_parser.h"
#include "files/atomic_file.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/file_lock.h"
#include "files/profile.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_values.h"
#include "model/channels.h"
#include "model/item_access.h"
#include "model/value_form.h"

namespace qrt::cli {
using cmdline::OptionSpec;
using cmdline::ParseArgs;
using cmdline::ParsedArgs;
namespace {

constexpr OptionSpec kGetOptions[] = {
    {"--show-passwords"},
    {"--json"},
    {"--yes", "-y"},
};

constexpr OptionSpec kSetOptions[] = {
    {"-o", "--output", true, "a file name"},
    {"--from", "", true, "a profile file or -"},
    {"--yes", "-y"},
};

// A profile is a listing of some hundred lines; more is not one.
constexpr std::size_t kMaxProfileSize = 1 << 20;

struct Refusal {
  int number;
  std::string text;
};

Refusal Refusing(const Context& c, const RadioImage& image, int number, const std::string& key,
                 const std::string& typed) {
  ItemRef ref;
  const FormItem* row = FindItemRef(key, ref) ? ref.item : nullptr;
  // A password is never echoed: a refused one may be the radio's own, mistyped by one digit.
  if (row != nullptr && row->secret != nullptr && number != msg::kUnknownKey) {
    const int shown = number == msg::kPasswordNotInListing ? number : msg::kSecretRefused;
    return {shown, FormatText(c.texts.Text(shown), {key})};
  }
  // A text is echoed as typed, without the quotes of its value form (the message has its own).
  std::string plain;
  const bool quoted = UnquoteValue(TrimValue(typed), plain);
  const std::string& text = quoted ? plain : typed;
  if (number == msg::kItemBadValue && row != nullptr && row->kind == ItemKind::kText && row->maxLength > 0 &&
      text.size() > static_cast<std::size_t>(row->maxLength))
    return {msg::kTextTooLong, FormatText(c.texts.Text(msg::kTextTooLong),
                                          {key, std::to_string(row->maxLength), std::to_string(text.size())})};
  const std::string value = EchoedInput(text);
  switch (number) {
    case msg::kItemGreyed: return {number, FormatText(c.texts.Text(number), {key, value})};
    case msg::kUnknownKey: return {number, FormatText(c.texts.Text(number), {EchoedInput(key)})};
    case msg::kPasswordNotInListing: return {number, FormatText(c.texts.Text(number), {key})};
    case msg::kItemBadValue:
    case msg::kToneNotInTable:
    case msg::kFrequencyNotEntry:
    case msg::kItemNotOffered: return {number, FormatText(c.texts.Text(number), {value, key})};
    case msg::kRxFrequencyOutOfBand: {
      // The editor's own text says the value was stored, as the test frequencies' is; a
      // channel's is refused, so say what the band takes instead.
      const BandHint hint = ReceiveBandHint(image);
      return {msg::kSetFrequencyRefused,
              FormatText(c.texts.Text(msg::kSetFrequencyRefused), {value, hint.min, hint.max, hint.example})};
    }
    default: return {number, c.texts.Text(number)};
  }
}

int Refused(const Context& c, const RadioImage& image, int number, const std::string& key, const std::string& typed) {
  const Refusal r = Refusing(c, image, number, key, typed);
  return Fail(c, r.number, r.text);
}

int ProfileRefused(const Context& c, const RadioImage& image, const ProfileFindings& result) {
  if (result.message == msg::kProfileKeyTwice)
    return Fail(c, result.message,
                FormatText(c.texts.Text(result.message),
                           {result.key, std::to_string(result.firstLine), std::to_string(result.line)}));
  const Refusal r = Refusing(c, image, result.message, result.key, result.value);
  return Fail(c, r.number, FormatText(c.texts.Text(msg::kProfileLine), {std::to_string(result.line), r.text}));
}

// The profile's text from a file or standard input: kOk, or kCannotRead with an errno value
// (or kNotRegularFile; EFBIG when it is too long to be a profile).
CliSysResult ReadProfile(const std::string& path, std::string& text) {
  std::vector<std::uint8_t> bytes;
  if (path != "-") {
    std::uint64_t size = 0;
    if (const SysStatus read = ReadFileHead(path, kMaxProfileSize, bytes, &size); !read.Ok())
      return {CliResult::kCannotRead, read.error};
    if (size > kMaxProfileSize) return {CliResult::kCannotRead, EFBIG};
  } else {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return {CliResult::kCannotRead, errno};
      if (n == 0) break;
      bytes.insert(bytes.end(), buffer, buffer + n);
      if (bytes.size() > kMaxProfileSize) return {CliResult::kCannotRead, EFBIG};
    }
  }
  text.assign(bytes.begin(), bytes.end());
  return {};
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void PrintJson(const RadioImage& image, const std::vector<ItemRef>& refs, bool digits) {
  std::string out = "{";
  for (std::size_t i = 0; i < refs.size(); ++i) {
    std::string value = GetItemValue(image, refs[i], digits);
    // A text's quotes are JSON's own here.
    if (std::string plain; UnquoteValue(value, plain)) value = plain;
    out += (i > 0 ? ",\n  " : "\n  ") + JsonString(refs[i].key) + ": " + JsonString(value);
  }
  Print(out + (refs.empty() ? "}" : "\n}"));
}

}  // namespace

void PrintKeysHelp() {
  std::printf(
      "\nget prints \"KEY = VALUE\" for the keys named, or for every value when none is named,\n"
      "in a form that is the same under every language file:\n"
      "  frequencies in MHz (446.00625; empty for none), tones 94.8, D023N, D023I or off\n"
      "  (a channel on a later copy of a tone the QT/DQT table holds twice: (10) 94.8),\n"
      "  options as the English text in lower case with hyphens (call-momentary, last-used,\n"
      "  level-1, yes, disabled; a list of numbers keeps the number: 0.3, 5), check boxes\n"
      "  on/off, numbers as the editor shows them without\n"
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
      "or a refused value fails the whole profile with its line number, a key given twice\n"
      "with both lines; nothing is saved. A frequency is cleared only by an empty value or\n"
      "off; anything else that is no frequency is refused.\n\nkeys:\n");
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
  if (!p.ok()) return Usage(p.problem, "get");
  if (p.positional.empty()) return Usage("give a data file, then the keys to print", "get");
  RadioImage image;
  int status = kExitFailure;
  if (LoadDataFile(c, p.positional[0], image, status) != CliResult::kOk) return status;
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
  if (p.Has("--json")) {
    PrintJson(image, refs, digits);
    return kExitOk;
  }
  for (const ItemRef& ref : refs) Print(ref.key + " = " + GetItemValue(image, ref, digits));
  return kExitOk;
}

int CmdSet(Context& c, const Args& args) {
  const ParsedArgs p = ParseArgs(args, kSetOptions);
  if (!p.ok()) return Usage(p.problem, "set");
  if (p.positional.empty() || (p.positional.size() < 2 && !p.Has("--from")))
    return Usage("give a data file and at least one KEY=VALUE or --from PROFILE", "set");
  if (p.Has("--yes")) c.yes = true;
  const std::string& path = p.positional[0];
  // Without -o the values are saved back into FILE: the one output that may be an input.
  // The file stays locked from the read to the save, so a second set beside this one reads
  // what this one saved and neither change is lost.
  const std::string out = p.Has("-o") ? p.Value("-o") : path;
  FileLock lock;
  if (!p.Has("-o")) (void)lock.Lock(path);  // a file that cannot be opened fails to load next
  RadioImage image;
  int status = kExitFailure;
  if (LoadDataFile(c, path, image, status) != CliResult::kOk) return status;
  // The profile is read too: it is never the file saved.
  std::vector<std::string> inputs;
  if (p.Has("--from")) inputs.push_back(p.Value("--from"));
  if (auto rc = RefuseOutput(c, out, {inputs, path})) return *rc;

  if (p.Has("--from")) {
    const std::string& from = p.Value("--from");
    std::string text;
    if (const CliSysResult read = ReadProfile(from, text); read.status != CliResult::kOk) {
      const int err = read.error;
      const std::string why =
          err == kNotRegularFile ? FormatText(c.texts.Text(msg::kNotRegularOpen), {from}) : SystemErrorText(err);
      return Fail(c, msg::kCsvCannotRead, FormatText(c.texts.Text(msg::kCsvCannotRead), {from, why}));
    }
    std::vector<ProfileEntry> entries;
    if (const ProfileFindings r = ParseProfile(text, entries); r.status != kFileOk) return ProfileRefused(c, image, r);
    const ProfileFindings r = ApplyProfile(image, entries, c.texts);
    if (r.status != kFileOk) return ProfileRefused(c, image, r);
    for (const auto& [line, warning] : r.warnings)
      PrintNumbered("warning", warning,
                    FormatText(c.texts.Text(msg::kProfileLine), {std::to_string(line), c.texts.Text(warning)}));
  }

  for (std::size_t i = 1; i < p.positional.size(); ++i) {
    const std::string& assignment = p.positional[i];
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return Usage("write each value as KEY=VALUE", "set");
    const std::string key = assignment.substr(0, eq);
    const std::string value = assignment.substr(eq + 1);
    ItemRef ref;
    if (!FindItemRef(key, ref))
      return Fail(c, msg::kUnknownKey, FormatText(c.texts.Text(msg::kUnknownKey), {EchoedInput(key)}));
    // Nothing is saved unless every value was taken: a refusal ends the command here.
    const StoreResult r = SetItemText(image, ref, value, c.texts);
    if (!r.Stored()) return Refused(c, image, r.message, key, value);
    if (r.message != 0) PrintNumbered("warning", r.message, c.texts.Text(r.message));
  }
  return SaveOutput(c, out, BuildDataFile(image), DataFileAccess(image));
}

}  // namespace qrt::cli
