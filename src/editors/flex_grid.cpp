#include "editors/flex_grid.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include "editors/grid_model.h"
#include "ui/qt_text.h"

namespace qrt {

// ---- CMSFlexGrid -----------------------------------------------------------------------

CMSFlexGrid::CMSFlexGrid(QWidget* parent) : QTableView(parent) {
  model_ = new CGridModel(this);
  setModel(model_);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { emit CurrentCellChanged(current.row(), current.column()); });
  delegate_ = new GridCellDelegate(this);
  setItemDelegate(delegate_);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::DoubleClicked);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(true);
  setWordWrap(false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  // The view follows the scroll box while it is dragged.
  verticalScrollBar()->setTracking(true);
  // An open cell editor lies beside the grid, not in its scrolled viewport: it follows the
  // cell (or hides while the cell is out of view).
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] { updateEditorGeometries(); });
}

int CMSFlexGrid::ListArrowWidth() const {
  // A small arrow: the columns are as wide as their texts, and the arrow must not crowd them.
  return fontMetrics().height() * 2 / 3 + 4;
}

void CMSFlexGrid::Setup(int rows, const QStringList& headings, const QList<int>& widths) {
  SetRedraw(false);
  model_->Reset(rows, headings, palette().brush(QPalette::Button));
  for (int c = 0; c < columnCount(); ++c) {
    if (c < widths.size()) setColumnWidth(c, widths[c]);
  }
  SetRedraw(true);
}

QStringList CMSFlexGrid::Headings() const { return model_->Headings(); }

QString CMSFlexGrid::TextMatrix(int row, int column) const { return model_->Text(row, column); }

void CMSFlexGrid::SetTextMatrix(int row, int column, const QString& text) { model_->SetText(row, column, text); }

void CMSFlexGrid::SetCellBackground(int row, int column, const QBrush& brush) {
  model_->SetBackground(row, column, brush);
}

int CMSFlexGrid::rowCount() const { return model_->rowCount(); }

int CMSFlexGrid::columnCount() const { return model_->columnCount(); }

void CMSFlexGrid::setCurrentCell(int row, int column) { setCurrentIndex(model_->index(row, column)); }

void CMSFlexGrid::setRangeSelected(const QTableWidgetSelectionRange& range, bool select) {
  if (!model_->hasIndex(range.topRow(), range.leftColumn()) ||
      !model_->hasIndex(range.bottomRow(), range.rightColumn()))
    return;
  const QItemSelection cells(model_->index(range.topRow(), range.leftColumn()),
                             model_->index(range.bottomRow(), range.rightColumn()));
  selectionModel()->select(cells, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void CMSFlexGrid::SetRedraw(bool on) { setUpdatesEnabled(on); }

std::pair<int, int> CMSFlexGrid::SelectedRows() const {
  int first = -1, last = -1;
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    if (first < 0 || r.top() < first) first = r.top();
    if (last < 0 || r.bottom() > last) last = r.bottom();
  }
  if (first < 0) first = last = currentRow();
  return {first, last};
}

std::string CMSFlexGrid::ClipText(bool withTitle) const {
  const auto [first, last] = SelectedRows();
  return model_->ClipText(first, last, withTitle);
}

void CMSFlexGrid::ToClip(bool withTitle) {
  if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(QString::fromStdString(ClipText(withTitle)));
  const QModelIndex current = currentIndex();
  clearSelection();
  if (current.isValid()) selectionModel()->select(current, QItemSelectionModel::Select);
}

void CMSFlexGrid::SetMenu(MenuKind kind, const QStringList& texts) {
  menuKind_ = kind;
  menuTexts_ = texts;
}

QMenu* CMSFlexGrid::BuildContextMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The keys show from the actions' shortcuts, not from the text, so that a screen reader
  // hears the name and the keys apart.
  auto text = [this](int i) { return i < menuTexts_.size() ? WithoutShortcut(menuTexts_[i]) : QString(); };
  QAction* copy = menu->addAction(text(0), this, [this] { emit CopyRequested(); });
  QAction* paste = menu->addAction(text(1), this, [this] { emit PasteRequested(); });
  copy->setShortcut(QKeySequence::Copy);
  paste->setShortcut(QKeySequence::Paste);
  for (QAction* a : {copy, paste}) {
    a->setShortcutContext(Qt::WidgetShortcut);  // the grid's own keys stay in charge
    a->setShortcutVisibleInContextMenu(true);
  }
  paste->setEnabled(pasteEnabled_);
  menu->addAction(text(2), this, [this] { emit DeleteRequested(); });
  if (menuKind_ == MenuKind::kRowsAndClip) {
    menu->addSeparator();
    menu->addAction(text(3), this, [this] { ToClip(false); });
    menu->addAction(text(4), this, [this] { ToClip(true); });
  }
  return menu;
}

