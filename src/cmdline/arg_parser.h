#pragma once
// The one argument parser of the programs' command lines: qrt506m-cli's global options
// before the verb, every verb's own arguments and qrt506m-radio's options go through it, so
// that all of them take "--name value", "--name=value", "--" and flags alike and report a
// problem the same way. A problem text names an option but never repeats a value: a value
// may be a password.
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/cmdline_result.h"

namespace qrt::cmdline {

struct OptionSpec {
  std::string_view name;     // "--port", "-o"
  std::string_view alias{};  // another spelling ("--output", "-y"), or empty
  bool takesValue = false;
  std::string_view valueName = "a value";  // in "NAME needs ..."
  bool repeatable = false;                 // may be given more than once (ParsedArgs::All)
};

struct ParsedArgs {
  CmdlineResult status = CmdlineResult::kOk;
  std::string problem;  // with a failure: what is wrong, as a usage message; else empty
  std::map<std::string, std::string, std::less<>> values;              // by OptionSpec::name; a repeatable's first
  std::map<std::string, std::vector<std::string>, std::less<>> lists;  // every value of a repeatable
  std::set<std::string, std::less<>> flags;                            // by OptionSpec::name
  std::vector<std::string> positional;
  // With stopAtPositional: the index of the first argument left for the caller.
  std::size_t next = 0;

  bool ok() const { return status == CmdlineResult::kOk; }
  bool Has(std::string_view name) const { return values.contains(name) || flags.contains(name); }
  // The option's value; empty when it was not given.
  const std::string& Value(std::string_view name) const;
  // Every value of a repeatable option in the order given; empty when it was not given.
  std::vector<std::string> All(std::string_view name) const;
};

// Parses `args` against `options`. Parsing ends at the first problem: `status` says which,
// `problem` says it to the user. With
// stopAtPositional it also ends before the first positional argument (or after "--"),
// and `next` tells where: the global options end at the verb.
ParsedArgs ParseArgs(const std::vector<std::string>& args, std::span<const OptionSpec> options,
                     bool stopAtPositional = false);

}  // namespace qrt::cmdline
