// The modem lines of a termios device, through its descriptor.
#include "comm/modem_lines.h"

#include <sys/ioctl.h>

namespace qrt {

// A device with no descriptor gets empty functions. Both lambdas capture the descriptor by value,
// so they work only while the device stays open.
ModemLineAccess ModemLinesOf(SerialDevice& device) {
  const int fd = device.fd();
  if (fd < 0) return {};
  ModemLineAccess a;
  // The current bits are read first, so only DTR and RTS change and every other bit is written
  // back as it was read.
  a.set = [fd](bool dtr, bool rts) {
    int bits = 0;
    if (ioctl(fd, TIOCMGET, &bits) != 0) return CommResult::kSystemError;
    bits = dtr ? (bits | TIOCM_DTR) : (bits & ~TIOCM_DTR);
    bits = rts ? (bits | TIOCM_RTS) : (bits & ~TIOCM_RTS);
    return ioctl(fd, TIOCMSET, &bits) == 0 ? CommResult::kOk : CommResult::kSystemError;
  };
  a.get = [fd](bool& dsr, bool& cts) {
    int bits = 0;
    if (ioctl(fd, TIOCMGET, &bits) != 0) return CommResult::kSystemError;
    dsr = (bits & TIOCM_DSR) != 0;
    cts = (bits & TIOCM_CTS) != 0;
    return CommResult::kOk;
  };
  return a;
}

}  // namespace qrt
