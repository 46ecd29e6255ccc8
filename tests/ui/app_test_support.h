#pragma once
// Shared pieces of the desktop program's tests: a private home folder, a prompt that
// answers from a script, and start-up helpers.
#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/radio_app.h"
#include "app/splash.h"
#include "files/file_flows.h"

namespace qrt::test {

// The file name of a help topic's page.
inline QString HelpPageName(int topic) { return QString::number(topic) + QStringLiteral(".html"); }

// Every test program runs offscreen in a fresh home folder of its own, so nothing lands in
// the user's settings or documents and no run sees the settings of the one before.
inline void PrepareEnvironment() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QTemporaryDir home;  // a fresh one each run; removed when the program ends
  const QByteArray h = home.path().toLocal8Bit();
  qputenv("HOME", h);
  qputenv("XDG_CONFIG_HOME", h + "/.config");
  qputenv("XDG_DATA_HOME", h + "/.local/share");
  qputenv("XDG_CACHE_HOME", h + "/.cache");
  qunsetenv("XDG_DOCUMENTS_DIR");
  qunsetenv("QRT506M_DATA_DIR");
  qunsetenv("QRT506M_EXIT_AFTER_SHOWN");
  QDir().mkpath(QString::fromLocal8Bit(qgetenv("HOME")));
}

// Answers message boxes and file dialogs from queues; whatever it was not told to expect
// is recorded and refused.
class ScriptedUi : public FileUi {
 public:
  std::deque<Answer> answers;
  std::deque<std::optional<std::string>> openPaths;
  std::deque<std::optional<std::string>> savePaths;
  std::vector<MessageBox> shown;
  std::vector<std::string> unexpected;
  int imageReplaced = 0;
  int documentChanged = 0;

  Answer Show(const MessageBox& box) override {
    shown.push_back(box);
    if (answers.empty()) {
      unexpected.push_back("box " + std::to_string(box.number) + ": " + box.text);
      return box.buttons == Buttons::kOk ? Answer::kOk : Answer::kCancel;
    }
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> ChooseOpenPath(const std::string&, const std::string&) override {
    if (openPaths.empty()) {
      unexpected.push_back("open dialog");
      return std::nullopt;
    }
    auto p = openPaths.front();
    openPaths.pop_front();
    return p;
  }
  // The open dialog with a check box: the box is ticked when `tickOption` says so.
  bool tickOption = false;
  std::vector<std::string> options;  // the boxes' labels offered
  std::optional<std::string> ChooseOpenPathWithOption(const std::string& dir, const std::string& filter,
                                                      const std::string& option, bool& checked) override {
    options.push_back(option);
    checked = tickOption;
    return ChooseOpenPath(dir, filter);
  }
  std::vector<std::string> saveStarts;  // the file each save dialog proposed
  std::optional<std::string> ChooseSavePath(const std::string& start, const std::string&, const std::string&) override {
    saveStarts.push_back(start);
    if (savePaths.empty()) {
      unexpected.push_back("save dialog");
      return std::nullopt;
    }
    auto p = savePaths.front();
    savePaths.pop_front();
    return p;
  }
  void ImageReplaced() override { ++imageReplaced; }
  void DocumentChanged() override { ++documentChanged; }
  bool AllUsed() const { return answers.empty() && openPaths.empty() && savePaths.empty() && unexpected.empty(); }
  std::string Unexpected() const {
    std::string s;
    for (const auto& u : unexpected) s += u + "\n";
    return s;
  }
};

inline QString SettingsValue(const char* key) {
  QSettings s(QStringLiteral("VARDEXO"), QStringLiteral("QRT506M"));
  return s.value(QStringLiteral("Backup/") + QLatin1String(key)).toString();
}
inline bool SettingsHas(const char* key) {
  QSettings s(QStringLiteral("VARDEXO"), QStringLiteral("QRT506M"));
  return s.contains(QStringLiteral("Backup/") + QLatin1String(key));
}
inline void SetSetting(const char* key, const QString& value) {
  QSettings s(QStringLiteral("VARDEXO"), QStringLiteral("QRT506M"));
  s.setValue(QStringLiteral("Backup/") + QLatin1String(key), value);
}
inline void ClearSettings() {
  QSettings s(QStringLiteral("VARDEXO"), QStringLiteral("QRT506M"));
  s.clear();
  s.sync();
}

// Closes the splash window the way a user does: with a key press, which it swallows.
inline void DismissSplash(CRadioApp& app) {
  if (CSplashWnd* s = app.Splash()) {
    QTest::keyClick(s, Qt::Key_Escape);
    QTest::qWait(0);
  }
}

// Starts the program and waits until the channel editor is up and the main window active.
inline bool StartUp(CRadioApp& app, const QStringList& args = {QStringLiteral("qrt506m")}) {
  if (!app.InitInstance(args)) return false;
  DismissSplash(app);
  CMainFrame* f = app.MainFrame();
  f->activateWindow();
  if (!QTest::qWaitForWindowActive(f)) return false;
  return QTest::qWaitFor([f] { return f->FindEditor(32904) != nullptr; }, 5000);
}

}  // namespace qrt::test

// A QtTest main that prepares the private environment before the application exists.
#define QRT_QTEST_MAIN(TestClass)            \
  int main(int argc, char** argv) {          \
    qrt::test::PrepareEnvironment();         \
    QApplication app(argc, argv);            \
    app.setAttribute(Qt::AA_Use96Dpi, true); \
    TestClass tc;                            \
    QTEST_SET_MAIN_SOURCE_PATH               \
    return QTest::qExec(&tc, argc, argv);    \
  }
