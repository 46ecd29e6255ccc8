#pragma once
// A real pseudo-terminal for the serial-port tests: the code under test opens the slave by
// its path, and a scripted peer thread plays the radio on the master side. tcgetattr on the
// master shows the slave's settings, so the peer sees the baud rate and framing the port
// set, as a radio would hear them.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "util/line_speed.h"

namespace qrt::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline std::string Hex(const Bytes& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (auto v : b) {
    if (!s.empty()) s += ' ';
    s += d[v >> 4];
    s += d[v & 15];
  }
  return s.empty() ? "(nothing)" : s;
}

inline int BaudOf(speed_t s) { return BaudOfSpeed(s); }

class Pty {
 public:
  Pty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0) path_ = ptsname(master_);
    // Holding the slave open keeps the master readable while the port under test is
    // closed and reopened.
    if (!path_.empty()) keeper_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  }
  ~Pty() {
    if (keeper_ >= 0) close(keeper_);
    if (master_ >= 0) close(master_);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  bool ok() const { return master_ >= 0 && keeper_ >= 0; }
  // The radio's end goes away (the virtual radio's process dies): the slave hangs up.
  void CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
  }
  const std::string& path() const { return path_; }

  // Up to n bytes, waiting at most timeoutMs for all of them.
  Bytes Read(std::size_t n, int timeoutMs) {
    Bytes out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      std::uint8_t buf[512];
      const ssize_t r = read(master_, buf, std::min(sizeof buf, n - out.size()));
      if (r > 0)
        out.insert(out.end(), buf, buf + r);
      else if (r < 0 && errno != EAGAIN && errno != EINTR)
        break;
    }
    return out;
  }

  void Write(const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t r = write(master_, bytes.data() + done, bytes.size() - done);
      if (r > 0)
        done += static_cast<std::size_t>(r);
      else if (errno != EINTR && errno != EAGAIN)
        break;
    }
  }

  termios Settings() const {
    termios t{};
    tcgetattr(master_, &t);
    return t;
  }
  int Baud() const {
    termios t = Settings();
    return BaudOf(cfgetospeed(&t));
  }
  // Waits until the port under test has set the given baud rate.
  bool WaitForBaud(int baud, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Baud() != baud) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 private:
  int master_ = -1;
  int keeper_ = -1;
  std::string path_;
};

// The radio's side of one exchange, run on its own thread; it collects what went wrong.
class Peer {
 public:
  explicit Peer(Pty& pty) : pty_(pty) {}
  Pty& pty() { return pty_; }

  bool Expect(const Bytes& want, int timeoutMs = 3000) {
    const Bytes got = pty_.Read(want.size(), timeoutMs);
    if (got == want) return true;
    errors_ += "expected " + Hex(want) + ", got " + Hex(got) + "\n";
    return false;
  }
  // Nothing may arrive for a while.
  void ExpectSilence(int ms) {
    const Bytes got = pty_.Read(1, ms);
    if (!got.empty()) errors_ += "expected nothing, got " + Hex(got) + "\n";
  }
  void Reply(const Bytes& bytes) { pty_.Write(bytes); }
  void Fail(const std::string& why) { errors_ += why + "\n"; }
  const std::string& errors() const { return errors_; }

 private:
  Pty& pty_;
  std::string errors_;
};

// Starts the script; get() on the result joins it and yields its errors ("" = all well).
inline std::future<std::string> RunPeer(Pty& pty, std::function<void(Peer&)> script) {
  return std::async(std::launch::async, [&pty, script = std::move(script)] {
    Peer peer(pty);
    script(peer);
    return peer.errors();
  });
}

}  // namespace qrt::test
