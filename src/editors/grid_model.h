#pragma once
// The texts of a grid's cells and headings, kept in this one place: the view paints them,
// the grid's client writes them once it has stored a value, and the clipboard and the
// accessibility interface read them. Column 0 is the fixed column (row numbers or labels):
// centred, on the button colour, never editable.
#include <QAbstractTableModel>
#include <QBrush>
#include <QStringList>
#include <cstddef>
#include <string>
#include <vector>

namespace qrt {

class CGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CGridModel(QObject* parent = nullptr);

  // Empty cells in `rows` rows under `headings`; `fixed` is the fixed column's background.
  void Reset(int rows, const QStringList& headings, const QBrush& fixed);
  QStringList Headings() const { return headings_; }

  // Empty for a cell outside the grid.
  QString Text(int row, int column) const;
  // Repaints the cell only when its text changed.
  void SetText(int row, int column, const QString& text);
  // A brush of its own behind the cell (no brush: the view's).
  void SetBackground(int row, int column, const QBrush& brush);
  // Rows `first` to `last` as the clipboard takes them; with the headings' line first when
  // `withTitle`. No rows when `first` is -1.
  std::string ClipText(int first, int last, bool withTitle) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Cell {
    QString text;
    QBrush background;
  };
  bool Inside(int row, int column) const;
  std::size_t Slot(int row, int column) const;

  int rows_ = 0;
  QStringList headings_;
  QBrush fixed_;
  std::vector<Cell> cells_;  // row by row
};

}  // namespace qrt
