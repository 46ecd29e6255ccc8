#pragma once
// Serial ports coming and going: a programming cable plugged in or pulled out. A watcher is
// waited on through a descriptor, so that the command-line tool's poll loop and a Qt
// QSocketNotifier can both drive it; none of its calls blocks.
#include <memory>
#include <string>
#include <vector>

#include "comm/comm_result.h"

namespace qrt {

struct PortChange {
  enum class Kind { kAppeared, kGone };
  Kind kind = Kind::kAppeared;
  std::string path;  // the name to open: /dev/ttyUSB0, or an entry of a watched folder
  bool usb = false;  // a USB serial adapter; entries of a watched folder never say so
};

class PortWatcher {
 public:
  PortWatcher() = default;
  virtual ~PortWatcher() = default;
  PortWatcher(const PortWatcher&) = delete;
  PortWatcher& operator=(const PortWatcher&) = delete;

  // Readable while changes may be waiting.
  [[nodiscard]] virtual int Fd() const = 0;
  // The ports there now, each as an appearance.
  [[nodiscard]] virtual std::vector<PortChange> Present() = 0;
  // The changes since the last call, oldest first; empty when the descriptor woke for
  // something that changed no port.
  [[nodiscard]] virtual std::vector<PortChange> TakeChanges() = 0;
};

// Character devices, and symbolic links to them, appearing in and vanishing from `dir`
// (a test's folder of virtual radios, or a folder of udev-made links such as
// /dev/serial/by-id). kOk, kNoFolder, or kSystemError (out of descriptors or memory; errno
// tells).
CommResult WatchFolder(const std::string& dir, std::unique_ptr<PortWatcher>& out);
// The system's serial devices as udev adds and removes them: USB adapters, ACM devices.
// kOk, kNoSystemWatch (no udev monitor to be had) or kSystemError.
CommResult WatchSystemPorts(std::unique_ptr<PortWatcher>& out);

}  // namespace qrt
