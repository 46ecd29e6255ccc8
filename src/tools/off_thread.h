#pragma once
// A radio exchange waits on the serial line for up to seconds. It runs on a worker thread
// while the user-interface thread goes on painting: input waits meanwhile and is handled
// after the exchange (a transfer's BusyGuard drops it instead), and no window closes and the
// program does not quit until the exchange is over. The worker runs the core's blocking
// engine unchanged, the code the command-line tool runs, so the bytes on the line and their
// order are those of a call made on this thread.
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "comm/operations.h"

namespace qrt {

// Runs `work` on a worker thread and returns when it has finished. `work` must not touch
// widgets; what it needs of the user interface goes through CrossThreadUi.
void RunOffUiThread(const std::function<void()>& work);
// True while this thread waits for an exchange (not while it answers one of its questions).
// Code that drives the user interface from a timer waits until it is false.
bool WaitingForExchange();

// The OperationUi for an operation run by RunOffUiThread: each call arrives on the worker
// and is carried out by `ui` on the user-interface thread (questions and the password
// dialog while the worker waits for the answer; progress without holding the worker up).
// Construct it on the user-interface thread.
class CrossThreadUi : public OperationUi {
 public:
  explicit CrossThreadUi(OperationUi& ui) : ui_(ui) {}
  ~CrossThreadUi() override;
  CrossThreadUi(const CrossThreadUi&) = delete;
  CrossThreadUi& operator=(const CrossThreadUi&) = delete;

  Answer Show(const MessageBox& box) override;
  void Progress(int done, int total) override;
  std::optional<std::string> AskPassword(int titleMessage, const std::string& line1, const std::string& line2) override;
  // The desktop program does not stop an operation half-way; the repaint this call stood
  // for happens on its own now.
  bool Interrupted() override { return false; }
  void PasswordFollows() override;
  // Delivers progress still on its way (call on the user-interface thread).
  void Flush();
  // A callback of the operation (such as WriteOptions::verifying) that the worker calls,
  // carried out on the user-interface thread. Empty stays empty.
  std::function<void()> Relay(std::function<void()> call);

 private:
  void OnUiThread(const std::function<void()>& call);
  OperationUi& ui_;
  QObject context_;  // lives on the user-interface thread; calls not yet delivered die with it
};

}  // namespace qrt
