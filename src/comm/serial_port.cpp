/*
 * Wraps one SerialDevice, made by the factory or by MakeSerialDevice, behind a port that keeps the
 * path, the mode string and the read time-out. Open makes and opens the device, then applies the
 * mode; Close drops it again. Every byte sent, received or purged is passed to the LineWatch and,
 * when set, to the trace sink. KeyedSerialPort puts an XOR layer over the same calls. The free
 * functions turn a "ComPort" setting into a path and name a port in the language in force.
 */
#include "comm/serial_port.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <thread>

#include "comm/line_mode.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/msg_desktop.h"
#include "util/text.h"

namespace qrt {

using Clock = std::chrono::steady_clock;

SerialPort::SerialPort() = default;

// Closes the device directly, with no trace note.
SerialPort::~SerialPort() {
  if (dev_) dev_->Close();
}

// Only an already open port is reopened; a closed one just takes the new path.
void SerialPort::SetPort(const std::string& path) {
  if (!path.empty()) path_ = path;
  if (!open_) return;
  Close();
  // The result stays in OpenError(): naming a port is no exchange that could fail.
  (void)Open();
}

// openError_ starts as ENOENT, so the return for an empty path leaves that code; a factory that
// gives no device reports 0 to the watch.
CommResult SerialPort::Open() {
  if (open_) Close();
  openError_ = ENOENT;
  openErrorText_.clear();
  if (path_.empty()) {
    watch_.OpenFailed(ENOENT);
    return CommResult::kNotOpen;
  }
  dev_ = factory_ ? factory_(path_) : MakeSerialDevice();
  if (!dev_) {
    watch_.OpenFailed(0);
    return CommResult::kOpenFailed;
  }
  if (OpenFailure why; dev_->Open(path_, why) != CommResult::kOk) {
    openError_ = why.error;
    watch_.OpenFailed(openError_);
    openErrorText_ = std::move(why.text);
    dev_.reset();
    if (trace_) trace_->Note("cannot open " + path_);
    return CommResult::kOpenFailed;
  }
  open_ = true;
  openError_ = 0;
  // The watch restarts here, so its report covers only the line since this open.
  watch_.Reset();
  if (trace_) trace_->Note("open " + path_);
  // A line that cannot take the mode stays open, as the caller closes it on the failure.
  return ApplyMode();
}

void SerialPort::Close() {
  if (!open_) return;
  open_ = false;
  if (dev_) {
    dev_->Close();
    dev_.reset();
  }
  if (trace_) trace_->Note("close");
}

CommResult SerialPort::ApplyMode() {
  if (!open_ || !dev_) return CommResult::kNotOpen;
  LineMode m;
  // A mode that cannot be parsed is refused without reaching the device.
  if (ParseMode(mode_, m) != CommResult::kOk) return CommResult::kModeRefused;
  const bool ok = dev_->SetLine(m.baud, m.parity, m.dataBits, m.stopBits) == CommResult::kOk;
  if (trace_) trace_->Note((ok ? "mode " : "mode refused ") + mode_);
  return ok ? CommResult::kOk : CommResult::kModeRefused;
}

CommResult SerialPort::SetMode(std::string mode) {
  // "9600, N, 8, 2" is stored as "9600,N,8,2"; it is stored even when the open port then refuses
  // it.
  mode.erase(std::remove(mode.begin(), mode.end(), ' '), mode.end());
  mode_ = std::move(mode);
  return open_ ? ApplyMode() : CommResult::kOk;
}

// From the first comma on, comma included: "9600,N,8,2" gives ",N,8,2"; no comma gives "".
std::string SerialPort::GetModeTail() const {
  const auto comma = mode_.find(',');
  return comma == std::string::npos ? std::string() : mode_.substr(comma);
}

int SerialPort::Baud() const {
  int baud = 0;
  // Reads the leading digits only: "9600,N,8,2" gives 9600; a mode not starting with a digit
  // leaves 0.
  std::from_chars(mode_.data(), mode_.data() + mode_.size(), baud);
  return baud;
}

// The calls name SerialPort::Write, not the virtual one, so KeyedSerialPort's XOR, applied before
// it calls these, is not applied a second time.
CommResult SerialPort::WriteByte(std::uint8_t value) { return SerialPort::Write(&value, 1); }

CommResult SerialPort::WriteString(const std::string& text) {
  return SerialPort::Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

CommResult SerialPort::Write(const std::uint8_t* data, std::size_t length) {
  if (!open_ || !dev_) return CommResult::kNotOpen;
  // A reply always follows the write that provokes it; whatever is waiting now is stale.
  const std::vector<std::uint8_t> dropped = dev_->PurgeInput();
  // Purged bytes still count as received, so the watch's report includes late or unasked replies.
  watch_.Received(dropped.data(), dropped.size());
  if (trace_ && !dropped.empty()) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "input purged before the write: " + std::to_string(dropped.size()) + " byte(s)";
    for (std::uint8_t b : dropped) {
      text += ' ';
      text += kHex[b >> 4];
      text += kHex[b & 0x0F];
    }
    trace_->Note(text);
  }
  const bool ok = dev_->Write(data, length) == CommResult::kOk;
  // Recorded as sent even when the write failed.
  watch_.Sent(data, length);
  if (trace_) {
    trace_->Bytes('>', data, length, Baud());
    if (!ok) trace_->Note("write failed");
  }
  return ok ? CommResult::kOk : CommResult::kWriteFailed;
}

CommResult SerialPort::Read(std::uint8_t* data, std::size_t length) {
  if (!open_ || !dev_) return CommResult::kNotOpen;
  // A zero-length read succeeds at once, without touching the device.
  if (length == 0) return CommResult::kOk;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  const std::size_t got = dev_->ReadUntil(data, length, deadline);
  watch_.Received(data, got);
  if (trace_ && got > 0) trace_->Bytes('<', data, got, Baud());
  if (got < length) {
    // Counted only when some but not all bytes came; a read that got nothing is a plain time-out.
    if (got > 0) ++partialReads_;
    if (trace_) trace_->Note("read timed out: " + std::to_string(got) + " of " + std::to_string(length) + " bytes");
    return CommResult::kTimeout;
  }
  return CommResult::kOk;
}

bool SerialPort::LineIsClean() { return open_ && dev_ && dev_->LineIsClean(); }

void SerialPort::Delay(unsigned ms) { std::this_thread::sleep_until(Clock::now() + std::chrono::milliseconds(ms)); }

void SerialPort::SetDeviceFactory(std::function<std::unique_ptr<SerialDevice>(const std::string& path)> f) {
  factory_ = std::move(f);
}

// The link key: every byte on the wire is XORed with it, both ways.

CommResult KeyedSerialPort::WriteByte(std::uint8_t value) {
  return SerialPort::WriteByte(static_cast<std::uint8_t>(value ^ key_));
}

// Goes through the keyed Write, which applies the key; the base WriteString would send the text
// unkeyed.
CommResult KeyedSerialPort::WriteString(const std::string& text) {
  return KeyedSerialPort::Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

CommResult KeyedSerialPort::Write(const std::uint8_t* data, std::size_t length) {
  // Keyed in a copy so the caller's data stays unchanged; with key 0x5A, 0x41 goes out as 0x1B.
  std::vector<std::uint8_t> copy(data, data + length);
  for (auto& b : copy) b ^= key_;
  return SerialPort::Write(copy.data(), copy.size());
}

CommResult KeyedSerialPort::Read(std::uint8_t* data, std::size_t length) {
  // Read into scratch, so a short read leaves the caller's buffer untouched.
  std::vector<std::uint8_t> scratch(length);
  // The caller's buffer stays as it was unless every byte came.
  if (const CommResult r = SerialPort::Read(scratch.data(), length); r != CommResult::kOk) return r;
  for (std::size_t i = 0; i < length; ++i) data[i] = scratch[i] ^ key_;
  return CommResult::kOk;
}

std::string PortPathFromSetting(const std::string& value) {
  std::string v(Trim(value));
  // "/dev/ttyUSB0" is returned trimmed as it stands; only all-digit text counts as a number, and
  // empty text means port 1.
  const bool number = !v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!v.empty() && !number) return v;
  long n = 1;
  if (number) {
    n = 0;
    for (char c : v) {
      n = n * 10 + (c - '0');
      // Stops as soon as the value passes 256, which keeps long digit strings from overflowing:
      // "300" goes 3, 30, 300 and stops, then counts as 1, as do "0" and "999".
      if (n > 256) break;
    }
  }
  if (n < 1 || n > 256) n = 1;
  return SerialPortOfNumber(static_cast<int>(n));
}

std::string PortDescription(const PortInfo& port, const LangText& t) {
  // kByDevice falls through to the device's own description.
  switch (port.named) {
    case PortInfo::Named::kVirtualRadio: return t.Text(msg::kPortVirtualRadio);
    case PortInfo::Named::kSerialPort:
      return port.detail.empty() ? t.Text(msg::kPortSerial) : FormatText(t.Text(msg::kPortSerialOf), {port.detail});
    case PortInfo::Named::kByDevice: break;
  }
  return port.description;
}

}  // namespace qrt
