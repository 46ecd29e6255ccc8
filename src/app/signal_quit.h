#pragma once
// Logout, shutdown, `kill` and Ctrl+C end the desktop program the orderly way rather than
// killing it where it stands: a radio in test mode must not stay keyed. SIGTERM, SIGINT and
// SIGHUP are turned into an event of the user-interface thread (through a pipe the signal
// handler writes to); there every open event loop is ended, so each modal dialog returns
// from exec() and runs its own clean-up (the transmitter off and "E" for test mode), and
// the program leaves its main loop as after a normal quit. A radio transfer that is running
// is finished first. A second signal of the same kind ends the program at once.
// On Windows the console's Ctrl+C, Ctrl+Break and closing take the same path (SIGINT for
// the first two, SIGTERM for a close), and a close waits for that clean-up before Windows
// ends the process.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qrt {

class SignalQuit : public QObject {
  Q_OBJECT
 public:
  // `beforeExit` runs on the user-interface thread right before the event loops are ended.
  explicit SignalQuit(std::function<void()> beforeExit = {}, QObject* parent = nullptr);
  ~SignalQuit() override;  // the previous handlers come back
  SignalQuit(const SignalQuit&) = delete;
  SignalQuit& operator=(const SignalQuit&) = delete;

  bool Installed() const { return installed_; }
  // The signal that asked the program to end, 0 while none has.
  int Received() const { return received_; }
  // A request to end as signal `signo` makes it, on the user-interface thread; the first
  // request's signal is the one kept.
  void Deliver(int signo);

 private:
  void Arrived();  // the signal pipe has bytes (Linux)
  void QuitWhenIdle();

  std::function<void()> beforeExit_;
  QSocketNotifier* notifier_ = nullptr;  // Linux: the reader of the signal pipe
  bool installed_ = false;
  int received_ = 0;
};

}  // namespace qrt
