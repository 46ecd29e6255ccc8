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
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/arg_parser.h"
#include "cmdline/terminal_text.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "sim/virtual_port.h"
#include "sim/virtual_radio.h"

namespace {

using qrt::FormatText;

// The whole of `s` as a number in `base`, if it is one from `lo` to `hi`.
std::optional<long> ParseInt(const std::string& s, int base, long lo, long hi) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, base);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return std::nullopt;
  return v;
}

bool Digits(const std::string& s, std::size_t max) {
  if (s.size() > max) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The options, read by the command line's parser: "--name value" and "--name=value"
// alike, and a problem names an option without repeating its value (it may be a password).
constexpr qrt::cmdline::OptionSpec kOptions[] = {
    {"--help", "-h"},
    {"--memory", {}, true, "a file name"},
    {"--baud", {}, true, "a speed"},
    {"--model", {}, true, "0 or 1"},
    {"--firmware", {}, true, "a text"},
    {"--serial", {}, true, "digits"},
    {"--read-password", {}, true, "digits"},
    {"--overwrite-password", {}, true, "digits"},
    {"--product-flags", {}, true, "a hexadecimal number"},
    {"--fault", {}, true, "KIND:STEP[:ADDRESS]", true},
    {"--stuck", {}, true, "an address", true},
    {"--latency", {}, true, "milliseconds"},
    {"--entry-delay", {}, true, "milliseconds"},
    {"--stray-byte"},
    {"--pace"},
    {"--link", {}, true, "a path"},
    {"--quiet"},
    {"--ignore-stdin"},
    {"--echo"},
    {"--loopback"},
    {"--loopback-fault", {}, true, "KIND:N"},
};

// Decimal, or hexadecimal after 0x, as a fault's address.
std::optional<long> ParseAddress(const std::string& v) {
  const bool hex = v.starts_with("0x") || v.starts_with("0X");
  return ParseInt(hex ? v.substr(2) : v, hex ? 16 : 10, 0, static_cast<long>(qrt::kImageSize) - 1);
}

}  // namespace

