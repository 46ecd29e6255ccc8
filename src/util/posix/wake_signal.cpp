#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "util/wake_signal.h"

namespace qrt {

WakeSignal::WakeSignal() : native_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal() {
  if (native_ >= 0) ::close(static_cast<int>(native_));
}

void WakeSignal::Raise() {
  const std::uint64_t one = 1;
  // The counter cannot overflow from a handful of raises, and a failed write would mean a
  // closed descriptor, which no waiter watches.
  if (native_ >= 0 && ::write(static_cast<int>(native_), &one, sizeof one) < 0) return;
}

void WakeSignal::Drain() {
  std::uint64_t count = 0;
  if (native_ >= 0 && ::read(static_cast<int>(native_), &count, sizeof count) < 0 && errno != EAGAIN) return;
}

int WakeSignal::Fd() const { return static_cast<int>(native_); }

std::intptr_t WakeSignal::Handle() const { return 0; }

}  // namespace qrt
