// The console's Ctrl+C, Ctrl+Break and close reach the user-interface thread (Windows). The
// handler runs on a thread of its own that Windows starts; a close ends the process as soon
// as the handler returns, so it waits there until the program has cleaned up.
#include <windows.h>

#include <QMetaObject>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/signal_quit.h"

namespace qrt {
namespace {

// Windows ends a closing console's process 5 s after the event; the clean-up gets most of it.
constexpr auto kCloseWait = std::chrono::milliseconds(4500);
constexpr auto kPoll = std::chrono::milliseconds(20);

std::atomic<SignalQuit*> g_instance{nullptr};
std::atomic<bool> g_cleanedUp{false};
std::atomic<int> g_requests{0};

BOOL WINAPI OnConsoleEvent(DWORD type) {
  SignalQuit* quit = g_instance.load();
  if (quit == nullptr) return FALSE;
  const bool closing = type == CTRL_CLOSE_EVENT || type == CTRL_LOGOFF_EVENT || type == CTRL_SHUTDOWN_EVENT;
  // Asked twice, the program ends without waiting for its clean-up, as on Linux.
  if (g_requests.fetch_add(1) > 0 && !closing) return FALSE;
  const int signo = closing ? SIGTERM : SIGINT;
  QMetaObject::invokeMethod(
      quit, [quit, signo] { quit->Deliver(signo); }, Qt::QueuedConnection);
  if (closing) {
    const auto until = std::chrono::steady_clock::now() + kCloseWait;
    while (!g_cleanedUp.load() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(kPoll);
  }
  return TRUE;
}

}  // namespace

SignalQuit::SignalQuit(std::function<void()> beforeExit, QObject* parent)
    : QObject(parent), beforeExit_(std::move(beforeExit)) {
  SignalQuit* none = nullptr;
  if (!g_instance.compare_exchange_strong(none, this)) return;
  g_cleanedUp = false;
  g_requests = 0;
  installed_ = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != 0;
  if (!installed_) g_instance = nullptr;
}

SignalQuit::~SignalQuit() {
  if (!installed_) return;
  SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  g_instance = nullptr;
  g_cleanedUp = true;
}

}  // namespace qrt
