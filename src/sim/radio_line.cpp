#include "sim/radio_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "lang/format.h"
#include "util/line_speed.h"

namespace qrt {

RadioLine::RadioLine(int entryBaud, int latencyMs, ViolationFn violate)
    : entryBaud_(entryBaud), latencyMs_(latencyMs), violate_(std::move(violate)) {}

bool RadioLine::Open(std::string& error) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    error = std::string("pseudo-terminal: ") + SystemErrorText(errno);
    Close();
    return false;
  }
  char name[128];
  if (ptsname_r(master_, name, sizeof name) != 0) {
    error = std::string("pseudo-terminal name: ") + SystemErrorText(errno);
    Close();
    return false;
  }
  slavePath_ = name;
  // Holding the slave open keeps the master from seeing a hang-up each time the program
  // closes its port, and keeps the line settings between its connections.
  slaveKeep_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (slaveKeep_ >= 0) {
    termios t{};
    if (tcgetattr(slaveKeep_, &t) == 0) {
      cfmakeraw(&t);
      t.c_cflag |= CLOCAL | CREAD;
      cfsetspeed(&t, B9600);
      tcsetattr(slaveKeep_, TCSANOW, &t);
    }
  }
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake_ < 0) {
    error = std::string("eventfd: ") + SystemErrorText(errno);
    Close();
    return false;
  }
  return true;
}

void RadioLine::Close() {
  for (int* fd : {&master_, &slaveKeep_, &wake_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

namespace {

int PollMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(left.count() + 1, 60'000));
}

}  // namespace

bool RadioLine::Settings(int& baud, bool& twoStop, bool& framingOk) const {
  termios t{};
  // On a pseudo-terminal the master reports the settings the program made on the slave.
  if (tcgetattr(master_, &t) != 0) return false;
  baud = BaudOfSpeed(cfgetospeed(&t));
  twoStop = (t.c_cflag & CSTOPB) != 0;
  framingOk = (t.c_cflag & CSIZE) == CS8 && (t.c_cflag & PARENB) == 0;
  return true;
}

void RadioLine::SleepUntil(Clock::time_point t) {
  std::unique_lock lk(stopMu_);
  stopCv_.wait_until(lk, t, [this] { return stop_.load(); });
}

void RadioLine::AccountIncoming(std::size_t n, int baud) {
  if (!pace_.load() || baud <= 0) return;
  const auto charTime = std::chrono::nanoseconds(11'000'000'000LL / baud);
  wireFree_ = std::max(wireFree_, Clock::now()) + charTime * static_cast<long>(n);
}

bool RadioLine::Fill(Clock::time_point deadline) {
  for (;;) {
    if (StopRequested()) return false;
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int timeout = PollMs(deadline);
    const int r = poll(fds, 2, timeout);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (StopRequested()) return false;
    if (r == 0) {
      if (Clock::now() >= deadline) return false;
      continue;
    }
    if (fds[0].revents & POLLIN) {
      int baud = 0;
      bool twoStop = false, framingOk = false;
      Settings(baud, twoStop, framingOk);
      std::uint8_t buf[512];
      const ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) in_.push_back({buf[i], baud, twoStop, framingOk});
        AccountIncoming(static_cast<std::size_t>(n), baud);
        return true;
      }
      if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) return false;
    }
    if (fds[0].revents & (POLLHUP | POLLERR) || !(fds[0].revents & POLLIN)) {
      // Nobody holds the slave (or a passing error): nothing can arrive; wait a little
      // rather than spin on a level-triggered hang-up.
      SleepUntil(std::min(deadline, Clock::now() + std::chrono::milliseconds(20)));
      if (Clock::now() >= deadline) return false;
    }
  }
}

namespace {
constexpr char kProgramText[] = "PROGRAM";
constexpr char kTestText[] = "SRGURN ";
constexpr std::size_t kEntryLen = 7;
}  // namespace

RadioLine::Entry RadioLine::EntryMatch() const {
  if (in_.size() < kEntryLen) return kNoEntry;
  for (const Entry which : {kProgramEntry, kTestEntry}) {
    const char* s = which == kProgramEntry ? kProgramText : kTestText;
    bool match = true;
    for (std::size_t i = 0; i < kEntryLen && match; ++i)
      match = in_[i].raw == static_cast<std::uint8_t>(s[i]) && in_[i].baud == entryBaud_;
    if (match) return which;
  }
  return kNoEntry;
}

bool RadioLine::EntryPrefixPending() const {
  if (in_.empty() || in_.size() >= kEntryLen) return false;
  for (const char* s : {kProgramText, kTestText}) {
    bool match = true;
    for (std::size_t i = 0; i < in_.size() && match; ++i)
      match = in_[i].raw == static_cast<std::uint8_t>(s[i]) && in_[i].baud == entryBaud_;
    if (match) return true;
  }
  return false;
}

void RadioLine::RequestStop() {
  {
    std::lock_guard lk(stopMu_);
    stop_.store(true);
  }
  stopCv_.notify_all();
  const std::uint64_t one = 1;
  if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
}

void RadioLine::BeginSession(int baud) {
  key_ = 0;
  oneStopReported_ = framingReported_ = false;
  sessionBaud_ = baud;
}

RadioLine::Entry RadioLine::WaitForEntry() {
  while (!StopRequested()) {
    if (in_.empty()) {
      Fill(Clock::now() + std::chrono::hours(1));
      continue;
    }
    if (const Entry which = EntryMatch(); which != kNoEntry) {
      in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(kEntryLen));
      return which;
    }
    if (EntryPrefixPending()) {
      const std::size_t had = in_.size();
      Fill(Clock::now() + std::chrono::milliseconds(50));
      if (in_.size() != had) continue;
    }
    in_.pop_front();
  }
  return kNoEntry;
}

