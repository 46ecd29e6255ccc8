#include "app/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

#include "app/accessibility.h"
#include "app/command_dispatcher.h"
#include "app/dropped_file.h"
#include "app/editor_frames.h"
#include "app/exchange_commands.h"
#include "app/help_window.h"
#include "app/menu_builder.h"
#include "app/recent_files.h"
#include "files/atomic_file.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_app.h"
#include "lang/msg_common.h"
#include "lang/msg_doctor.h"
#include "model/model_info.h"
#include "print/report_printer.h"
#include "ui/commands.h"
#include "ui/pictures.h"
#include "ui/qt_prompt.h"
#include "ui/settings_store.h"

#include "tools/radio_dialogs.h"
#include "ui/qt_text.h"

namespace qrt {

CMainFrame::CMainFrame(AppContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
  setObjectName(QStringLiteral("mainFrame"));
  InstallAccessibleInterfaces();
  setWindowIcon(AppIcon());
  qtUi_ = std::make_unique<QtFileUi>(this, ctx_.texts);
  qtUi_->onImageReplaced = [this] { RefreshAllEditors(); };
  qtUi_->onDocumentChanged = [this] { UpdateTitle(); };
  commands_ = std::make_unique<CCommandDispatcher>(*this, ctx_);
  menus_ = std::make_unique<CMenuBuilder>(
      *this, ctx_,
      [this](int command) {
        if (Allowed()) RunCommand(command);
      },
      [this](const QString& file) {
        if (Allowed()) commands_->OpenRecentFile(file);
      });

  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);
  setAcceptDrops(true);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandStates(); });
  // Modal dialogs coming and going take the help window with them (RehomeHelpWindow).
  qApp->installEventFilter(this);

  menus_->Create();
  CreateStatusBar();
  CreateTreeBar();
  ApplyFonts();
  RebuildMenus();
  UpdateTitle();
  RebuildTree();
  UpdatePortPane();
  ctx_.history.Reset(ctx_.image.working);
  SetCableCheck({ctx_.Tr(msg::kCheckCableButton), [this] { commands_->CheckCableWhenFree(); }});

  stateTimer_.setInterval(1000);
  connect(&stateTimer_, &QTimer::timeout, this, &CMainFrame::UpdateCommandStates);
  stateTimer_.start();
  UpdateCommandStates();
}

CMainFrame::~CMainFrame() {
  // The editors go first, while this is still a whole main window for them to call; the
  // state updates their going would trigger are not wanted any more.
  closingAll_ = true;
  SetCableCheck({});
  qApp->removeEventFilter(this);
  stateTimer_.stop();
  disconnect(mdi_, nullptr, this, nullptr);
  disconnect(treeBar_, nullptr, this, nullptr);
  for (CChildFrame* f : Editors()) {
    disconnect(f, nullptr, this, nullptr);
    delete f;
  }
  delete help_;
}

FileUi& CMainFrame::Ui() { return ui_ ? *ui_ : *qtUi_; }

// ---- Commands: built by the menu builder, run by the dispatcher -----------------------

void CMainFrame::RunCommand(int command) { commands_->Run(command); }
QAction* CMainFrame::Action(int command) const { return menus_->Action(command); }
void CMainFrame::RebuildMenus() { menus_->Rebuild(); }
void CMainFrame::UpdateCommandStates() { menus_->UpdateStates(); }
void CMainFrame::UpdateWindowMenu() { menus_->UpdateWindowMenu(); }
void CMainFrame::FillRecentFiles() { menus_->FillRecentFiles(); }
QToolBar* CMainFrame::MainToolBar() const { return menus_->ToolBar(); }
bool CMainFrame::HasWindowMenu() const { return menus_->WindowMenuShown(); }
QList<QAction*> CMainFrame::RecentFileActions() const { return menus_->RecentFileActions(); }
QStringList CMainFrame::RecentFiles() const { return StoredRecentFiles(); }
void CMainFrame::OpenDataPath(const std::string& path) { commands_->OpenDataPath(path); }

// ---- Services for editors and dialogs -------------------------------------------------

void CMainFrame::RefreshAllEditors() {
  for (CChildFrame* f : Editors())
    if (const EditorKind* k = FindEditorKind(f->Command()); k && k->refresh) k->refresh(f->Editor());
  UpdateCommandStates();
}

