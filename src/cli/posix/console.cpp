// The tool on Linux: signals for Ctrl+C, SIGTERM, SIGHUP and SIGQUIT, termios for the password prompt,
// glibc's cookie stream for stdout and poll for the station's loop.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "cli/cli_terminal.h"
#include "cli/console.h"
#include "comm/port_watcher.h"
#include "station/station.h"

namespace qrt::cli {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
int g_wake[2] = {-1, -1};

extern "C" void OnInterrupt(int) {
  g_interrupted = g_interrupted + 1;
  const int saved = errno;
  const char one = 1;
  if (g_wake[1] >= 0 && ::write(g_wake[1], &one, 1) < 0) {
    // A full pipe already wakes the loop.
  }
  errno = saved;
}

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

InterruptGuard::InterruptGuard() {
  g_interrupted = 0;
  if (g_wake[0] < 0 && ::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked password prompt returns at once
  // A closed terminal or a dropped SSH connection (SIGHUP) and Ctrl+\ (SIGQUIT) end a
  // transfer as cleanly as SIGTERM: the radio is told, the port closed, the row logged.
  for (const int sig : kEndSignals) sigaction(sig, &sa, nullptr);
}

InterruptGuard::~InterruptGuard() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (const int sig : kEndSignals) sigaction(sig, &sa, nullptr);
}

bool InterruptGuard::Raised() { return g_interrupted != 0; }

int InterruptGuard::Count() { return g_interrupted; }

void GuardStandardStreams() {
  // A reader that leaves (a pipe into head) must not end the process by a signal in the
  // middle of its work, which may be a write to a radio: the failed write is seen instead.
  std::signal(SIGPIPE, SIG_IGN);  // NOLINT(concurrency-mt-unsafe): before any thread starts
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

int StandardOutputError() { return g_outputError.load(); }

bool StdinIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

std::optional<std::string> ReadHiddenLine() {
  const int fd = STDIN_FILENO;
  termios old{};
  const bool tty = tcgetattr(fd, &old) == 0;
  if (tty) {
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  std::string text;
  bool ok = false;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n == 1) {
      if (c == '\n' || c == '\r') {
        ok = true;
        break;
      }
      if (text.size() < 64) text += c;
      continue;
    }
    if (n < 0 && errno == EINTR && !g_interrupted) continue;
    break;  // end of input, or interrupted
  }
  if (tty) tcsetattr(fd, TCSAFLUSH, &old);
  if (!ok) {
    std::fill(text.begin(), text.end(), '\0');
    if (tty) std::fputc('\n', stderr);
    return std::nullopt;
  }
  return text;
}

std::string ProgramFolder() {
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  const std::string path(exe, static_cast<size_t>(n));
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void WaitForStationEvents(PortWatcher& watcher, const Station& station) {
  pollfd fds[3] = {{watcher.Fd(), POLLIN, 0}, {station.WakeFd(), POLLIN, 0}, {g_wake[0], POLLIN, 0}};
  if (::poll(fds, 3, -1) < 0) return;  // EINTR: the caller looks at what the signal did
  if (fds[2].revents & POLLIN) {
    char drain[16];
    while (::read(g_wake[0], drain, sizeof drain) > 0) {
    }
  }
}

}  // namespace qrt::cli
