#include "cli/cli_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "files/atomic_file.h"
#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/messages.h"

namespace qrt::cli {
namespace {

// The first failure of a write to standard output, reported once at the end: stdio keeps
// only that a write failed, not why.
std::atomic<int> g_outputError{0};

ssize_t WriteStandardOutput(void*, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(STDOUT_FILENO, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int expected = 0;
      g_outputError.compare_exchange_strong(expected, n < 0 ? errno : EIO);
      return done > 0 ? static_cast<ssize_t>(done) : -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

// A standard descriptor the caller closed is opened on /dev/null the wrong way round, so
// that a file or serial port opened later cannot take its number (and receive what was
// meant for the terminal), while every use of it still fails.
void KeepOpen(int fd, int flags) {
  if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) return;
  const int null = ::open("/dev/null", flags);
  if (null >= 0 && null != fd) {
    ::dup2(null, fd);
    ::close(null);
  }
}

}  // namespace

void GuardStandardStreams() {
  KeepOpen(STDIN_FILENO, O_WRONLY);
  KeepOpen(STDOUT_FILENO, O_RDONLY);
  KeepOpen(STDERR_FILENO, O_RDONLY);
  // stdout through a stream that keeps the reason of a failed write (glibc lets stdout be
  // replaced); buffered as the standard stream is.
  cookie_io_functions_t io{};
  io.write = WriteStandardOutput;
  if (FILE* out = ::fopencookie(nullptr, "w", io)) {
    std::fflush(stdout);
    std::setvbuf(out, nullptr, ::isatty(STDOUT_FILENO) != 0 ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = out;
  }
}

std::optional<MessageBox> OutputRefusal(const Context& c, const std::string& path, OutputRule rule) {
  if (!c.texts.Path().empty()) rule.inputs.push_back(c.texts.Path());
  rule.yes = rule.yes || c.yes;
  const OutputJudgement j = JudgeOutput(path, rule);
  const LangText& t = c.texts;
  switch (j.verdict) {
    case OutputVerdict::kWrite: return std::nullopt;
    case OutputVerdict::kSameAsInput:
      return ErrorBox(t, msg::kOutputIsInput, FormatText(t.Text(msg::kOutputIsInput), {path, j.input}));
    case OutputVerdict::kFolder:
      return ErrorBox(t, msg::kOutputIsFolder, FormatText(t.Text(msg::kOutputIsFolder), {path}));
    case OutputVerdict::kExists:
      return ErrorBox(t, msg::kFileExists, FormatText(t.Text(msg::kAddYes), {t.Text(msg::kFileExists) + " " + path}));
    case OutputVerdict::kCannotSave: return WriteFailureBox(j.error, path, t);
  }
  return WriteFailureBox(EINVAL, path, t);
}

std::optional<int> RefuseOutput(const Context& c, const std::string& path, OutputRule rule) {
  const std::optional<MessageBox> box = OutputRefusal(c, path, std::move(rule));
  if (!box) return std::nullopt;
  return Fail(c, box->number, box->text);
}

int SaveOutput(const Context& c, const std::string& path, std::span<const std::uint8_t> bytes, NewFileAccess access) {
  if (IsStandardOutput(path)) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) return kExitOk;
    return kExitFailure;  // reported by FinishStandardOutput
  }
  const int err = WriteFileAtomically(path, bytes, access);
  if (err == 0) return kExitOk;
  const MessageBox box = WriteFailureBox(err, path, c.texts);
  return Fail(c, box.number, box.text);
}

int FinishStandardOutput(const Context& c, int status) {
  errno = 0;
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  int err = g_outputError.load();
  if (err == 0) err = errno != 0 ? errno : EIO;
  if (err != EPIPE) Fail(c, msg::kOutputLost, FormatText(c.texts.Text(msg::kOutputLost), {SystemErrorText(err)}));
  return status == kExitOk ? c.outputLostStatus : std::max(status, c.outputLostStatus);
}

}  // namespace qrt::cli
