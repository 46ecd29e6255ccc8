// Signals reach the user-interface thread through a pipe (Linux).
#include "app/signal_quit.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

#include <QSocketNotifier>
#include <array>
#include <cerrno>

namespace qrt {
namespace {

constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};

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
  installed_ = true;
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
  int first = 0;
  while (read(pipeFds[0], &byte, 1) == 1) {
    if (first == 0) first = byte;
  }
  if (first != 0) Deliver(first);
}

}  // namespace qrt
