// Ports coming and going on Windows, seen by looking at the port list again: the CLI's
// station loop wakes at least twice a second to ask. The desktop program may react to
// WM_DEVICECHANGE instead; both end in the same list.
#include <chrono>
#include <map>

#include "comm/port_watcher.h"
#include "comm/serial_port.h"

namespace qrt {
namespace {

std::map<std::string, bool> PortsNow() {
  std::map<std::string, bool> now;
  for (const PortInfo& p : ListPorts())
    if (p.path != kVirtualPort) now.emplace(p.path, p.usb);
  return now;
}

class PollingWatcher final : public PortWatcher {
 public:
  PollingWatcher() : known_(PortsNow()) {}

  // No descriptor: the front end polls (Windows has no poll on a port list).
  int Fd() const override { return -1; }

  std::vector<PortChange> Present() override {
    std::vector<PortChange> out;
    for (const auto& [path, usb] : known_) out.push_back({PortChange::Kind::kAppeared, path, usb});
    return out;
  }

  std::vector<PortChange> TakeChanges() override {
    const std::map<std::string, bool> now = PortsNow();
    std::vector<PortChange> out;
    for (const auto& [path, usb] : known_)
      if (now.find(path) == now.end()) out.push_back({PortChange::Kind::kGone, path, usb});
    for (const auto& [path, usb] : now)
      if (known_.find(path) == known_.end()) out.push_back({PortChange::Kind::kAppeared, path, usb});
    known_ = now;
    return out;
  }

 private:
  std::map<std::string, bool> known_;
};

}  // namespace

CommResult WatchSystemPorts(std::unique_ptr<PortWatcher>& out) {
  out = std::make_unique<PollingWatcher>();
  return CommResult::kOk;
}

// Windows has no folder of device nodes to watch: --watch names no ports there.
CommResult WatchFolder(const std::string&, std::unique_ptr<PortWatcher>& out) {
  out.reset();
  return CommResult::kNoFolder;
}

}  // namespace qrt