void CMSFlexGrid::contextMenuEvent(QContextMenuEvent* event) {
  if (menuTexts_.isEmpty()) {
    event->accept();  // no menu of its own, and none of the window behind it
    return;
  }
  if (openEditor_ && !CommitPendingEdit()) return;
  QPoint at = event->globalPos();
  if (event->reason() != QContextMenuEvent::Mouse && currentIndex().isValid()) {
    at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
  }
  BuildContextMenu()->popup(at);
  event->accept();
}

bool CMSFlexGrid::event(QEvent* event) {
  // Copy and Paste act on the grid's rows while it has the focus.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
      event->accept();
      return true;
    }
  }
  return QTableView::event(event);
}

bool CMSFlexGrid::MoveToNextCell(bool back) {
  int r = currentRow(), c = currentColumn();
  if (r < 0) r = 0;
  const int lastColumn = columnCount() - 1;
  // Read-only cells are passed over; past the last editable cell the focus leaves the grid.
  do {
    if (back) {
      if (c > 1) {
        --c;
      } else if (r > 0) {
        --r;
        c = lastColumn;
      } else {
        return false;
      }
    } else {
      if (c < 1) {
        c = 1;
      } else if (c < lastColumn) {
        ++c;
      } else if (r < rowCount() - 1) {
        ++r;
        c = 1;
      } else {
        return false;
      }
    }
  } while (client_ != nullptr && !client_->CellEditable(r, c));
  setCurrentCell(r, c);
  return true;
}

// Skips the item view's own Tab from cell to cell: the focus leaves the grid.
void CMSFlexGrid::LeaveGrid(bool back) {
  QAbstractScrollArea::focusNextPrevChild(!back);  // NOLINT(bugprone-parent-virtual-call): leave, not move a cell
}

bool CMSFlexGrid::EditCurrent(bool showList) {
  const QModelIndex index = currentIndex();
  if (!index.isValid() || index.column() == 0 || openEditor_) return false;
  // edit() reports success even when the cell has no editor.
  if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr) || !openEditor_) return false;
  if (auto* combo = qobject_cast<QComboBox*>(openEditor_.data()); combo && showList && !combo->isEditable()) {
    combo->showPopup();
  }
  return true;
}

bool CMSFlexGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // While a refused value waits in its editor, no second editor opens.
  if (openEditor_ && (index.row() != editRow_ || index.column() != editColumn_)) return false;
  return QTableView::edit(index, trigger, event);
}

