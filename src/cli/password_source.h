#pragma once
// Where a radio password comes from on the command line. The digits of an option are seen
// by every user of the system in the process list, so a file (or standard input) and the
// environment are the ways meant for scripts; the option stays for old scripts.
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_result.h"
#include "cmdline/arg_parser.h"

namespace qrt::cli {

struct PasswordSources {
  std::string_view digitsOption;  // "--password DIGITS"
  std::string_view fileOption;    // "--password-file FILE", "-" for standard input
  const char* environment;        // variable holding the digits
};

// The first line of a file (of standard input for "-"), without its line end, into `out`.
// kOk, or kCannotRead with the errno value of the open or read; EFBIG for a first line far
// longer than any password (`out` is then wiped).
CliSysResult ReadPasswordLine(const std::string& path, std::string& out);

struct [[nodiscard]] GivenPasswordResult {
  CliResult status = CliResult::kOk;    // kOk, or kUsage
  std::optional<std::string> password;  // kOk: the digits; nullopt when none was given
  std::string problem;                  // kUsage: the usage message, never holding the password
};
// The password an option or the environment gives (options first); none when none does,
// and the terminal prompt asks. kOk, or kUsage with the problem.
GivenPasswordResult GivenPassword(const cmdline::ParsedArgs& p, const PasswordSources& from);

}  // namespace qrt::cli
