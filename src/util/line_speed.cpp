/*
 * Converts between baud rates and termios speed constants both ways, each by a linear search over
 * one table of eighteen pairs from 50 to 230400.
 */
#include "util/line_speed.h"

namespace qrt {
namespace {

struct Speed {
  int baud;
  speed_t constant;
};
constexpr Speed kSpeeds[] = {
    {50, B50},     {75, B75},       {110, B110},     {134, B134},     {150, B150},       {200, B200},
    {300, B300},   {600, B600},     {1200, B1200},   {1800, B1800},   {2400, B2400},     {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

}  // namespace

// Only exact matches count: 14400 is not in the table, so the result is false and `out` keeps its
// value.
bool SpeedOfBaud(int baud, speed_t& out) {
  for (const Speed& s : kSpeeds) {
    if (s.baud == baud) {
      out = s.constant;
      return true;
    }
  }
  return false;
}

// Any constant not listed, B0 included, gives 0.
int BaudOfSpeed(speed_t speed) {
  for (const Speed& s : kSpeeds)
    if (s.constant == speed) return s.baud;
  return 0;
}

}  // namespace qrt
