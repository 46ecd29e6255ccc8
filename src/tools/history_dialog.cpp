/*
 * The dialog reads the store's radio list once at construction and refills the copy table whenever
 * the selected radio changes. It keeps shown_ in the same newest-first order as the table rows, so
 * a selected row indexes shown_ directly. Open or Write back records the copy and the radio and
 * accepts; RunRadioHistoryDialog then hands both to the caller. The keep spin box saves the
 * setting at once, asking first when it goes to 0.
 */
#include "tools/history_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "history/history_flows.h"
#include "history/history_setting.h"
#include "lang/format.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_history.h"
#include "tools/desktop_history.h"
#include "ui/help_key.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"

namespace qrt {
namespace {

// Maps a copy's kind to its message number; the return after the switch covers a value outside the
// enum.
int KindText(HistoryKind kind) {
  switch (kind) {
    case HistoryKind::kRead: return msg::kHistoryKindRead;
    case HistoryKind::kBeforeWrite: return msg::kHistoryKindBefore;
    case HistoryKind::kAfterWrite: return msg::kHistoryKindAfter;
  }
  return msg::kHistoryKindRead;
}

QTableWidgetItem* Cell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Leaves out ItemIsEditable, so cells can be selected but never edited, on top of the table's
  // NoEditTriggers.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

}  // namespace

CRadioHistoryDialog::CRadioHistoryDialog(MainServices& services, std::string root, QWidget* parent)
    : QDialog(parent),
      services_(services),
      prompt_(services, this),
      store_(std::move(root)),
      radioNames_(store_.Radios()),
      keptValue_(DesktopHistoryKeep()) {
  const AppContext& c = services_.Context();
  setObjectName(QStringLiteral("radioHistoryDialog"));
  setWindowTitle(c.Tr(msg::kHistoryTitle));

  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("historyNote"));
  note_->setWordWrap(true);
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

  auto* radioLabel = new QLabel(c.Tr(msg::kHistoryRadio), this);
  radios_ = new QListWidget(this);
  radios_->setObjectName(QStringLiteral("historyRadios"));
  radios_->setAccessibleName(PlainMenuText(c.Tr(msg::kHistoryRadio)));
  radioLabel->setBuddy(radios_);
  for (const std::string& radio : radioNames_) radios_->addItem(ToQString(radio));
  radios_->setMaximumWidth(220);

  copies_ = new QTableWidget(0, 4, this);
  copies_->setObjectName(QStringLiteral("historyCopies"));
  copies_->setAccessibleName(c.Tr(msg::kHistoryTitle));
  copies_->setHorizontalHeaderLabels(
      {c.Tr(msg::kHistoryTime), c.Tr(msg::kHistoryKind), c.Tr(msg::kHistorySum), c.Tr(msg::kHistoryChanged)});
  copies_->verticalHeader()->hide();
  copies_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  copies_->setSelectionBehavior(QAbstractItemView::SelectRows);
  copies_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the table for the buttons; the arrows move within it.
  copies_->setTabKeyNavigation(false);
  copies_->setMinimumSize(520, 260);

  auto* keepLabel = new QLabel(c.Tr(msg::kHistoryKeepLabel), this);
  keep_ = new QSpinBox(this);
  keep_->setObjectName(QStringLiteral("historyKeep"));
  keep_->setRange(0, kMaxHistoryKeep);
  keep_->setValue(keptValue_);
  // The value counts when the user is done with it: typing 20 passes no 2 on the way.
  keep_->setKeyboardTracking(false);
  // Any colon in the label text is removed from the accessible name that screen readers announce.
  keep_->setAccessibleName(PlainMenuText(c.Tr(msg::kHistoryKeepLabel)).remove(QLatin1Char(':')));
  keepLabel->setBuddy(keep_);