int main(int argc, char** argv) {
  qrt::LangText texts;  // built-in English texts; the radio has no language file of its own
  auto say = [&](int number, std::initializer_list<std::string_view> args = {}) {
    std::cerr << qrt::cmdline::OneLine(FormatText(texts.Text(number), args)) << '\n';
  };
  auto usage = [&] { std::cerr << texts.Text(qrt::msg::kRadioUsage) << '\n'; };

  const std::vector<std::string> args(argv + 1, argv + argc);
  const qrt::cmdline::ParsedArgs p = qrt::cmdline::ParseArgs(args, kOptions);
  if (p.Has("--help")) {
    std::cout << texts.Text(qrt::msg::kRadioUsage) << '\n';
    return 0;
  }
  if (!p.problem.empty() || !p.positional.empty()) {
    // A stray argument is not repeated either: it may be a password that lost its option.
    std::cerr << "qrt506m-radio: " << qrt::cmdline::OneLine(p.problem.empty() ? "unexpected argument" : p.problem)
              << '\n';
    usage();
    return 2;
  }

  qrt::VirtualRadioConfig config;
  // Each value given, checked; the first bad one is named by its option only.
  const char* bad = nullptr;
  auto take = [&](const char* name, auto&& accept) {
    if (bad == nullptr && p.Has(name) && !accept(p.Value(name))) bad = name;
  };
  take("--memory", [&](const std::string& v) {
    config.memoryFile = v;
    return !v.empty();
  });
  take("--baud", [&](const std::string& v) {
    const std::optional<long> n = ParseInt(v, 10, 50, 230400);
    if (n) config.entryBaud = static_cast<int>(*n);
    return n.has_value();
  });
  take("--model", [&](const std::string& v) {
    const std::optional<long> n = ParseInt(v, 10, 0, 1);
    if (n) config.model = qrt::ModelRecordForIndex(static_cast<int>(*n));
    return n.has_value();
  });
  take("--firmware", [&](const std::string& v) {
    config.firmware = v;
    return !v.empty() && v.size() <= 7;
  });
  take("--serial", [&](const std::string& v) {
    config.serialDigits = v;
    return Digits(v, 12);
  });
  take("--read-password", [&](const std::string& v) {
    config.readPassword = v;
    return Digits(v, 6);
  });
  take("--overwrite-password", [&](const std::string& v) {
    config.overwritePassword = v;
    return Digits(v, 6);
  });
  take("--product-flags", [&](const std::string& v) {
    const std::optional<long> n = ParseInt(v, 16, 0, 255);
    if (n) config.productFlags = static_cast<std::uint8_t>(*n);
    return n.has_value();
  });
  take("--latency", [&](const std::string& v) {
    const std::optional<long> n = ParseInt(v, 10, 0, 1000);
    if (n) config.adapterLatencyMs = static_cast<int>(*n);
    return n.has_value();
  });
  take("--entry-delay", [&](const std::string& v) {
    const std::optional<long> n = ParseInt(v, 10, 0, 3000);
    if (n) config.entryAckDelayMs = static_cast<int>(*n);
    return n.has_value();
  });
  for (const std::string& v : p.All("--stuck")) {
    const std::optional<long> n = ParseAddress(v);
    if (!n) {
      if (bad == nullptr) bad = "--stuck";
      continue;
    }
    config.stuckBytes.insert(static_cast<std::uint16_t>(*n));
  }
  if (bad != nullptr) {
    say(qrt::msg::kRadioBadOption, {bad});
    usage();
    return 2;
  }
  for (const std::string& v : p.All("--fault")) {
    const std::optional<qrt::Fault> f = qrt::ParseFault(v);
    if (!f) {
      // A fault is no secret: it is shown, cut short and with its control codes escaped.
      say(qrt::msg::kRadioBadFault, {qrt::EchoedInput(v)});
      return 2;
    }
    config.faults.push_back(*f);
  }
  // Only wires on the line: there is no memory to keep, and none is taken from a radio.
  config.loop = p.Has("--echo") || p.Has("--loopback");
  if (p.Has("--loopback-fault")) {
    const std::optional<qrt::LoopFault> loopFault =
        p.Has("--loopback") ? qrt::ParseLoopFault(p.Value("--loopback-fault")) : std::nullopt;
    if (!loopFault) {
      say(qrt::msg::kRadioBadOption, {"--loopback-fault"});
      usage();
      return 2;
    }
    config.loopFault = *loopFault;
  }
  config.strayByteAfterChecksum = p.Has("--stray-byte");
  config.pace = p.Has("--pace");
  const bool quiet = p.Has("--quiet");
  const std::string link = p.Value("--link");
  if (p.Has("--link") && link.empty()) {
    say(qrt::msg::kRadioBadOption, {"--link"});
    usage();
    return 2;
  }
  bool watchStdin = !p.Has("--ignore-stdin");
  if (config.loop)
    config.memoryFile.clear();
  else if (config.memoryFile.empty())
    config.memoryFile = qrt::VirtualRadioHost::DefaultMemoryFile();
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
  if (const qrt::SimResult started = radio.Start(); started != qrt::SimResult::kOk) {
    // A memory file in use is a second radio on the same memory, not a fault of this one.
    const std::string why = started == qrt::SimResult::kMemoryInUse
                                ? FormatText(texts.Text(qrt::msg::kVirtualMemoryInUse), {memoryFile})
                                : radio.StartError();
    say(qrt::msg::kRadioCannotStart, {why});
    return 1;
  }
  // The link stands for the cable being plugged in: it appears only once the radio answers,
  // and never replaces what is already there (another radio's link, a user's file).
  if (!link.empty() && ::symlink(radio.SlavePath().c_str(), link.c_str()) != 0) {
    say(qrt::msg::kRadioNoLink, {link, qrt::SystemErrorText(errno)});
    (void)radio.Stop();  // the link's failure is what this run reports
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
      if (read(STDIN_FILENO, buf, sizeof buf) <= 0) break;  // end of input: the one who started us is gone
    }
  }
  // Unplugged: the link goes first, so that nobody opens a terminal that is about to close.
  // A link that was replaced meanwhile is someone else's.
  if (!link.empty()) {
    std::error_code ec;
    if (std::filesystem::read_symlink(link, ec) == radio.SlavePath()) ::unlink(link.c_str());
  }
  if (radio.Stop() != qrt::SimResult::kOk) {
    say(qrt::msg::kRadioNotSaved, {memoryFile});
    return 1;
  }
  return 0;
}
