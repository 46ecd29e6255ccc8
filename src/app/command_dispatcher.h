#pragma once
// What the main window's commands do: file and radio operations through the core flows,
// the set-up dialogs, help, the view and window commands, and the ways to a data file
// besides File > Open (a recent file, a dropped file). The window itself only lays out,
// keeps the editor windows and says what happened; every command comes here.
#include <QObject>
#include <QString>
#include <string>

#include "files/file_flows.h"

namespace qrt {

class CMainFrame;
struct AppContext;

class CCommandDispatcher : public QObject {
  Q_OBJECT
 public:
  CCommandDispatcher(CMainFrame& frame, AppContext& ctx);
  Q_DISABLE_COPY_MOVE(CCommandDispatcher)

  // Runs a command as its menu item would.
  void Run(int command);

  // The data file at `path` opened as File > Open opens the chosen one: unsaved changes are
  // offered to be saved first.
  void OpenDataPath(const std::string& path);
  // A file of the recent files' list; one gone since is said once and no longer offered.
  void OpenRecentFile(const QString& file);
  // A data file, srgurn file or channel list dropped on the window, opened as File > Open,
  // Program > Srgurn Data or File > Import would open it.
  void OpenDroppedFile(const QString& file);
  // The questions before the program ends: the exit itself, then unsaved changes. False
  // keeps the program running.
  bool ConfirmExit();
  // The Check Cable button of a failed exchange's box: the port dialog with its check.
  void CheckCableWhenFree();

  // The command that changes the data itself while it runs (its undo step's name), else empty.
  QString CommandLabel() const { return commandLabel_; }

 private:
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void ReportSaved();
  void RememberFile(const std::string& path);
  void OnReadRadio();
  void OnWriteRadio();
  // Program > Radio History, and what the user chose in it.
  void OnRadioHistory();
  void OpenHistoryCopy(const std::string& path);
  void WriteHistoryCopy(const std::string& path, const std::string& name, const std::string& radio);
  void OnCommPort();
  void OnModelInfo();
  void OnUndoRedo(bool redo);
  void OnLanguageSetup();
  void OnEditorCommand(int command);
  void ToggleView(int command);
  Document Doc() const;
  void StoreDoc(const Document& doc);

  CMainFrame& frame_;
  AppContext& ctx_;
  QString commandLabel_;  // the command running, while it runs
};

}  // namespace qrt
