#pragma once
// CTableView: a grid editor built from a table description. Column 0 numbers the rows (or
// names the one row of a single-row table); every further column is one TableColumn, whose
// callbacks alone give a cell's text, what typing or choosing stores, the drop-down's
// entries and whether the cell is read-only. The QT/DQT table, the test frequencies and
// the key editor add only what is their own (editor details, what a change touches).
#include <QWidget>
#include <string>
#include <vector>

#include "editors/flex_grid.h"
#include "model/table_item.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace qrt {

struct TableViewLayout {
  const char* objectName;
  int numberHeading;          // column 0's heading
  int numberWidth;            // column 0's width
  std::vector<int> widths;    // one per TableColumn
  int helpMessage;            // the status-bar help outside the columns
  int rowLabel = 0;           // column 0's text of a single-row table (0: row numbers)
  int helpTopic = 0;          // the Help button's and F1's topic (0: the cell's status help)
  bool f1StatusHelp = false;  // F1 shows helpMessage in the status bar instead of the topic
  const char* gridName = "grid";
};

class CTableView : public QWidget, public GridClient, public CommandTarget {
  Q_OBJECT
 public:
  CTableView(MainServices& services, const TablePage& page, TableViewLayout layout, QWidget* parent);

  // Fills every cell again from the radio image.
  virtual void Refresh();
  // Commits an open in-cell edit; false when its value was refused (the edit stays open).
  bool CommitPendingEdit() { return grid_->CommitPendingEdit(); }
  CMSFlexGrid* Grid() const { return grid_; }
  const TablePage& Page() const { return page_; }

  // GridClient
  CellEditorSetup EditorFor(int row, int column) override;
  bool CommitCell(int row, int column, const QString& text, int choice) override;
  bool CellEditable(int row, int gridColumn) const override;
  bool CellHasList(int row, int gridColumn) const override;
  // CommandTarget
  bool CommitEdits() override { return CommitPendingEdit(); }

  QSize sizeHint() const override;

 protected:
  // The details of a cell's editor (filter, length, an editable list); the kind and the
  // choices are already set from the column.
  virtual void AdjustEditor(const TableColumn& column, CellEditorSetup& setup) const {}
  // Stores a committed text; by default through the column's set callback.
  virtual StoreResult Store(int row, const TableColumn& column, const std::string& text);
  // After a stored cell: what else the change touches (by default the title and states).
  virtual void AfterStore(int row, const TableColumn& column);
  // Says why `text` was refused; by default the message the column gave.
  virtual void ShowRefused(int row, const TableColumn& column, const std::string& text, int message);
  // The layout above the grid, for the controls of a derived editor.
  QVBoxLayout* TopArea() const { return top_; }
  // The button row below the grid (a stretch, Close and Help), for a derived editor's buttons.
  QHBoxLayout* BottomArea() const { return bottom_; }
  const TableColumn& ColumnAt(int gridColumn) const { return page_.columns[gridColumn - 1]; }
  AppContext& Ctx() const { return services_.Context(); }

  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

  MainServices& services_;
  ServicesPrompt prompt_;

 private:
  void FillCell(int row, int gridColumn);
  void ShowCellHelp();
  void ShowHelp();
  void ApplyGridFont();
  void UpdateGridMinimum();

  const TablePage& page_;
  TableViewLayout layout_;
  CMSFlexGrid* grid_ = nullptr;
  QVBoxLayout* top_ = nullptr;
  QHBoxLayout* bottom_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* help_ = nullptr;
  bool gridAwayWithWindow_ = false;  // the grid gave the focus away with its window (a dialog came)
  bool sized_ = false;
};

}  // namespace qrt
