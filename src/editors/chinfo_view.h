#pragma once
// CChInfoView: the channel information editor, the channel table's grid (16 rows with the
// receive frequency, tone, busy channel lockout, scan add and VOX of each) plus what is
// the channel editor's own: copying, pasting and deleting whole rows, and the zone
// controls of the family's editor, which do nothing here: the radio has one zone.
#include "editors/channel_rows.h"
#include "editors/table_view.h"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace qrt {

class CChInfoView : public CTableView {
  Q_OBJECT
 public:
  CChInfoView(MainServices& services, QWidget* parent = nullptr);

  // Row commands on the selected rows (the grid's context menu and the Edit menu).
  void Copy();
  void Paste();
  void Delete();
  void ToClip(bool withTitle);

  // CommandTarget
  bool CommandEnabled(int command) const override;
  void RunCommand(int command) override;

  // The row buffer of Copy and Paste, shared by every opening of the editor.
  static ChannelRowBuffer& RowBuffer();
  QComboBox* ZoneType() const { return zoneType_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  StoreResult Store(int row, const TableColumn& column, const std::string& text) override;
  void AfterStore(int row, const TableColumn& column) override;
  void ShowRefused(int row, const TableColumn& column, const std::string& text, int message) override;

 private:
  void AfterRowsChanged(bool channelsChanged);
  // The focus is on the grid or on its open cell editor.
  bool GridHasFocus() const;

  QSpinBox* zoneNumber_ = nullptr;
  QComboBox* zoneType_ = nullptr;
  QPushButton* zoneUp_ = nullptr;
  QPushButton* zoneDown_ = nullptr;
  QPushButton* channelEdit_ = nullptr;
  bool existed_ = false;   // the row's channel before the cell being stored
  QList<int> baseWidths_;  // the columns' own widths, which a wider grid shares out
};

}  // namespace qrt
