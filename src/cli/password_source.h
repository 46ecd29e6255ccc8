#pragma once
// Where a radio password comes from on the command line. The digits of an option are seen
// by every user of the system in the process list, so a file (or standard input) and the
// environment are the ways meant for scripts; the option stays for old scripts.
#include <optional>
#include <string>
#include <string_view>

#include "cmdline/arg_parser.h"

namespace qrt::cli {

struct PasswordSources {
  std::string_view digitsOption;  // "--password DIGITS"
  std::string_view fileOption;    // "--password-file FILE", "-" for standard input
  const char* environment;        // variable holding the digits
};

// The first line of a file (of standard input for "-"), without its line end, into `out`.
// Returns 0 or the errno value of the open or read; EFBIG for a first line far longer than
// any password.
int ReadPasswordLine(const std::string& path, std::string& out);

// The password an option or the environment gives (options first); nullopt when none
// does, and the terminal prompt asks. A problem goes to `problem` as a usage message,
// which never holds the password.
std::optional<std::string> GivenPassword(const cmdline::ParsedArgs& p, const PasswordSources& from,
                                         std::string& problem);

}  // namespace qrt::cli
