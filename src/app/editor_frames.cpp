#include "app/editor_frames.h"

#include <QAction>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeySequence>
#include <QToolTip>

#include "ui/app_context.h"
#include "ui/commands.h"

#include "editors/bench_freq_view.h"
#include "editors/chinfo_view.h"
#include "editors/form_editors.h"
#include "editors/key_view.h"
#include "editors/qtdqt_table_view.h"

namespace qrt {

CChildFrame::CChildFrame(int command, QWidget* editor, FrameKind kind, const bool* closingAll)
    : command_(command), editor_(editor), closingAll_(closingAll) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("editorFrame%1").arg(command));
  setWidget(editor);
  setWindowTitle(editor->windowTitle());
  connect(editor, &QWidget::windowTitleChanged, this, [this](const QString& title) {
    if (windowTitle() != title) setWindowTitle(title);
  });
  // Ctrl+F4 closes the editor window, as in the family's other programs. The window menu's
  // own Close takes the desktop's close keys: Ctrl+W on most Linux desktops, which is the
  // program's Write Data to Radio (with an editor open the key did nothing, both claiming
  // it, or closed the editor while Write was disabled), and Ctrl+F4 on some, which would
  // be claimed by every editor window at once. So the frame takes both from it and answers
  // Ctrl+F4 itself, only while the focus is inside it.
  const QKeySequence writeKey(Qt::CTRL | Qt::Key_W);
  const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
  for (QAction* a : actions()) {
    QList<QKeySequence> keys = a->shortcuts();
    if (keys.removeAll(writeKey) + keys.removeAll(closeKey) > 0) a->setShortcuts(keys);
  }
  auto* closeAction = new QAction(this);
  closeAction->setObjectName(QStringLiteral("closeEditor"));
  closeAction->setShortcut(closeKey);
  closeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(closeAction, &QAction::triggered, this, &QWidget::close);
  addAction(closeAction);
  if (kind != FrameKind::kChild) {
    // The editor decides its size (its form or grid).
    adjustSize();
  }
}

bool CChildFrame::event(QEvent* event) {
  // The frame's tooltip, the data file's whole path, belongs to its title bar. The parts of
  // the editor without a tooltip of their own pass theirs up to here: they show none.
  if (event->type() == QEvent::ToolTip && widget() != nullptr &&
      static_cast<QHelpEvent*>(event)->pos().y() >= widget()->geometry().top()) {
    QToolTip::hideText();
    return true;
  }
  return QMdiSubWindow::event(event);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  if (closingAll_ && *closingAll_) {
    // The whole image is about to be replaced: nothing in the editor is worth keeping.
    event->accept();
    closed_ = true;
    return;
  }
  QMdiSubWindow::closeEvent(event);
  if (event->isAccepted()) closed_ = true;
}

void CChildFrame::showEvent(QShowEvent* event) {
  QMdiSubWindow::showEvent(event);
  if (!shown_) {
    shown_ = true;
    emit FirstShown(command_);
  }
}

const std::vector<EditorKind>& EditorKinds() {
  static const std::vector<EditorKind> kinds = [] {
    std::vector<EditorKind> k;
    k.push_back({cmd::kChannelInfo, FrameKind::kZoneInfo,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CChInfoView(s, parent); },
                 [](QWidget* w) { static_cast<CChInfoView*>(w)->Refresh(); }});
    k.push_back({cmd::kFeatures, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CFeatureView(s, parent); },
                 [](QWidget* w) { static_cast<CFeatureView*>(w)->Refresh(); }});
    k.push_back({cmd::kScanInfo, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CScanView(s, parent); },
                 [](QWidget* w) { static_cast<CScanView*>(w)->Refresh(); }});
    k.push_back({cmd::kEmbMessage, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CEmbView(s, parent); },
                 [](QWidget* w) { static_cast<CEmbView*>(w)->Refresh(); }});
    k.push_back({cmd::kKeyAssign, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CKeyView(s, parent); },
                 [](QWidget* w) { static_cast<CKeyView*>(w)->Refresh(); }});
    k.push_back({cmd::kTestFreq, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CTestFreqView(s, parent); },
                 [](QWidget* w) { static_cast<CTestFreqView*>(w)->Refresh(); }});
    k.push_back({cmd::kQtDqtTable, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CQtDqtTableView(s, parent); },
                 [](QWidget* w) { static_cast<CQtDqtTableView*>(w)->Refresh(); }});
    k.push_back({cmd::kKeyImage, FrameKind::kSpecial,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CKeyImageView(s, parent); },
                 [](QWidget* w) { static_cast<CKeyImageView*>(w)->Refresh(); }});
    return k;
  }();
  return kinds;
}

const EditorKind* FindEditorKind(int command) {
  for (const EditorKind& k : EditorKinds())
    if (k.command == command) return &k;
  return nullptr;
}

}  // namespace qrt
