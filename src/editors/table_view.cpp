/*
 * Builds a grid editor from a TablePage. The constructor sets the headings, widths and column-0
 * labels, and Refresh then fills every other cell from the radio image through FillCell. The grid
 * calls back through GridClient: EditorFor and CellHasList shape an in-cell editor from the column
 * and AdjustEditor. CommitCell runs Store, refreshes the whole grid and then calls AfterStore, or
 * calls ShowRefused when the value is refused. Grid column c is page column c-1 through ColumnAt,
 * so column 0 is never edited or stored. Closing the window first commits any open edit.
 */
#include "editors/table_view.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editors/editor_buttons.h"
#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "ui/qt_text.h"

namespace qrt {

CTableView::CTableView(MainServices& services, const TablePage& page, TableViewLayout layout, QWidget* parent)
    : QWidget(parent), services_(services), prompt_(services, this), page_(page), layout_(std::move(layout)) {
  setObjectName(QString::fromLatin1(layout_.objectName));
  setWindowTitle(Ctx().Tr(page_.titleMessage));

  grid_ = new CMSFlexGrid(this);
  grid_->setObjectName(QString::fromLatin1(layout_.gridName));
  // A screen reader names the grid after its editor.
  grid_->setAccessibleName(windowTitle());
  grid_->SetClient(this);
  ApplyGridFont();
  QStringList headings{Ctx().Tr(layout_.numberHeading)};
  QList<int> widths{layout_.numberWidth};
  for (std::size_t c = 0; c < page_.columns.size(); ++c) {
    headings << Ctx().Tr(page_.columns[c].headerMessage);
    // A column the layout gives no width gets 100; the test frequencies give two widths for their
    // two columns.
    widths << (c < layout_.widths.size() ? layout_.widths[c] : 100);
  }
  grid_->Setup(page_.rows, headings, widths);
  for (int row = 0; row < page_.rows; ++row)
    grid_->SetTextMatrix(row, 0, layout_.rowLabel != 0 ? Ctx().Tr(layout_.rowLabel) : QString::number(row + 1));
  grid_->verticalHeader()->hide();
  UpdateGridMinimum();
  connect(grid_, &CMSFlexGrid::CurrentCellChanged, this, [this] { ShowCellHelp(); });
  // The status-bar help follows the focus: into the grid, and onto the buttons below it. The
  // focus coming back with the window (after a dialog) leaves what the status bar says now:
  // the dialog's outcome ("saved to ...").
  connect(grid_, &CMSFlexGrid::FocusChanged, this, [this](bool in, Qt::FocusReason reason) {
    const bool withWindow = reason == Qt::ActiveWindowFocusReason;
    if (!in) {
      gridAwayWithWindow_ = withWindow;
      return;
    }
    // When a dialog opens, the grid loses focus with ActiveWindowFocusReason and the flag is set.
    // When the focus comes back for the same reason, the status bar keeps what the dialog left
    // there. A click back into the grid has another reason, so the cell's help shows.
    const bool back = withWindow && gridAwayWithWindow_;
    gridAwayWithWindow_ = false;
    if (!back) ShowCellHelp();
  });

  const EditorButtons buttons =
      MakeEditorButtons(this, Ctx().Tr(msg::kButtonClose), Ctx().Tr(msg::kButtonHelp), [this] { ShowHelp(); });
  close_ = buttons.close;
  help_ = buttons.help;
  bottom_ = buttons.row;

  top_ = new QVBoxLayout;
  auto* main = new QVBoxLayout(this);
  main->addLayout(top_);
  main->addWidget(grid_, 1);
  main->addLayout(bottom_);

  setFocusProxy(grid_);
  CTableView::Refresh();
  // Column 1 is the first data column, because column 0 holds only labels.
  grid_->setCurrentCell(0, 1);
}

void CTableView::ApplyGridFont() {
  // The language file sets the grid's text size, so that its texts fit the columns.
  if (Ctx().header.gridFontSize <= 0) return;
  QFont font = grid_->font();
  font.setPointSizeF(Ctx().header.gridFontSize);
  grid_->setFont(font);
}

void CTableView::UpdateGridMinimum() {
  // Every row (up to 20) and every column in sight without scrolling, in the fonts and
  // style the grid has now.
  grid_->ensurePolished();
  grid_->horizontalHeader()->ensurePolished();
  // A row is at least as tall as a combo box, so a drop-down editor fits inside it, and otherwise
  // the text height plus 8.
  const int rowHeight = std::max(grid_->fontMetrics().height() + 8, QComboBox().sizeHint().height());
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
  const int visibleRows = std::min(page_.rows, 20);
  int width = 2 * grid_->frameWidth();
  for (int c = 0; c < grid_->columnCount(); ++c) width += grid_->columnWidth(c);
  // With 38 rows only 20 are in sight, so room for the vertical scroll bar is added to the width.
  if (visibleRows < page_.rows) width += grid_->verticalScrollBar()->sizeHint().width();
  grid_->setMinimumSize(
      width, 2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height() + visibleRows * rowHeight);
  // A table of at most 20 rows can't grow taller than all of its rows; a longer one may grow.
  if (page_.rows <= 20) grid_->setMaximumHeight(grid_->minimumHeight());
}

void CTableView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new font or style changes the text and header sizes, so the grid's font and minimum size are
  // set again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ApplyGridFont();
    UpdateGridMinimum();
  }
}

