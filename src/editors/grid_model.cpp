/*
 * Keeps a grid's cells as one flat vector of text and brush, and serves them to Qt views through
 * the QAbstractTableModel overrides. Reset sizes that vector from the row count and the headings,
 * and the vector starts empty, so no cell holds anything before the first Reset. Inside guards
 * every cell access, and Slot maps a row and column onto the vector. SetText and SetBackground
 * change one cell and signal only that cell's index. ClipText reads the same texts and hands them
 * to BuildClipText.
 */
#include "editors/grid_model.h"

#include <algorithm>

#include "editors/clip_text.h"

namespace qrt {

CGridModel::CGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CGridModel::Reset(int rows, const QStringList& headings, const QBrush& fixed) {
  beginResetModel();
  // A negative count becomes an empty grid rather than a huge unsigned vector size.
  rows_ = std::max(rows, 0);
  headings_ = headings;
  fixed_ = fixed;
  // Every cell starts with an empty text and a default brush, so no cell has a background of its
  // own.
  cells_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(headings_.size()), Cell{});
  endResetModel();
}

bool CGridModel::Inside(int row, int column) const {
  return row >= 0 && row < rows_ && column >= 0 && column < headings_.size();
}

std::size_t CGridModel::Slot(int row, int column) const {
  // Row-major order: with 4 headings, row 2 column 3 lands at 2*4+3 = 11.
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(headings_.size()) + static_cast<std::size_t>(column);
}

QString CGridModel::Text(int row, int column) const {
  return Inside(row, column) ? cells_[Slot(row, column)].text : QString();
}

void CGridModel::SetText(int row, int column, const QString& text) {
  // An unchanged text returns before the write, so no dataChanged is emitted and nothing repaints.
  if (!Inside(row, column) || cells_[Slot(row, column)].text == text) return;
  cells_[Slot(row, column)].text = text;
  const QModelIndex at = index(row, column);
  emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

void CGridModel::SetBackground(int row, int column, const QBrush& brush) {
  if (!Inside(row, column) || cells_[Slot(row, column)].background == brush) return;
  cells_[Slot(row, column)].background = brush;
  const QModelIndex at = index(row, column);
  emit dataChanged(at, at, {Qt::BackgroundRole});
}

std::string CGridModel::ClipText(int first, int last, bool withTitle) const {
  std::vector<ClipRow> rows;
  if (first >= 0) {
    for (int r = first; r <= last; ++r) {
      ClipRow row;
      // Rows outside the grid come out as empty texts, because Text returns an empty string for
      // them.
      for (int c = 0; c < columnCount(); ++c) row.push_back(Text(r, c).toStdString());
      rows.push_back(std::move(row));
    }
  }
  ClipRow headings;
  for (const QString& h : headings_) headings.push_back(h.toStdString());
  return BuildClipText(rows, withTitle ? &headings : nullptr);
}

int CGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int CGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant CGridModel::data(const QModelIndex& index, int role) const {
  if (!Inside(index.row(), index.column())) return {};
  const Cell& cell = cells_[Slot(index.row(), index.column())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return cell.text;
    case Qt::TextAlignmentRole:
      // Only column 0 is centred; other columns return nothing and keep the view's default
      // alignment.
      if (index.column() == 0) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
      return {};
    case Qt::BackgroundRole:
      // Column 0 always shows fixed_, whatever brush SetBackground gave the cell.
      if (index.column() == 0) return fixed_;
      if (cell.background.style() != Qt::NoBrush) return cell.background;
      return {};
    default: return {};
  }
}

QVariant CGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headings_.size())
    return headings_[section];
  // Row numbers are shown 1-based: section 0 is headed 1.
  if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 && section < rows_) return section + 1;
  return {};
}

Qt::ItemFlags CGridModel::flags(const QModelIndex& index) const {
  if (!Inside(index.row(), index.column())) return Qt::NoItemFlags;
  const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Column 0 can be selected but never edited.
  return index.column() == 0 ? shown : shown | Qt::ItemIsEditable;
}

}  // namespace qrt
