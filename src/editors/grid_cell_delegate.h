#pragma once
// The in-cell editors of the grid: an edit box with a character filter, or a drop-down list,
// placed over the cell; their keys; and the painting of a cell (read-only, with a list).
#include <QStringList>
#include <QStyledItemDelegate>

#include "editors/char_filter.h"

class QComboBox;
class QKeyEvent;

namespace qrt {

// The in-cell editor of one cell.
struct CellEditorSetup {
  enum class Kind { kNone, kEdit, kList, kEditList };
  Kind kind = Kind::kNone;
  CharFilter filter = CharFilter::kAny;  // Edit, EditList
  int maxLength = 0;                     // Edit, EditList; 0 = no limit
  bool decimal = false;                  // "." and "," type the decimal point
  QStringList choices;                   // List, EditList
};

bool IsEnterKey(int key);
// A key that types a character (not a control key, not a shortcut).
bool IsTypedChar(const QKeyEvent* e);

// Drops the characters a filter kind refuses and upper-cases letters, key by key.
class CharFilterKeys : public QObject {
  Q_OBJECT
 public:
  CharFilterKeys(CharFilter kind, bool decimal, QObject* parent);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CharFilter kind_;
  bool decimal_;
};

class CMSFlexGrid;

class GridCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit GridCellDelegate(CMSFlexGrid* grid);
  QWidget* createEditor(QWidget* viewport, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
  // A read-only cell is drawn as a disabled one; a cell with a drop-down list shows its
  // arrow before its editor opens, as a drop-down field does.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void SelectByFirstChar(QComboBox* combo, const QString& typed) const;
  CMSFlexGrid* grid_;
};

}  // namespace qrt
