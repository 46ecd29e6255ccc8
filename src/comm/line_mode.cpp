/*
 * Turns a comma-separated mode string into a LineMode, and judges from the break and framing-error
 * counters whether a line is quiet enough. ParseMode fills a local copy and writes `out` only
 * after all four fields pass.
 */
#include "comm/line_mode.h"

#include <charconv>
#include <vector>

namespace qrt {
namespace {

// Every comma ends a field and the last field is pushed after the loop, so "9600,N,8,2" gives four
// fields and ",," gives three empty ones.
std::vector<std::string> SplitFields(const std::string& s) {
  std::vector<std::string> out;
  std::string field;
  for (char c : s) {
    if (c == ',') {
      out.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  out.push_back(field);
  return out;
}

// The whole field must be consumed: "8x" and an empty field are refused, as is a value too large
// for int.
bool ToInt(const std::string& s, int& value) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

CommResult ParseMode(const std::string& mode, LineMode& out) {
  const std::vector<std::string> f = SplitFields(mode);
  if (f.size() != 4) return CommResult::kModeRefused;
  LineMode m;
  if (!ToInt(f[0], m.baud) || m.baud <= 0) return CommResult::kModeRefused;
  if (f[1].size() != 1) return CommResult::kModeRefused;
  switch (f[1][0]) {
    case 'N':
    case 'n': m.parity = 'N'; break;
    case 'E':
    case 'e': m.parity = 'E'; break;
    case 'O':
    case 'o': m.parity = 'O'; break;
    case 'M':
    case 'm': m.parity = 'M'; break;
    case 'S':
    case 's': m.parity = 'S'; break;
    default: return CommResult::kModeRefused;
  }
  if (!ToInt(f[2], m.dataBits) || m.dataBits < 5 || m.dataBits > 8) return CommResult::kModeRefused;
  // 1.5 stop bits exist only for 5-bit characters on some UARTs; termios cannot ask for it.
  if (!ToInt(f[3], m.stopBits) || (m.stopBits != 1 && m.stopBits != 2)) return CommResult::kModeRefused;
  out = m;
  return CommResult::kOk;
}

bool CheckLineCounters(const std::function<bool(LineCounters&)>& query, LineCounters& last,
                       const std::function<void(unsigned)>& wait) {
  LineCounters now;
  if (!query(now)) return true;
  const bool newBreak = now.brk != last.brk;
  const bool newFrame = now.frame != last.frame;
  last = now;
  // With last.brk 3 and now.brk 4, the 50 ms wait follows; a later count of 4 means clean, 5 means
  // not clean. A framing error seen together with a new break is not judged.
  if (newBreak) {
    wait(50);
    LineCounters later;
    if (!query(later)) return true;
    const bool stillBreaking = later.brk != last.brk;
    last = later;
    return !stillBreaking;
  }
  return !newFrame;
}

}  // namespace qrt
