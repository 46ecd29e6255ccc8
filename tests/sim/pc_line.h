#pragma once
// The program's end of the cable in the simplest form: the radio's slave terminal opened
// with plain termios, raw 8-bit, speed and stop bits as the test chooses. Independent of
// the project's own serial code, so the radio is checked against the protocol itself.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "util/line_speed.h"

namespace qrt::test {

class PcLine {
 public:
  explicit PcLine(const std::string& path) { fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); }
  ~PcLine() {
    if (fd_ >= 0) ::close(fd_);
  }
  PcLine(const PcLine&) = delete;
  PcLine& operator=(const PcLine&) = delete;
  bool ok() const { return fd_ >= 0; }

  bool Set(int baud, int stopBits = 2) {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD | (stopBits == 2 ? CSTOPB : 0);
    speed_t s = B9600;
    if (!SpeedOfBaud(baud, s)) return false;
    cfsetspeed(&t, s);
    return tcsetattr(fd_, TCSANOW, &t) == 0;
  }

  bool Send(const std::vector<std::uint8_t>& bytes) {
    tcflush(fd_, TCIFLUSH);  // as the program does before every write
    return ::write(fd_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  }
  bool Send(std::initializer_list<std::uint8_t> bytes) { return Send(std::vector<std::uint8_t>(bytes)); }
  bool Send(const std::string& text) { return Send(std::vector<std::uint8_t>(text.begin(), text.end())); }

  // Up to n bytes, whatever arrived before the time-out.
  std::vector<std::uint8_t> Read(std::size_t n, int timeoutMs = 1000) {
    std::vector<std::uint8_t> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      std::uint8_t buf[512];
      const ssize_t r = ::read(fd_, buf, std::min(sizeof buf, n - out.size()));
      if (r > 0) out.insert(out.end(), buf, buf + r);
    }
    return out;
  }
  // One byte, or -1 when none came.
  int Byte(int timeoutMs = 1000) {
    const auto b = Read(1, timeoutMs);
    return b.empty() ? -1 : b[0];
  }

 private:
  int fd_ = -1;
};

}  // namespace qrt::test