void CMSFlexGrid::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  const auto mods = event->modifiers();
  // Shift+F10 and the Menu key open the menu a right click opens, at the current cell. On
  // X11 the Menu key comes as a context menu event first; its menu is up by now.
  if ((k == Qt::Key_F10 && mods == Qt::ShiftModifier) ||
      (k == Qt::Key_Menu && QApplication::activePopupWidget() == nullptr)) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos(), mods);
    contextMenuEvent(&menu);
    event->accept();
    return;
  }
  if (IsEnterKey(k)) {
    if (!enterArmed_) {  // an Enter that was meant for something else
      event->accept();
      return;
    }
    const bool lastCell = currentRow() == rowCount() - 1 && currentColumn() == columnCount() - 1;
    if (mods & (Qt::ControlModifier | Qt::ShiftModifier)) {
      enterArmed_ = false;
      event->ignore();  // to the window (a default button)
      return;
    }
    if (enterKey_ == EnterKey::kEdit) {
      EditCurrent(false);  // a cell without an editor: nothing happens
    } else if (enterKey_ == EnterKey::kTab) {
      if (!MoveToNextCell(false)) {
        enterArmed_ = false;
        LeaveGrid(false);
      }
    } else if (lastCell) {
      enterArmed_ = false;
      LeaveGrid(false);
    } else {
      MoveToNextCell(false);
    }
    event->accept();
    return;
  }
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    const bool back = k == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
    if (MoveToNextCell(back)) {
      event->accept();
    } else {
      event->ignore();  // leaves the grid
    }
    return;
  }
  if ((k == Qt::Key_PageUp || k == Qt::Key_PageDown) && pageKeys_ && !(mods & Qt::ControlModifier)) {
    verticalScrollBar()->triggerAction(k == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                           : QAbstractSlider::SliderPageStepAdd);
    clearSelection();
    emit PageKey(k);
    event->accept();
    return;
  }
  if (wrap_ && !(mods & (Qt::ShiftModifier | Qt::ControlModifier))) {
    const int r = currentRow(), c = currentColumn();
    if (k == Qt::Key_Left && c <= 1 && r > 0) {
      setCurrentCell(r - 1, columnCount() - 1);
      event->accept();
      return;
    }
    if (k == Qt::Key_Right && c == columnCount() - 1 && r < rowCount() - 1) {
      setCurrentCell(r + 1, 1);
      event->accept();
      return;
    }
  }
  // Ctrl+F4 is not F4: it closes the editor window and must not open a list on the way.
  if ((k == Qt::Key_F4 && !(mods & Qt::ControlModifier)) || ((k == Qt::Key_Down) && (mods & Qt::AltModifier))) {
    EditCurrent(true);
    event->accept();
    return;
  }
  if (k == Qt::Key_Delete && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
    emit DeleteRequested();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    emit CopyRequested();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    emit PasteRequested();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void CMSFlexGrid::keyReleaseEvent(QKeyEvent* event) {
  if (IsEnterKey(event->key()) && !event->isAutoRepeat()) enterArmed_ = true;
  QTableView::keyReleaseEvent(event);
}

void CMSFlexGrid::SelectRows(int anchor, int row) {
  const int top = std::min(anchor, row), bottom = std::max(anchor, row);
  selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::NoUpdate);
  clearSelection();
  setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, columnCount() - 1), true);
}

void CMSFlexGrid::mousePressEvent(QMouseEvent* event) {
  pressIndex_ = indexAt(event->position().toPoint());
  rowAnchorDrag_ = false;
  // The number column stands for whole rows: a click selects the row, Shift+click or a drag
  // down the column the rows in between, as the row commands take them.
  if (event->button() == Qt::LeftButton && pressIndex_.isValid() && pressIndex_.column() == 0 &&
      !(event->modifiers() & Qt::ControlModifier) && !openEditor_) {
    const int row = pressIndex_.row();
    if (!(event->modifiers() & Qt::ShiftModifier) || rowAnchor_ < 0 || rowAnchor_ >= rowCount()) rowAnchor_ = row;
    SelectRows(rowAnchor_, row);
    rowAnchorDrag_ = true;
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
  if (currentIndex().isValid()) rowAnchor_ = currentRow();
}

void CMSFlexGrid::mouseMoveEvent(QMouseEvent* event) {
  if (rowAnchorDrag_ && (event->buttons() & Qt::LeftButton)) {
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0) SelectRows(rowAnchor_, row);
    event->accept();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void CMSFlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (rowAnchorDrag_) {
    rowAnchorDrag_ = false;
    pressIndex_ = QModelIndex();
    event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(event);
  // A plain click on a data cell puts its editor on it; a list opens with one more click,
  // so that clicking through cells to select them does not keep opening lists.
  const QModelIndex at = indexAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && at.isValid() && at == pressIndex_ &&
      at.column() > 0 && !openEditor_ && at == currentIndex()) {
    EditCurrent(false);
  }
  pressIndex_ = QModelIndex();
}

void CMSFlexGrid::focusInEvent(QFocusEvent* event) {
  // The user bringing the focus here starts afresh; the focus coming back from a closing
  // cell editor keeps the Enter that closed it from acting again.
  if (event->reason() != Qt::OtherFocusReason) enterArmed_ = true;
  QTableView::focusInEvent(event);
  emit FocusChanged(true, event->reason());
}

void CMSFlexGrid::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  emit FocusChanged(false, event->reason());
}

