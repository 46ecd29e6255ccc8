#pragma once
// The programming cable's serial port on POSIX termios, and the XOR link-key layer on it.
// The port's operations return a CommResult; nothing here shows a message or knows one
// (the connection layer, src/comm/op_connection.h, turns a failed open into the user's
// message).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/comm_result.h"
#include "comm/line_watch.h"

namespace qrt {

class LangText;

// Called by the protocol loops between steps: the GUI repaints (input excluded), the CLI
// prints progress. May be empty.
using PumpFn = std::function<void()>;

// Sees every byte on the line (for --trace): direction '>' = sent, '<' = received.
struct TraceSink {
  virtual ~TraceSink() = default;
  virtual void Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) = 0;
  virtual void Note(const std::string& text) {}
};

// Why a device would not open.
struct OpenFailure {
  // An errno value (EACCES, EBUSY, ENOENT, ENOTTY...); 0 when unknown.
  int error = 0;
  // A device that is no serial line (the virtual radio) names what kept it from opening:
  // the memory file it could not take (error EBUSY: in use) or load (any other). The
  // serial-port advice would mislead there. Empty for a serial device.
  std::string text;
};

// Where the bytes go: a real device, or an in-process virtual radio. The port owns one.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  // kOk, or kOpenFailed with `why` filled in.
  virtual CommResult Open(const std::string& path, OpenFailure& why) = 0;
  virtual void Close() = 0;
  // Also DTR on, RTS off: kOk, or kModeRefused (not open, or the line cannot take it).
  virtual CommResult SetLine(int baud, char parity, int dataBits, int stopBits) = 0;
  // kOk when every byte was written, else kWriteFailed.
  virtual CommResult Write(const std::uint8_t* data, std::size_t n) = 0;
  // Reads exactly n bytes before the deadline; returns the count that arrived.
  virtual std::size_t ReadUntil(std::uint8_t* data, std::size_t n, std::chrono::steady_clock::time_point deadline) = 0;
  // Drops what waits in the input; returns the dropped bytes (as far as they could be
  // seen) so that a trace shows what arrived too late or unasked.
  virtual std::vector<std::uint8_t> PurgeInput() = 0;
  virtual bool LineIsClean() = 0;  // break/frame counters; unsupported = clean
  virtual int fd() const { return -1; }
};

// The system's serial device: termios on Linux (termios_device.cpp), a COM port on Windows
// (win32/com_device.cpp).
std::unique_ptr<SerialDevice> MakeSerialDevice();
std::unique_ptr<SerialDevice> MakeTermiosDevice();

class SerialPort {
 public:
  SerialPort();
  virtual ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Names the port; empty keeps the current one. An open port is closed and opened again
  // on the new one (OpenError() then tells whether that went).
  void SetPort(const std::string& path);
  const std::string& Port() const { return path_; }
  // Opens the named port in the current mode: kOk, kNotOpen (no port named), kOpenFailed
  // or kModeRefused (the port is then open).
  CommResult Open();
  void Close();
  bool IsOpen() const { return open_; }
  // "9600,N,8,2" (spaces removed), applied at once to an open port: kOk or kModeRefused;
  // a closed port takes it at the next Open and gives kOk.
  CommResult SetMode(std::string mode);
  const std::string& Mode() const { return mode_; }
  std::string GetModeTail() const;  // ",N,8,2"
  int Baud() const;
  void SetReadTimeout(unsigned ms) { timeoutMs_ = ms; }
  unsigned GetReadTimeout() const { return timeoutMs_; }

  // kOk, kNotOpen or kWriteFailed.
  virtual CommResult WriteByte(std::uint8_t value);
  virtual CommResult WriteString(const std::string& text);
  virtual CommResult Write(const std::uint8_t* data, std::size_t length);
  // kOk only when all `length` bytes came before the read time-out; else kNotOpen or
  // kTimeout.
  virtual CommResult Read(std::uint8_t* data, std::size_t length);
  // False when the device counted a break or a framing error since the last call.
  bool LineIsClean();

  static void Delay(unsigned ms);  // sleeps to a steady-clock deadline

  void SetPump(PumpFn pump) { pump_ = std::move(pump); }
  void PumpOneMessage() const {
    if (pump_) pump_();
  }
  void SetTrace(TraceSink* sink) { trace_ = sink; }
  // Replaces the device factory (the virtual radio, tests); default is termios.
  void SetDeviceFactory(std::function<std::unique_ptr<SerialDevice>(const std::string& path)> f);

  std::size_t PartialReads() const { return partialReads_; }
  // errno of the last failed Open (EACCES, EBUSY, ENOENT, ENOTTY...), 0 after a good one.
  int OpenError() const { return openError_; }
  // The device's own account of the last failed Open (OpenFailure::text).
  const std::string& OpenErrorText() const { return openErrorText_; }
  // What the line showed since the port was last opened (or why it would not open).
  LineWatch& Watch() { return watch_; }
  const LineWatch& Watch() const { return watch_; }

 protected:
  CommResult ApplyMode();
  std::string path_;
  std::string mode_ = "9600,N,8,2";
  unsigned timeoutMs_ = 1000;
  bool open_ = false;
  std::unique_ptr<SerialDevice> dev_;
  std::function<std::unique_ptr<SerialDevice>(const std::string&)> factory_;
  PumpFn pump_;
  TraceSink* trace_ = nullptr;
  std::size_t partialReads_ = 0;
  int openError_ = 0;
  std::string openErrorText_;
  LineWatch watch_;
};

class KeyedSerialPort : public SerialPort {
 public:
  CommResult WriteByte(std::uint8_t value) override;
  CommResult WriteString(const std::string& text) override;
  CommResult Write(const std::uint8_t* data, std::size_t length) override;
  CommResult Read(std::uint8_t* data, std::size_t length) override;
  void ResetKey() { SetKey(0); }
  void SetKey(std::uint8_t key) { key_ = key; }
  std::uint8_t Key() const { return key_; }

 private:
  std::uint8_t key_ = 0;
};

// Serial devices of the system for the port list: the virtual radio first, then sysfs
// devices (USB adapters with maker and product, ACM devices, real on-board UARTs).
struct PortInfo {
  std::string path;         // "/dev/ttyUSB0", or "virtual"
  std::string description;  // "FTDI FT232R USB UART", "Virtual radio"
  bool usb = false;
  // A description of the program's own words rather than the device's: the virtual radio,
  // or a serial port named by its UART type or driver (`detail`, empty when neither is known).
  enum class Named : std::uint8_t { kByDevice, kVirtualRadio, kSerialPort };
  Named named = Named::kByDevice;
  std::string detail;
};
std::vector<PortInfo> ListPorts();
// The port's description in the language in force: the device's own words stay as they are.
std::string PortDescription(const PortInfo& port, const LangText& t);
inline constexpr const char* kVirtualPort = "virtual";

// The port of the "ComPort" setting: a path stands as it is; a number n (the COM port of
// older settings, 1-256, anything else counting as 1) means the system's n-th serial port
// (SerialPortOfNumber).
std::string PortPathFromSetting(const std::string& value);
// The system's name of its n-th serial port (1-based): /dev/ttyS{n-1} on Linux, COMn on
// Windows.
std::string SerialPortOfNumber(int n);

}  // namespace qrt