void CMainFrame::DataChanged() {
  // Every accepted edit reports here once: what it changed becomes one undo step.
  ctx_.history.Record(ctx_.image.working, ChangeLabel().toStdString());
  UpdateTitle();
  UpdateCommandStates();
}

void CMainFrame::ShowStatusMessage(const QString& text) {
  if (text.isEmpty())
    statusBar()->clearMessage();
  else
    statusBar()->showMessage(text);
}

bool CMainFrame::PrintDocument(QWidget* parent, const ReportDocument& doc, const QString& title) {
  return PrintWithDialog(parent, doc, ctx_.texts, title, nullptr, ToQString(ReportPdfPath(ctx_)));
}

void CMainFrame::PostCommand(int command) {
  QMetaObject::invokeMethod(
      this, [this, command] { RunCommand(command); }, Qt::QueuedConnection);
}

void CMainFrame::ShowHelpSection(int topicNumber, const QString& section) {
  const QString root = ToQString(ctx_.resourceDir);
  const QString folder = HelpFolder(root, ToQString(ctx_.header.helpFile), ToQString(ctx_.languageFile));
  const QString page = HelpPage(root, folder, topicNumber);
  if (page.isEmpty()) {
    Ui().Show(ErrorBox(ctx_.texts, msg::kNoHelpPages,
                       FormatText(ctx_.texts.Text(msg::kNoHelpPages), {folder.toStdString()})));
    return;
  }
  if (!help_) help_ = new CHelpWindow(this);
  help_->SetButtonTips(ctx_.Tr(msg::kHelpBack), ctx_.Tr(msg::kHelpForward), ctx_.Tr(msg::kHelpContents));
  RehomeHelpWindow();
  help_->ShowPage(page, section);
}

// A modal dialog blocks every window but its own: the help window belongs to the modal
// dialog in front (or to the main window when there is none), whether it was opened from
// the dialog or before it. It moves as dialogs come and go, before a going dialog takes
// its own windows with it.
void CMainFrame::RehomeHelpWindow() {
  modals_.removeAll(nullptr);
  QWidget* owner = this;
  for (const QPointer<QWidget>& modal : modals_)
    if (modal->isVisible()) owner = modal;  // the last one shown is in front
  if (owner == this && QApplication::activeModalWidget() != nullptr && modals_.isEmpty())
    owner = QApplication::activeModalWidget();  // a dialog that was up before this window
  if (!help_ || help_->parentWidget() == owner) return;
  const bool shown = help_->isVisible();
  const QRect at = help_->geometry();
  help_->setParent(owner, help_->windowFlags());
  help_->setGeometry(at);
  if (shown) help_->show();
}

void CMainFrame::CloseHelpWindows() {
  if (help_) help_->close();
}

// ---- Title, tree, status bar ------------------------------------------------------------

QString CMainFrame::TitleText() const {
  // "[*]" is where the window system's title shows that the data has unsaved changes.
  const std::string file = QFileInfo(ToQString(ctx_.filePath)).fileName().toStdString();
  const std::string title = FormatText("%s  [ %s ] [ %s: %s[*] ]", {kAppCaption, ModelDisplayName(ctx_.image.Model()),
                                                                    ctx_.texts.Text(msg::kTitleDataFile), file});
  return ToQString(title);
}

QString CMainFrame::ChangeLabel() const {
  if (QString running = commands_->CommandLabel(); !running.isEmpty()) return running;
  auto* frame = qobject_cast<CChildFrame*>(mdi_->activeSubWindow());
  return frame != nullptr ? frame->windowTitle() : QString();
}

void CMainFrame::UpdateTitle() {
  setWindowTitle(TitleText());
  setWindowModified(ctx_.image.IsModified());
  // The title shows the file's name only; its whole path is the window's file path (the
  // desktop's own use of it) and the tooltip of the editor windows' title bars.
  const QString path = ToQString(ctx_.filePath);
  setWindowFilePath(path);
  for (CChildFrame* f : Editors())
    if (f->toolTip() != path) f->setToolTip(path);
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The unsaved mark is the data's, not the window system's: an editor window joining the
  // work area clears it in Qt (the menu bar's buttons of a maximised editor go), and it
  // must come back at once.
  if (event->type() == QEvent::ModifiedChange && isWindowModified() != ctx_.image.IsModified())
    setWindowModified(ctx_.image.IsModified());
}

