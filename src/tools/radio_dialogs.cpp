#include "tools/radio_dialogs.h"

#include <QApplication>
#include <QCursor>

#include "comm/operations.h"
#include "lang/messages.h"
#include "model/forms.h"
#include "tools/busy_guard.h"
#include "tools/desktop_history.h"
#include "tools/off_thread.h"
#include "tools/port_dialog.h"
#include "tools/radio_info_dialog.h"
#include "tools/transfer_dialog.h"
#include "tools/wait_cursor_ui.h"
#include "ui/ui_prompt.h"

namespace qrt {

bool RadioOperationBusy() { return BusyGuard::Active(); }

namespace {

// Runs the dialog; a copy the history could not keep is told once the transfer is over.
bool RunTransfer(MainServices& services, CTransferDialog& dialog, QWidget* parent) {
  const bool ok = dialog.exec() == QDialog::Accepted && dialog.Result().ok();
  ShowHistoryWarnings(services, parent, dialog.HistoryWarnings());
  return ok;
}

// Scan settings that the radio would refuse are reported before anything is shown.
bool ScanSettingsFit(MainServices& services, const RadioImage& data, QWidget* parent) {
  const LangText& t = services.Context().texts;
  std::string text;
  if (const int m = CheckScanSettings(data, t, text)) {
    ServicesPrompt(services, parent).Show(ErrorBox(t, m, text));
    return false;
  }
  return true;
}

}  // namespace

bool RunReadDialog(MainServices& services, QWidget* parent) {
  CTransferDialog dialog(services, CTransferDialog::Kind::Read, parent);
  return RunTransfer(services, dialog, parent);
}

bool RunCompareReadDialog(MainServices& services, QWidget* parent) {
  CTransferDialog dialog(services, CTransferDialog::Kind::Compare, parent);
  return RunTransfer(services, dialog, parent);
}

bool RunWriteDialog(MainServices& services, QWidget* parent) {
  AppContext& c = services.Context();
  if (!ScanSettingsFit(services, c.image, parent)) return false;
  const ImageBytes before = c.image.working;
  CTransferDialog dialog(services, CTransferDialog::Kind::Write, parent);
  const bool ok = RunTransfer(services, dialog, parent);
  if (c.image.working != before) {
    services.RefreshAllEditors();
    services.DataChanged();
  }
  return ok;
}

bool RunWriteBackDialog(MainServices& services, const RadioImage& data, const std::string& radio,
                        const std::string& name, QWidget* parent) {
  const LangText& t = services.Context().texts;
  if (!data.WriteAllowed()) {
    ServicesPrompt(services, parent).Show(ErrorBox(t, msg::kWriteLocked));
    return false;
  }
  if (!ScanSettingsFit(services, data, parent)) return false;
  CTransferDialog dialog(services, CTransferDialog::Kind::Write, parent);
  dialog.WriteOther(data, radio, name);
  return RunTransfer(services, dialog, parent);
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
