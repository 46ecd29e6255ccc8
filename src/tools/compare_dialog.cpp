/*
 * Builds a read-only table from a list of differences, one row each with the label, the open set's
 * text and the other's text. A summary line sits above the table and Close and Help buttons below
 * it. The dialog only displays; Help is passed on as a signal for the caller to act on.
 */
#include "tools/compare_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "ui/help_key.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"

namespace qrt {

CompareDialog::CompareDialog(const std::vector<ItemDifference>& differences, const LangText& t, const QString& other,
                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("compareDialog"));
  setWindowTitle(ToQString(t.Text(msg::kCompareTitle)));
  // One difference gets its own message; any other count, zero included, is formatted into the
  // plural text, so 3 differences pass "3" as its first argument.
  const std::string count = differences.size() == 1
                                ? t.Text(msg::kCompareDiffersOne)
                                : FormatText(t.Text(msg::kCompareDiffers), {std::to_string(differences.size())});
  auto* summary = new QLabel(ToQString(count), this);
  summary->setObjectName(QStringLiteral("compareSummary"));
  // Rows are sized up front so that setItem below fills cells that already exist. The third header
  // is the caller's name for the other data set, shown as given.
  table_ = new QTableWidget(static_cast<int>(differences.size()), 3, this);
  table_->setHorizontalHeaderLabels(
      {ToQString(t.Text(msg::kCompareValue)), ToQString(t.Text(msg::kCompareOpen)), other});
  table_->verticalHeader()->hide();
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
    const ItemDifference& d = differences[static_cast<std::size_t>(row)];
    // The editors' words; the key a script would name it by stays at hand in the tooltip.
    auto* label = new QTableWidgetItem(ToQString(d.label));
    label->setToolTip(ToQString(d.key));
    table_->setItem(row, 0, label);
    table_->setItem(row, 1, new QTableWidgetItem(ToQString(d.shownA)));
    table_->setItem(row, 2, new QTableWidgetItem(ToQString(d.shownB)));
  }
  // Columns are first fitted to their contents, then the last one stretches to fill the remaining
  // width.
  table_->resizeColumnsToContents();
  table_->horizontalHeader()->setStretchLastSection(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Close)->setText(ToQString(t.Text(msg::kButtonClose)));
  buttons->button(QDialogButtonBox::Help)->setText(ToQString(t.Text(msg::kButtonHelp)));
  // The desktop theme may have no picture for a help button: the program's own stands in.
  buttons->button(QDialogButtonBox::Help)->setIcon(HelpIcon());
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &CompareDialog::HelpRequested);
  BindHelpKey(this, buttons->button(QDialogButtonBox::Help));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary);
  layout->addWidget(table_);
  layout->addWidget(buttons);
  // Sets a starting size only; the layout still lets the user resize the dialog.
  resize(640, 420);
}

}  // namespace qrt