void CTableView::ShowHelp() {
  if (layout_.helpTopic != 0)
    services_.ShowHelp(layout_.helpTopic);
  else
    ShowCellHelp();
}

// The first size is at least the minimum, so every column and up to 20 rows show without
// scrolling.
QSize CTableView::sizeHint() const { return QWidget::sizeHint().expandedTo(minimumSizeHint()); }

void CTableView::Refresh() {
  // Painting is held off while every cell is written, then done once.
  grid_->SetRedraw(false);
  for (int row = 0; row < page_.rows; ++row)
    for (int c = 1; c < grid_->columnCount(); ++c) FillCell(row, c);
  grid_->SetRedraw(true);
}

void CTableView::FillCell(int row, int gridColumn) {
  const TableColumn& column = ColumnAt(gridColumn);
  grid_->SetTextMatrix(row, gridColumn, ToQString(CellText(Ctx().image, page_, row, column, Ctx().texts)));
  // A read-only cell takes the window's colour.
  const bool editable = CellEditable(row, gridColumn);
  // An empty brush leaves the cell without a background of its own.
  grid_->SetCellBackground(row, gridColumn, editable ? QBrush() : palette().brush(QPalette::Window));
}

void CTableView::ShowCellHelp() {
  const int c = grid_->currentColumn();
  // Column 0, or no current cell (-1), falls back to the layout's help; a message of 0 shows
  // nothing.
  const int message = c >= 1 && c < grid_->columnCount() ? ColumnAt(c).helpMessage : layout_.helpMessage;
  if (message != 0) services_.ShowStatusMessage(Ctx().Tr(message));
}

CellEditorSetup CTableView::EditorFor(int row, int gridColumn) {
  CellEditorSetup setup;
  // Out of range, or read-only just below, the setup comes back untouched.
  if (gridColumn < 1 || gridColumn >= grid_->columnCount() || row < 0 || row >= page_.rows) return setup;
  const TableColumn& column = ColumnAt(gridColumn);
  if (!CellEditable(row, gridColumn)) return setup;
  if (column.choices != nullptr) {
    setup.kind = CellEditorSetup::Kind::kList;
    // The choices are asked for each time the editor opens, so they follow the current image and
    // row.
    for (const std::string& s : column.choices(Ctx().image, row, column.code, Ctx().texts))
      setup.choices << ToQString(s);
    if (column.typedOrChosen) setup.kind = CellEditorSetup::Kind::kEditList;
  } else {
    setup.kind = CellEditorSetup::Kind::kEdit;
  }
  if (column.chars == CellChars::kDecimal) {
    setup.filter = CharFilter::kDigits;
    setup.decimal = true;
  }
  setup.maxLength = column.maxLength;
  // AdjustEditor runs last, so a derived editor overrides what the column set; the QT/DQT table
  // turns every cell into an editable list.
  AdjustEditor(column, setup);
  return setup;
}

