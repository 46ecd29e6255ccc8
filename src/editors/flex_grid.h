#pragma once
// CMSFlexGrid: the grid of the table editors. The grid never stores a value by itself:
// an in-cell editor (an edit box with a character filter, or a drop-down list) is placed
// over the cell, and on commit the table editor behind the grid (its GridClient) parses,
// validates and stores the text and writes the formatted value back into the cells, whose
// texts the grid's model (CGridModel) keeps.
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <QTableWidgetSelectionRange>
#include <string>
#include <utility>

#include "editors/grid_cell_delegate.h"

class QMenu;

namespace qrt {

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

class CGridModel;

class CMSFlexGrid : public QTableView {
  Q_OBJECT
 public:
  enum class MenuKind { kRows, kRowsAndClip };
  // What Enter does on a cell: move on to the next cell (the channel grid), open the cell's
  // editor (an Enter in the editor then stores and stays on the cell), or act as Tab.
  enum class EnterKey { kMoveOn, kEdit, kTab };

  explicit CMSFlexGrid(QWidget* parent = nullptr);
  using QTableView::edit;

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
  // A background of its own for a cell (QBrush(): the grid's).
  void SetCellBackground(int row, int column, const QBrush& brush);
  void SetRedraw(bool on);

  // The cell grid's size and the current cell (-1 when none).
  int rowCount() const;
  int columnCount() const;
  int currentRow() const { return currentIndex().row(); }
  int currentColumn() const { return currentIndex().column(); }
  void setCurrentCell(int row, int column);
  // Selects (or deselects) the cells of `range`, as the table widgets do.
  void setRangeSelected(const QTableWidgetSelectionRange& range, bool select);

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
  // The current cell moved (row and column -1 when there is none).
  void CurrentCellChanged(int row, int column);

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
  CGridModel* model_ = nullptr;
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
  EnterKey enterKey_ = EnterKey::kMoveOn;
  bool pasteEnabled_ = false;
  MenuKind menuKind_ = MenuKind::kRows;
  QStringList menuTexts_;
  QModelIndex pressIndex_;
  int rowAnchor_ = -1;          // where a Shift+click on the number column selects from
  bool rowAnchorDrag_ = false;  // a press on the number column is selecting rows
};

}  // namespace qrt
