// The main window's commands as actions: menus rebuilt from the command tables with the
// texts of the language file, the toolbar, the keys, and the enabled and checked states.
#include "app/menu_builder.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <utility>

#include "app/editor_frames.h"
#include "app/main_frame.h"
#include "app/recent_files.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_menus.h"
#include "ui/app_context.h"
#include "ui/commands.h"
#include "ui/pictures.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"

namespace qrt {
namespace {

// One command with every key sequence that triggers it; Create hands the whole list to
// setShortcuts, so Redo answers to both Ctrl+Y and Ctrl+Shift+Z.
struct KeyBinding {
  int command;
  QList<QKeySequence> keys;
};

// Built fresh on each call. The keypad zero gets its own sequence because Qt reports a keypad
// digit with KeypadModifier, which plain Ctrl+0 or Alt+0 would not match.
QList<KeyBinding> KeyTable() {
  const auto k = [](QKeyCombination c) { return QKeySequence(c); };
  return {
      {cmd::kNew, {k(Qt::CTRL | Qt::Key_N)}},
      {cmd::kExit, {k(Qt::CTRL | Qt::Key_Q)}},
      {cmd::kOpen, {k(Qt::CTRL | Qt::Key_O)}},
      {cmd::kSave, {k(Qt::CTRL | Qt::Key_S)}},
      {cmd::kPrint, {k(Qt::CTRL | Qt::Key_P)}},
      {cmd::kRead, {k(Qt::CTRL | Qt::Key_R)}},
      {cmd::kWrite, {k(Qt::CTRL | Qt::Key_W)}},
      {cmd::kTestMode, {k(Qt::CTRL | Qt::Key_T)}},
      {cmd::kCtrlM, {k(Qt::CTRL | Qt::Key_M)}},
      {cmd::kUndo, {k(Qt::CTRL | Qt::Key_Z)}},
      {cmd::kRedo, {k(Qt::CTRL | Qt::Key_Y), k(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
      {cmd::kCopy, {k(Qt::CTRL | Qt::Key_C)}},
      {cmd::kPaste, {k(Qt::CTRL | Qt::Key_V)}},
      {cmd::kTreeView,
       {k(Qt::CTRL | Qt::Key_0), k(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_0))}},
      {cmd::kAlt0, {k(Qt::ALT | Qt::Key_0), k(QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_0))}},
      {cmd::kCtrlShiftD, {k(Qt::CTRL | Qt::SHIFT | Qt::Key_D)}},
      {cmd::kCtrlAltL, {k(Qt::CTRL | Qt::ALT | Qt::Key_L)}},
      {cmd::kZoneUp, {k(Qt::Key_F7)}},
      {cmd::kZoneDown, {k(Qt::Key_F8)}},
      {cmd::kChannelEdit, {k(Qt::Key_F11)}},
      {cmd::kMemoryMap, {k(Qt::SHIFT | Qt::Key_F11)}},
      {cmd::kShiftF12, {k(Qt::SHIFT | Qt::Key_F12)}},
  };
}

bool IsEditorCommand(int command) {
  for (int c : cmd::kEditorCommands)
    if (c == command) return true;
  return false;
}

// A separator entry shares the Window menu table with the commands, so it is filtered out here and
// never counts as a window command.
bool IsWindowCommand(int command) {
  for (const cmd::MenuItem& m : cmd::kWindowMenu)
    if (m.command == command && command != cmd::kSeparator) return true;
  return false;
}

// An editor-open command is offered only when FindEditorKind knows its editor; every other command
// is true here, and UpdateStates narrows it further.
bool CommandAvailable(int command) {
  if (cmd::IsEditorOpenCommand(command)) return FindEditorKind(command) != nullptr;
  // Every command of this edition is built; the radio commands are always offered, the
  // busy state guards them while one runs.
  return true;
}

}  // namespace

// `choose` receives the command number when an action fires; `openRecent` receives the path of a
// recent-file item.
CMenuBuilder::CMenuBuilder(CMainFrame& frame, AppContext& ctx, std::function<void(int)> choose,
                           std::function<void(const QString&)> openRecent)
    : frame_(frame), ctx_(ctx), choose_(std::move(choose)), openRecent_(std::move(openRecent)) {}

// Must run once before Rebuild, FillMenu or UpdateStates, since they index actions_ and menus_
// directly. `add` skips a command that already has an action, so a command in a menu and in the
// key table gets one action. Its shortcuts land on that same action. The texts stay empty until
// Rebuild.
void CMenuBuilder::Create() {
  const auto add = [this](int command) {
    if (actions_.contains(command)) return;
    auto* a = new QAction(&frame_);
    a->setObjectName(QStringLiteral("cmd%1").arg(command));
    a->setData(command);
    connect(a, &QAction::triggered, this, [this, command] { choose_(command); });
    frame_.addAction(a);  // keys work whether or not the command is in a menu
    actions_.insert(command, a);
  };
  for (const cmd::Menu& menu : cmd::kMenuBar)
    for (const cmd::MenuItem& item : menu.items)
      if (item.command != cmd::kSeparator) add(item.command);
  for (const KeyBinding& b : KeyTable()) {
    add(b.command);
    actions_[b.command]->setShortcuts(b.keys);
  }
  for (int c : cmd::kEditorCommands) add(c);
  add(cmd::kKeyImage);
  // These three show a check mark that UpdateStates derives from whether their bar is visible.
  for (int c : {cmd::kTreeView, cmd::kToolBar, cmd::kStatusBar}) actions_[c]->setCheckable(true);

  static constexpr std::pair<int, ToolSymbol> kSymbols[] = {
      {cmd::kNew, ToolSymbol::kNew},     {cmd::kOpen, ToolSymbol::kOpen},      {cmd::kSave, ToolSymbol::kSave},
      {cmd::kPrint, ToolSymbol::kPrint}, {cmd::kRead, ToolSymbol::kReadRadio}, {cmd::kWrite, ToolSymbol::kWriteRadio},
      {cmd::kAbout, ToolSymbol::kAbout}};
  for (const auto& [command, symbol] : kSymbols) actions_[command]->setIcon(ToolIcon(symbol));

  // menus_ is filled in kMenuBar order, so menus_[i] is always the menu of kMenuBar[i]; Rebuild
  // and UpdateWindowMenu depend on that pairing.
  for (const auto& entry : cmd::kMenuBar) {
    auto* m = new QMenu(&frame_);
    m->setObjectName(QStringLiteral("menu%1").arg(entry.title));
    if (entry.windowMenu) connect(m, &QMenu::aboutToShow, this, &CMenuBuilder::FillWindowList);
    menus_.append(m);
  }

  toolBar_ = new QToolBar(&frame_);
  toolBar_->setObjectName(QStringLiteral("mainToolBar"));
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setMovable(true);
  // Unlike the menus, the toolbar keeps every separator its table lists.
  for (const cmd::MenuItem& b : cmd::kToolBarButtons) {
    if (b.command == cmd::kSeparator)
      toolBar_->addSeparator();
    else
      toolBar_->addAction(actions_[b.command]);
  }
  frame_.addToolBar(Qt::TopToolBarArea, toolBar_);
}

// Drops leading, doubled and trailing separators. Items [sep, A, sep, sep, B, sep] give A, sep, B:
// the first sep is skipped because the flag starts true, and the second of the pair is skipped.
// The final sep is added, then removed after the loop.
void CMenuBuilder::FillMenu(QMenu* menu, int menuIndex) {
  if (cmd::kMenuBar[menuIndex].windowMenu) {
    // The window-list items belong to this menu, so clear() below would remove them. Deleting them
    // here and emptying windowList_ keeps no dangling pointers for FillWindowList.
    qDeleteAll(windowList_);
    windowList_.clear();
  }
  menu->clear();
  bool lastWasSeparator = true;  // no separator at the top
  for (const cmd::MenuItem& item : cmd::kMenuBar[menuIndex].items) {
    if (item.command == cmd::kSeparator) {
      if (!lastWasSeparator) menu->addSeparator();
      lastWasSeparator = true;
      continue;
    }
    QAction* a = actions_[item.command];
    // The text is set on the shared action, so the toolbar button carries the same text.
    a->setText(WithoutShortcut(ctx_.Tr(item.text)));
    menu->addAction(a);
    lastWasSeparator = false;
  }
  const QList<QAction*> all = menu->actions();
  if (!all.isEmpty() && all.back()->isSeparator()) menu->removeAction(all.back());
}

// Empties the menu bar and refills every menu from the current language. The Window menu is added
// only while an editor is open, and windowMenuShown_ records that for UpdateWindowMenu.
void CMenuBuilder::Rebuild() {
  windowMenuShown_ = !frame_.Editors().isEmpty();
  frame_.menuBar()->clear();
  for (int i = 0; i < static_cast<int>(cmd::kMenuBar.size()); ++i) {
    const cmd::Menu& menu = cmd::kMenuBar[i];
    QMenu* m = menus_[i];
    m->setTitle(ctx_.Tr(menu.title));
    FillMenu(m, i);
    if (!menu.windowMenu || windowMenuShown_) frame_.menuBar()->addMenu(m);
  }
  for (const cmd::MenuItem& b : cmd::kToolBarButtons)
    if (b.command != cmd::kSeparator) actions_[b.command]->setToolTip(ctx_.Tr(b.text));
  // The bars' names, as a screen reader announces them.
  frame_.menuBar()->setAccessibleName(ctx_.Tr(msg::kMenuBarName));
  toolBar_->setWindowTitle(SpokenLabel(ctx_.Tr(msg::kMenuToolBar)));
  frame_.statusBar()->setAccessibleName(SpokenLabel(ctx_.Tr(msg::kMenuStatusBar)));
  // FillMenu's clear took the recent-file items out of their menu, so they are put back before the
  // states are refreshed.
  FillRecentFiles();
  UpdateStates();
}

// Returns at once when the shown state has not changed. Otherwise the Window menu is re-inserted
// before the next later menu still in the bar, keeping table order. With the Window menu at index
// 4 and Help at 5, it goes before Help; with no later menu, `before` stays nullptr and insertMenu
// appends it.
void CMenuBuilder::UpdateWindowMenu() {
  const bool shown = !frame_.Editors().isEmpty();
  if (windowMenuShown_ == shown) return;
  windowMenuShown_ = shown;
  // Only the Window menu comes and goes with the editors; the others stay as built, which
  // spares the first editor of every start a second build of all the menus.
  for (int i = 0; i < static_cast<int>(cmd::kMenuBar.size()); ++i) {
    if (!cmd::kMenuBar[i].windowMenu) continue;
    QAction* item = menus_[i]->menuAction();
    if (!shown) {
      frame_.menuBar()->removeAction(item);
      continue;
    }
    QAction* before = nullptr;
    const QList<QAction*> inBar = frame_.menuBar()->actions();
    for (int j = i + 1; j < static_cast<int>(menus_.size()) && before == nullptr; ++j)
      if (inBar.contains(menus_[j]->menuAction())) before = menus_[j]->menuAction();
    frame_.menuBar()->insertMenu(before, menus_[i]);
  }
}

// With no label from the history, the plain Undo or Redo text is used. Otherwise the named pattern
// is formatted with the label. The text is set only when it differs, so repeated refreshes leave
// an unchanged action alone.
void CMenuBuilder::UpdateUndoTexts() {
  const auto text = [this](int plain, int named, const std::string& label) {
    return label.empty() ? ctx_.Tr(plain) : ToQString(FormatText(ctx_.texts.Text(named), {label}));
  };
  const QString undo = text(msg::kMenuUndo, msg::kUndoNamed, ctx_.history.UndoLabel());
  const QString redo = text(msg::kMenuRedo, msg::kRedoNamed, ctx_.history.RedoLabel());
  if (actions_[cmd::kUndo]->text() != undo) actions_[cmd::kUndo]->setText(undo);
  if (actions_[cmd::kRedo]->text() != redo) actions_[cmd::kRedo]->setText(redo);
}

// Runs each time the Window menu is about to show. The last list is removed, then a separator and
// one checkable item per editor are added, with the editor in front checked. The tenth item reads
// "10 " with no mnemonic.
void CMenuBuilder::FillWindowList() {
  QMenu* menu = nullptr;
  for (int i = 0; i < static_cast<int>(cmd::kMenuBar.size()); ++i)
    if (cmd::kMenuBar[i].windowMenu) menu = menus_[i];
  if (menu == nullptr) return;
  for (QAction* a : windowList_) {
    menu->removeAction(a);
    delete a;
  }
  windowList_.clear();
  const QList<CChildFrame*> editors = frame_.Editors();
  if (editors.isEmpty()) return;
  windowList_.append(menu->addSeparator());
  QMdiSubWindow* active = frame_.MdiArea()->activeSubWindow();
  for (int i = 0; i < editors.size(); ++i) {
    CChildFrame* f = editors[i];
    // The first nine take their number as the mnemonic, as desktop programs do.
    const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QStringLiteral("%1 ").arg(i + 1);
    QAction* a = menu->addAction(number + f->windowTitle());
    a->setCheckable(true);
    a->setChecked(f == active);
    // The guard lets an item whose editor closed while the menu was open do nothing.
    QPointer<CChildFrame> target = f;
    connect(a, &QAction::triggered, this, [this, target] {
      if (!target) return;
      if (target->isMinimized()) target->showNormal();
      frame_.MdiArea()->setActiveSubWindow(target);
    });
    windowList_.append(a);
  }
}

// The order of the checks matters. Undo and Redo replace availability with the history's answer.
// Editor commands are then decided only by the editor in front, overriding everything before; a
// closed frame counts as no editor. Write and Station also need the image to allow writing.
void CMenuBuilder::UpdateStates() {
  if (actions_.isEmpty()) return;
  const bool anyEditor = !frame_.Editors().isEmpty();
  QMdiSubWindow* active = frame_.MdiArea()->activeSubWindow();
  auto* frame = qobject_cast<CChildFrame*>(active);
  auto* target = frame && !frame->IsClosed() ? dynamic_cast<CommandTarget*>(frame->Editor()) : nullptr;
  for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
    const int command = it.key();
    bool enabled = CommandAvailable(command);
    if (command == cmd::kWrite || command == cmd::kStation) enabled = enabled && ctx_.image.WriteAllowed();
    if (command == cmd::kUndo) enabled = ctx_.history.CanUndo();
    if (command == cmd::kRedo) enabled = ctx_.history.CanRedo();
    if (IsWindowCommand(command)) enabled = enabled && anyEditor;
    if (IsEditorCommand(command)) enabled = target && target->CommandEnabled(command);
    // Only a changed state is set on the action.
    if (it.value()->isEnabled() != enabled) it.value()->setEnabled(enabled);
  }
  UpdateUndoTexts();
  const QWidget* treeBar = frame_.TreeBar();
  // isVisibleTo answers for the bar itself, relative to the frame, so the check marks hold even
  // while the main window is hidden.
  actions_[cmd::kTreeView]->setChecked(treeBar && treeBar->isVisibleTo(&frame_));
  actions_[cmd::kToolBar]->setChecked(toolBar_ && toolBar_->isVisibleTo(&frame_));
  actions_[cmd::kStatusBar]->setChecked(frame_.statusBar()->isVisibleTo(&frame_));
}

// The recent files go into whichever menu holds Exit, just above Exit, followed by one separator.
// Earlier entries are removed and deleted on every call. With no files, or no menu holding Exit,
// nothing is added, not even the separator.
void CMenuBuilder::FillRecentFiles() {
  QMenu* menu = MenuHolding(cmd::kExit);
  for (QAction* a : std::as_const(recentActions_)) {
    if (menu != nullptr) menu->removeAction(a);
    delete a;
  }
  recentActions_.clear();
  const QStringList files = StoredRecentFiles();
  if (menu == nullptr || files.isEmpty()) return;
  QAction* exit = actions_.value(cmd::kExit);
  for (int i = 0; i < files.size(); ++i) {
    const QString& file = files[i];
    // Numbered 1-4 as desktop programs number them, so that a digit chooses one.
    auto* a =
        new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QString(file).replace('&', QLatin1String("&&"))), &frame_);
    a->setObjectName(QStringLiteral("recentFile%1").arg(i + 1));
    a->setStatusTip(file);
    connect(a, &QAction::triggered, this, [this, file] { openRecent_(file); });
    menu->insertAction(exit, a);
    recentActions_.append(a);
  }
  auto* separator = new QAction(&frame_);
  separator->setSeparator(true);
  menu->insertAction(exit, separator);
  recentActions_.append(separator);
}

// Returns the first menu listing the command's action. A command without an action yields nullptr
// from value(), and is found in no menu.
QMenu* CMenuBuilder::MenuHolding(int command) const {
  QAction* item = actions_.value(command);
  for (QMenu* m : menus_)
    if (m->actions().contains(item)) return m;
  return nullptr;
}

}  // namespace qrt
