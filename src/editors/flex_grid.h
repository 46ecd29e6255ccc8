#pragma once
// CMSFlexGrid: the grid of the table editors. The grid never stores a value by itself:
// an in-cell editor (an edit box with a character filter, or a drop-down list) is placed
// over the cell, and on commit the table editor behind the grid (its GridClient) parses,
// validates and stores the text and writes the formatted value back into the cells.
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <string>
#include <vector>

#include "editors/char_filter.h"

class QAction;
class QComboBox;
class QMenu;

namespace qrt {

// The in-cell editor of one cell.
struct CellEditorSetup {
  enum class Kind { None, Edit, List, EditList };
  Kind kind = Kind::None;
  CharFilter filter = CharFilter::Any;  // Edit, EditList
  int maxLength = 0;                    // Edit, EditList; 0 = no limit
  bool decimal = false;                 // "." and "," type the decimal point
  QStringList choices;                  // List, EditList
};

// The table editor behind a grid.
class GridClient {
 public:
  virtual ~GridClient() = default;
  virtual CellEditorSetup EditorFor(int row, int column) = 0;
  // Stores the text of an in-cell editor; `choice` is the list position of the chosen entry
  // or -1 for typed text. Returns true when stored (the client has rewritten the cells);
  // false keeps the editor open with the focus (the client has told the user why).
  virtual bool CommitCell(int row, int column, const QString& text, int choice) = 0;
  // False for a read-only cell, which Tab and Shift+Tab pass over.
  virtual bool CellEditable(int row, int column) const { return true; }
  // True when the cell's editor is a drop-down list; asked for every painted cell, so
  // without building the list.
  virtual bool CellHasList(int row, int column) const { return false; }
};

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

class CMSFlexGrid : public QTableWidget {
  Q_OBJECT
 public:
  enum class MenuKind { Rows, RowsAndClip };
  // What Enter does on a cell: move on to the next cell (the channel grid), open the cell's
  // editor (an Enter in the editor then stores and stays on the cell), or act as Tab.
  enum class EnterKey { MoveOn, Edit, Tab };

  explicit CMSFlexGrid(QWidget* parent = nullptr);
  using QTableWidget::edit;

  void SetClient(GridClient* client) { client_ = client; }
  GridClient* Client() const { return client_; }

  // Rows of data (the heading row is the grid's header), headings and widths of every
  // column; column 0 is the fixed column (row numbers, not editable).
  void Setup(int rows, const QStringList& headings, const QList<int>& widths);
  QStringList Headings() const;

  // The room a drop-down list's arrow takes at the right of its cell before it opens.
  int ListArrowWidth() const;

  QString TextMatrix(int row, int column) const;
  void SetTextMatrix(int row, int column, const QString& text);
  void SetRedraw(bool on);

  void SetPageKeys(bool on) { pageKeys_ = on; }
  void SetWrap(bool on) { wrap_ = on; }
  void SetEnterKey(EnterKey mode) { enterKey_ = mode; }
  EnterKey EnterMode() const { return enterKey_; }
  bool EnterArmed() const { return enterArmed_; }

  // First and last selected row (the current row when nothing is selected); -1 when none.
  std::pair<int, int> SelectedRows() const;
  // The selected rows as the clipboard text; with the heading line when `withTitle`.
  std::string ClipText(bool withTitle) const;
  // Puts ClipText on the clipboard, clears the selection and keeps the current row.
  void ToClip(bool withTitle);

  // Context menu: Copy, Paste, Delete (and "to Clip", "to Clip(w/Title)"). A grid given
  // no texts has no context menu.
  void SetMenu(MenuKind kind, const QStringList& texts);
  void SetPasteEnabled(bool on) { pasteEnabled_ = on; }
  QMenu* BuildContextMenu();

  // The open in-cell editor, if any.
  QWidget* OpenEditor() const { return openEditor_; }
  // `w` is the grid, a part of it or of its open in-cell editor (which is not the grid's
  // child: it lies over the grid).
  bool Holds(const QWidget* w) const;
  // Commits the open in-cell editor; false when the value was refused (the editor stays).
  bool CommitPendingEdit();
  // Closes the open in-cell editor without storing.
  void CancelPendingEdit();
  // Opens the in-cell editor of the current cell (a drop-down list with its list shown).
  bool EditCurrent(bool showList);

  // Moves the current cell on by one editable cell (backwards with `back`); false at the
  // end of the grid.
  bool MoveToNextCell(bool back);

 signals:
  void CopyRequested();
  void PasteRequested();
  void DeleteRequested();
  void PageKey(int key);
  void FocusChanged(bool in, Qt::FocusReason reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 protected slots:
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class GridCellDelegate;
  void EditorCreated(QWidget* editor, int row, int column);
  void ListChosen(QWidget* editor);
  void ClearFailure() { failedEditor_ = nullptr; }
  bool CommitEditor(QWidget* editor);
  void KeepEditor(QWidget* editor);
  void LeaveGrid(bool back);
  // Selects whole rows from `anchor` to `row`, `row` becoming the current one.
  void SelectRows(int anchor, int row);

  GridClient* client_ = nullptr;
  GridCellDelegate* delegate_ = nullptr;
  QPointer<QWidget> openEditor_;
  int editRow_ = -1, editColumn_ = -1;
  QWidget* failedEditor_ = nullptr;
  QString failedText_;
  bool committing_ = false;
  bool explicitCommit_ = false;  // Enter or a pick from the list: a list's choice always stores
  bool enterArmed_ = true;
  bool pageKeys_ = false;
  bool wrap_ = false;
  EnterKey enterKey_ = EnterKey::MoveOn;
  bool pasteEnabled_ = false;
  MenuKind menuKind_ = MenuKind::Rows;
  QStringList menuTexts_;
  QModelIndex pressIndex_;
  int rowAnchor_ = -1;          // where a Shift+click on the number column selects from
  bool rowAnchorDrag_ = false;  // a press on the number column is selecting rows
};

}  // namespace qrt
