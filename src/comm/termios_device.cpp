// The programming cable on a POSIX serial device: raw 8-bit termios, exclusive access, and
// reads and writes bounded by steady-clock deadlines so a dead adapter never hangs a
// transfer.
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "comm/line_mode.h"
#include "comm/serial_port.h"
#include "util/line_speed.h"

namespace qrt {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, rounded up so that poll never spins on a zero
// time-out while time remains.
int MsLeft(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 60000 ? 60000 : static_cast<int>(ms);
}

// Modem-line ioctls are refused by devices without modem lines (pseudo-terminals, some
// adapters); the cable then simply has no use for them. kOk, or kModeRefused when the
// device has the lines and refused the change.
CommResult ModemIoctl(int fd, unsigned long request, int bits) {
  if (ioctl(fd, request, &bits) == 0) return CommResult::kOk;
  return errno == ENOTTY || errno == EINVAL ? CommResult::kOk : CommResult::kModeRefused;
}

class TermiosDevice final : public SerialDevice {
 public:
  TermiosDevice() = default;
  ~TermiosDevice() override { Close(); }
  TermiosDevice(const TermiosDevice&) = delete;
  TermiosDevice& operator=(const TermiosDevice&) = delete;

  CommResult Open(const std::string& path, OpenFailure& why) override {
    Close();
    if (path.empty()) {
      why.error = ENOENT;
      return CommResult::kOpenFailed;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      why.error = errno;
      return CommResult::kOpenFailed;
    }
    // The kernel raises RTS and DTR on open; RTS keys the radio through the cable, so it
    // drops again before anything else happens (the line settings clear it once more).
    (void)ModemIoctl(fd, TIOCMBIC, TIOCM_RTS);
    termios t{};
    // Not a terminal (a plain file, a directory given by mistake): refuse it.
    if (tcgetattr(fd, &t) != 0) {
      why.error = ENOTTY;
      ::close(fd);
      return CommResult::kOpenFailed;
    }
    // A second program on the same cable would corrupt both transfers. TIOCEXCL stops
    // other opens of the terminal (except by root); the lock also covers root and
    // programs that honour advisory locks.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      why.error = EBUSY;
      ::close(fd);
      return CommResult::kOpenFailed;
    }
    ioctl(fd, TIOCEXCL);
    fd_ = fd;
    RequestLowLatency();
    baud_ = 9600;
    QueryCounters(last_);
    return CommResult::kOk;
  }

  void Close() override {
    if (fd_ < 0) return;
    if (lowLatencySet_) {
      ioctl(fd_, TIOCSSERIAL, &savedSerial_);
      lowLatencySet_ = false;
    }
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
  }

  CommResult SetLine(int baud, char parity, int dataBits, int stopBits) override {
    return ApplyLine(baud, parity, dataBits, stopBits);
  }

  CommResult Write(const std::uint8_t* data, std::size_t n) override { return WriteAll(data, n); }

