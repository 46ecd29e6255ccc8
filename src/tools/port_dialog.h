#pragma once
// Communication Port: the virtual radio and the serial devices of the system, with their
// descriptions, and a field for any device path.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/port_watcher.h"
#include "comm/serial_port.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSocketNotifier;

namespace qrt {

class CPortDialog : public QDialog {
  Q_OBJECT
 public:
  // `ports` as ListPorts gives them (the virtual radio first).
  CPortDialog(MainServices& services, const std::vector<PortInfo>& ports, QWidget* parent);

  // The path the dialog would set (the field's text, trimmed).
  QString Path() const;
  QComboBox* List() const { return list_; }
  QLineEdit* PathField() const { return path_; }
  QPushButton* CheckButton() const { return check_; }
  // The verdict and advice of the last check, or the port that just appeared.
  QLabel* Finding() const { return finding_; }
  // Checks the port in the field: who holds it, then the radio's entry and identification
  // (nothing is written), shown in the dialog and kept as the last check. The session's
  // port stays what it was until OK.
  void Check();

  // Lists `ports` anew; the path in the field stays as it is, selected in the list when
  // the list has it.
  void SetPorts(const std::vector<PortInfo>& ports);
  // Keeps the list up to date while the dialog is open: whenever `watcher` reports a port
  // plugged in or pulled out, the list is taken again from `list`.
  void Watch(std::unique_ptr<PortWatcher> watcher, std::function<std::vector<PortInfo>()> list);

 public slots:
  void accept() override;

 private:
  MainServices& services_;
  ServicesPrompt prompt_;
  QComboBox* list_ = nullptr;
  QLineEdit* path_ = nullptr;
  QPushButton* check_ = nullptr;
  QLabel* finding_ = nullptr;
  std::unique_ptr<PortWatcher> watcher_;
  std::function<std::vector<PortInfo>()> lister_;
  QSocketNotifier* notifier_ = nullptr;
};

// The text a port is listed with.
QString PortEntryText(const PortInfo& port, const LangText& t);
// A path the port field accepts: the virtual radio or an absolute device path.
bool IsUsablePortPath(const QString& path);

}  // namespace qrt
