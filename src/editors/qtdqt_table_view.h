#pragma once
// CQtDqtTableView: the table of 38 QT/DQT codes that channels refer to by number. A code is
// typed or chosen from the list of every code; a changed entry is passed on to the channels
// that refer to it, and the channel editor shows them anew.
#include "editors/table_view.h"

namespace qrt {

class CQtDqtTableView : public CTableView {
  Q_OBJECT
 public:
  CQtDqtTableView(MainServices& services, QWidget* parent = nullptr);

 protected:
  void AdjustEditor(const TableColumn& column, CellEditorSetup& setup) const override;
  StoreResult Store(int row, const TableColumn& column, const std::string& text) override;
  void AfterStore(int row, const TableColumn& column) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint16_t channelsChanged_ = 0;
};

}  // namespace qrt