  open_ = new QPushButton(c.Tr(msg::kHistoryOpen), this);
  open_->setObjectName(QStringLiteral("historyOpen"));
  write_ = new QPushButton(c.Tr(msg::kHistoryWriteBack), this);
  write_->setObjectName(QStringLiteral("historyWrite"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
  buttons->button(QDialogButtonBox::Close)->setText(c.Tr(msg::kButtonClose));
  buttons->button(QDialogButtonBox::Help)->setText(c.Tr(msg::kButtonHelp));
  buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("helpButton"));
  buttons->addButton(open_, QDialogButtonBox::ActionRole);
  buttons->addButton(write_, QDialogButtonBox::ActionRole);
  // Open is the default button, so Enter in the dialog opens the selected copy.
  open_->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, &CRadioHistoryDialog::HelpRequested);
  BindHelpKey(this, buttons->button(QDialogButtonBox::Help));
  connect(open_, &QPushButton::clicked, this, [this] { Choose(Choice::kOpen); });
  connect(write_, &QPushButton::clicked, this, [this] { Choose(Choice::kWriteBack); });
  connect(radios_, &QListWidget::currentRowChanged, this, &CRadioHistoryDialog::ShowRadio);
  connect(copies_, &QTableWidget::itemSelectionChanged, this, &CRadioHistoryDialog::UpdateButtons);
  connect(copies_, &QTableWidget::cellDoubleClicked, this, [this] { Choose(Choice::kOpen); });
  connect(keep_, &QSpinBox::valueChanged, this, &CRadioHistoryDialog::KeepChanged);

  auto* lists = new QHBoxLayout;
  auto* radioColumn = new QVBoxLayout;
  radioColumn->addWidget(radioLabel);
  radioColumn->addWidget(radios_, 1);
  lists->addLayout(radioColumn);
  lists->addWidget(copies_, 1);
  auto* keepRow = new QHBoxLayout;
  keepRow->addWidget(keepLabel);
  keepRow->addWidget(keep_);
  keepRow->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addLayout(lists, 1);
  layout->addLayout(keepRow);
  layout->addWidget(buttons);

  UpdateNote();
  // setCurrentRow(0) reaches ShowRadio through the connection made above. With no radios,
  // ShowRadio(-1) is called directly to empty the table and set up the buttons.
  if (!radioNames_.empty()) {
    radios_->setCurrentRow(0);
    radios_->setFocus();
  } else {
    ShowRadio(-1);
  }
}

void CRadioHistoryDialog::UpdateNote() {
  const AppContext& c = services_.Context();
  // With no radios a different message is used; both messages get the root folder as their only
  // argument.
  std::string text = radioNames_.empty() ? FormatText(c.texts.Text(msg::kNoRadioHistory), {store_.Root()})
                                         : FormatText(c.texts.Text(msg::kHistoryFolderNote), {store_.Root()});
  // A keep value of 0 adds a second line to whichever note is shown.
  if (keptValue_ == 0) text += "\n" + c.texts.Text(msg::kHistoryIsOff);
  note_->setText(ToQString(text));
}

void CRadioHistoryDialog::ShowRadio(int row) {
  const AppContext& c = services_.Context();
  shown_.clear();
  // A row outside the list leaves shown_ empty, so the table is cleared and both buttons are
  // disabled.
  if (row >= 0 && row < static_cast<int>(radioNames_.size())) shown_ = store_.Copies(radioNames_[row]);
  // Computed on the store's order before the reversal below, so changed[i] belongs to shown_[i]; a
  // negative count is shown as "?".
  const std::vector<int> changed = ChangedValueCounts(shown_, c.texts);
  const int n = static_cast<int>(shown_.size());
  copies_->clearContents();
  copies_->setRowCount(n);
  // Newest first: the copy a user looks for is most often the last one.
  for (int i = 0; i < n; ++i) {
    const HistoryCopy& copy = shown_[static_cast<std::size_t>(i)];
    // The row index is reversed: with n = 3, copy 0 goes to row 2 and copy 2 to row 0.
    const int at = n - 1 - i;
    ImageBytes memory{};
    const bool readable = LoadHistoryCopy(copy, memory) == HistoryResult::kOk;
    std::string kind = c.texts.Text(KindText(copy.kind));
    if (copy.asDelivered) kind = FormatText(c.texts.Text(msg::kHistoryAsDelivered), {kind});
    const int count = changed[static_cast<std::size_t>(i)];
    copies_->setItem(at, 0, Cell(ToQString(HistoryTimeText(copy.stamp))));
    copies_->setItem(at, 1, Cell(ToQString(kind)));
    copies_->setItem(at, 2, Cell(readable ? ToQString(HistorySum(memory)) : QStringLiteral("????")));
    copies_->setItem(at, 3, Cell(count < 0 ? QStringLiteral("?") : QString::number(count)));
    copies_->item(at, 0)->setToolTip(ToQString(copy.path));
  }
  // Reversed after the rows are filled so that shown_[row] is the copy in table row row, which
  // SelectedCopy relies on.
  std::reverse(shown_.begin(), shown_.end());
  copies_->resizeColumnsToContents();
  copies_->horizontalHeader()->setStretchLastSection(true);
  // Selecting the newest copy fires itemSelectionChanged and so UpdateButtons; the explicit call
  // covers an empty table.
  if (n > 0) copies_->selectRow(0);
  UpdateButtons();
}

