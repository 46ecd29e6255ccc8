/*
 * Edits the test-frequency table as a CTableView with digit-and-decimal cell editors. It adds
 * copy, paste and delete of rows, reached from the grid's row menu or the application's commands.
 * Copied rows are kept in one function-local static list shared by every instance, so a view
 * opened later starts with paste enabled. Each row action first commits any open cell edit and
 * stops if that edit is refused. It then acts on the selected rows, refreshes the grid and reports
 * the change.
 */
#include "editors/test_freq_view.h"

#include <QApplication>

#include "app/commands.h"

namespace qrt {
namespace {

constexpr int kNumberHeading = 10301001;
constexpr int kViewHelp = 14050001;
constexpr int kMenuTexts[] = {10004001, 10004002, 10004003};

}  // namespace

std::vector<TestEntry>& CTestFreqView::Clipboard() {
  // Created on first use and kept for the rest of the program.
  static std::vector<TestEntry> entries;
  return entries;
}

CTestFreqView::CTestFreqView(MainServices& services, QWidget* parent)
    : CTableView(services, TestFrequencyTable(), {"testFrequencies", kNumberHeading, 60, {100, 100}, kViewHelp},
                 parent) {
  QStringList menu;
  for (int m : kMenuTexts) menu << Ctx().Tr(m);
  Grid()->SetMenu(CMSFlexGrid::MenuKind::Rows, menu);
  // The menu's paste is enabled only once rows have been copied.
  Grid()->SetPasteEnabled(!Clipboard().empty());
  connect(Grid(), &CMSFlexGrid::CopyRequested, this, &CTestFreqView::Copy);
  connect(Grid(), &CMSFlexGrid::PasteRequested, this, &CTestFreqView::Paste);
  connect(Grid(), &CMSFlexGrid::DeleteRequested, this, &CTestFreqView::Delete);
}

void CTestFreqView::AdjustEditor(const TableColumn&, CellEditorSetup& setup) const {
  setup.filter = CharFilter::Digits;
  setup.decimal = true;
  setup.maxLength = static_cast<int>(kTestFrequencyTextMax);
}

void CTestFreqView::Copy() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = Grid()->SelectedRows();
  // A negative first row means no row is selected.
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
  // A paste or delete may change any row, so the whole grid is read again.
  Refresh();
  services_.DataChanged();
}

bool CTestFreqView::GridHasFocus() const {
  const QWidget* focus = QApplication::focusWidget();
  // An open cell editor is a child of the grid, so the grid still counts as having focus.
  return focus != nullptr && (focus == Grid() || Grid()->isAncestorOf(focus));
}

bool CTestFreqView::CommandEnabled(int command) const {
  switch (command) {
    case cmd::kPaste:
      return !Clipboard().empty() && GridHasFocus();
    case cmd::kCopy:
    case cmd::kDelete:
      return GridHasFocus();
    default:
      return false;
  }
}

void CTestFreqView::RunCommand(int command) {
  // Commands run only while the grid has focus, even when called directly.
  if (!CommandEnabled(command)) return;
  switch (command) {
    case cmd::kCopy: Copy(); break;
    case cmd::kPaste: Paste(); break;
    case cmd::kDelete: Delete(); break;
    default: break;
  }
}

}  // namespace qrt
