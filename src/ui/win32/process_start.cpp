// The process's start on the system's own clock (Windows: the process's creation time), for
// the start-up figure.
#include <windows.h>

#include <chrono>

#include "ui/data_paths.h"

namespace qrt {
namespace {

std::chrono::steady_clock::time_point g_mark = std::chrono::steady_clock::now();

// 100-nanosecond ticks of a FILETIME.
double TicksOf(const FILETIME& t) {
  ULARGE_INTEGER v{};
  v.LowPart = t.dwLowDateTime;
  v.HighPart = t.dwHighDateTime;
  return static_cast<double>(v.QuadPart);
}

}  // namespace

void MarkProcessStart() { g_mark = std::chrono::steady_clock::now(); }

double MsSinceProcessStart() {
  FILETIME created{};
  FILETIME exited{};
  FILETIME kernel{};
  FILETIME user{};
  if (GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user) != 0) {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const double ms = (TicksOf(now) - TicksOf(created)) / 1e4;
    if (ms >= 0) return ms;
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_mark).count();
}

}  // namespace qrt