bool CMSFlexGrid::Holds(const QWidget* w) const {
  if (w == nullptr) return false;
  if (w == this || isAncestorOf(w)) return true;
  return openEditor_ && (w == openEditor_ || openEditor_->isAncestorOf(w));
}

void CMSFlexGrid::EditorCreated(QWidget* editor, int row, int column) {
  openEditor_ = editor;
  editRow_ = row;
  editColumn_ = column;
  failedEditor_ = nullptr;
}

bool CMSFlexGrid::CommitEditor(QWidget* editor) {
  if (client_ == nullptr || editor == nullptr) return true;
  QString text;
  int choice = -1;
  bool listEntry = false;  // an entry of a list that takes nothing else
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->isEditable()) {
      text = combo->currentText();
      choice = combo->findText(text, Qt::MatchExactly);
    } else {
      choice = combo->currentIndex();
      if (choice < 0) return true;  // nothing chosen: nothing to store
      text = combo->itemText(choice);
      listEntry = true;
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    text = edit->text();
  }
  // Text the cell shows already is stored again only when the user chose it from a list:
  // the entry shown need not be what the data holds (a tone index of "none" on a record
  // that still has a tone), and choosing it is how the user puts the two in step.
  if (text == TextMatrix(editRow_, editColumn_) && !(listEntry && explicitCommit_)) {
    failedEditor_ = nullptr;
    return true;  // unchanged
  }
  // The same refused text again without a new key press (focus moving on after the
  // message): already reported.
  if (editor == failedEditor_ && text == failedText_) return false;
  committing_ = true;
  const bool ok = client_->CommitCell(editRow_, editColumn_, text, choice);
  committing_ = false;
  if (ok) {
    failedEditor_ = nullptr;
  } else {
    failedEditor_ = editor;
    failedText_ = text;
  }
  return ok;
}

void CMSFlexGrid::commitData(QWidget* editor) {
  if (editor != openEditor_ || committing_) return;
  CommitEditor(editor);
}

void CMSFlexGrid::KeepEditor(QWidget* editor) {
  QPointer<QWidget> keep(editor);
  QTimer::singleShot(0, this, [this, keep] {
    if (!keep || keep != openEditor_) return;
    const QModelIndex at = model()->index(editRow_, editColumn_);
    if (currentIndex() != at) selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    keep->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(keep.data())) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(keep.data()); combo && combo->isEditable())
      combo->lineEdit()->selectAll();
  });
}

void CMSFlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor != nullptr && editor == openEditor_) {
    if (committing_) return;  // the focus went to the message about the value
    if (hint != QAbstractItemDelegate::RevertModelCache && failedEditor_ == editor) {
      KeepEditor(editor);
      return;
    }
    openEditor_ = nullptr;
    failedEditor_ = nullptr;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
      const bool back = hint == QAbstractItemDelegate::EditPreviousItem;
      if (!MoveToNextCell(back)) LeaveGrid(back);
    }
    return;
  }
  QTableView::closeEditor(editor, hint);
}

void CMSFlexGrid::ListChosen(QWidget* editor) {
  if (editor != openEditor_ || committing_) return;
  ClearFailure();
  explicitCommit_ = true;
  const bool stored = CommitEditor(editor);
  explicitCommit_ = false;
  if (stored) {
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setFocus(Qt::OtherFocusReason);
  } else {
    KeepEditor(editor);
  }
}

bool CMSFlexGrid::CommitPendingEdit() {
  QWidget* editor = openEditor_;
  if (editor == nullptr) return true;
  ClearFailure();
  if (!CommitEditor(editor)) {
    KeepEditor(editor);
    return false;
  }
  closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void CMSFlexGrid::CancelPendingEdit() {
  if (QWidget* editor = openEditor_) closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

}  // namespace qrt
