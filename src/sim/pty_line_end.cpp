// The radio's end of the wire on Linux: the master side of a pseudo-terminal, whose slave
// the program opens through its ordinary termios code.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "comm/serial_port.h"
#include "lang/format.h"
#include "sim/line_end.h"
#include "util/line_speed.h"

namespace qrt {
namespace {

int PollMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>(left.count() + 1, 60'000));
}

class PtyLineEnd final : public RadioLineEnd {
 public:
  PtyLineEnd() = default;
  ~PtyLineEnd() override { Close(); }
  PtyLineEnd(const PtyLineEnd&) = delete;
  PtyLineEnd& operator=(const PtyLineEnd&) = delete;

  SimResult Open(std::string& error) override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
      error = std::string("pseudo-terminal: ") + SystemErrorText(errno);
      Close();
      return SimResult::kNoLine;
    }
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) {
      error = std::string("pseudo-terminal name: ") + SystemErrorText(errno);
      Close();
      return SimResult::kNoLine;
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
      return SimResult::kNoLine;
    }
    return SimResult::kOk;
  }

  void Close() override {
    for (int* fd : {&master_, &slaveKeep_, &wake_}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
  }

  const std::string& PortName() const override { return slavePath_; }

  SimResult Settings(int& baud, bool& twoStop, bool& framingOk) const override {
    termios t{};
    // On a pseudo-terminal the master reports the settings the program made on the slave.
    if (tcgetattr(master_, &t) != 0) return SimResult::kNoLine;
    baud = BaudOfSpeed(cfgetospeed(&t));
    twoStop = (t.c_cflag & CSTOPB) != 0;
    framingOk = (t.c_cflag & CSIZE) == CS8 && (t.c_cflag & PARENB) == 0;
    return SimResult::kOk;
  }

  SimResult Receive(std::deque<LineByte>& in, Clock::time_point deadline, const std::atomic<bool>& stop) override {
    for (;;) {
      if (stop.load()) return SimResult::kStopped;
      pollfd fds[2] = {{master_, POLLIN, 0}, {wake_, POLLIN, 0}};
      const int timeout = PollMs(deadline);
      const int r = poll(fds, 2, timeout);
      if (r < 0) {
        if (errno == EINTR) continue;
        return SimResult::kLineFailed;
      }
      if (stop.load()) return SimResult::kStopped;
      if (r == 0) {
        if (Clock::now() >= deadline) return SimResult::kTimeout;
        continue;
      }
      if (fds[0].revents & POLLIN) {
        int baud = 0;
        bool twoStop = false, framingOk = false;
        // A line that cannot be asked gives the bytes speed 0, which no session has.
        (void)Settings(baud, twoStop, framingOk);
        std::uint8_t buf[512];
        const ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) {
          for (ssize_t i = 0; i < n; ++i) in.push_back({buf[i], baud, twoStop, framingOk});
          return SimResult::kOk;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) return SimResult::kLineFailed;
      }
      if (fds[0].revents & (POLLHUP | POLLERR) || !(fds[0].revents & POLLIN)) {
        // Nobody holds the slave (or a passing error): nothing can arrive; wait a little
        // rather than spin on a level-triggered hang-up.
        pollfd w{wake_, POLLIN, 0};
        poll(&w, 1, std::min(PollMs(deadline), 20));
        if (Clock::now() >= deadline) return SimResult::kTimeout;
      }
    }
  }

  SimResult Send(const std::uint8_t* data, std::size_t n, Clock::time_point giveUp,
                 const std::atomic<bool>& stop) override {
    std::size_t done = 0;
    while (done < n) {
      if (stop.load()) return SimResult::kStopped;
      const ssize_t w = write(master_, data + done, n - done);
      if (w > 0) {
        done += static_cast<std::size_t>(w);
        continue;
      }
      if (w < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (Clock::now() >= giveUp) return SimResult::kTimeout;
        pollfd p{master_, POLLOUT, 0};
        poll(&p, 1, 50);
        continue;
      }
      return SimResult::kLineFailed;
    }
    return SimResult::kOk;
  }

  void Wake() override {
    const std::uint64_t one = 1;
    if (wake_ >= 0) (void)!::write(wake_, &one, sizeof one);
  }

  // The program in this process opens the slave through the ordinary termios code.
  std::unique_ptr<SerialDevice> Connect() override { return MakeTermiosDevice(); }

 private:
  std::string slavePath_;
  int master_ = -1;
  int slaveKeep_ = -1;  // keeps the slave side alive while the program closes and reopens it
  int wake_ = -1;       // eventfd that interrupts poll on a stop
};

}  // namespace

std::shared_ptr<RadioLineEnd> MakeRadioLineEnd() { return std::make_shared<PtyLineEnd>(); }

}  // namespace qrt
