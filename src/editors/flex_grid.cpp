#include "editors/flex_grid.h"

#include "ui/qt_text.h"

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

#include "editors/clip_text.h"

namespace qrt {
namespace {

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A key that types a character (not a control key, not a shortcut).
bool IsTypedChar(const QKeyEvent* e) {
  if (e->text().isEmpty()) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const char32_t c = e->text().toUcs4().value(0);
  return c >= 0x20 && c != 0x7F;
}

}  // namespace

// ---- CharFilterKeys -------------------------------------------------------------------

CharFilterKeys::CharFilterKeys(CharFilter kind, bool decimal, QObject* parent)
    : QObject(parent), kind_(kind), decimal_(decimal) {}

bool CharFilterKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!IsTypedChar(key)) return false;
  QString replaced;
  for (const char32_t c : key->text().toUcs4()) {
    const char32_t out = FilterChar(kind_, c, decimal_);
    if (out != 0) replaced += QString::fromUcs4(&out, 1);
  }
  if (replaced == key->text()) return false;
  if (replaced.isEmpty()) return true;  // refused: dropped without a sound
  // Typed in place of the original key, as if the user had pressed it.
  QKeyEvent substitute(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ShiftModifier, replaced,
                       key->isAutoRepeat(), static_cast<ushort>(key->count()));
  QCoreApplication::sendEvent(watched, &substitute);
  return true;
}

// ---- GridCellDelegate ------------------------------------------------------------------

GridCellDelegate::GridCellDelegate(CMSFlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridCellDelegate::createEditor(QWidget* viewport, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const {
  GridClient* client = grid_->Client();
  if (client == nullptr || index.column() == 0) return nullptr;
  const CellEditorSetup setup = client->EditorFor(index.row(), index.column());
  // The editor lies over the cell but belongs to the grid's window, beside the grid: a
  // table tells a screen reader only of its cells, so an editor inside it would never be
  // heard nor focused there.
  QWidget* parent = grid_->parentWidget() != nullptr ? grid_->parentWidget() : viewport;
  QWidget* editor = nullptr;
  switch (setup.kind) {
    case CellEditorSetup::Kind::None: return nullptr;
    case CellEditorSetup::Kind::Edit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      if (setup.maxLength > 0) edit->setMaxLength(setup.maxLength);
      edit->installEventFilter(new CharFilterKeys(setup.filter, setup.decimal, edit));
      editor = edit;
      break;
    }
    case CellEditorSetup::Kind::List:
    case CellEditorSetup::Kind::EditList: {
      auto* combo = new QComboBox(parent);
      combo->setMaxVisibleItems(20);
      if (setup.kind == CellEditorSetup::Kind::EditList) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        if (setup.maxLength > 0) combo->lineEdit()->setMaxLength(setup.maxLength);
        combo->installEventFilter(new CharFilterKeys(setup.filter, setup.decimal, combo));
      }
      combo->addItems(setup.choices);
      CMSFlexGrid* grid = grid_;
      connect(combo, &QComboBox::activated, grid, [grid, combo](int) { grid->ListChosen(combo); });
      editor = combo;
      break;
    }
  }
  // Named after the column, described by the row's number or label.
  editor->setAccessibleName(grid_->Headings().value(index.column()));
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // Its opened list and its edit line speak as the cell too.
    combo->view()->setAccessibleName(editor->accessibleName());
    if (combo->lineEdit() != nullptr) combo->lineEdit()->setAccessibleName(editor->accessibleName());
  }
  editor->setAccessibleDescription(grid_->TextMatrix(index.row(), 0));
  grid_->EditorCreated(editor, index.row(), index.column());
  return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
    edit->selectAll();
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
    if (combo->isEditable()) {
      combo->setEditText(text);
      combo->lineEdit()->selectAll();
    }
  }
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const GridClient* client = grid_->Client();
  if (client == nullptr || index.column() == 0) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  if (!client->CellEditable(index.row(), index.column())) {
    cell.state &= ~QStyle::State_Enabled;
    cell.palette.setCurrentColorGroup(QPalette::Disabled);
  }
  const QWidget* widget = option.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  if (!client->CellHasList(index.row(), index.column())) {
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    return;
  }
  // The arrow where the list's own arrow will be, the text kept clear of it.
  QRect arrow = option.rect;
  arrow.setLeft(std::max(option.rect.left(), option.rect.right() + 1 - grid_->ListArrowWidth()));
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
  QStyleOptionViewItem text = cell;
  text.rect.setRight(arrow.left() - 1);
  style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
  QStyleOptionViewItem indicator = cell;
  const int side = std::min(arrow.width() - 4, option.rect.height());
  indicator.rect = QRect(0, 0, side, side);
  indicator.rect.moveCenter(arrow.center());
  if (cell.state & QStyle::State_Selected)
    indicator.palette.setColor(QPalette::ButtonText, cell.palette.color(QPalette::HighlightedText));
  style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &indicator, painter, widget);
}

