/*
 * Matches command-line arguments against a table of option specs and fills ParsedArgs with flags,
 * values, every value of a repeatable option and positional arguments. Parsing stops at the first
 * problem, which sets a status and a message. Find resolves a name or its alias to its spec, so
 * each result is stored under the spec's main name. ParseArgs leaves `next` at the index where it
 * stopped, which a caller using stopAtPositional reads to find the verb.
 */
#include "cmdline/arg_parser.h"

#include "lang/format.h"

namespace qrt::cmdline {
namespace {

const OptionSpec* Find(std::span<const OptionSpec> options, std::string_view name) {
  for (const OptionSpec& o : options)
    if (name == o.name || (!o.alias.empty() && name == o.alias)) return &o;
  return nullptr;
}

// A lone "-" is not an option, so it is taken as a positional argument.
bool IsOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

}  // namespace

const std::string& ParsedArgs::Value(std::string_view name) const {
  // Static, so the reference returned for an absent option stays valid after the call.
  static const std::string kNone;
  const auto it = values.find(name);
  return it == values.end() ? kNone : it->second;
}

std::vector<std::string> ParsedArgs::All(std::string_view name) const {
  const auto it = lists.find(name);
  return it == lists.end() ? std::vector<std::string>{} : it->second;
}

ParsedArgs ParseArgs(const std::vector<std::string>& args, std::span<const OptionSpec> options, bool stopAtPositional) {
  ParsedArgs p;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The index moves past "--", so with stopAtPositional `next` points at the argument after it;
    // without it, everything after "--" is positional, even text that begins with '-'.
    if (a == "--") {
      ++i;
      if (stopAtPositional) break;
      for (; i < args.size(); ++i) p.positional.push_back(args[i]);
      break;
    }
    if (!IsOption(a)) {
      if (stopAtPositional) break;
      p.positional.push_back(a);
      continue;
    }
    // Everything after '=' is a value, and stays out of every message.
    const auto eq = a.find('=');
    // With no '=', eq is npos and the whole argument is the name; "--port=COM3" gives the name
    // "--port".
    const std::string name = a.substr(0, eq);
    const OptionSpec* option = Find(options, name);
    if (option == nullptr) {
      p.status = CmdlineResult::kUnknownOption;
      p.problem = "unknown option \"" + EchoedInput(name) + "\"";
      break;
    }
    const std::string key(option->name);
    if (!option->takesValue) {
      if (eq != std::string::npos) {
        p.status = CmdlineResult::kTakesNoValue;
        p.problem = name + " takes no value";
        break;
      }
      p.flags.insert(key);
      continue;
    }
    // A repeatable option passes this check however often it is given.
    if (p.values.contains(key) && !option->repeatable) {
      p.status = CmdlineResult::kGivenTwice;
      p.problem = name + " given twice";
      break;
    }
    std::string value;
    if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even when it begins with '-': "--port --yes" gives
      // the port "--yes".
      value = args[++i];
    } else {
      p.status = CmdlineResult::kNeedsValue;
      p.problem = name + " needs " + std::string(option->valueName);
      break;
    }
    if (option->repeatable) p.lists[key].push_back(value);
    // try_emplace keeps the first value of a repeatable option in `values`, while `lists` gets
    // every one.
    p.values.try_emplace(key, std::move(value));
  }
  // After a failure `next` is the index of the argument that failed, because the loop is left
  // before the increment.
  p.next = i;
  return p;
}

}  // namespace qrt::cmdline
