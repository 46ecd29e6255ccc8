#pragma once
// A signal that other threads raise and one waiting loop sees: an eventfd on Linux (its
// descriptor goes into a poll loop or a QSocketNotifier), a Win32 event on Windows (its
// handle goes into WaitForMultipleObjects). Raise is safe from any thread.
#include <cstdint>

namespace qrt {

class WakeSignal {
 public:
  WakeSignal();
  ~WakeSignal();
  WakeSignal(const WakeSignal&) = delete;
  WakeSignal& operator=(const WakeSignal&) = delete;

  void Raise();
  // Takes back every Raise so far; the signal is quiet until the next one.
  void Drain();
  // Linux: readable while raised (-1 if none could be made). Windows: -1.
  [[nodiscard]] int Fd() const;
  // Windows: the event's HANDLE, set while raised. Linux: 0.
  [[nodiscard]] std::intptr_t Handle() const;

 private:
  std::intptr_t native_ = -1;
};

}  // namespace qrt
