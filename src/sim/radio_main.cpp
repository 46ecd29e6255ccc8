// qrt506m-radio: a virtual radio on a pseudo-terminal. The first line on standard output
// is the terminal to open as the serial port; the radio serves until SIGINT or SIGTERM, or
// until a pipe on its standard input ends (so a test that started it through a pipe stops
// it by closing the pipe), and saves its memory on the way out.
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "sim/virtual_port.h"
#include "sim/virtual_radio.h"

namespace {

using qrt::FormatText;

bool ParseInt(const std::string& s, int base, long lo, long hi, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, base);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool Digits(const std::string& s, std::size_t max) {
  if (s.size() > max) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qrt::LangText texts;  // built-in English texts; the radio has no language file of its own
  auto say = [&](int number, std::initializer_list<std::string_view> args = {}) {
    std::cerr << FormatText(texts.Text(number), args) << '\n';
  };

  qrt::VirtualRadioConfig config;
  bool quiet = false, watchStdin = true;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long n = 0;
    bool ok = true;
    if (a == "--help" || a == "-h") {
      std::cout << texts.Text(qrt::msg::kRadioUsage) << '\n';
      return 0;
    } else if (a == "--memory") {
      ok = value(v) && !v.empty();
      if (ok) config.memoryFile = v;
    } else if (a == "--baud") {
      ok = value(v) && ParseInt(v, 10, 50, 230400, n);
      if (ok) config.entryBaud = static_cast<int>(n);
    } else if (a == "--model") {
      ok = value(v) && ParseInt(v, 10, 0, 1, n);
      if (ok) config.model = qrt::ModelRecordForIndex(static_cast<int>(n));
    } else if (a == "--firmware") {
      ok = value(v) && !v.empty() && v.size() <= 7;
      if (ok) config.firmware = v;
    } else if (a == "--serial") {
      ok = value(v) && Digits(v, 12);
      if (ok) config.serialDigits = v;
    } else if (a == "--read-password") {
      ok = value(v) && Digits(v, 6);
      if (ok) config.readPassword = v;
    } else if (a == "--overwrite-password") {
      ok = value(v) && Digits(v, 6);
      if (ok) config.overwritePassword = v;
    } else if (a == "--product-flags") {
      ok = value(v) && ParseInt(v, 16, 0, 255, n);
      if (ok) config.productFlags = static_cast<std::uint8_t>(n);
    } else if (a == "--fault") {
      qrt::Fault f;
      if (!value(v)) {
        ok = false;
      } else if (!qrt::ParseFault(v, f)) {
        say(qrt::msg::kRadioBadFault, {v});
        return 2;
      } else {
        config.faults.push_back(f);
      }
    } else if (a == "--stuck") {
      // Decimal, or hexadecimal after 0x, as a fault's address.
      ok = value(v);
      const bool hex = v.starts_with("0x") || v.starts_with("0X");
      ok = ok && ParseInt(hex ? v.substr(2) : v, hex ? 16 : 10, 0, static_cast<long>(qrt::kImageSize) - 1, n);
      if (ok) config.stuckBytes.insert(static_cast<std::uint16_t>(n));
    } else if (a == "--latency") {
      ok = value(v) && ParseInt(v, 10, 0, 1000, n);
      if (ok) config.adapterLatencyMs = static_cast<int>(n);
    } else if (a == "--entry-delay") {
      ok = value(v) && ParseInt(v, 10, 0, 3000, n);
      if (ok) config.entryAckDelayMs = static_cast<int>(n);
    } else if (a == "--stray-byte") {
      config.strayByteAfterChecksum = true;
    } else if (a == "--pace") {
      config.pace = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--ignore-stdin") {
      watchStdin = false;
    } else {
      ok = false;
    }
    if (!ok) {
      say(qrt::msg::kRadioBadOption, {a});
      std::cerr << texts.Text(qrt::msg::kRadioUsage) << '\n';
      return 2;
    }
  }
  if (config.memoryFile.empty()) config.memoryFile = qrt::VirtualRadioHost::DefaultMemoryFile();
  // Only a pipe (or socket) from whoever started us says by its end that they are gone. A
  // shell gives a background job /dev/null, which ends at once, and a terminal is left to
  // Ctrl+C.
  struct stat in {};
  if (fstat(STDIN_FILENO, &in) != 0 || !(S_ISFIFO(in.st_mode) || S_ISSOCK(in.st_mode))) watchStdin = false;

  std::mutex logMu;
  if (!quiet) {
    config.onEvent = [&logMu](const std::string& line) {
      const auto now = std::chrono::system_clock::now();
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
      const std::time_t t = std::chrono::system_clock::to_time_t(now);
      std::tm tm{};
      localtime_r(&t, &tm);
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d ", tm.tm_hour, tm.tm_min, tm.tm_sec,
                    static_cast<int>(ms));
      std::lock_guard lk(logMu);
      std::cerr << stamp << line << '\n';
    };
  }

  // Signals are taken through a descriptor; the radio's thread inherits the blocked mask.
  sigset_t sigs;
  sigemptyset(&sigs);
  sigaddset(&sigs, SIGINT);
  sigaddset(&sigs, SIGTERM);
  sigaddset(&sigs, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
  std::signal(SIGPIPE, SIG_IGN);  // NOLINT(concurrency-mt-unsafe): set before the radio's thread starts
  const int sigFd = signalfd(-1, &sigs, SFD_CLOEXEC);

  const std::string memoryFile = config.memoryFile;
  const int entryBaud = config.entryBaud;
  qrt::VirtualRadio radio(std::move(config));
  if (radio.Start() != qrt::VirtualRadio::kStarted) {
    say(qrt::msg::kRadioCannotStart, {radio.StartError()});
    return 1;
  }
  std::cout << radio.SlavePath() << std::endl;  // endl: whoever started us waits for this line
  if (!quiet) say(qrt::msg::kRadioReady, {radio.SlavePath(), memoryFile, std::to_string(entryBaud)});

  for (;;) {
    pollfd fds[2] = {{sigFd, POLLIN, 0}, {watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
    const int r = poll(fds, 2, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents & POLLIN) break;
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buf[256];
      const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n <= 0) break;  // end of input: the one who started us is gone
    }
  }
  if (!radio.Stop()) {
    say(qrt::msg::kRadioNotSaved, {memoryFile});
    return 1;
  }
  return 0;
}
