#include "editors/qtdqt_table_view.h"

#include "model/tone_table.h"

namespace qrt {
namespace {

constexpr int kNumberHeading = 10301001;
constexpr int kViewHelp = 14070001;
constexpr int kTypedMax = 99;
constexpr int kHelpTopic = 16000005;

TableViewLayout Layout() {
  TableViewLayout layout{"qtDqtTable", kNumberHeading, 40, {90}, kViewHelp, 0, kHelpTopic};
  // In this grid F1 is the status-bar help; the Help button opens the page.
  layout.f1StatusHelp = true;
  return layout;
}

}  // namespace

CQtDqtTableView::CQtDqtTableView(MainServices& services, QWidget* parent)
    : CTableView(services, ToneTablePage(), Layout(), parent) {}

void CQtDqtTableView::AdjustEditor(const TableColumn&, CellEditorSetup& setup) const {
  // A code is typed as freely as it is chosen: the core reads whatever the text names.
  setup.kind = CellEditorSetup::Kind::EditList;
  setup.maxLength = kTypedMax;
}

int CQtDqtTableView::Store(int row, const TableColumn&, const std::string& text) {
  channelsChanged_ = CommitToneEntry(Ctx().image, row + 1, text, Ctx().texts);
  return 0;
}

void CQtDqtTableView::AfterStore(int, const TableColumn&) {
  services_.DataChanged();
  // The channels that follow the entry show their new code in the channel editor.
  if (channelsChanged_ != 0) services_.RefreshAllEditors();
  channelsChanged_ = 0;
}

}  // namespace qrt
