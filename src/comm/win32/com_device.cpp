// The programming cable on a Windows COM port: the line set through a DCB, reads and
// writes bounded by the same steady-clock deadlines as on Linux through COMMTIMEOUTS, and
// the port opened for this program alone.
#include <windows.h>

#include <cerrno>
#include <chrono>

#include "comm/line_mode.h"
#include "comm/serial_port.h"
#include "util/win32/wide.h"

namespace qrt {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, rounded up so that a read never spins on a zero
// time-out while time remains.
DWORD MsLeft(Clock::time_point deadline) {
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 60000 ? 60000 : static_cast<DWORD>(ms);
}

// "COM7" and "com7" name the device \\.\COM7: without the prefix, COM10 and above cannot
// be opened at all. A path ("\\.\COM7", a file given by mistake) is opened as it is.
std::wstring DevicePath(const std::string& path) {
  if (path.find_first_of(":/\\") != std::string::npos) return win32::Widen(path);
  return L"\\\\.\\" + win32::Widen(path);
}

// The errno the connection layer turns into its message: another program holds the port
// (Windows refuses the open with access denied), no such port, or no serial device.
int OpenErrno(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY: return EBUSY;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DEV_NOT_EXIST: return ENOENT;
    default: return win32::ErrnoOf(error);
  }
}

BYTE ParityOf(char parity) {
  switch (parity) {
    case 'E': return EVENPARITY;
    case 'O': return ODDPARITY;
    case 'M': return MARKPARITY;
    case 'S': return SPACEPARITY;
    default: return NOPARITY;
  }
}

class ComDevice final : public SerialDevice {
 public:
  ComDevice() = default;
  ~ComDevice() override { Close(); }
  ComDevice(const ComDevice&) = delete;
  ComDevice& operator=(const ComDevice&) = delete;

  CommResult Open(const std::string& path, OpenFailure& why) override {
    Close();
    if (path.empty()) {
      why.error = ENOENT;
      return CommResult::kOpenFailed;
    }
    // No sharing: a second program on the same cable would corrupt both transfers.
    const HANDLE h = CreateFileW(DevicePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      why.error = OpenErrno(GetLastError());
      return CommResult::kOpenFailed;
    }
    // RTS keys the radio through the cable: it drops before anything else happens.
    EscapeCommFunction(h, CLRRTS);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // A file or another device given by mistake has no line state: refuse it.
    if (!GetCommState(h, &dcb)) {
      why.error = ENOTTY;
      CloseHandle(h);
      return CommResult::kOpenFailed;
    }
    h_ = h;
    baud_ = 9600;
    ClearErrors(nullptr);
    brk_ = frame_ = 0;
    last_ = {};
    return CommResult::kOk;
  }

