#pragma once
// What every window of the desktop program shares: the one data set, the texts, the one
// protocol session and the document's file state. Owned by CRadioApp.
#include <QFont>
#include <QObject>
#include <QString>

#include "comm/program_session.h"
#include "lang/lang_text.h"
#include "model/radio_image.h"

class QWidget;

namespace qrt {

struct AppContext {
  RadioImage image;
  LangText texts;
  LangHeader header;
  ProgramSession session;   // its port path is the "ComPort" setting
  std::string dataDir;      // folder for data files, with a trailing "/"
  std::string filePath;     // current data file path ("<dataDir>qrt506M.dat" at start)
  std::string languageFile; // current language file name or path
  QFont fonts[4];           // slot 0 .. 3
  bool debugTexts = false;  // "_db" argument

  // Text of a message number as a QString.
  QString Tr(int number) const { return QString::fromUtf8(texts.Text(number).c_str()); }
};

// Services the main window offers to editors and dialogs (implemented by CMainFrame).
class MainServices {
 public:
  virtual ~MainServices() = default;
  virtual AppContext& Context() = 0;
  virtual void RefreshAllEditors() = 0;       // after the image changed
  virtual void DataChanged() = 0;             // title/modified state and command states
  virtual void ShowHelp(int topicNumber) = 0;
  virtual QWidget* Window() = 0;
};

}  // namespace qrt
