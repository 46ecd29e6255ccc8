#pragma once
// The application object: the start-up sequence, the settings that survive between runs
// and the writing of those settings at exit.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "app/splash.h"
#include "comm/port_watcher.h"
#include "ui/app_context.h"

namespace qrt {

class CMainFrame;

class CRadioApp : public QObject {
  Q_OBJECT
 public:
  CRadioApp();
  ~CRadioApp() override;

  // The whole start-up; false when the program must end (nothing is written at exit).
  bool InitInstance(const QStringList& arguments);
  // Writes the settings back if the set-up succeeded. Runs once.
  void ExitInstance();

  // The set-up part of the start-up: language, image, port, folders, model, fonts.
  bool SetupApplication();

  AppContext& Context() { return *ctx_; }
  CMainFrame* MainFrame() const { return frame_.get(); }
  CSplashWnd* Splash() const { return splash_; }
  bool SettingsLoaded() const { return settingsLoaded_; }
  // True when "LastModel" was accepted at start-up.
  bool ModelFromSettings() const { return modelFromSettings_; }
  int ColourDepth() const { return colourDepth_; }

  // Replaces the message box of a failed start-up (tests); nullptr: the Qt box.
  void SetPrompt(Prompt* prompt) { prompt_ = prompt; }

  // A port for a first run: the first USB serial adapter `watcher` sees (the system's list
  // without one), else the virtual radio.
  static std::string FirstRunPort(PortWatcher* watcher);

 private:
  void ScanArguments(const QStringList& arguments);
  bool LoadLanguage();
  void StartupMeasurement();

  std::unique_ptr<AppContext> ctx_;
  std::unique_ptr<CMainFrame> frame_;
  // The system's ports, watched from the set-up on: the first-run choice reads it, then the
  // main window's port pane follows it.
  std::unique_ptr<PortWatcher> portWatcher_;
  QPointer<CSplashWnd> splash_;
  bool settingsLoaded_ = true;
  bool setupDone_ = false;
  bool exited_ = false;
  bool modelFromSettings_ = false;
  int colourDepth_ = 24;
  Prompt* prompt_ = nullptr;
};

}  // namespace qrt