  void Close() override {
    if (h_ == INVALID_HANDLE_VALUE) return;
    // What was written leaves before the port closes: the radio must hear the last "E".
    FlushFileBuffers(h_);
    CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

  CommResult SetLine(int baud, char parity, int dataBits, int stopBits) override {
    return ApplyLine(baud, parity, dataBits, stopBits);
  }

  CommResult Write(const std::uint8_t* data, std::size_t n) override { return WriteAll(data, n); }

  std::size_t ReadUntil(std::uint8_t* data, std::size_t n, Clock::time_point deadline) override {
    if (h_ == INVALID_HANDLE_VALUE) return 0;
    std::size_t got = 0;
    while (got < n) {
      const DWORD ms = MsLeft(deadline);
      if (ms == 0) break;
      // Returns at once with what is there; with nothing there, at the first byte or when
      // the time left has passed.
      COMMTIMEOUTS t{};
      if (!GetCommTimeouts(h_, &t)) break;
      t.ReadIntervalTimeout = MAXDWORD;
      t.ReadTotalTimeoutMultiplier = MAXDWORD;
      t.ReadTotalTimeoutConstant = ms;
      if (!SetCommTimeouts(h_, &t)) break;
      DWORD r = 0;
      if (!ReadFile(h_, data + got, static_cast<DWORD>(n - got), &r, nullptr)) break;  // device gone
      got += r;
    }
    return got;
  }

  std::vector<std::uint8_t> PurgeInput() override {
    std::vector<std::uint8_t> dropped;
    if (h_ == INVALID_HANDLE_VALUE) return dropped;
    // What can be read now is read (and so can be traced) before the purge takes the rest.
    COMMTIMEOUTS t{};
    if (GetCommTimeouts(h_, &t)) {
      t.ReadIntervalTimeout = MAXDWORD;
      t.ReadTotalTimeoutMultiplier = 0;
      t.ReadTotalTimeoutConstant = 0;
      if (SetCommTimeouts(h_, &t)) {
        std::uint8_t buf[256];
        while (dropped.size() < 4096) {
          DWORD r = 0;
          if (!ReadFile(h_, buf, sizeof buf, &r, nullptr) || r == 0) break;
          dropped.insert(dropped.end(), buf, buf + r);
        }
      }
    }
    PurgeComm(h_, PURGE_RXCLEAR);
    return dropped;
  }

  bool LineIsClean() override {
    if (h_ == INVALID_HANDLE_VALUE) return false;
    return CheckLineCounters([this](LineCounters& c) { return QueryCounters(c); }, last_,
                             [](unsigned ms) { SerialPort::Delay(ms); });
  }

 private:
  // kOk, or kModeRefused (not open, or the line cannot take it).
  CommResult ApplyLine(int baud, char parity, int dataBits, int stopBits) {
    if (h_ == INVALID_HANDLE_VALUE || baud <= 0 || dataBits < 5 || dataBits > 8) return CommResult::kModeRefused;
    if (stopBits != 1 && stopBits != 2) return CommResult::kModeRefused;
    if (parity != 'N' && parity != 'E' && parity != 'O' && parity != 'M' && parity != 'S')
      return CommResult::kModeRefused;
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(h_, &dcb)) return CommResult::kModeRefused;
    dcb.BaudRate = static_cast<DWORD>(baud);
    dcb.ByteSize = static_cast<BYTE>(dataBits);
    dcb.Parity = ParityOf(parity);
    dcb.StopBits = stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = parity != 'N' ? TRUE : FALSE;
    // Raw bytes: no flow control, nothing replaced or dropped, no stop on an error.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    // The cable takes its power from DTR and is keyed by RTS.
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    if (!SetCommState(h_, &dcb)) return CommResult::kModeRefused;
    baud_ = baud;
    // Devices without modem lines refuse these; the cable then simply has no use for them.
    EscapeCommFunction(h_, SETDTR);
    EscapeCommFunction(h_, CLRRTS);
    return CommResult::kOk;
  }

  // kOk when every byte was written, else kWriteFailed.
  CommResult WriteAll(const std::uint8_t* data, std::size_t n) {
    if (h_ == INVALID_HANDLE_VALUE) return CommResult::kWriteFailed;
    // Room for the bytes at the line speed (11 bits a character) twice over, plus slack
    // for an adapter's buffering.
    const auto wire = static_cast<DWORD>(static_cast<long long>(n) * 11 * 2000 / (baud_ > 0 ? baud_ : 9600));
    COMMTIMEOUTS t{};
    if (!GetCommTimeouts(h_, &t)) return CommResult::kWriteFailed;
    t.WriteTotalTimeoutMultiplier = 0;
    t.WriteTotalTimeoutConstant = 2000 + wire;
    if (!SetCommTimeouts(h_, &t)) return CommResult::kWriteFailed;
    std::size_t done = 0;
    while (done < n) {
      DWORD wrote = 0;
      if (!WriteFile(h_, data + done, static_cast<DWORD>(n - done), &wrote, nullptr)) return CommResult::kWriteFailed;
      if (wrote == 0) return CommResult::kWriteFailed;  // the time-out passed with nothing taken
      done += wrote;
    }
    return CommResult::kOk;
  }

  // Windows reports a break or a framing error as a flag, cleared when read: counted here
  // so that the line check sees counters as on Linux.
  bool ClearErrors(DWORD* errors) {
    DWORD e = 0;
    if (!ClearCommError(h_, &e, nullptr)) return false;
    if (errors != nullptr) *errors = e;
    return true;
  }

  bool QueryCounters(LineCounters& out) {
    DWORD e = 0;
    if (!ClearErrors(&e)) return false;
    if ((e & CE_BREAK) != 0) ++brk_;
    if ((e & CE_FRAME) != 0) ++frame_;
    out.brk = brk_;
    out.frame = frame_;
    return true;
  }

  HANDLE h_ = INVALID_HANDLE_VALUE;
  int baud_ = 9600;
  std::uint32_t brk_ = 0, frame_ = 0;
  LineCounters last_;
};

}  // namespace

std::unique_ptr<SerialDevice> MakeSerialDevice() { return std::make_unique<ComDevice>(); }

std::string SerialPortOfNumber(int n) { return "COM" + std::to_string(n); }

}  // namespace qrt
