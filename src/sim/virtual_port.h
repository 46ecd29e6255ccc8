#pragma once
// The port name "virtual" as a real serial device: an in-process virtual radio serves a
// pseudo-terminal, and the program opens its slave through the ordinary termios code, so
// everything between the protocol engine and the line is exercised as with a cable. Where
// there is no pseudo-terminal (Windows) the radio serves an in-process line instead, with
// the same checks of speed and framing.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "comm/serial_port.h"
#include "sim/virtual_radio.h"

namespace qrt {

class VirtualRadioHost {
 public:
  static VirtualRadioHost& Instance();

  // Where the in-process radio keeps its memory: $XDG_DATA_HOME/qrt506m/virtual-radio.bin,
  // or ~/.local/share/qrt506m/virtual-radio.bin.
  static std::string DefaultMemoryFile();

  // Settings for the radio's next start (before first use, or after Shutdown): kOk, or
  // kAlreadyRunning while it runs (the settings are not taken). An empty memory file in the
  // config means DefaultMemoryFile().
  SimResult Configure(VirtualRadioConfig config);
  // The slave path, starting the radio on first use; empty when it cannot start (Error()).
  std::string SlavePath();
  std::string Error() const;
  SimResult ErrorCode() const;  // how the last start went
  // A device that reaches the running radio (started by SlavePath) once opened with its
  // SlavePath; nullptr when it is not running.
  std::unique_ptr<SerialDevice> Connect();
  // The running radio, or nullptr (for tests and diagnostics).
  VirtualRadio* Radio();
  // Stops the radio and saves its memory; the next SlavePath starts it again.
  void Shutdown();
  // Takes the radio's memory for one connection and gives it back (VirtualRadio::Claim,
  // Release). Claim returns kOk, or the reason with *why set (kBadConfig: no radio runs).
  SimResult Claim(std::chrono::milliseconds wait, std::string* why);
  void Release();
  VirtualRadioHost(const VirtualRadioHost&) = delete;
  VirtualRadioHost& operator=(const VirtualRadioHost&) = delete;

 private:
  VirtualRadioHost() = default;
  ~VirtualRadioHost();
  mutable std::mutex mu_;
  VirtualRadioConfig config_;
  std::unique_ptr<VirtualRadio> radio_;
  std::string error_;
  SimResult errorCode_ = SimResult::kOk;
};

// A device factory for SerialPort::SetDeviceFactory: "virtual" reaches the in-process
// radio, any other path the system's serial device.
std::function<std::unique_ptr<SerialDevice>(const std::string&)> VirtualAwareFactory();

}  // namespace qrt
