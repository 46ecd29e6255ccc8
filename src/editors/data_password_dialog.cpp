/*
 * Shows the read, overwrite and confirmation fields as six-digit boxes filled from the image. The
 * confirmation is enabled only while the overwrite field holds text, and Enter moves on as Tab
 * does. OK passes the three texts to ApplyPasswordDialog: differing passwords bring a message and
 * put the focus back on the confirmation, and any other refusal keeps the dialog open without one.
 * Only a stored result calls DataChanged and closes the dialog.
 */
#include "editors/data_password_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_editors.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/data_password.h"
#include "ui/help_key.h"

namespace qrt {
namespace {

constexpr int kMaxDigits = 6;

}  // namespace

CDataPasswordDialog::CDataPasswordDialog(MainServices& services, QWidget* parent)
    : QDialog(parent), services_(services), prompt_(services, this) {
  AppContext& ctx = services.Context();
  setObjectName(QStringLiteral("dataPasswordDialog"));
  setWindowTitle(ctx.Tr(msg::kDataPasswordTitle));
  // One validator, owned by the dialog, serves all three fields; it takes zero to six digits, so a
  // field can be emptied.
  auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this);
  auto field = [&](const char* name, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text), this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(kMaxDigits);
    edit->setValidator(digits);
    edit->installEventFilter(this);
    return edit;
  };
  read_ = field("readPassword", PasswordDigits(ctx.image, false));
  overwrite_ = field("overwritePassword", PasswordDigits(ctx.image, true));
  // Filled with the stored overwrite digits, so OK on an unchanged dialog passes a matching
  // confirmation.
  confirmation_ = field("confirmation", PasswordDigits(ctx.image, true));
  // The confirmation opens with the first digit typed, so that Tab from a new overwrite
  // password reaches it.
  connect(overwrite_, &QLineEdit::textChanged, this, &CDataPasswordDialog::UpdateConfirmation);

  auto* form = new QFormLayout;
  form->addRow(ctx.Tr(msg::kReadPasswordLabel), read_);
  form->addRow(ctx.Tr(msg::kOverwritePasswordLabel), overwrite_);
  form->addRow(ctx.Tr(msg::kConfirmationCaption), confirmation_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(ctx.Tr(msg::kButtonOk), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  buttons->addButton(ctx.Tr(msg::kButtonCancel), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(ctx.Tr(msg::kButtonHelp), QDialogButtonBox::HelpRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this,
          [this] { services_.ShowHelpSection(msg::kHelpFeaturesTopic, QStringLiteral("password")); });
  BindHelpKey(this, help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  // Run once at the end so that an empty stored overwrite password opens with the confirmation
  // cleared and disabled.
  UpdateConfirmation();
}

void CDataPasswordDialog::UpdateConfirmation() {
  const bool typed = !overwrite_->text().isEmpty();
  if (!typed) confirmation_->clear();
  confirmation_->setEnabled(typed);
}

bool CDataPasswordDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in a text box moves on, as Tab does.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Brings the confirmation's enabled state up to date before focusNextChild, which passes
      // over a disabled field; returning true keeps Enter from reaching the dialog's default
      // button.
      if (watched == overwrite_) UpdateConfirmation();
      focusNextChild();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CDataPasswordDialog::accept() {
  // Clears the confirmation when the overwrite field is empty, so a leftover confirmation is never
  // passed to the core.
  UpdateConfirmation();
  AppContext& ctx = services_.Context();
  const StoreResult result = ApplyPasswordDialog(ctx.image, read_->text().toStdString(),
                                                 overwrite_->text().toStdString(), confirmation_->text().toStdString());
  if (result.message == msg::kPasswordsDiffer) {
    prompt_.Show(ErrorBox(ctx.texts, msg::kPasswordsDiffer));
    confirmation_->setFocus();
    return;
  }
  // Any other refusal leaves the dialog open with no message here.
  if (!result.Stored()) return;
  services_.DataChanged();
  QDialog::accept();
}

}  // namespace qrt
