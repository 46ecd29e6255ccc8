#include "tools/transfer_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/settings_store.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "tools/busy_guard.h"
#include "tools/password_dialog.h"
#include "tools/radio_dialogs.h"

namespace qrt {
namespace {

constexpr int kTotal = 128;
constexpr int kBlockWord = 10401004;
constexpr int kReadTitle = 10401001, kReadBusyTitle = 10401002;
constexpr int kWriteTitle = 10402001, kWriteBusyTitle = 10402002;
constexpr int kReadText = 10002005, kWriteText = 10002006, kCancelText = 10002002, kHelpText = 10002004;

}  // namespace

// ---- DialogOperationUi ---------------------------------------------------------------------

DialogOperationUi::DialogOperationUi(MainServices& services, QWidget* parent, CTransferDialog* progress)
    : services_(services), parent_(parent), progress_(progress), prompt_(services, parent) {}

void DialogOperationUi::Progress(int done, int total) {
  if (progress_ != nullptr) progress_->SetProgress(done, total);
  BusyGuard::Pump();
}

std::optional<std::string> DialogOperationUi::AskPassword(int titleMessage, const std::string& line1,
                                                          const std::string& line2) {
  CPasswordDialog dialog(services_.Context().texts, titleMessage, line1, line2, parent_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  std::string digits = dialog.Password().toStdString();
  dialog.Field()->clear();
  return digits;
}

bool DialogOperationUi::Interrupted() {
  BusyGuard::Pump();
  return false;  // a transfer is not stopped half-way from the desktop program
}

// ---- CTransferDialog -----------------------------------------------------------------------

CTransferDialog::CTransferDialog(MainServices& services, Kind kind, QWidget* parent)
    : QDialog(parent), services_(services), kind_(kind) {
  const AppContext& c = services_.Context();
  const bool read = kind_ == Kind::Read;
  setObjectName(read ? QStringLiteral("readDialog") : QStringLiteral("writeDialog"));
  setWindowTitle(c.Tr(read ? kReadTitle : kWriteTitle));
  setModal(true);

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("progressText"));
  bar_ = new QProgressBar(this);
  bar_->setRange(0, kTotal);
  bar_->setTextVisible(false);
  bar_->setMinimumWidth(320);
  start_ = new QPushButton(c.Tr(read ? kReadText : kWriteText), this);
  start_->setObjectName(QStringLiteral("startButton"));
  start_->setDefault(true);
  cancel_ = new QPushButton(c.Tr(kCancelText), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  help_ = new QPushButton(c.Tr(kHelpText), this);
  help_->setObjectName(QStringLiteral("helpButton"));
  help_->setAutoDefault(false);
  connect(start_, &QPushButton::clicked, this, &CTransferDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &CTransferDialog::reject);
  connect(help_, &QPushButton::clicked, this,
          [this, read] { services_.ShowHelp(read ? kReadHelpTopic : kWriteHelpTopic); });

  if (!read) {
    // The user's choice stays for the next write, in this and later sessions.
    verify_ = new QCheckBox(c.Tr(msg::kVerifyAfterWrite), this);
    verify_->setObjectName(QStringLiteral("verifyCheck"));
    verify_->setChecked(SettingsStore().Int(kKeyVerifyAfterWrite, 0) != 0);
    connect(verify_, &QCheckBox::toggled, this,
            [](bool on) { SettingsStore().SetString(kKeyVerifyAfterWrite, on ? "1" : "0"); });
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  if (verify_ != nullptr) layout->addWidget(verify_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SetProgress(0, kTotal);
  start_->setFocus();
}

void CTransferDialog::SetProgress(int done, int total) {
  const AppContext& c = services_.Context();
  label_->setText(QString::fromStdString(
      FormatText("%s %d / %d", {c.texts.Text(kBlockWord), std::to_string(done), std::to_string(total)})));
  bar_->setMaximum(total);
  bar_->setValue(done);
  emit Progressed(done, total);
}

void CTransferDialog::SetBusy(bool busy) {
  busy_ = busy;
  const bool read = kind_ == Kind::Read;
  const AppContext& c = services_.Context();
  start_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  help_->setEnabled(!busy);
  if (verify_ != nullptr) verify_->setEnabled(!busy);
  if (busy) {
    setWindowTitle(c.Tr(read ? kReadBusyTitle : kWriteBusyTitle));
  } else {
    setWindowTitle(c.Tr(read ? kReadTitle : kWriteTitle));
  }
  // No close box while busy. Changing the flags hides a shown window: show it again.
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowCloseButtonHint, !busy);
  if (visible && !isVisible()) show();
  busyPos_ = pos();
}

void CTransferDialog::Start() {
  if (busy_) return;
  AppContext& c = services_.Context();
  SetBusy(true);
  OpResult result;
  {
    BusyGuard guard;
    DialogOperationUi ui(services_, this, this);
    BusyGuard::Pump();  // show the busy state before the first exchange
    if (kind_ == Kind::Read) {
      result = ReadRadio(c.session, c.image, c.texts, ui);
    } else {
      WriteOptions options;
      options.verify = verify_ != nullptr && verify_->isChecked();
      result = WriteRadio(c.session, c.image, c.texts, ui, options);
    }
  }
  result_ = result;
  SetBusy(false);
  if (result.ok()) {
    accept();
  } else {
    QDialog::reject();
  }
}

void CTransferDialog::reject() {
  if (busy_) return;  // Escape and the close box do nothing while the radio is being talked to
  QDialog::reject();
}

void CTransferDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (!busy_ || pos() == busyPos_) return;
  // The window system lets the user drag any window by its caption; a dialog that is
  // talking to the radio goes back where it was. Queued, because a move from inside a
  // move would cross the window system's own pending geometry.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (busy_ && pos() != busyPos_) move(busyPos_);
      },
      Qt::QueuedConnection);
}

void CTransferDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace qrt
