/*
 * Lets the user pick a model name and a frequency band for the data set in ctx.image, and applies
 * the pick only when OK is accepted. The constructor lists every model name and selects the
 * current model's name. It then fills the band list with the bands that name allows and selects
 * the current type code. Changing the name refills the bands and keeps the chosen band where the
 * new name allows it. accept plans the change, asks for confirmation when the plan says so, and
 * only then applies it and records its flags.
 */
#include "app/model_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/msg_common.h"
#include "lang/msg_labels.h"
#include "lang/msg_menus.h"
#include "model/model_info.h"
#include "ui/app_context.h"
#include "ui/help_key.h"
#include "ui/pictures.h"
#include "ui/qt_prompt.h"

namespace qrt {

CModelInfoDlg::CModelInfoDlg(AppContext& ctx, Prompt& prompt, QWidget* parent)
    : QDialog(parent), ctx_(ctx), prompt_(prompt) {
  setObjectName(QStringLiteral("modelInfoDialog"));
  setWindowTitle(PlainMenuText(ctx_.Tr(msg::kMenuModelInfo)));
  model_ = new QComboBox(this);
  model_->setObjectName(QStringLiteral("modelType"));
  frequency_ = new QComboBox(this);
  frequency_->setObjectName(QStringLiteral("frequency"));

  const ModelRecord current = ctx_.image.Model();
  int currentIndex = ModelNameIndex(current);
  // Each item carries its name index as data, so findData and currentData convert between list
  // rows and name indices whatever the display text.
  for (int i = 0; i < kModelNameCount; ++i) model_->addItem(QString::fromUtf8(ModelDisplayName(i).c_str()), i);
  // A model whose record matches no name index is shown as the last name of the list.
  if (currentIndex < 0) currentIndex = kModelNameCount - 1;
  model_->setCurrentIndex(model_->findData(currentIndex));
  FillFrequencies(currentIndex);
  // The band items carry type codes as data; a current type the selected name does not allow falls
  // back to the first row.
  const int typeRow = frequency_->findData(static_cast<int>(TypeCode(current)));
  frequency_->setCurrentIndex(typeRow >= 0 ? typeRow : 0);
  connect(model_, &QComboBox::currentIndexChanged, this, [this] {
    // The band is kept by its type code across the refill, not by its row, since rows differ from
    // one name to another.
    const QVariant keep = frequency_->currentData();
    FillFrequencies(model_->currentData().toInt());
    const int row = frequency_->findData(keep);
    frequency_->setCurrentIndex(row >= 0 ? row : 0);
  });

  auto* form = new QFormLayout;
  form->addRow(ctx_.Tr(msg::kModelTypeLabel), model_);
  form->addRow(ctx_.Tr(msg::kFrequencyBandLabel), frequency_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Ok)->setText(ctx_.Tr(msg::kButtonOk));
  buttons->button(QDialogButtonBox::Cancel)->setText(ctx_.Tr(msg::kButtonCancel));
  buttons->button(QDialogButtonBox::Help)->setText(ctx_.Tr(msg::kButtonHelp));
  buttons->button(QDialogButtonBox::Help)->setIcon(HelpIcon());
  connect(buttons, &QDialogButtonBox::helpRequested, this, &CModelInfoDlg::HelpRequested);
  BindHelpKey(this, buttons->button(QDialogButtonBox::Help));
  connect(buttons, &QDialogButtonBox::accepted, this, &CModelInfoDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CModelInfoDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void CModelInfoDlg::FillFrequencies(int nameIndex) {
  // clear() drops the old rows first, so the list holds only the bands allowed for nameIndex.
  frequency_->clear();
  for (const TypeRow& row : AllowedTypes(nameIndex))
    frequency_->addItem(QString::fromUtf8(row.text), static_cast<int>(row.type()));
}

void CModelInfoDlg::accept() {
  // An empty list (a name with no allowed bands) leaves OK without effect and the dialog open.
  if (model_->currentIndex() < 0 || frequency_->currentIndex() < 0) return;
  const int nameIndex = model_->currentData().toInt();
  const auto type = static_cast<std::uint16_t>(frequency_->currentData().toInt());
  const ModelChangePlan plan = PlanModelChange(ctx_.image, nameIndex, type, ctx_.texts);
  if (plan.needsConfirm && prompt_.Show(WarningBox(ctx_.texts, 0, Buttons::kOkCancel, plan.text)) != Answer::kOk)
    return;  // nothing changes; the user may choose again
  // The image is changed only after the confirmation, and applied_ is set before closing, so
  // AppliedFlags is valid once exec returns.
  ApplyModelChange(ctx_.image, nameIndex, type, plan.flags);
  applied_ = plan.flags;
  QDialog::accept();
}

}  // namespace qrt
