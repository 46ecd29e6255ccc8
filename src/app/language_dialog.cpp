/*
 * Lists the language files found in the language folder in a dialog, one row per file in the order
 * ListLanguageFiles gives them, and preselects the file now in use. The caller runs the dialog,
 * then asks SelectionChanged whether a different file was picked and Selected for its entry. Help
 * requests go out through the HelpRequested signal.
 */
#include "app/language_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/format.h"
#include "lang/msg_app.h"
#include "lang/msg_common.h"
#include "lang/msg_lang.h"
#include "ui/app_context.h"
#include "ui/help_key.h"
#include "ui/pictures.h"

namespace qrt {
namespace {

// Compares case-insensitively, and an empty first path never matches, so an entry without a path
// is never preselected.
bool SamePath(const std::string& a, const std::string& b) {
  return !a.empty() && QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

CLanguageDlg::CLanguageDlg(const AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), languages_(ListLanguageFiles(ctx.languageDir)) {
  setObjectName(QStringLiteral("languageDialog"));
  setWindowTitle(ctx_.Tr(msg::kLanguageDialogTitle));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("languageList"));
  for (std::size_t i = 0; i < languages_.size(); ++i) {
    const LanguageEntry& e = languages_[i];
    auto* item = new QListWidgetItem(QString::fromUtf8(e.displayName.c_str()), list_);
    item->setToolTip(QString::fromStdString(e.path));
    // The current file may be named by its full path or, on a first run, by its bare name.
    if (preselected_ < 0 && (SamePath(e.path, ctx_.languageFile) || SamePath(e.path, ctx_.texts.Path())))
      preselected_ = static_cast<int>(i);
  }
  // With no files, one disabled row shows the message instead; its row 0 lies outside languages_,
  // so it counts as no choice.
  if (languages_.empty()) {
    auto* none = new QListWidgetItem(
        QString::fromUtf8(FormatText(ctx_.texts.Text(msg::kLangNoneFound), {ctx_.languageDir}).c_str()), list_);
    none->setFlags(Qt::NoItemFlags);
  }
  // When no entry matched, preselected_ stays -1 and no row starts current.
  if (preselected_ >= 0) list_->setCurrentRow(preselected_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setText(ctx_.Tr(msg::kButtonOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(ctx_.Tr(msg::kButtonCancel));
  buttons->button(QDialogButtonBox::Help)->setText(ctx_.Tr(msg::kButtonHelp));
  buttons->button(QDialogButtonBox::Help)->setIcon(HelpIcon());
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &CLanguageDlg::HelpRequested);
  BindHelpKey(this, buttons->button(QDialogButtonBox::Help));
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(ctx_.Tr(msg::kLanguageLabel), this);
  prompt->setBuddy(list_);
  list_->setAccessibleName(prompt->text().remove(QLatin1Char('&')));  // a list takes no name from its label
  layout->addWidget(prompt);
  layout->addWidget(list_);
  layout->addWidget(buttons);
}

// Only a row backed by a file and different from the preselected one counts: with preselected 2,
// current row 2 gives false and row 0 gives true.
bool CLanguageDlg::SelectionChanged() const {
  const int row = list_->currentRow();
  return row >= 0 && row < static_cast<int>(languages_.size()) && row != preselected_;
}

LanguageEntry CLanguageDlg::Selected() const {
  const int row = list_->currentRow();
  // With no current row or the placeholder row, a default-constructed entry comes back.
  if (row < 0 || row >= static_cast<int>(languages_.size())) return {};
  return languages_[static_cast<std::size_t>(row)];
}

}  // namespace qrt