RadioLine::Entry RadioLine::TakeEntry() {
  const Entry which = EntryMatch();
  if (which != kNoEntry) in_.erase(in_.begin(), in_.begin() + static_cast<std::ptrdiff_t>(kEntryLen));
  return which;
}

RadioLine::Got RadioLine::Next(std::uint8_t& b, Clock::time_point deadline) {
  bool garbageRun = false;
  for (;;) {
    if (in_.empty()) {
      if (!Fill(deadline)) return StopRequested() ? Got::Stop : Got::Timeout;
      continue;
    }
    if (EntryMatch() != kNoEntry) return Got::Reentry;
    if (EntryPrefixPending() && in_.front().baud != sessionBaud_) {
      // Perhaps the program starts over: give the rest of the entry string a moment.
      const std::size_t had = in_.size();
      Fill(std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
      if (StopRequested()) return Got::Stop;
      if (in_.size() != had) continue;
    }
    const InByte x = in_.front();
    in_.pop_front();
    if (x.baud != sessionBaud_) {
      if (!garbageRun) {
        violate_(Violation::WrongBaud, "bytes at " + std::to_string(x.baud) + " baud during a " +
                                           std::to_string(sessionBaud_) + " baud session");
      }
      garbageRun = true;
      continue;
    }
    if (!x.twoStop && !oneStopReported_) {
      oneStopReported_ = true;
      violate_(Violation::OneStopBit, "command bytes sent with 1 stop bit");
    }
    if (!x.framingOk && !framingReported_) {
      framingReported_ = true;
      violate_(Violation::BadFraming, "command bytes not sent as 8 data bits without parity");
    }
    b = static_cast<std::uint8_t>(x.raw ^ key_);
    return Got::Byte;
  }
}

void RadioLine::PushBack(std::uint8_t decoded) {
  in_.push_front({static_cast<std::uint8_t>(decoded ^ key_), sessionBaud_, true, true});
}

bool RadioLine::Send(const std::uint8_t* data, std::size_t n) {
  std::vector<std::uint8_t> out(data, data + n);
  for (auto& b : out) b ^= key_;
  if (latencyMs_ > 0) SleepUntil(Clock::now() + std::chrono::milliseconds(latencyMs_));
  const bool pace = Pacing();
  int baud = 0;
  bool twoStop = false, framingOk = false;
  if (pace) Settings(baud, twoStop, framingOk);
  const auto charTime = baud > 0 ? std::chrono::nanoseconds(11'000'000'000LL / baud) : std::chrono::nanoseconds(0);
  std::size_t done = 0;
  const auto giveUp = Clock::now() + std::chrono::seconds(2);
  while (done < out.size()) {
    std::size_t chunk = out.size() - done;
    if (pace && baud > 0) {
      // A byte is there once its last stop bit has left the radio. The bytes of one reply
      // follow each other back to back: their times count from the start of the reply, so
      // a late wake-up does not push every later byte back, and all bytes whose time has
      // come go out in one write.
      if (done == 0) wireFree_ = std::max(wireFree_, Clock::now());
      wireFree_ += charTime;
      SleepUntil(wireFree_);
      chunk = 1;
      const auto now = Clock::now();
      while (done + chunk < out.size() && wireFree_ + charTime <= now) {
        wireFree_ += charTime;
        ++chunk;
      }
    }
    if (StopRequested()) return false;
    lastSentAt_ = Clock::now();
    const ssize_t w = write(master_, out.data() + done, chunk);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (Clock::now() >= giveUp) return false;
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 50);
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace qrt
