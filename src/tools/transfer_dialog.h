#pragma once
// The read and write dialogs: a progress text and bar over the 128 memory slots and the
// Read/Write, Cancel and Help buttons. Pressing Read or Write runs the core's operation
// here, blocking; while it runs the dialog is busy: it cannot be closed, its buttons are
// off, and the rest of the program takes no input.
#include <optional>
#include <string>

#include "comm/operations.h"
#include "tools/busy_dialog.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace qrt {

class CTransferDialog : public BusyDialog {
  Q_OBJECT
 public:
  // Compare reads the radio as Read does, for a comparison that follows: it says so, and
  // leaves the end of the read unannounced (the comparison's result is the message).
  enum class Kind { Read, Write, Compare };
  CTransferDialog(MainServices& services, Kind kind, QWidget* parent);

  // Runs the transfer (what the Read/Write button does). The dialog closes with Accepted
  // on success and Rejected on failure.
  void Start();
  const OpResult& Result() const { return result_; }

  QPushButton* StartButton() const { return start_; }
  QProgressBar* Bar() const { return bar_; }
  QLabel* ProgressLabel() const { return label_; }
  // Write only: read the data back after writing (nullptr in the read dialog).
  QCheckBox* VerifyBox() const { return verify_; }

  void SetProgress(int done, int total);
  // The write's blocks are sent; what follows is their reading back.
  void SetVerifying();
  // False for a message the dialog's kind leaves out.
  bool Announces(const MessageBox& box) const;

 signals:
  void Progressed(int done, int total);

 private:
  void SetBusy(bool busy);

  MainServices& services_;
  Kind kind_;
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QCheckBox* verify_ = nullptr;
  bool verifying_ = false;
  OpResult result_{kCancelledByUser};
};

// What the core's operations need of the desktop program: message boxes through the
// prompt, progress into a dialog (or nowhere), the password dialog, and the repaint
// between protocol steps.
class DialogOperationUi : public OperationUi {
 public:
  DialogOperationUi(MainServices& services, QWidget* parent, CTransferDialog* progress);
  Answer Show(const MessageBox& box) override;
  void Progress(int done, int total) override;
  std::optional<std::string> AskPassword(int titleMessage, const std::string& line1, const std::string& line2) override;
  bool Interrupted() override;

 private:
  MainServices& services_;
  QWidget* parent_;
  CTransferDialog* progress_;
  ServicesPrompt prompt_;
};

}  // namespace qrt