const HistoryCopy* CRadioHistoryDialog::SelectedCopy() const {
  const QList<QTableWidgetItem*> selected = copies_->selectedItems();
  if (selected.isEmpty()) return nullptr;
  // Rows are selected whole and one at a time, so the first selected item gives the row. The
  // bounds check returns null rather than index past shown_.
  const int row = selected.front()->row();
  return row >= 0 && row < static_cast<int>(shown_.size()) ? &shown_[static_cast<std::size_t>(row)] : nullptr;
}

void CRadioHistoryDialog::UpdateButtons() {
  const bool any = SelectedCopy() != nullptr;
  open_->setEnabled(any);
  write_->setEnabled(any);
}

void CRadioHistoryDialog::KeepChanged(int value) {
  // Nothing is saved or asked when the value matches the saved one.
  if (value == keptValue_) return;
  if (value == 0) {
    const LangText& t = services_.Context().texts;
    MessageBox ask = WarningBox(t, msg::kHistoryTurnOff, Buttons::kYesNo, t.Text(msg::kHistoryTurnOff));
    ask.icon = Icon::kQuestion;
    ask.defaultAnswer = Answer::kNo;
    // Any answer but Yes restores the old value. The blocker keeps that reset from calling
    // KeepChanged again.
    if (prompt_.Show(ask) != Answer::kYes) {
      const QSignalBlocker quiet(keep_);
      keep_->setValue(keptValue_);
      return;
    }
  }
  keptValue_ = value;
  // Written to the settings at once rather than on closing, so closing with Close still keeps the
  // change.
  SetDesktopHistoryKeep(value);
  UpdateNote();
}

void CRadioHistoryDialog::Choose(Choice choice) {
  const HistoryCopy* copy = SelectedCopy();
  const int radio = radios_->currentRow();
  // The buttons and a double-click all end here. Without a selected copy and a valid radio,
  // nothing is recorded and the dialog stays open.
  if (copy == nullptr || radio < 0 || radio >= static_cast<int>(radioNames_.size())) return;
  chosen_ = choice;
  // Copied out of shown_, because the pointer points into a vector that each ShowRadio rebuilds.
  chosenCopy_ = *copy;
  chosenRadio_ = radioNames_[static_cast<std::size_t>(radio)];
  accept();
}

CRadioHistoryDialog::Choice RunRadioHistoryDialog(MainServices& services, QWidget* parent, HistoryCopy& copy,
                                                  std::string& radio) {
  CRadioHistoryDialog dialog(services, DefaultHistoryRoot(), parent);
  QObject::connect(&dialog, &CRadioHistoryDialog::HelpRequested, &dialog,
                   [&services] { services.ShowHelpSection(0, QStringLiteral("history")); });
  // Rejection, by Close or Escape, yields kNone and leaves copy and radio untouched.
  if (dialog.exec() != QDialog::Accepted || !dialog.ChosenCopy()) return CRadioHistoryDialog::Choice::kNone;
  copy = *dialog.ChosenCopy();
  radio = dialog.ChosenRadio();
  return dialog.Chosen();
}

}  // namespace qrt
