#include "app/signal_quit.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <array>
#include <cerrno>

#include "tools/busy_guard.h"

namespace qrt {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
constexpr int kBusyRetryMs = 50;

int pipeFds[2] = {-1, -1};
struct sigaction previous[kSignals.size()];

extern "C" void OnSignal(int signo) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(signo);
  // Nothing else is safe here; a full pipe already holds a request to end.
  [[maybe_unused]] const ssize_t n = write(pipeFds[1], &byte, 1);
  errno = saved;
}

}  // namespace

SignalQuit::SignalQuit(std::function<void()> beforeExit, QObject* parent)
    : QObject(parent), beforeExit_(std::move(beforeExit)) {
  if (pipeFds[0] >= 0 || pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SignalQuit::Arrived);
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESETHAND: asked twice, the program ends without waiting for its clean-up.
  sa.sa_flags = SA_RESTART | SA_RESETHAND;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &sa, &previous[i]);
}

SignalQuit::~SignalQuit() {
  if (notifier_ == nullptr) return;
  for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous[i], nullptr);
  close(pipeFds[0]);
  close(pipeFds[1]);
  pipeFds[0] = pipeFds[1] = -1;
}

void SignalQuit::Arrived() {
  unsigned char byte = 0;
  while (read(pipeFds[0], &byte, 1) == 1) {
    if (received_ == 0) received_ = byte;
  }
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
