#include "editors/qtdqt_table_view.h"

#include <QComboBox>
#include <QKeyEvent>

#include "lang/msg_editors.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/tone_table.h"

namespace qrt {
namespace {

constexpr int kTypedMax = 99;

TableViewLayout Layout() {
  TableViewLayout layout{"qtDqtTable", msg::kNumberHeading, 40, {90}, msg::kHintToneTable, 0, msg::kHelpToneTableTopic};
  // In this grid F1 is the status-bar help; the Help button opens the page.
  layout.f1StatusHelp = true;
  return layout;
}

}  // namespace

CQtDqtTableView::CQtDqtTableView(MainServices& services, QWidget* parent)
    : CTableView(services, ToneTablePage(), Layout(), parent) {
  Grid()->SetEnterKey(CMSFlexGrid::EnterKey::kEdit);
  Grid()->installEventFilter(this);
}

bool CQtDqtTableView::eventFilter(QObject* watched, QEvent* event) {
  // Backspace on a cell starts its editor empty, to type a code afresh.
  if (watched == Grid() && event->type() == QEvent::KeyPress && !Grid()->OpenEditor() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
    if (Grid()->EditCurrent(false))
      if (auto* box = qobject_cast<QComboBox*>(Grid()->OpenEditor())) box->setEditText(QString());
    return true;
  }
  return CTableView::eventFilter(watched, event);
}

void CQtDqtTableView::AdjustEditor(const TableColumn&, CellEditorSetup& setup) const {
  // A code is typed as freely as it is chosen: the core reads whatever the text names.
  setup.kind = CellEditorSetup::Kind::kEditList;
  setup.maxLength = kTypedMax;
}

StoreResult CQtDqtTableView::Store(int row, const TableColumn&, const std::string& text) {
  channelsChanged_ = CommitToneEntry(Ctx().image, row + 1, text, Ctx().texts);
  return Stored();
}

void CQtDqtTableView::AfterStore(int, const TableColumn&) {
  services_.DataChanged();
  // The channels that follow the entry show their new code in the channel editor.
  if (channelsChanged_ != 0) services_.RefreshAllEditors();
  channelsChanged_ = 0;
}

}  // namespace qrt
