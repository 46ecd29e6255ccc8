/*
 * Connects the program's toolkit-free prompts to Qt. ShowMessageBox turns a MessageBox description
 * into a modal QMessageBox and maps the clicked button back to an Answer. QtFileUi runs modal
 * QFileDialogs titled from menu texts and returns the chosen path in the local file-name encoding,
 * or nullopt when cancelled. A process-wide CableCheck, installed by SetCableCheck, adds an extra
 * button to error boxes that carry detail text.
 */
#include "ui/qt_prompt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include "lang/lang_text.h"
#include "lang/msg_menus.h"
#include "ui/qt_text.h"

namespace qrt {
namespace {

QMessageBox::StandardButton ButtonOf(Answer a) {
  switch (a) {
    case Answer::kOk: return QMessageBox::Ok;
    case Answer::kCancel: return QMessageBox::Cancel;
    case Answer::kYes: return QMessageBox::Yes;
    case Answer::kNo: return QMessageBox::No;
    case Answer::kRetry: return QMessageBox::Retry;
  }
  // Reached only for values outside the listed enumerators.
  return QMessageBox::Ok;
}

CableCheck& TheCableCheck() {
  // Created on first use with an empty label, so no cable button appears until SetCableCheck runs.
  static CableCheck check;
  return check;
}

}  // namespace

// Replaces the label and callback together; only boxes shown afterwards use the new values.
void SetCableCheck(CableCheck check) { TheCableCheck() = std::move(check); }

Answer ShowMessageBox(QWidget* parent, const MessageBox& box) {
  QMessageBox mb(parent);
  mb.setWindowTitle(ToQString(box.caption));
  mb.setText(ToQString(box.text));
  // Plain text keeps "<" and "&" in messages literal.
  mb.setTextFormat(Qt::PlainText);
  if (!box.detail.empty()) mb.setDetailedText(ToQString(box.detail));
  switch (box.icon) {
    case Icon::kNone: mb.setIcon(QMessageBox::NoIcon); break;
    case Icon::kInformation: mb.setIcon(QMessageBox::Information); break;
    case Icon::kError: mb.setIcon(QMessageBox::Critical); break;
    case Icon::kWarning: mb.setIcon(QMessageBox::Warning); break;
    case Icon::kQuestion: mb.setIcon(QMessageBox::Question); break;
  }
  QMessageBox::StandardButtons buttons;
  // The escape answer is what closing with Esc reports, and also the result for any click that
  // maps to no Answer.
  Answer escape = Answer::kOk;
  switch (box.buttons) {
    case Buttons::kOk:
      buttons = QMessageBox::Ok;
      escape = Answer::kOk;
      break;
    case Buttons::kOkCancel:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      escape = Answer::kCancel;
      break;
    case Buttons::kYesNo:
      buttons = QMessageBox::Yes | QMessageBox::No;
      escape = Answer::kNo;
      break;
    case Buttons::kYesNoCancel:
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      escape = Answer::kCancel;
      break;
    case Buttons::kRetryCancel:
      buttons = QMessageBox::Retry | QMessageBox::Cancel;
      escape = Answer::kCancel;
      break;
  }
  mb.setStandardButtons(buttons);
  // A default that is not among the buttons is ignored, for example kRetry with kYesNo, and Qt
  // picks its own.
  if (mb.standardButtons() & ButtonOf(box.defaultAnswer)) mb.setDefaultButton(ButtonOf(box.defaultAnswer));
  mb.setEscapeButton(ButtonOf(escape));
  QAbstractButton* checkCable = nullptr;
  // The cable button is added only for error boxes with detail text, and only when a label has
  // been set.
  if (!box.detail.empty() && box.icon == Icon::kError && !TheCableCheck().label.isEmpty())
    checkCable = mb.addButton(TheCableCheck().label, QMessageBox::ActionRole);
  mb.exec();
  if (checkCable != nullptr && mb.clickedButton() == checkCable) {
    if (TheCableCheck().run) TheCableCheck().run();
    // After the check runs, the box reports its escape answer, for example kCancel for
    // kRetryCancel, so the caller treats it as dismissed.
    return escape;
  }
  switch (mb.standardButton(mb.clickedButton())) {
    case QMessageBox::Ok: return Answer::kOk;
    case QMessageBox::Cancel: return Answer::kCancel;
    case QMessageBox::Yes: return Answer::kYes;
    case QMessageBox::No: return Answer::kNo;
    case QMessageBox::Retry: return Answer::kRetry;
    default: return escape;
  }
}

QString PlainMenuText(const QString& text) {
  QString s = text.section('\t', 0, 0);
  // "&Open...\tCtrl+O" loses its shortcut text at the tab and its accelerator mark here, then its
  // trailing dots below, giving "Open".
  s.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  s.replace(QStringLiteral("&&"), QStringLiteral("&"));
  while (s.endsWith('.')) s.chop(1);
  return s.trimmed();
}

std::optional<std::string> QtFileUi::ChooseOpenPath(const std::string& dir, const std::string& filter) {
  // The dialog's title is the Open menu text cleaned by PlainMenuText.
  QFileDialog dlg(parent_, PlainMenuText(ToQString(texts_.Text(msg::kMenuOpen))), ToQString(dir), ToQString(filter));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  // Cancelling or accepting with no file both give nullopt.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // encodeName converts the path to the local 8-bit file-name encoding.
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

std::optional<std::string> QtFileUi::ChooseOpenPathWithOption(const std::string& dir, const std::string& filter,
                                                              const std::string& option, bool& checked) {
  QFileDialog dlg(parent_, PlainMenuText(ToQString(texts_.Text(msg::kMenuOpen))), ToQString(dir), ToQString(filter));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  // The platform's own dialog takes no widget of ours: Qt's dialog carries the box.
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  auto* box = new QCheckBox(ToQString(option), &dlg);
  box->setChecked(checked);
  // The box goes on a new row spanning every column; if the layout is not a QGridLayout, the box
  // is left out of the layout.
  if (auto* grid = qobject_cast<QGridLayout*>(dlg.layout()))
    grid->addWidget(box, grid->rowCount(), 0, 1, grid->columnCount());
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  // checked is written only on acceptance; a cancelled dialog leaves the caller's value as it was.
  checked = box->isChecked();
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

std::optional<std::string> QtFileUi::ChooseSavePath(const std::string& startPath, const std::string& filter,
                                                    const std::string& defaultExt) {
  QFileDialog dlg(parent_, PlainMenuText(ToQString(texts_.Text(msg::kMenuSaveAs))), ToQString(startPath),
                  ToQString(filter));
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  // The suffix is appended when the user types a name without one.
  dlg.setDefaultSuffix(ToQString(defaultExt));
  // startPath sets both the starting folder and the name already filled in.
  dlg.selectFile(ToQString(startPath));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dlg.selectedFiles().front()).toStdString();
}

}  // namespace qrt
