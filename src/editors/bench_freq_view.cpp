/*
 * Edits the test channels' frequency table through the shared table view, adding copying, pasting
 * and deleting of whole rows through the grid's menu and the Edit commands. A transmit cell that
 * the core reports as not editable is skipped: the key filter and EditorFor both send the user to
 * the receive cell of the same row. Copy fills one clipboard shared by every instance of the view.
 * Each row action first commits any open edit and stops if that fails, then ends by redrawing the
 * grid and reporting the data change.
 */
#include "editors/bench_freq_view.h"

#include <QApplication>
#include <QKeyEvent>

#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_editors.h"
#include "lang/msg_labels.h"
#include "model/channels.h"
#include "ui/commands.h"

namespace qrt {
namespace {

// The texts of the grid's row menu, translated in this order.
constexpr int kMenuTexts[] = {msg::kMenuCopy, msg::kMenuPaste, msg::kMenuDelete};

}  // namespace

std::vector<TestEntry>& CTestFreqView::Clipboard() {
  // Function-local static: created on first use and shared by every view until the program exits.
  static std::vector<TestEntry> entries;
  return entries;
}

CTestFreqView::CTestFreqView(MainServices& services, QWidget* parent)
    : CTableView(services, TestFrequencyTable(),
                 {"testFrequencies",
                  msg::kNumberHeading,
                  60,
                  {100, 100},
                  msg::kHintTestFrequency,
                  0,
                  msg::kHelpTestFrequencyTopic},
                 parent) {
  QStringList menu;
  for (int m : kMenuTexts) menu << Ctx().Tr(m);
  Grid()->SetMenu(CMSFlexGrid::MenuKind::kRows, menu);
  // Paste is offered at once if something was copied in an earlier opening of this editor.
  Grid()->SetPasteEnabled(!Clipboard().empty());
  connect(Grid(), &CMSFlexGrid::CopyRequested, this, &CTestFreqView::Copy);
  connect(Grid(), &CMSFlexGrid::PasteRequested, this, &CTestFreqView::Paste);
  connect(Grid(), &CMSFlexGrid::DeleteRequested, this, &CTestFreqView::Delete);
  Grid()->SetEnterKey(CMSFlexGrid::EnterKey::kEdit);
  Grid()->installEventFilter(this);
}

bool CTestFreqView::TransmitLocked(int row, int column) const {
  // Grid columns sit one place after the entry's fields, so the transmit field shows in grid
  // column 1 + kTestTx.
  return column == 1 + kTestTx && row >= 0 && !TestCellEditable(Ctx().image, row, kTestTx);
}

bool CTestFreqView::eventFilter(QObject* watched, QEvent* event) {
  // A character typed on such a transmit cell starts the receive cell's editor with it.
  if (watched == Grid() && event->type() == QEvent::KeyPress && !Grid()->OpenEditor()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on it edits nothing, here or elsewhere.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
        TransmitLocked(Grid()->currentRow(), Grid()->currentColumn()))
      return true;
    const QString text = key->text();
    // The key is not consumed: the current cell moves first, so the base filter then starts the
    // receive cell's editor with the typed character.
    if (!text.isEmpty() && text.at(0).isPrint() && TransmitLocked(Grid()->currentRow(), Grid()->currentColumn()))
      Grid()->setCurrentCell(Grid()->currentRow(), 1 + kTestRx);
  }
  return CTableView::eventFilter(watched, event);
}

CellEditorSetup CTestFreqView::EditorFor(int row, int column) {
  if (TransmitLocked(row, column)) {
    // A click on it: the receive cell's editor opens instead, once this one is refused.
    QMetaObject::invokeMethod(
        this,
        [this, row] {
          if (Grid()->OpenEditor()) return;
          Grid()->setCurrentCell(row, 1 + kTestRx);
          Grid()->EditCurrent(false);
        },
        Qt::QueuedConnection);
  }
  return CTableView::EditorFor(row, column);
}

void CTestFreqView::AdjustEditor(const TableColumn&, CellEditorSetup& setup) const {
  // Digits and a decimal point only, capped at the longest frequency text the model accepts.
  setup.filter = CharFilter::kDigits;
  setup.decimal = true;
  setup.maxLength = static_cast<int>(kTestFrequencyTextMax);
}

void CTestFreqView::ShowRefused(int, const TableColumn& column, const std::string& text, int) {
  // The only refusal a cell the user can edit meets: a frequency far outside the band. It
  // reads as the channel grid's, with the band and a value to type.
  const BandHint band = ReceiveBandHint(Ctx().image);
  const int message = column.code == kTestTx ? msg::kTransmitFrequencyRefused : msg::kFrequencyRefused;
  prompt_.Show(ErrorBox(Ctx().texts, message,
                        FormatText(Ctx().texts.Text(message), {EchoedInput(text), band.min, band.max, band.example})));
}

void CTestFreqView::Copy() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = Grid()->SelectedRows();
  // A negative first row means nothing is selected.
  if (first < 0) return;
  Clipboard() = CopyTestEntries(Ctx().image, first, last);
  Grid()->SetPasteEnabled(!Clipboard().empty());
}

void CTestFreqView::Paste() {
  if (!CommitPendingEdit() || Clipboard().empty()) return;
  auto [first, last] = Grid()->SelectedRows();
  if (first < 0) return;
  // One current row takes as many rows as were copied; a selected range takes its rows.
  if (last == first) last = first - 1;
  PasteTestEntries(Ctx().image, first, last, Clipboard());
  AfterRowsChanged();
}

void CTestFreqView::Delete() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = Grid()->SelectedRows();
  if (first < 0) return;
  DeleteTestEntries(Ctx().image, first, last);
  AfterRowsChanged();
}

void CTestFreqView::AfterRowsChanged() {
  // The grid is redrawn from the image before the rest of the program is told the data changed.
  Refresh();
  services_.DataChanged();
}

bool CTestFreqView::GridHasFocus() const { return Grid()->Holds(QApplication::focusWidget()); }

bool CTestFreqView::CommandEnabled(int command) const {
  switch (command) {
    // The commands act only while focus is inside the grid, so Copy and Paste elsewhere keep their
    // usual meaning.
    case cmd::kPaste: return !Clipboard().empty() && GridHasFocus();
    case cmd::kCopy:
    case cmd::kDelete: return GridHasFocus();
    default: return false;
  }
}

void CTestFreqView::RunCommand(int command) {
  // Checked again so that a command sent while disabled does nothing.
  if (!CommandEnabled(command)) return;
  switch (command) {
    case cmd::kCopy: Copy(); break;
    case cmd::kPaste: Paste(); break;
    case cmd::kDelete: Delete(); break;
    default: break;
  }
}

}  // namespace qrt
