#pragma once
// The main window: the layout of its bars, the status bar with the port, the tree of editors
// and the area in which the editor windows open. Its menus and toolbar are built by
// CMenuBuilder; what its commands do is CCommandDispatcher's.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/help_window.h"
#include "comm/port_watcher.h"
#include "files/file_flows.h"
#include "ui/app_context.h"
#include "ui/settings_format.h"

class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMdiArea;
class QSocketNotifier;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qrt {

class CChildFrame;
class CCommandDispatcher;
class CMenuBuilder;
class QtFileUi;

class CMainFrame : public QMainWindow, public MainServices {
  Q_OBJECT
 public:
  explicit CMainFrame(AppContext& ctx, QWidget* parent = nullptr);
  ~CMainFrame() override;
  Q_DISABLE_COPY_MOVE(CMainFrame)

  // MainServices
  AppContext& Context() override { return ctx_; }
  void RefreshAllEditors() override;
  void DataChanged() override;
  void ShowHelp(int topicNumber) override { ShowHelpSection(topicNumber, {}); }
  void ShowHelpSection(int topicNumber, const QString& section) override;
  QWidget* Window() override { return this; }
  void ShowStatusMessage(const QString& text) override;
  bool PrintDocument(QWidget* parent, const ReportDocument& doc, const QString& title) override;
  void PostCommand(int command) override;
  Prompt* MessagePrompt() override { return ui_; }

  // Runs a command as its menu item would.
  void RunCommand(int command);
  QAction* Action(int command) const;

  // The rebuilds that follow language, file and model changes.
  void RebuildMenus();
  void UpdateTitle();
  void RebuildTree();
  void UpdatePortPane();
  void UpdateCommandStates();
  void ApplyFonts();
  void FillRecentFiles();
  // The steps after the working image was replaced as a whole (open, read, language).
  void AfterWholeImageChange(bool closeEditors);

  // Editor windows: each exists at most once.
  CChildFrame* OpenEditor(int command);
  CChildFrame* FindEditor(int command) const;
  QList<CChildFrame*> Editors() const;
  // The Close All Window command puts the tree away with the editors; the replacement of the
  // whole data set (open, read, language) keeps it as the user left it.
  void CloseAllEditors(bool hideTree = false);
  QMdiArea* MdiArea() const { return mdi_; }
  // Cascade, Tile Horizontally, Tile Vertically or Arrange Icons.
  void ArrangeWindows(int command);
  // Commits the open edit of every editor; false when one was refused (that editor comes
  // forward with its edit still open).
  bool CommitEditors();
  // After a dialog over the main window: the keys go to the editor in front again.
  void FocusActiveEditor();
  // What an edit reported now changed, for the Undo and Redo items: the command running,
  // else the editor window in front.
  QString ChangeLabel() const;

  // Placement in "LastWinPos".
  WindowPlacement CurrentPlacement() const;
  bool RestorePlacement();
  void SavePlacement() const;

  // Every question, message box and file dialog goes through this interface; a test puts
  // its own in place (nullptr restores the Qt dialogs).
  void SetUi(FileUi* ui) { ui_ = ui; }
  // Asked before a command chosen by the user (key, menu, toolbar) runs; false swallows it.
  void SetCommandGate(std::function<bool()> gate) { gate_ = std::move(gate); }
  FileUi& Ui();

  QDockWidget* TreeBar() const { return treeBar_; }
  QTreeWidget* Tree() const { return tree_; }
  QToolBar* MainToolBar() const;
  QLabel* PortPane() const { return portPane_; }
  // The pane follows `watcher`: a port pulled out is shown greyed until it is back.
  void WatchPorts(std::unique_ptr<PortWatcher> watcher);
  bool HasWindowMenu() const;
  CHelpWindow* HelpWindow() const { return help_; }
  void CloseHelpWindows();
  QString TitleText() const;

  // The data file at `path` opened as File > Open opens the chosen one: unsaved changes are
  // offered to be saved first.
  void OpenDataPath(const std::string& path);
  // The data files opened or saved last, newest first (at most four), as the File menu
  // lists them under the numbers 1-4.
  QStringList RecentFiles() const;
  QList<QAction*> RecentFileActions() const;

 signals:
  // The first time the editor of `command` became visible.
  void EditorShown(int command);
  // The window accepted its close: the program ends.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  // A data file, srgurn file or channel list dropped on the window opens as File > Open,
  // Program > Srgurn Data or File > Import would open it.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Whether the user may run a command now (the command gate).
  bool Allowed() const { return !gate_ || gate_(); }
  void CreateTreeBar();
  void CreateStatusBar();
  void OnTreeActivated(QTreeWidgetItem* item);
  void UpdateWindowMenu();
  void PlaceNewEditor(QMdiSubWindow* frame, const QMdiSubWindow* last);
  void PlaceBesideKeyAssignment(QMdiSubWindow* image);
  void RehomeHelpWindow();

  AppContext& ctx_;
  std::unique_ptr<CMenuBuilder> menus_;
  std::unique_ptr<CCommandDispatcher> commands_;
  QMdiArea* mdi_ = nullptr;
  QDockWidget* treeBar_ = nullptr;
  QTreeWidget* tree_ = nullptr;
  QLabel* portPane_ = nullptr;
  std::unique_ptr<PortWatcher> portWatcher_;
  QSocketNotifier* portNotifier_ = nullptr;
  bool closingAll_ = false;
  bool portPressed_ = false;
  QTimer stateTimer_;
  std::unique_ptr<QtFileUi> qtUi_;
  FileUi* ui_ = nullptr;
  std::function<bool()> gate_;
  QPointer<CHelpWindow> help_;
  QList<QPointer<QWidget>> modals_;  // modal windows shown, the last one in front
};

}  // namespace qrt