void CMainFrame::CreateTreeBar() {
  treeBar_ = new QDockWidget(this);
  treeBar_->setObjectName(QStringLiteral("treeBar"));
  tree_ = new QTreeWidget(treeBar_);
  tree_->setObjectName(QStringLiteral("editorTree"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setRootIsDecorated(true);
  // A double click or Enter opens an editor. Not the view's "activated": desktops that
  // activate on a single click would open an editor at every click into the tree.
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, &CMainFrame::OnTreeActivated);
  tree_->installEventFilter(this);
  treeBar_->setWidget(tree_);
  treeBar_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  addDockWidget(Qt::LeftDockWidgetArea, treeBar_);
  resizeDocks({treeBar_}, {270}, Qt::Horizontal);
  treeBar_->hide();
  connect(treeBar_, &QDockWidget::visibilityChanged, this, [this] { UpdateCommandStates(); });
}

void CMainFrame::RebuildTree() {
  treeBar_->setWindowTitle(ctx_.Tr(cmd::kTreeTitle));
  tree_->setAccessibleName(treeBar_->windowTitle());
  tree_->clear();
  auto* root = new QTreeWidgetItem(tree_, {ToQString(ModelDisplayName(ctx_.image.Model()))});
  root->setIcon(0, StyleIcon(QStyle::SP_DirIcon));
  root->setData(0, Qt::UserRole, 0);
  for (const cmd::MenuItem& item : cmd::kTreeItems) {
    auto* child = new QTreeWidgetItem(root, {ctx_.Tr(item.text)});
    child->setIcon(0, StyleIcon(QStyle::SP_FileIcon));
    child->setData(0, Qt::UserRole, item.command);
  }
  root->setExpanded(true);
  tree_->setCurrentItem(root);
}

void CMainFrame::OnTreeActivated(QTreeWidgetItem* item) {
  const int command = item ? item->data(0, Qt::UserRole).toInt() : 0;
  if (command == 0) return;
  PostCommand(command);
}

void CMainFrame::CreateStatusBar() {
  portPane_ = new QLabel(this);
  portPane_->setObjectName(QStringLiteral("portPane"));
  portPane_->setFrameShape(QFrame::Panel);
  portPane_->setFrameShadow(QFrame::Sunken);
  portPane_->setCursor(Qt::PointingHandCursor);
  portPane_->installEventFilter(this);
  statusBar()->addPermanentWidget(portPane_);
}

void CMainFrame::WatchPorts(std::unique_ptr<PortWatcher> watcher) {
  delete portNotifier_;
  portNotifier_ = nullptr;
  portWatcher_ = std::move(watcher);
  if (!portWatcher_) return;
  portNotifier_ = new QSocketNotifier(portWatcher_->Fd(), QSocketNotifier::Read, this);
  connect(portNotifier_, &QSocketNotifier::activated, this, [this] {
    if (!portWatcher_->TakeChanges().empty()) UpdatePortPane();
  });
}

void CMainFrame::UpdatePortPane() {
  const std::string& port = ctx_.session.Port().Port();
  portPane_->setText(ToQString(PortShortName(port)));
  portPane_->setToolTip(ToQString(FormatText(ctx_.texts.Text(msg::kPortPaneTip), {port})));
  // Pulled out: greyed, but still a click away from the port dialog.
  const bool plugged = port == kVirtualPort || PathExists(port);
  portPane_->setForegroundRole(plugged ? QPalette::WindowText : QPalette::PlaceholderText);
  portPane_->setAccessibleDescription(plugged ? QString() : ToQString(ctx_.texts.Text(msg::kPortUnplugged)));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType() && watched != help_) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow() && w->isModal()) {
      modals_.removeAll(w);
      if (event->type() == QEvent::Show) modals_.append(w);
      if (help_) RehomeHelpWindow();
      return false;
    }
  }
  if (watched == tree_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnTreeActivated(tree_->currentItem());
      return true;
    }
  }
  if (watched == portPane_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    // A click is a press and a release on the pane; a release alone (its press was taken
    // by the splash window) is none.
    const bool left = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (event->type() == QEvent::MouseButtonPress) {
      portPressed_ = left;
    } else if (left && portPressed_) {
      portPressed_ = false;
      PostCommand(cmd::kCommPort);
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (KindOf(DroppedFile(event->mimeData())) != DroppedKind::kNone)
    event->acceptProposedAction();
  else
    event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (KindOf(file) == DroppedKind::kNone) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  // The flows ask questions in dialogs of their own: they run once the drop has ended, not
  // inside the window system's drag.
  QMetaObject::invokeMethod(
      this, [this, file] { commands_->OpenDroppedFile(file); }, Qt::QueuedConnection);
}

void CMainFrame::ApplyFonts() { tree_->setFont(ctx_.fonts[1]); }

// ---- Editor windows ----------------------------------------------------------------

QList<CChildFrame*> CMainFrame::Editors() const {
  QList<CChildFrame*> out;
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (auto* f = qobject_cast<CChildFrame*>(w); f && !f->IsClosed()) out.append(f);
  return out;
}

CChildFrame* CMainFrame::FindEditor(int command) const {
  for (CChildFrame* f : Editors())
    if (f->Command() == command) return f;
  return nullptr;
}

CChildFrame* CMainFrame::OpenEditor(int command) {
  if (CChildFrame* open = FindEditor(command)) {
    if (open->isMinimized()) open->showNormal();
    mdi_->setActiveSubWindow(open);
    open->widget()->setFocus();
    return open;
  }
  const EditorKind* kind = FindEditorKind(command);
  if (!kind) return nullptr;
  QWidget* editor = kind->create(*this, nullptr);
  if (!editor) return nullptr;
  auto* frame = new CChildFrame(command, editor, kind->frame, &closingAll_);
  frame->setWindowIcon(windowIcon());  // else the toolkit's own logo sits in its title bar
  connect(frame, &CChildFrame::FirstShown, this, &CMainFrame::EditorShown);
  QMdiSubWindow* last = nullptr;
  for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized() && !w->isMaximized()) last = w;
  connect(frame, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { UpdateWindowMenu(); }); });
  frame->setToolTip(ToQString(ctx_.filePath));
  mdi_->addSubWindow(frame);
  frame->show();
  PlaceNewEditor(frame, last);
  if (command == cmd::kKeyImage) PlaceBesideKeyAssignment(frame);
  mdi_->setActiveSubWindow(frame);
  editor->setFocus();
  UpdateWindowMenu();
  UpdateCommandStates();
  return frame;
}

