#pragma once
// The programming station's table: one row per radio seen, in the order the radios came,
// with its port, serial number, stage, a progress bar and the result. Fed on the
// user-interface thread with what the station reports of each radio.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <vector>

#include "station/station_radio.h"

namespace qrt {

class LangText;

class CStationRows : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kPort, kSerial, kState, kProgress, kResult, kColumns };
  // The role under which the progress column gives its share done, 0-100.
  static constexpr int kPercentRole = Qt::UserRole + 1;

  CStationRows(const LangText& texts, QObject* parent);

  // A radio's news; `message` is the text of its refusal or failure once it finished.
  void Update(const RadioStatus& status, const QString& message);
  void Clear();

  int Done() const { return done_; }
  int Failed() const { return failed_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  struct Row {
    RadioStatus status;
    QString message;
  };
  QString StateText(const RadioStatus& s) const;
  QString ResultText(const Row& row) const;
  static int Percent(const RadioStatus& s);

  const LangText& texts_;
  std::vector<Row> rows_;
  int done_ = 0;
  int failed_ = 0;
};

// Draws the progress column as the style's progress bar, with its share as text.
class CProgressDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace qrt
