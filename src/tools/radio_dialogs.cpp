#include "tools/radio_dialogs.h"

#include <QApplication>
#include <QCursor>

#include "comm/operations.h"
#include "model/forms.h"
#include "tools/busy_guard.h"
#include "tools/off_thread.h"
#include "tools/port_dialog.h"
#include "tools/radio_info_dialog.h"
#include "tools/transfer_dialog.h"
#include "tools/wait_cursor_ui.h"

namespace qrt {

bool RadioOperationBusy() { return BusyGuard::Active(); }

bool RunReadDialog(MainServices& services, QWidget* parent) {
  CTransferDialog dialog(services, CTransferDialog::Kind::Read, parent);
  return dialog.exec() == QDialog::Accepted && dialog.Result().ok();
}

bool RunCompareReadDialog(MainServices& services, QWidget* parent) {
  CTransferDialog dialog(services, CTransferDialog::Kind::Compare, parent);
  return dialog.exec() == QDialog::Accepted && dialog.Result().ok();
}

bool RunWriteDialog(MainServices& services, QWidget* parent) {
  AppContext& c = services.Context();
  // Scan settings that the radio would refuse are reported before anything is shown.
  std::string text;
  if (const int m = CheckScanSettings(c.image, c.texts, text)) {
    ServicesPrompt(services, parent).Show(ErrorBox(c.texts, m, text));
    return false;
  }
  const ImageBytes before = c.image.working;
  CTransferDialog dialog(services, CTransferDialog::Kind::Write, parent);
  const bool ok = dialog.exec() == QDialog::Accepted && dialog.Result().ok();
  if (c.image.working != before) {
    services.RefreshAllEditors();
    services.DataChanged();
  }
  return ok;
}

bool RunPortDialog(MainServices& services, QWidget* parent) {
  std::vector<PortInfo> ports;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ports = ListPorts();
    QApplication::restoreOverrideCursor();
  }
  CPortDialog dialog(services, ports, parent);
  std::unique_ptr<PortWatcher> watcher;
  // Without udev the list is the one taken when the dialog opened.
  if (WatchSystemPorts(watcher) == WatchResult::kOk) dialog.Watch(std::move(watcher), ListPorts);
  return dialog.exec() == QDialog::Accepted;
}

void RunRadioInfoDialog(MainServices& services, QWidget* parent) {
  AppContext& c = services.Context();
  RadioInfo info;
  const OpResult result =
      RunWithWaitCursor(services, parent, [&](OperationUi& ui) { return ReadRadioInfo(c.session, c.texts, ui, info); });
  if (!result.ok()) return;  // the failing step has told the user
  CRadioInfoDialog dialog(services, FormatRadioInfo(info), parent);
  dialog.exec();
}

}  // namespace qrt
