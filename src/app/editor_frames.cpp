#include "app/editor_frames.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>

#include "app/app_context.h"
#include "app/commands.h"

#if __has_include("editors/chinfo_view.h")
#include "editors/chinfo_view.h"
#define QRT_HAVE_CHINFO_VIEW 1
#endif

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
  // The window menu's Close answers Ctrl+W as well as Ctrl+F4 on Linux desktops; Ctrl+W is
  // the program's Write Data to Radio, so with an editor open the key did nothing (both
  // claimed it) or, while Write was disabled, closed the editor. Ctrl+F4 stays.
  const QKeySequence writeKey(Qt::CTRL | Qt::Key_W);
  for (QAction* a : actions()) {
    QList<QKeySequence> keys = a->shortcuts();
    if (keys.removeAll(writeKey) > 0) a->setShortcuts(keys);
  }
  if (kind != FrameKind::Child) {
    // The editor decides its size (its form or grid).
    adjustSize();
  }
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
#ifdef QRT_HAVE_CHINFO_VIEW
    k.push_back({cmd::kChannelInfo, FrameKind::ZoneInfo,
                 [](MainServices& s, QWidget* parent) -> QWidget* { return new CChInfoView(s, parent); },
                 [](QWidget* w) { static_cast<CChInfoView*>(w)->Refresh(); }});
#endif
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
