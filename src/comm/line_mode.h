#pragma once
// The line settings carried by a mode string such as "9600,N,8,2", and the check of the
// line's error counters that decides whether a mode-entry attempt may start.
#include <cstdint>
#include <functional>
#include <string>

#include "comm/comm_result.h"

namespace qrt {

struct LineMode {
  int baud = 9600;
  char parity = 'N';  // N, E, O, M, S
  int dataBits = 8;   // 5-8
  int stopBits = 2;   // 1 or 2
};

// Parses "baud,parity,data,stop" (spaces already removed); parity is case-insensitive.
// kOk, or kModeRefused for anything the line cannot be set to (`out` is then as it was).
CommResult ParseMode(const std::string& mode, LineMode& out);

// Break and framing-error counts of a line since it was opened.
struct LineCounters {
  std::uint32_t brk = 0;
  std::uint32_t frame = 0;
};

// Compares the counters with those seen at the previous check (updating `last`). A new
// break is given 50 ms (through `wait`) to end: the line is clean when no further break
// was counted by then. Otherwise the line is clean when no framing error was counted.
// `query` returns false when the device keeps no counters: such a line counts as clean.
bool CheckLineCounters(const std::function<bool(LineCounters&)>& query, LineCounters& last,
                       const std::function<void(unsigned)>& wait);

}  // namespace qrt