// Values are stored by the grid's client on commit, never through the item model.
void GridCellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {}

void GridCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex&) const {
  QRect r = option.rect;
  // A drop-down list needs its own height to stay readable in a low row.
  if (qobject_cast<QComboBox*>(editor) != nullptr) r.setHeight(std::max(r.height(), editor->sizeHint().height()));
  QWidget* viewport = grid_->viewport();
  if (editor->parentWidget() == viewport) {
    editor->setGeometry(r);
    return;
  }
  // Over the cell, but only as far as the grid shows it (a cell scrolled half out of view).
  r.moveTopLeft(viewport->mapTo(editor->parentWidget(), r.topLeft()));
  const QRect shown(viewport->mapTo(editor->parentWidget(), QPoint(0, 0)), viewport->size());
  editor->setGeometry(r);
  if (shown.contains(r)) {
    editor->clearMask();
  } else {
    const QRect visible = shown.intersected(r).translated(-r.topLeft());
    editor->setMask(visible.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(visible));
  }
  editor->raise();
}

void GridCellDelegate::SelectByFirstChar(QComboBox* combo, const QString& typed) const {
  const int n = combo->count();
  if (n == 0 || typed.isEmpty()) return;
  const QString first = typed.left(1);
  // The first entry that begins with the character; pressing it again walks through
  // the entries that begin with it.
  for (int step = 1; step <= n; ++step) {
    const int i = (std::max(combo->currentIndex(), -1) + step) % n;
    if (combo->itemText(i).startsWith(first, Qt::CaseInsensitive)) {
      combo->setCurrentIndex(i);
      return;
    }
  }
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor == nullptr || event->type() != QEvent::KeyPress) return QStyledItemDelegate::eventFilter(object, event);
  auto* key = static_cast<QKeyEvent*>(event);
  auto* combo = qobject_cast<QComboBox*>(editor);
  grid_->ClearFailure();  // a new attempt is reported again
  const int k = key->key();
  if (IsEnter(k)) {
    grid_->enterArmed_ = false;  // this Enter must not also act on the grid
    const bool stay = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) ||
                      grid_->EnterMode() == CMSFlexGrid::EnterKey::Edit;
    grid_->explicitCommit_ = true;
    emit commitData(editor);
    grid_->explicitCommit_ = false;
    emit closeEditor(editor, stay ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::EditNextItem);
    return true;
  }
  if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
    emit commitData(editor);
    emit closeEditor(editor, k == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)
                                 ? QAbstractItemDelegate::EditNextItem
                                 : QAbstractItemDelegate::EditPreviousItem);
    return true;
  }
  if (k == Qt::Key_Escape) {
    emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return true;
  }
  if (combo != nullptr) {
    if ((k == Qt::Key_F4 && !(key->modifiers() & Qt::ControlModifier)) ||
        ((k == Qt::Key_Down || k == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier))) {
      combo->showPopup();
      return true;
    }
    // Moving through the entries only selects; the value is stored on Enter, Tab or
    // when the editor loses the focus (a pick from the opened list stores at once).
    const int last = combo->count() - 1;
    int to = -2;
    if (k == Qt::Key_Down) to = std::min(combo->currentIndex() + 1, last);
    if (k == Qt::Key_Up) to = std::max(combo->currentIndex() - 1, 0);
    if (!combo->isEditable()) {
      if (k == Qt::Key_Home) to = 0;
      if (k == Qt::Key_End) to = last;
      if (k == Qt::Key_PageDown) to = std::min(combo->currentIndex() + 10, last);
      if (k == Qt::Key_PageUp) to = std::max(combo->currentIndex() - 10, 0);
      if (IsTypedChar(key)) {
        SelectByFirstChar(combo, key->text());
        return true;
      }
    }
    if (to != -2) {
      if (to >= 0) {
        combo->setCurrentIndex(to);
        if (combo->isEditable()) combo->lineEdit()->selectAll();
      }
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

// ---- CMSFlexGrid -----------------------------------------------------------------------

CMSFlexGrid::CMSFlexGrid(QWidget* parent) : QTableWidget(parent) {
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
  clear();
  setColumnCount(static_cast<int>(headings.size()));
  setRowCount(rows);
  setHorizontalHeaderLabels(headings);
  for (int c = 0; c < columnCount(); ++c) {
    if (c < widths.size()) setColumnWidth(c, widths[c]);
  }
  const QBrush fixed = palette().brush(QPalette::Button);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columnCount(); ++c) {
      auto* item = new QTableWidgetItem;
      if (c == 0) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setBackground(fixed);
        item->setTextAlignment(Qt::AlignCenter);
      } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
      }
      setItem(r, c, item);
    }
  }
  SetRedraw(true);
}

