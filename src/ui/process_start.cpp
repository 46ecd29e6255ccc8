// The process's start on the system's own clocks (Linux: /proc), for the start-up figure.
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/data_paths.h"

namespace qrt {
namespace {
std::chrono::steady_clock::time_point g_mark = std::chrono::steady_clock::now();
bool g_marked = false;

// When the process was created, on the boot-time clock, from /proc (10 ms resolution).
double ProcStartBootMs() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(line.substr(close + 2));
  std::string field;
  // Fields after the command name start at number 3; starttime is number 22.
  for (int i = 3; i <= 22 && rest >> field; ++i) {
    if (i == 22) return std::strtod(field.c_str(), nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1;
}
}  // namespace

void MarkProcessStart() {
  g_mark = std::chrono::steady_clock::now();
  g_marked = true;
}

double MsSinceProcessStart() {
  // The launcher may pass its own clock reading (date +%s%N) for a precise figure.
  if (const char* launch = std::getenv("QRT506M_LAUNCH_NS")) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    const double launchNs = std::strtod(launch, nullptr);
    if (launchNs > 0 && nowNs >= launchNs) return (nowNs - launchNs) / 1e6;
  }
  const double started = ProcStartBootMs();
  if (started >= 0) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    if (nowMs >= started) return nowMs - started;
  }
  (void)g_marked;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_mark).count();
}

}  // namespace qrt
