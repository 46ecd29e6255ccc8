#include "app/signal_quit.h"

#include <QCoreApplication>
#include <QTimer>

#include "tools/busy_guard.h"

namespace qrt {
namespace {
constexpr int kBusyRetryMs = 50;
}  // namespace

void SignalQuit::Deliver(int signo) {
  if (received_ == 0) received_ = signo;
  if (received_ != 0) QuitWhenIdle();
}

void SignalQuit::QuitWhenIdle() {
  // A transfer is not cut off half-way: the radio would be left with part of a data set.
  if (BusyGuard::Active()) {
    QTimer::singleShot(kBusyRetryMs, this, &SignalQuit::QuitWhenIdle);
    return;
  }
  if (beforeExit_) beforeExit_();
  // Every running event loop ends, the dialogs' exec() among them; their owners' clean-up
  // runs as the calls return, and a dialog opened meanwhile returns at once.
  QCoreApplication::exit(128 + received_);
}

}  // namespace qrt
