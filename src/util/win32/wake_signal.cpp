#include <windows.h>

#include "util/wake_signal.h"

namespace qrt {

// A manual-reset event: it stays set for the waiter until Drain, however many raised it.
WakeSignal::WakeSignal() : native_(reinterpret_cast<std::intptr_t>(CreateEventW(nullptr, TRUE, FALSE, nullptr))) {}

WakeSignal::~WakeSignal() {
  if (native_ != 0) CloseHandle(reinterpret_cast<HANDLE>(native_));
}

void WakeSignal::Raise() {
  if (native_ != 0) SetEvent(reinterpret_cast<HANDLE>(native_));
}

void WakeSignal::Drain() {
  if (native_ != 0) ResetEvent(reinterpret_cast<HANDLE>(native_));
}

int WakeSignal::Fd() const { return -1; }

std::intptr_t WakeSignal::Handle() const { return native_; }

}  // namespace qrt
