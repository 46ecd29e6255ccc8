/*
 * RunOffUiThread starts a worker and spins the user-interface thread's events, without user input,
 * until the worker sets done. A BusyGuard in wait mode blocks closing and quitting meanwhile.
 * CrossThreadUi forwards the worker's calls to the wrapped UI, blocking for answers and posting
 * progress. The waiting counter reads zero while the UI thread is inside one of those answers.
 */
#include "tools/off_thread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <thread>

#include "tools/busy_guard.h"

namespace qrt {
namespace {

int waiting = 0;  // nested waits of the user-interface thread; 0 while it answers a question

}  // namespace

bool WaitingForExchange() { return waiting > 0; }

void RunOffUiThread(const std::function<void()>& work) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  // Without an application or a dispatcher, or when called off the application's thread, the work
  // runs inline on the caller.
  if (QCoreApplication::instance() == nullptr || dispatcher == nullptr ||
      QThread::currentThread() != QCoreApplication::instance()->thread()) {
    work();
    return;
  }
  BusyGuard guard(BusyGuard::Input::kWait);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done.store(true);
    // wakeUp ends the WaitForMoreEvents wait below so that the loop checks done again instead of
    // sleeping until some unrelated event arrives.
    dispatcher->wakeUp();
  });
  // A loop of our own rather than a QEventLoop: it runs on while the program is quitting,
  // when every QEventLoop returns at once, so the clean-up exchanges of a closing dialog
  // still complete.
  ++waiting;
  while (!done.load())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  --waiting;
  worker.join();
}

CrossThreadUi::~CrossThreadUi() = default;

void CrossThreadUi::OnUiThread(const std::function<void()>& call) {
  if (QThread::currentThread() == context_.thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(
      &context_,
      [&call] {
        // Zeroed while the answer runs, so WaitingForExchange reports false while a question is on
        // screen, then restored.
        const int outer = waiting;
        waiting = 0;
        call();
        waiting = outer;
      },
      Qt::BlockingQueuedConnection);
}

Answer CrossThreadUi::Show(const MessageBox& box) {
  Answer a = Answer::kCancel;
  OnUiThread([&] { a = ui_.Show(box); });
  return a;
}

void CrossThreadUi::Progress(int done, int total) {
  if (QThread::currentThread() == context_.thread()) {
    ui_.Progress(done, total);
    return;
  }
  QMetaObject::invokeMethod(
      &context_, [this, done, total] { ui_.Progress(done, total); }, Qt::QueuedConnection);
}

std::optional<std::string> CrossThreadUi::AskPassword(int titleMessage, const std::string& line1,
                                                      const std::string& line2) {
  std::optional<std::string> digits;
  OnUiThread([&] { digits = ui_.AskPassword(titleMessage, line1, line2); });
  return digits;
}

void CrossThreadUi::PasswordFollows() {
  OnUiThread([this] { ui_.PasswordFollows(); });
}

std::function<void()> CrossThreadUi::Relay(std::function<void()> call) {
  if (!call) return call;
  return [this, call = std::move(call)] { OnUiThread(call); };
}

// Delivers now the MetaCall events that Progress queued for context_.
void CrossThreadUi::Flush() { QCoreApplication::sendPostedEvents(&context_, QEvent::MetaCall); }

}  // namespace qrt
