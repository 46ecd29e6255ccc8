#pragma once
// The main window's commands as actions and the bars that show them: the menus rebuilt from
// the command tables with the texts of the language in force, the toolbar, the keys, the
// Window menu's list of the open editors, the File menu's recent files, and which commands
// are enabled and checked.
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QToolBar;

namespace qrt {

class CMainFrame;
struct AppContext;

class CMenuBuilder : public QObject {
  Q_OBJECT
 public:
  // `choose` runs a command the user chose (key, menu item, toolbar button); `openRecent`
  // opens a file of the recent files' list.
  CMenuBuilder(CMainFrame& frame, AppContext& ctx, std::function<void(int)> choose,
               std::function<void(const QString&)> openRecent);
  Q_DISABLE_COPY_MOVE(CMenuBuilder)

  // The actions, the (still empty) menus and the toolbar, put on the window.
  void Create();

  QAction* Action(int command) const { return actions_.value(command); }
  QToolBar* ToolBar() const { return toolBar_; }
  bool WindowMenuShown() const { return windowMenuShown_; }
  QList<QAction*> RecentFileActions() const { return recentActions_; }

  // Every menu and tip again in the language in force.
  void Rebuild();
  // The Window menu is in the bar while an editor is open.
  void UpdateWindowMenu();
  void UpdateStates();
  void FillRecentFiles();

 private:
  void FillMenu(QMenu* menu, int menuIndex);
  void FillWindowList();
  void UpdateUndoTexts();
  QMenu* MenuHolding(int command) const;

  CMainFrame& frame_;
  AppContext& ctx_;
  std::function<void(int)> choose_;
  std::function<void(const QString&)> openRecent_;
  QMap<int, QAction*> actions_;
  QList<QMenu*> menus_;  // one per entry of the menu bar table
  QToolBar* toolBar_ = nullptr;
  bool windowMenuShown_ = false;
  QList<QAction*> recentActions_;  // the File menu's recent files and their separator
  QList<QAction*> windowList_;     // the Window menu's entries of the open editors
};

}  // namespace qrt