bool CTableView::CellEditable(int row, int gridColumn) const {
  if (gridColumn < 1 || gridColumn >= grid_->columnCount() || row < 0 || row >= page_.rows) return false;
  const TableColumn& column = ColumnAt(gridColumn);
  // A column without an editable callback is always editable.
  return column.editable == nullptr || column.editable(Ctx().image, row, column.code);
}

bool CTableView::CellHasList(int row, int gridColumn) const {
  if (!CellEditable(row, gridColumn)) return false;
  const TableColumn& column = ColumnAt(gridColumn);
  CellEditorSetup setup;
  // Decides from the column whether the cell has a list, without calling its choices callback.
  setup.kind = column.choices != nullptr ? CellEditorSetup::Kind::kList : CellEditorSetup::Kind::kEdit;
  AdjustEditor(column, setup);
  return setup.kind == CellEditorSetup::Kind::kList || setup.kind == CellEditorSetup::Kind::kEditList;
}

StoreResult CTableView::Store(int row, const TableColumn& column, const std::string& text) {
  return column.set(Ctx().image, row, column.code, text, Ctx().texts);
}

void CTableView::AfterStore(int, const TableColumn&) { services_.DataChanged(); }

void CTableView::ShowRefused(int, const TableColumn&, const std::string&, int message) {
  prompt_.Show(ErrorBox(Ctx().texts, message != 0 ? message : msg::kValueRefused));
}

bool CTableView::CommitCell(int row, int gridColumn, const QString& text, int) {
  const TableColumn& column = ColumnAt(gridColumn);
  const StoreResult result = Store(row, column, text.toStdString());
  // A stored value may still carry a message, which is shown after the grid is refreshed.
  const int message = result.message;
  if (!result.Stored()) {
    ShowRefused(row, column, text.toStdString(), message);
    return false;
  }
  // A change may touch other cells of the table (a cleared receive frequency, a reset
  // second function), so the whole grid is read again.
  Refresh();
  // AfterStore runs once the grid already shows the stored values, so what it refreshes elsewhere
  // matches them.
  AfterStore(row, column);
  if (message != 0) prompt_.Show(ErrorBox(Ctx().texts, message));
  return true;
}

bool CTableView::eventFilter(QObject* watched, QEvent* event) {
  // Close and Help show the editor's general help when they take focus. This is skipped when the
  // focus only returns with the window, so a dialog's outcome stays in the status bar.
  if (event->type() == QEvent::FocusIn && (watched == close_ || watched == help_) && layout_.helpMessage != 0 &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
    services_.ShowStatusMessage(Ctx().Tr(layout_.helpMessage));
  return QWidget::eventFilter(watched, event);
}

void CTableView::closeEvent(QCloseEvent* event) {
  // A refused value keeps the window open so the user can correct it or press Escape.
  if (!CommitPendingEdit()) {
    // Ignoring the event keeps the window and its open edit.
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void CTableView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // This runs only on the first show, so later shows keep whatever size the user gave the frame.
  if (sized_) return;
  sized_ = true;
  // The frame takes the editor's whole size once the editor shows in its final fonts.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // The frame only grows, up to the editor's size hint; it never shrinks.
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
  }
}

void CTableView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (layout_.f1StatusHelp)
      services_.ShowStatusMessage(Ctx().Tr(layout_.helpMessage));
    else
      ShowHelp();
    // Accepted, so F1 does not also reach the parent widget.
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qrt