QStringList CMSFlexGrid::Headings() const {
  QStringList list;
  for (int c = 0; c < columnCount(); ++c) {
    const QTableWidgetItem* h = horizontalHeaderItem(c);
    list << (h != nullptr ? h->text() : QString());
  }
  return list;
}

QString CMSFlexGrid::TextMatrix(int row, int column) const {
  const QTableWidgetItem* it = item(row, column);
  return it != nullptr ? it->text() : QString();
}

void CMSFlexGrid::SetTextMatrix(int row, int column, const QString& text) {
  if (QTableWidgetItem* it = item(row, column)) {
    if (it->text() != text) it->setText(text);
  }
}

void CMSFlexGrid::SetRedraw(bool on) { setUpdatesEnabled(on); }

std::pair<int, int> CMSFlexGrid::SelectedRows() const {
  int first = -1, last = -1;
  for (const QTableWidgetSelectionRange& r : selectedRanges()) {
    if (first < 0 || r.topRow() < first) first = r.topRow();
    if (last < 0 || r.bottomRow() > last) last = r.bottomRow();
  }
  if (first < 0) first = last = currentRow();
  return {first, last};
}

std::string CMSFlexGrid::ClipText(bool withTitle) const {
  const auto [first, last] = SelectedRows();
  std::vector<ClipRow> rows;
  if (first >= 0) {
    for (int r = first; r <= last; ++r) {
      ClipRow row;
      for (int c = 0; c < columnCount(); ++c) row.push_back(TextMatrix(r, c).toStdString());
      rows.push_back(std::move(row));
    }
  }
  ClipRow headings;
  for (const QString& h : Headings()) headings.push_back(h.toStdString());
  return BuildClipText(rows, withTitle ? &headings : nullptr);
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
  if (menuKind_ == MenuKind::RowsAndClip) {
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
  return QTableWidget::event(event);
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
  return QTableWidget::edit(index, trigger, event);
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
  if (IsEnter(k)) {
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
    if (enterKey_ == EnterKey::Edit) {
      EditCurrent(false);  // a cell without an editor: nothing happens
    } else if (enterKey_ == EnterKey::Tab) {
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
  QTableWidget::keyPressEvent(event);
}

void CMSFlexGrid::keyReleaseEvent(QKeyEvent* event) {
  if (IsEnter(event->key()) && !event->isAutoRepeat()) enterArmed_ = true;
  QTableWidget::keyReleaseEvent(event);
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
  QTableWidget::mousePressEvent(event);
  if (currentIndex().isValid()) rowAnchor_ = currentRow();
}

void CMSFlexGrid::mouseMoveEvent(QMouseEvent* event) {
  if (rowAnchorDrag_ && (event->buttons() & Qt::LeftButton)) {
    const int row = rowAt(event->position().toPoint().y());
    if (row >= 0) SelectRows(rowAnchor_, row);
    event->accept();
    return;
  }
  QTableWidget::mouseMoveEvent(event);
}

void CMSFlexGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (rowAnchorDrag_) {
    rowAnchorDrag_ = false;
    pressIndex_ = QModelIndex();
    event->accept();
    return;
  }
  QTableWidget::mouseReleaseEvent(event);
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
  QTableWidget::focusInEvent(event);
  emit FocusChanged(true, event->reason());
}

void CMSFlexGrid::focusOutEvent(QFocusEvent* event) {
  QTableWidget::focusOutEvent(event);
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
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
      const bool back = hint == QAbstractItemDelegate::EditPreviousItem;
      if (!MoveToNextCell(back)) LeaveGrid(back);
    }
    return;
  }
  QTableWidget::closeEditor(editor, hint);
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
