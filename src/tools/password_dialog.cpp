/*
 * Builds a prompt for the radio's numeric password. It has an optional fixed-width panel with the
 * radio's two lines of text, a masked field limited to six digits, and OK, Cancel and Help
 * buttons. The caller reads Password() once the dialog ends; Help is passed on as a signal.
 */
#include "tools/password_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "lang/lang_text.h"
#include "lang/msg_common.h"
#include "lang/msg_tools.h"
#include "tools/busy_dialog.h"
#include "ui/help_key.h"

namespace qrt {
namespace {

QString Tr(const LangText& t, int n) { return QString::fromStdString(t.Text(n)); }

}  // namespace

CPasswordDialog::CPasswordDialog(const LangText& texts, int titleMessage, const std::string& line1,
                                 const std::string& line2, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("passwordDialog"));
  setWindowTitle(Tr(texts, titleMessage));
  auto* layout = new QVBoxLayout(this);
  // The panel appears when either line has text; with both empty only the digits prompt is shown.
  if (!line1.empty() || !line2.empty()) {
    layout->addWidget(new QLabel(Tr(texts, msg::kPasswordRadioMessage), this));
    // The radio's two 32-character lines, as its display shows them.
    auto* message = new QLabel(QString::fromStdString(line1) + "\n" + QString::fromStdString(line2), this);
    message->setObjectName(QStringLiteral("embeddedMessage"));
    message->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Plain text, so the radio's text is never read as rich-text markup.
    message->setTextFormat(Qt::PlainText);
    message->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(message);
  }
  auto* prompt = new QLabel(Tr(texts, msg::kPasswordDigitsLabel), this);
  layout->addWidget(prompt);
  field_ = new QLineEdit(this);
  field_->setObjectName(QStringLiteral("passwordField"));
  field_->setEchoMode(QLineEdit::Password);
  field_->setMaxLength(6);
  // The validator accepts 0 to 6 digits, so an empty field is allowed and "12a" is refused at the
  // third key; setMaxLength repeats the length limit.
  field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), field_));
  prompt->setBuddy(field_);
  layout->addWidget(field_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Tr(texts, msg::kButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(Tr(texts, msg::kButtonCancel), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(Tr(texts, msg::kButtonHelp), QDialogButtonBox::HelpRole);
  // Focusing Help does not make it the Enter button; Enter stays with OK.
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this, &CPasswordDialog::HelpRequested);
  BindHelpKey(this, help);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  field_->setFocus();
  // Widened so that the title bar can show the whole title, using the same width rule as
  // BusyDialog.
  setMinimumWidth(TitleWidth(windowTitle()));
}

int CPasswordDialog::TitleWidth(const QString& title) { return WholeTitleWidth(title); }

QString CPasswordDialog::Password() const { return field_->text(); }

}  // namespace qrt
