/*
 * Reads a radio password from the command line's sources without putting it in a message.
 * ReadPasswordLine takes the first line of a file or of standard input one byte at a time.
 * GivenPassword picks the digits option, the file option or the environment variable, in that
 * order, and checks that the text is up to 6 decimal digits. Text that is rejected or read
 * incompletely is wiped before returning.
 */
#include "cli/password_source.h"
#include "cli/console.h"
#include "lang/format.h"
#include "model/data_password.h"
#include "util/secret.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qrt::cli {
using cmdline::ParsedArgs;
namespace {

// A first line longer than this is no password, whatever else it is.
constexpr std::size_t kLineLimit = 64;

}  // namespace

CliSysResult ReadPasswordLine(const std::string& path, std::string& out) {
  out.clear();
  const bool stdinPath = path == "-";
  // Standard input is read from its descriptor as it is; any other path is opened, and errno from
  // a failed open is returned.
  const int fd = stdinPath ? STDIN_FILENO : OpenForReading(path);
  if (fd < 0) return {CliResult::kCannotRead, errno};
  int err = 0;
  // One byte at a time: standard input is not read past the line the password is on.
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0) {
      // A read cut short by a signal is retried rather than counted as a failure.
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    // The end of input ends the line too, so a file without a final line feed still gives its
    // password.
    if (n == 0 || c == '\n') break;
    // The 65th byte of a line fails with EFBIG and stops the read.
    if (out.size() >= kLineLimit) {
      err = EFBIG;
      break;
    }
    out += c;
  }
  // Only a descriptor this function opened is closed; standard input stays open for the verb.
  if (!stdinPath) ::close(fd);
  // Drops the carriage return of a line that ended in CR LF.
  if (err == 0 && !out.empty() && out.back() == '\r') out.pop_back();
  if (err == 0) return {};
  WipeSecret(out);
  return {CliResult::kCannotRead, err};
}

GivenPasswordResult GivenPassword(const ParsedArgs& p, const PasswordSources& from) {
  std::string problem;
  const bool digits = p.Has(from.digitsOption), file = p.Has(from.fileOption);
  // Giving both options is a usage error, even if both hold the same digits.
  if (digits && file) {
    return {CliResult::kUsage, std::nullopt,
            "give only one of " + std::string(from.digitsOption) + " and " + std::string(from.fileOption)};
  }
  std::string text;
  if (digits) {
    text = p.Value(from.digitsOption);
    if (!IsPasswordDigits(text)) problem = std::string(from.digitsOption) + " takes up to 6 decimal digits";
  } else if (file) {
    const std::string& path = p.Value(from.fileOption);
    // Messages name standard input in words and quote a file name, but never include the line that
    // was read.
    const std::string shown = path == "-" ? std::string("standard input") : "\"" + path + "\"";
    if (const CliSysResult read = ReadPasswordLine(path, text); read.status != CliResult::kOk) {
      const int err = read.error;
      problem = err == EFBIG ? "the first line of " + shown + " is far too long for a password"
                             : "cannot read the password from " + shown + ": " + SystemErrorText(err);
    } else if (!IsPasswordDigits(text)) {
      problem = "the first line of " + shown + " must hold up to 6 decimal digits (none for an empty password)";
    }
  } else if (const char* env = std::getenv(from.environment); env != nullptr) {
    text = env;
    if (!IsPasswordDigits(text)) problem = std::string(from.environment) + " must hold up to 6 decimal digits";
  } else {
    // No source is given: status kOk with no password, so the caller falls back to the terminal
    // prompt.
    return {};
  }
  if (!problem.empty()) {
    // Rejected text is wiped before returning, and the problem text names only the source, never
    // the digits.
    WipeSecret(text);
    return {CliResult::kUsage, std::nullopt, std::move(problem)};
  }
  return {CliResult::kOk, std::move(text), {}};
}

}  // namespace qrt::cli