void CMainFrame::PlaceNewEditor(QMdiSubWindow* frame, const QMdiSubWindow* last) {
  // Cascaded from the window opened last, one title bar down and right, and inside the
  // work area; once the cascade would run out of the area it starts again at the top left.
  // A window larger than the area keeps its size (at start the area is smaller still while
  // the main window is being maximised) with its top left corner in view: the editor's
  // first columns and its headings are the part that must stay visible.
  const QSize area = mdi_->viewport()->size();
  QPoint at(0, 0);
  if (last != nullptr) {
    const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    at = last->pos() + QPoint(step, step);
    if (at.x() + frame->width() > area.width() || at.y() + frame->height() > area.height()) at = QPoint(0, 0);
  }
  frame->move(at);
}

void CMainFrame::PlaceBesideKeyAssignment(QMdiSubWindow* image) {
  // The picture explains the key editor: right beside it where the area has room for both.
  const CChildFrame* keys = FindEditor(cmd::kKeyAssign);
  if (keys == nullptr) return;
  const QPoint right = keys->geometry().topRight() + QPoint(1, 0);
  if (right.x() + image->width() <= mdi_->viewport()->width()) image->move(right);
}

void CMainFrame::CloseAllEditors(bool hideTree) {
  closingAll_ = true;
  const QList<CChildFrame*> frames = Editors();
  for (CChildFrame* f : frames) delete f;
  if (hideTree && treeBar_->isVisibleTo(this)) treeBar_->hide();
  closingAll_ = false;
  UpdateWindowMenu();
  UpdateCommandStates();
}

