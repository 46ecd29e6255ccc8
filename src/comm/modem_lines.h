#pragma once
// The modem lines of a loopback plug: a plug that also bridges DTR to DSR and RTS to CTS
// shows each output line on its input. The check is the same everywhere; how the lines are
// set and read is the system's (modem_lines.cpp on Linux, win32/modem_lines.cpp).
#include <functional>

#include "comm/serial_port.h"

namespace qrt {

enum class ModemLoop { kBridged, kNotBridged, kUnsupported };

// Each kOk, or kSystemError when the port cannot set (report) the lines.
struct ModemLineAccess {
  std::function<CommResult(bool dtr, bool rts)> set;
  std::function<CommResult(bool& dsr, bool& cts)> get;
};

struct ModemLineResult {
  ModemLoop loop = ModemLoop::kUnsupported;
  bool dsrFollowsDtr = false;
  bool ctsFollowsRts = false;
};

// Sets each output line on and off in turn and reads the inputs; leaves DTR on and RTS
// off (the cable's power on, the radio unkeyed). kBridged when both inputs follow.
ModemLineResult JudgeModemLoop(const ModemLineAccess& lines);
// The lines of an open device; empty functions where the system gives no access.
ModemLineAccess ModemLinesOf(SerialDevice& device);

}  // namespace qrt
