#pragma once
// Program > Srgurn Data: the radio's 64 alignment bytes as the 54 srgurn items, read from
// and written to the radio, restored to the radio's factory values, and kept in .tun
// files. The dialog works on its own copy; only Write sends it to the radio. While a
// transfer runs the dialog is busy as the read and write dialogs are.
#include <functional>

#include "comm/operations.h"
#include "files/file_flows.h"
#include "tools/busy_dialog.h"
#include "ui/app_context.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace qrt {

class CSrgurnDialog : public BusyDialog {
  Q_OBJECT
 public:
  static constexpr int kValueColumn = 3;  // after group, function and point
  // `path` is the srgurn file name in force (kept for the next opening in this run).
  CSrgurnDialog(MainServices& services, FileUi& files, const std::string& path, QWidget* parent);

  void Read();
  void Write();
  void Restore();
  void OpenFile();                         // the Open button: a .tun file
  void OpenPath(const std::string& path);  // the same with the file chosen already
  void Save();
  void SaveAs();

  bool HasValues() const { return loaded_; }
  const TuningDocument& Document() const { return doc_; }

  QTableWidget* Grid() const { return grid_; }
  // The least width of the value column: its heading and a value of five digits.
  int ValueColumnWidth() const { return valueWidth_; }
  QLineEdit* SerialField() const { return serial_; }
  QLineEdit* FileField() const { return file_; }
  QPushButton* Button(const char* name) const;

 public slots:
  // Escape, Close and the close box: values not saved are offered to be saved first.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 signals:
  // A transfer is about to talk to the radio (the dialog is busy from here on).
  void TransferStarting();
  void Progressed(int done, int total);

 private:
  void Fill();
  void FitColumns();
  void CellEdited(QTableWidgetItem* cell);
  void SetBusy(bool busy, int title = 0);
  void UpdateButtons();
  OpResult Transfer(int busyTitle, const std::function<OpResult(OperationUi&)>& op);

  MainServices& services_;
  FileUi& files_;
  TuningDocument doc_;
  bool loaded_ = false;  // values came from a radio or a file
  bool filling_ = false;
  int valueWidth_ = 0;  // the value column's least width
  QTableWidget* grid_ = nullptr;
  QLineEdit* serial_ = nullptr;
  QLineEdit* file_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

// Runs the dialog; the srgurn file name in force is kept between runs. With `openPath` the
// dialog opens that srgurn file as its Open button would.
void RunSrgurnDialog(MainServices& services, FileUi& files, QWidget* parent, const std::string& openPath = {});

}  // namespace qrt
