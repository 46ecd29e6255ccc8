#pragma once
// A radio operation that runs without a progress dialog of its own (radio information,
// the start of test mode): the wait cursor shows the work, message boxes show with the
// normal cursor, and the window repaints between protocol steps.
#include <QApplication>
#include <functional>
#include <optional>
#include <string>

#include "comm/operations.h"
#include "tools/busy_guard.h"
#include "tools/off_thread.h"
#include "ui/ui_prompt.h"

namespace qrt {

class WaitCursorUi : public OperationUi {
 public:
  // The wait cursor shows from here until the end of the work.
  WaitCursorUi(MainServices& services, QWidget* parent) : prompt_(services, parent) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursorUi() override { QApplication::restoreOverrideCursor(); }
  WaitCursorUi(const WaitCursorUi&) = delete;
  WaitCursorUi& operator=(const WaitCursorUi&) = delete;
  Answer Show(const MessageBox& box) override {
    QApplication::restoreOverrideCursor();
    const Answer a = prompt_.Show(box);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return a;
  }
  void Progress(int, int) override { BusyGuard::Pump(); }
  std::optional<std::string> AskPassword(int, const std::string&, const std::string&) override { return std::nullopt; }
  bool Interrupted() override {
    BusyGuard::Pump();
    return false;
  }

 private:
  ServicesPrompt prompt_;
};

// Runs a radio operation on a worker thread under the wait cursor, the windows repainting
// and taking no input meanwhile.
inline OpResult RunWithWaitCursor(MainServices& services, QWidget* parent,
                                  const std::function<OpResult(OperationUi&)>& op) {
  BusyGuard guard;
  WaitCursorUi ui(services, parent);
  CrossThreadUi fromWorker(ui);
  OpResult result;
  RunOffUiThread([&] { result = op(fromWorker); });
  fromWorker.Flush();
  return result;
}

}  // namespace qrt
