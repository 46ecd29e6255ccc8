#pragma once
// The read and write dialogs: a progress text and bar over the 128 memory slots and the
// Read/Write, Cancel and Help buttons. Pressing Read or Write runs the core's operation
// here, blocking; while it runs the dialog is busy: it cannot be closed, its buttons are
// off, and the rest of the program takes no input. Every read is kept in the radio
// history. The write reads the radio first (the copy of what it held) and lists the
// values the write will change; a second Write writes them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/operations.h"
#include "history/history_flows.h"
#include "tools/busy_dialog.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qrt {

class CTransferDialog : public BusyDialog {
  Q_OBJECT
 public:
  // Compare reads the radio as Read does, for a comparison that follows: it says so, and
  // leaves the end of the read unannounced (the comparison's result is the message).
  enum class Kind { kRead, kWrite, kCompare };
  CTransferDialog(MainServices& services, Kind kind, QWidget* parent);
  ~CTransferDialog() override;

  // Write only: writes `other` instead of the open data set, which stays as it is (a copy
  // of the history written back, named `name` in the list of changes). `radio` is the
  // radio folder the copy was kept for: a radio on the port with another serial number is
  // written only when the user says so.
  void WriteOther(const RadioImage& other, const std::string& radio, const std::string& name);

  // Runs the transfer (what the Read/Write button does). The dialog closes with Accepted
  // on success and Rejected on failure. In the write dialog the first press reads the
  // radio and shows what the write changes; the dialog stays open for the second.
  void Start();
  const OpResult& Result() const { return result_; }
  // The warnings about copies the history could not keep: for after the dialog.
  const std::vector<MessageBox>& HistoryWarnings() const { return warnings_; }

  QPushButton* StartButton() const { return start_; }
  QProgressBar* Bar() const { return bar_; }
  QLabel* ProgressLabel() const { return label_; }
  // Write only: read the data back after writing (nullptr in the read dialog).
  QCheckBox* VerifyBox() const { return verify_; }
  // Write only: what the write will change, filled once the radio was read.
  QLabel* PreviewText() const { return previewText_; }
  QTableWidget* PreviewTable() const { return previewTable_; }

  void SetProgress(int done, int total);
  // The write's blocks are sent; what follows is their reading back.
  void SetVerifying();
  // False for a message the dialog's kind leaves out.
  bool Announces(const MessageBox& box) const;

 signals:
  void Progressed(int done, int total);

 private:
  void SetBusy(bool busy);
  // The write's first step: the radio read, its copy kept and the changes listed.
  void ReadBeforeWriting();
  void ShowPreview(const WritePreview& preview);
  // The radio read before the write is not the one the copy was kept of: false unless the
  // user writes it all the same.
  bool AcceptOtherRadio(const SerialBlock& serial);

  MainServices& services_;
  Kind kind_;
  std::unique_ptr<HistoryStore> history_;
  std::vector<MessageBox> warnings_;
  std::optional<RadioImage> other_;  // WriteOther's data
  std::string otherRadio_;
  bool readFirstDone_ = false;
  std::optional<PreRead> before_;  // the read before the write, when it succeeded
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* help_ = nullptr;
  QCheckBox* verify_ = nullptr;
  QLabel* previewText_ = nullptr;
  QTableWidget* previewTable_ = nullptr;
  bool verifying_ = false;
  OpResult result_ = OpResult::Cancelled();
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
  // A password the data carries is about to be sent: the kept trace masks it.
  void PasswordFollows() override;

 private:
  MainServices& services_;
  QWidget* parent_;
  CTransferDialog* progress_;
  ServicesPrompt prompt_;
};

}  // namespace qrt
