#pragma once
// What every window of the desktop program shares: the one data set, the texts, the one
// protocol session and the document's file state. Owned by CRadioApp.
#include <QFont>
#include <QObject>
#include <QString>

#include <string>
#include <vector>

#include "comm/exchange_trace.h"
#include "comm/program_session.h"
#include "lang/lang_text.h"
#include "lang/message_box.h"
#include "model/image_history.h"
#include "model/radio_image.h"

class QWidget;

namespace qrt {

struct ReportDocument;

struct AppContext {
  // Every exchange of the session is kept as a trace for the support report.
  AppContext() {
    session.Port().SetTrace(&traces);
    traces.SetLinkKey([this] { return session.Port().Key(); });
  }
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  RadioImage image;
  ImageHistory history;  // undo and redo of the editors' changes to image.working
  LangText texts;
  LangHeader header;
  ProgramSession session;  // its port path is the "ComPort" setting
  ExchangeKeeper traces{session.Port(), "qrt506m"};
  std::string dataDir;       // folder for data files, with a trailing "/"
  std::string filePath;      // current data file path ("<dataDir>qrt506M.dat" at start)
  std::string languageFile;  // current language file name or path
  // slot 0: small interface font (Arial 8.3 pt or the nearest), 1: dialog font of the
  // language file, 2: radio display font (13 px), 3: fixed-pitch font of the language file
  QFont fonts[4];
  bool debugTexts = false;  // "_db" argument
  std::string resourceDir;  // folder with lang/, help/, images/ (trailing "/")
  std::string languageDir;  // folder searched for "*.lng" (trailing "/")

  // Text of a message number as a QString.
  QString Tr(int number) const { return QString::fromUtf8(texts.Text(number).c_str()); }
};

// Services the main window offers to editors and dialogs (implemented by CMainFrame).
class MainServices {
 public:
  virtual ~MainServices() = default;
  virtual AppContext& Context() = 0;
  virtual void RefreshAllEditors() = 0;  // after the image changed
  virtual void DataChanged() = 0;        // title/modified state and command states
  virtual void ShowHelp(int topicNumber) = 0;
  // The page of a topic, scrolled to one of its sections (an anchor name of the page).
  virtual void ShowHelpSection(int topicNumber, const QString& section) { ShowHelp(topicNumber); }
  virtual QWidget* Window() = 0;
  // The print dialog over `parent`, then the printer. False when cancelled or not printed.
  virtual bool PrintDocument(QWidget* parent, const ReportDocument& doc, const QString& title) = 0;
  // A line of help text in the status bar (empty clears it).
  virtual void ShowStatusMessage(const QString& text) {}
  // Runs a command of the main window's command table later, as a menu choice would.
  virtual void PostCommand(int command) {}
  // Where editors and dialogs send their message boxes; nullptr means the standard Qt box
  // (tests answer them through a prompt of their own).
  virtual Prompt* MessagePrompt() { return nullptr; }
};

// An editor whose window takes the main window's editing commands (Copy 32741, Paste
// 32742, Delete 32740, to Clip 32797, to Clip with titles 32811, Zone Up/Down 32837/32838,
// 32807, 32813, 32912) implements this beside QWidget. The main window asks the editor of
// the active window for the enabled state once a second and after every change, and runs
// the command on it; an editor without it gets the commands shown disabled.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  virtual bool CommandEnabled(int command) const { return false; }
  virtual void RunCommand(int command) {}
  // Stores an edit still open in the editor, before a command reads the data (save, write,
  // print, the save-changes question). False when its value was refused: the editor has
  // said why and keeps the edit, and the command does not run.
  virtual bool CommitEdits() { return true; }
};

}  // namespace qrt