  std::size_t ReadUntil(std::uint8_t* data, std::size_t n, Clock::time_point deadline) override {
    if (fd_ < 0) return 0;
    std::size_t got = 0;
    bool hungUp = false;
    while (got < n) {
      const ssize_t r = ::read(fd_, data + got, n - got);
      if (r > 0) {
        got += static_cast<std::size_t>(r);
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;  // device gone (EIO)
      // A hung-up terminal (adapter unplugged, the other end of a pseudo-terminal closed)
      // reads as empty while poll reports it readable: once what it still held is read,
      // nothing more can come, and waiting on would wake poll at once for the rest of the
      // wait.
      if (hungUp) break;
      const int ms = MsLeft(deadline);
      if (ms == 0) break;
      pollfd p{fd_, POLLIN, 0};
      const int pr = ::poll(&p, 1, ms);
      if (pr < 0 && errno != EINTR) break;
      if (pr > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
        if (!(p.revents & POLLIN)) break;
        hungUp = true;
      }
    }
    return got;
  }

  std::vector<std::uint8_t> PurgeInput() override {
    std::vector<std::uint8_t> dropped;
    if (fd_ < 0) return dropped;
    // What can be read now is read (and so can be traced) before the flush takes the rest.
    std::uint8_t buf[256];
    while (dropped.size() < 4096) {
      const ssize_t r = ::read(fd_, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      dropped.insert(dropped.end(), buf, buf + r);
    }
    tcflush(fd_, TCIFLUSH);
    return dropped;
  }

  bool LineIsClean() override {
    if (fd_ < 0) return false;
    return CheckLineCounters([this](LineCounters& c) { return QueryCounters(c); }, last_,
                             [](unsigned ms) { SerialPort::Delay(ms); });
  }

  int fd() const override { return fd_; }

 private:
  // kOk, or kModeRefused (not open, or the line cannot take it).
  CommResult ApplyLine(int baud, char parity, int dataBits, int stopBits) {
    if (fd_ < 0) return CommResult::kModeRefused;
    speed_t speed = B9600;
    if (!SpeedOfBaud(baud, speed)) return CommResult::kModeRefused;
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return CommResult::kModeRefused;
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | IGNPAR);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (dataBits) {
      case 5: t.c_cflag |= CS5; break;
      case 6: t.c_cflag |= CS6; break;
      case 7: t.c_cflag |= CS7; break;
      case 8: t.c_cflag |= CS8; break;
      default: return CommResult::kModeRefused;
    }
    switch (parity) {
      case 'N': break;
      case 'E': t.c_cflag |= PARENB; break;
      case 'O': t.c_cflag |= PARENB | PARODD; break;
      case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
      case 'S': t.c_cflag |= PARENB | CMSPAR; break;
      default: return CommResult::kModeRefused;
    }
    if (stopBits == 2)
      t.c_cflag |= CSTOPB;
    else if (stopBits != 1)
      return CommResult::kModeRefused;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (cfsetspeed(&t, speed) != 0) return CommResult::kModeRefused;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) return CommResult::kModeRefused;
    baud_ = baud;
    // The cable takes its power from DTR and is keyed by RTS.
    if (const CommResult r = ModemIoctl(fd_, TIOCMBIS, TIOCM_DTR); r != CommResult::kOk) return r;
    return ModemIoctl(fd_, TIOCMBIC, TIOCM_RTS);
  }

  // kOk when every byte was written, else kWriteFailed.
  CommResult WriteAll(const std::uint8_t* data, std::size_t n) {
    if (fd_ < 0) return CommResult::kWriteFailed;
    // Room for the bytes at the line speed (11 bits a character) twice over, plus slack
    // for an adapter's buffering.
    const auto wire = std::chrono::milliseconds(static_cast<long long>(n) * 11 * 2000 / (baud_ > 0 ? baud_ : 9600));
    const auto deadline = Clock::now() + std::chrono::milliseconds(2000) + wire;
    std::size_t done = 0;
    while (done < n) {
      const ssize_t r = ::write(fd_, data + done, n - done);
      if (r > 0) {
        done += static_cast<std::size_t>(r);
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return CommResult::kWriteFailed;
      const int ms = MsLeft(deadline);
      if (ms == 0) return CommResult::kWriteFailed;
      pollfd p{fd_, POLLOUT, 0};
      const int pr = ::poll(&p, 1, ms);
      if (pr < 0 && errno != EINTR) return CommResult::kWriteFailed;
      if (pr > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT))
        return CommResult::kWriteFailed;
    }
    return CommResult::kOk;
  }

  // USB adapters of the FTDI kind hold received bytes up to their latency timer (16 ms by
  // default) before passing them on; with two turnarounds a block that nearly doubles a
  // read. Devices without the setting (ENOTTY, EINVAL) simply keep their timing; the old
  // flags come back on Close.
  void RequestLowLatency() {
    serial_struct ss{};
    if (ioctl(fd_, TIOCGSERIAL, &ss) != 0) return;
    if (ss.flags & ASYNC_LOW_LATENCY) return;
    savedSerial_ = ss;
    ss.flags |= ASYNC_LOW_LATENCY;
    if (ioctl(fd_, TIOCSSERIAL, &ss) == 0) lowLatencySet_ = true;
  }

  bool QueryCounters(LineCounters& out) const {
    serial_icounter_struct ic{};
    if (ioctl(fd_, TIOCGICOUNT, &ic) != 0) return false;
    out.brk = static_cast<std::uint32_t>(ic.brk);
    out.frame = static_cast<std::uint32_t>(ic.frame);
    return true;
  }

  int fd_ = -1;
  serial_struct savedSerial_{};
  bool lowLatencySet_ = false;
  int baud_ = 9600;
  LineCounters last_;
};

}  // namespace

std::unique_ptr<SerialDevice> MakeTermiosDevice() { return std::make_unique<TermiosDevice>(); }

std::unique_ptr<SerialDevice> MakeSerialDevice() { return MakeTermiosDevice(); }

std::string SerialPortOfNumber(int n) { return "/dev/ttyS" + std::to_string(n - 1); }

}  // namespace qrt
