#include "editors/grid_cell_delegate.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include "editors/flex_grid.h"

namespace qrt {

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool IsTypedChar(const QKeyEvent* e) {
  if (e->text().isEmpty()) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const char32_t c = e->text().toUcs4().value(0);
  return c >= 0x20 && c != 0x7F;
}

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
    case CellEditorSetup::Kind::kNone: return nullptr;
    case CellEditorSetup::Kind::kEdit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(false);
      if (setup.maxLength > 0) edit->setMaxLength(setup.maxLength);
      edit->installEventFilter(new CharFilterKeys(setup.filter, setup.decimal, edit));
      editor = edit;
      break;
    }
    case CellEditorSetup::Kind::kList:
    case CellEditorSetup::Kind::kEditList: {
      auto* combo = new QComboBox(parent);
      combo->setMaxVisibleItems(20);
      if (setup.kind == CellEditorSetup::Kind::kEditList) {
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
  if (IsEnterKey(k)) {
    grid_->enterArmed_ = false;  // this Enter must not also act on the grid
    const bool stay = (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) ||
                      grid_->EnterMode() == CMSFlexGrid::EnterKey::kEdit;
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

}  // namespace qrt
