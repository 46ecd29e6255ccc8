#pragma once
// The values in which the open data set differs from another, one row each: the editors'
// label of the value, the open data set's text and the other's, in the language in force.
#include <QDialog>
#include <vector>

#include "model/compare.h"

class QTableWidget;

namespace qrt {

class LangText;

class CompareDialog : public QDialog {
  Q_OBJECT
 public:
  CompareDialog(const std::vector<ItemDifference>& differences, const LangText& t, const QString& other,
                QWidget* parent);
  QTableWidget* Table() const { return table_; }

 signals:
  void HelpRequested();

 private:
  QTableWidget* table_ = nullptr;
};

}  // namespace qrt
