// The system's serial ports as udev announces them. The ports there at the start come from
// the same sysfs scan as the port list, so that the two agree on what counts as a port.
#include <libudev.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "comm/port_watcher.h"
#include "comm/serial_port.h"

namespace qrt {
namespace {

// udev's own event source once its daemon has set a device up (node made, permissions
// set); the kernel's where no udev daemon runs (a container, a minimal system), whose
// events may come before the node is ready: opening such a port then fails with a message.
const char* MonitorSource() { return ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel"; }

class UdevWatcher final : public PortWatcher {
 public:
  UdevWatcher(udev* u, udev_monitor* m) : udev_(u), monitor_(m) {}
  ~UdevWatcher() override {
    udev_monitor_unref(monitor_);
    udev_unref(udev_);
  }
  UdevWatcher(const UdevWatcher&) = delete;
  UdevWatcher& operator=(const UdevWatcher&) = delete;

  int Fd() const override { return udev_monitor_get_fd(monitor_); }

  std::vector<PortChange> Present() override {
    std::vector<PortChange> out;
    for (const PortInfo& port : ListPorts())
      if (port.path != kVirtualPort) out.push_back({PortChange::Kind::kAppeared, port.path, port.usb});
    return out;
  }

  std::vector<PortChange> TakeChanges() override {
    std::vector<PortChange> out;
    // The monitor's socket does not block: a null device means the queue is empty.
    while (udev_device* dev = udev_monitor_receive_device(monitor_)) {
      const char* action = udev_device_get_action(dev);
      const char* node = udev_device_get_devnode(dev);
      // Consoles, virtual terminals and pseudo-terminals have no device behind them.
      const bool hardware = udev_device_get_parent(dev) != nullptr;
      if (action != nullptr && node != nullptr && hardware) {
        const bool usb = udev_device_get_parent_with_subsystem_devtype(dev, "usb", "usb_device") != nullptr;
        if (std::strcmp(action, "add") == 0)
          out.push_back({PortChange::Kind::kAppeared, node, usb});
        else if (std::strcmp(action, "remove") == 0)
          out.push_back({PortChange::Kind::kGone, node, usb});
      }
      udev_device_unref(dev);
    }
    return out;
  }

 private:
  udev* udev_;
  udev_monitor* monitor_;
};

}  // namespace

CommResult WatchSystemPorts(std::unique_ptr<PortWatcher>& out) {
  udev* u = udev_new();
  if (u == nullptr) return CommResult::kSystemError;
  udev_monitor* m = udev_monitor_new_from_netlink(u, MonitorSource());
  if (m == nullptr) {
    udev_unref(u);
    return CommResult::kNoSystemWatch;
  }
  if (udev_monitor_filter_add_match_subsystem_devtype(m, "tty", nullptr) < 0 || udev_monitor_enable_receiving(m) < 0) {
    udev_monitor_unref(m);
    udev_unref(u);
    return CommResult::kNoSystemWatch;
  }
  out = std::make_unique<UdevWatcher>(u, m);
  return CommResult::kOk;
}

}  // namespace qrt
