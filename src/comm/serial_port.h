#pragma once
// The programming cable's serial port on POSIX termios, and the XOR link-key layer on it.
// All operations return non-zero on success and 0 on failure (as the protocol layer
// expects); nothing here shows a message.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qrt {

// Called by the protocol loops between steps: the GUI repaints (input excluded), the CLI
// prints progress. May be empty.
using PumpFn = std::function<void()>;

// Sees every byte on the line (for --trace): direction '>' = sent, '<' = received.
struct TraceSink {
  virtual ~TraceSink() = default;
  virtual void Bytes(char direction, const std::uint8_t* data, std::size_t n, int baud) = 0;
  virtual void Note(const std::string& text) {}
};

// Where the bytes go: a real device, or an in-process virtual radio. The port owns one.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;
  virtual int Open(const std::string& path) = 0;  // 1 ok
  virtual void Close() = 0;
  virtual int SetLine(int baud, char parity, int dataBits, int stopBits) = 0;  // also DTR on, RTS off
  virtual int Write(const std::uint8_t* data, std::size_t n) = 0;              // 1 = all written
  // Reads exactly n bytes before the deadline; returns the count that arrived.
  virtual std::size_t ReadUntil(std::uint8_t* data, std::size_t n, std::chrono::steady_clock::time_point deadline) = 0;
  // Drops what waits in the input; returns the dropped bytes (as far as they could be
  // seen) so that a trace shows what arrived too late or unasked.
  virtual std::vector<std::uint8_t> PurgeInput() = 0;
  virtual int LineIsClean() = 0;  // break/frame counters; unsupported = clean
  virtual int fd() const { return -1; }
  // Why the last Open failed, as an errno value (0 = unknown).
  virtual int LastError() const { return 0; }
  // A device that is no serial line (the virtual radio) names what kept it from opening:
  // the memory file it could not take (EBUSY from LastError: in use) or load (any other).
  // The serial-port advice would mislead there. Empty for a serial device.
  virtual std::string LastErrorText() const { return {}; }
};

std::unique_ptr<SerialDevice> MakeTermiosDevice();

class SerialPort {
 public:
  SerialPort();
  virtual ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  int SetPort(const std::string& path);  // empty keeps the current path; reopens when open
  const std::string& Port() const { return path_; }
  int SetOpen(int want);
  int Open();
  int Close();
  bool IsOpen() const { return open_; }
  int SetMode(std::string mode);  // "9600,N,8,2"; spaces removed
  const std::string& Mode() const { return mode_; }
  std::string GetModeTail() const;  // ",N,8,2"
  int Baud() const;
  int SetReadTimeout(unsigned ms);
  unsigned GetReadTimeout() const { return timeoutMs_; }

  virtual int WriteByte(std::uint8_t value);
  virtual int WriteString(const std::string& text);
  virtual int Write(const std::uint8_t* data, std::size_t length);
  virtual int Read(std::uint8_t* data, std::size_t length);  // 1 only if all bytes came in time
  int LineIsClean();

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
  // The device's own account of the last failed Open (SerialDevice::LastErrorText).
  const std::string& OpenErrorText() const { return openErrorText_; }

 protected:
  int ApplyMode();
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
};

class KeyedSerialPort : public SerialPort {
 public:
  int WriteByte(std::uint8_t value) override;
  int WriteString(const std::string& text) override;
  int Write(const std::uint8_t* data, std::size_t length) override;
  int Read(std::uint8_t* data, std::size_t length) override;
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
};
std::vector<PortInfo> ListPorts();
inline constexpr const char* kVirtualPort = "virtual";

// The port of the "ComPort" setting: a path stands as it is; a number n (the COM port of
// older settings, 1-256, anything else counting as 1) means /dev/ttyS{n-1}.
std::string PortPathFromSetting(const std::string& value);

}  // namespace qrt
