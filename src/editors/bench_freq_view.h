#pragma once
// CTestFreqView: the receive and transmit frequencies of the 16 test channels. Whole
// entries are copied, pasted and deleted through the grid's menu and the Edit menu; the
// table never ends up empty (the core writes the model's defaults back).
#include <vector>

#include "editors/table_view.h"
#include "model/bench_frequencies.h"

namespace qrt {

class CTestFreqView : public CTableView {
  Q_OBJECT
 public:
  CTestFreqView(MainServices& services, QWidget* parent = nullptr);

  void Copy();
  void Paste();
  void Delete();

  // The entries Copy took, shared by every opening of the editor.
  static std::vector<TestEntry>& Clipboard();

  bool CommandEnabled(int command) const override;
  void RunCommand(int command) override;
  CellEditorSetup EditorFor(int row, int column) override;

 protected:
  void AdjustEditor(const TableColumn& column, CellEditorSetup& setup) const override;
  void ShowRefused(int row, const TableColumn& column, const std::string& text, int message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AfterRowsChanged();
  bool GridHasFocus() const;
  // The transmit cell of an entry without receive frequency hands its editing on to the
  // receive cell.
  bool TransmitLocked(int row, int column) const;
};

}  // namespace qrt