void CMainFrame::AfterWholeImageChange(bool closeEditors) {
  if (closeEditors) CloseAllEditors();
  // What the status bar said was about the data set that is gone.
  statusBar()->clearMessage();
  RebuildMenus();
  UpdateTitle();
  RebuildTree();
  OpenEditor(cmd::kChannelInfo);
}

bool CMainFrame::CommitEditors() {
  for (CChildFrame* f : Editors()) {
    auto* target = dynamic_cast<CommandTarget*>(f->Editor());
    if (target == nullptr || target->CommitEdits()) continue;
    mdi_->setActiveSubWindow(f);  // the refused value is where the user looks next
    return false;
  }
  return true;
}

void CMainFrame::FocusActiveEditor() {
  activateWindow();
  if (QMdiSubWindow* frame = mdi_->activeSubWindow(); frame != nullptr && frame->widget() != nullptr)
    frame->widget()->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::ArrangeWindows(int command) {
  QList<QMdiSubWindow*> normal;
  QList<QMdiSubWindow*> minimized;
  for (QMdiSubWindow* w : mdi_->subWindowList()) (w->isMinimized() ? minimized : normal).append(w);
  const QRect area = mdi_->viewport()->rect();
  switch (command) {
    case cmd::kCascade: mdi_->cascadeSubWindows(); break;
    case cmd::kTileHorz:
    case cmd::kTileVert: {
      if (normal.isEmpty()) break;
      const int n = static_cast<int>(normal.size());
      for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = normal[i];
        if (w->isMaximized()) w->showNormal();
        if (command == cmd::kTileHorz) {
          const int h = area.height() / n;
          w->setGeometry(0, i * h, area.width(), h);
        } else {
          const int wd = area.width() / n;
          w->setGeometry(i * wd, 0, wd, area.height());
        }
      }
      break;
    }
    case cmd::kArrange: {
      int x = 0;
      for (QMdiSubWindow* w : minimized) {
        const QSize s = w->size();
        w->move(x, area.height() - s.height());
        x += s.width();
      }
      break;
    }
  }
}

// ---- Placement and closing ------------------------------------------------------------

WindowPlacement CMainFrame::CurrentPlacement() const {
  WindowPlacement p;
  const Qt::WindowStates st = windowState();
  const bool minimized = st & Qt::WindowMinimized;
  const bool maximized = st & Qt::WindowMaximized;
  p.flags = (minimized && maximized) ? kRestoreToMaximized : 0;
  p.showState = minimized ? kShowMinimized : maximized ? kShowMaximized : kShowNormal;
  QRect r = normalGeometry();
  if (!r.isValid()) r = geometry();
  p.left = r.left();
  p.top = r.top();
  p.right = r.x() + r.width();
  p.bottom = r.y() + r.height();
  return p;
}

bool CMainFrame::RestorePlacement() {
  SettingsStore settings;
  const auto p = ParsePlacement(settings.String(kKeyLastWinPos));
  if (!p) return false;
  QRect r(p->left, p->top, p->right - p->left, p->bottom - p->top);
  // A placement saved on a monitor that is gone would open the window where nobody sees
  // it; like the system's own placement rule, a window off every screen is moved into view.
  bool onScreen = false;
  for (const QScreen* s : QGuiApplication::screens()) onScreen = onScreen || s->availableGeometry().intersects(r);
  if (!onScreen) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
      const QRect avail = s->availableGeometry();
      r.setSize(r.size().boundedTo(avail.size()));
      r.moveTopLeft(avail.topLeft());
    }
  }
  if (r.width() > 0 && r.height() > 0) setGeometry(r);
  switch (p->showState) {
    case kShowMaximized: showMaximized(); break;
    case kShowMinimized: showMinimized(); break;
    default: showNormal(); break;
  }
  return true;
}

void CMainFrame::SavePlacement() const {
  SettingsStore settings;
  settings.SetString(kKeyLastWinPos, FormatPlacement(PlacementToStore(CurrentPlacement())));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (RadioOperationBusy()) {
    // A transfer is talking to the radio; it ends by itself or by its own Cancel.
    event->ignore();
    return;
  }
  if (!commands_->ConfirmExit()) {
    event->ignore();
    return;
  }
  SavePlacement();
  stateTimer_.stop();
  CloseHelpWindows();
  event->accept();
  emit Closed();
}

}  // namespace qrt
