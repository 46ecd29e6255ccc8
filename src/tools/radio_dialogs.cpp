/*
 * Entry points that each build and run one modal radio dialog: the transfer dialogs for read,
 * compare and write, the port dialog, the support report and the radio information. The write
 * paths first check the scan settings, and for written-back data the write permission too, and
 * return false before any dialog opens. A transfer counts as done only when its dialog was
 * accepted and its result is ok. History warnings are shown afterwards in every case.
 * RadioOperationBusy reports the BusyGuard state.
 */
#include "tools/radio_dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include "comm/operations.h"
#include "comm/support_report.h"
#include "files/atomic_file.h"
#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_doctor.h"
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

// Declared here without a header; it supplies the version placed after the program name in the
// support report.
const char* CoreVersion();

bool RadioOperationBusy() { return BusyGuard::Active(); }

namespace {

// Runs the dialog; a copy the history could not keep is told once the transfer is over.
bool RunTransfer(MainServices& services, CTransferDialog& dialog, QWidget* parent) {
  // The result is read only if the dialog was accepted; a cancelled or failed transfer still has
  // its history warnings shown.
  const bool ok = dialog.exec() == QDialog::Accepted && dialog.Result().ok();
  ShowHistoryWarnings(services, parent, dialog.HistoryWarnings());
  return ok;
}

// Scan settings that the radio would refuse are reported before anything is shown.
bool ScanSettingsFit(MainServices& services, const RadioImage& data, QWidget* parent) {
  const LangText& t = services.Context().texts;
  std::string text;
  // On refusal CheckScanSettings fills text with the detail that goes into the error box.
  if (CheckScanSettings(data, t, text) != ModelResult::kOk) {
    ServicesPrompt(services, parent).Show(ErrorBox(t, msg::kScanSettings, text));
    return false;
  }
  return true;
}

}  // namespace

bool RunReadDialog(MainServices& services, QWidget* parent) {
  CTransferDialog dialog(services, CTransferDialog::Kind::kRead, parent);
  return RunTransfer(services, dialog, parent);
}

bool RunCompareReadDialog(MainServices& services, QWidget* parent) {
  CTransferDialog dialog(services, CTransferDialog::Kind::kCompare, parent);
  return RunTransfer(services, dialog, parent);
}

bool RunWriteDialog(MainServices& services, QWidget* parent) {
  AppContext& c = services.Context();
  if (!ScanSettingsFit(services, c.image, parent)) return false;
  // The working bytes are copied so that a change made by the write itself can be found. Only then
  // are the editors refreshed and the data marked changed.
  const ImageBytes before = c.image.working;
  CTransferDialog dialog(services, CTransferDialog::Kind::kWrite, parent);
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
  // Locked data is refused before its scan settings are even checked.
  if (!data.WriteAllowed()) {
    ServicesPrompt(services, parent).Show(ErrorBox(t, msg::kWriteLocked));
    return false;
  }
  if (!ScanSettingsFit(services, data, parent)) return false;
  CTransferDialog dialog(services, CTransferDialog::Kind::kWrite, parent);
  dialog.WriteOther(data, radio, name);
  return RunTransfer(services, dialog, parent);
}

bool RunPortDialog(MainServices& services, QWidget* parent, bool checkAtOnce) {
  std::vector<PortInfo> ports;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The port list is taken under a wait cursor before the dialog is built, and the dialog
    // receives it.
    ports = ListPorts();
    QApplication::restoreOverrideCursor();
  }
  CPortDialog dialog(services, ports, parent);
  std::unique_ptr<PortWatcher> watcher;
  // Without udev the list is the one taken when the dialog opened.
  if (WatchSystemPorts(watcher) == CommResult::kOk) dialog.Watch(std::move(watcher), ListPorts);
  // A zero-delay timer runs Check once exec has started the dialog's event loop, so the dialog is
  // already showing when the probe begins.
  if (checkAtOnce) QTimer::singleShot(0, &dialog, &CPortDialog::Check);
  return dialog.exec() == QDialog::Accepted;
}

void RunSaveSupportReport(MainServices& services, QWidget* parent, const std::string& path) {
  AppContext& c = services.Context();
  std::string target = path;
  // With no path given, a save dialog proposes a file in the data folder; cancelling it, or
  // choosing nothing, returns without writing.
  if (target.empty()) {
    QFileDialog dlg(parent, c.Tr(msg::kSaveSupportReportTitle),
                    QString::fromStdString(c.dataDir + "qrt506m-support-report.txt"));
    dlg.setObjectName(QStringLiteral("supportReportFile"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // encodeName turns the chosen name into the local file-system encoding before it becomes a
    // std::string path.
    target = QFile::encodeName(dlg.selectedFiles().front()).toStdString();
  }
  const std::string text = SupportReport(c.texts, std::string("qrt506m ") + CoreVersion());
  ServicesPrompt prompt(services, parent);
  // The report names the user's radios and ports: it is theirs to hand on.
  const FileWriteResult written =
      WriteFileAtomically(target, std::vector<std::uint8_t>(text.begin(), text.end()), NewFileAccess::kOwnerOnly);
  // A failed write reports the system error for the target, and no success box follows.
  if (written != kFileOk) {
    prompt.Show(WriteFailureBox(written.sysError, target, c.texts));
    return;
  }
  prompt.Show(
      InfoBox(c.texts, msg::kSupportReportWritten, 0, FormatText(c.texts.Text(msg::kSupportReportWritten), {target})));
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
