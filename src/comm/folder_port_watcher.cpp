// A folder of ports, watched with inotify. Events are taken one by one, so that a radio
// unplugged and plugged back between two looks still counts as plugged in again; only when
// the kernel's queue overflowed is the whole folder looked at afresh.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <set>

#include "comm/port_watcher.h"

namespace qrt {
namespace {

namespace fs = std::filesystem;

// An entry that leads to a character device (a link is followed).
bool IsCharDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::set<std::string> CharDevicesIn(const std::string& dir) {
  std::set<std::string> found;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (IsCharDevice(it->path().string())) found.insert(it->path().string());
  return found;
}

class FolderWatcher final : public PortWatcher {
 public:
  FolderWatcher(int fd, std::string dir) : fd_(fd), dir_(std::move(dir)), known_(CharDevicesIn(dir_)) {}
  ~FolderWatcher() override { ::close(fd_); }
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  int Fd() const override { return fd_; }

  std::vector<PortChange> Present() override {
    std::vector<PortChange> out;
    for (const std::string& path : known_) out.push_back({PortChange::Kind::kAppeared, path, false});
    return out;
  }

  std::vector<PortChange> TakeChanges() override {
    std::vector<PortChange> out;
    bool rescan = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // EAGAIN: drained
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF)) rescan = true;
        if (e->len > 0) Take(e->mask, (fs::path(dir_) / e->name).string(), out);
      }
    }
    if (rescan) Rescan(out);
    return out;
  }

 private:
  int fd_;
  std::string dir_;
  std::set<std::string> known_;

  void Take(std::uint32_t mask, const std::string& path, std::vector<PortChange>& out) {
    const bool known = known_.contains(path);
    // A new entry under a known name (a link renamed over it) is another radio.
    if (known && (mask & (IN_DELETE | IN_MOVED_FROM | IN_CREATE | IN_MOVED_TO))) {
      known_.erase(path);
      out.push_back({PortChange::Kind::kGone, path, false});
    }
    if ((mask & (IN_CREATE | IN_MOVED_TO | IN_ATTRIB)) && !known_.contains(path) && IsCharDevice(path)) {
      known_.insert(path);
      out.push_back({PortChange::Kind::kAppeared, path, false});
    }
  }

  void Rescan(std::vector<PortChange>& out) {
    std::set<std::string> now = CharDevicesIn(dir_);
    for (const std::string& path : known_)
      if (!now.contains(path)) out.push_back({PortChange::Kind::kGone, path, false});
    for (const std::string& path : now)
      if (!known_.contains(path)) out.push_back({PortChange::Kind::kAppeared, path, false});
    known_ = std::move(now);
  }
};

}  // namespace

CommResult WatchFolder(const std::string& dir, std::unique_ptr<PortWatcher>& out) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return CommResult::kNoFolder;
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return CommResult::kSystemError;
  // IN_ATTRIB: a device node whose permissions udev has just set may open only now.
  constexpr std::uint32_t kEvents =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
  if (::inotify_add_watch(fd, dir.c_str(), kEvents) < 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return err == ENOENT || err == ENOTDIR ? CommResult::kNoFolder : CommResult::kSystemError;
  }
  // Entries made before the watch are in the first look, those after it in an event: no
  // gap between the two.
  out = std::make_unique<FolderWatcher>(fd, dir);
  return CommResult::kOk;
}

}  // namespace qrt
