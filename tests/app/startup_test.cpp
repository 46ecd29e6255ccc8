// Start-up of the desktop program: settings read and written, language, port, folders,
// model, the splash window and the editor opened at start.
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

#include "app/editor_frames.h"
#include "app/language_dialog.h"
#include "app_test_support.h"
#include "comm/serial_port.h"
#include "files/data_file.h"
#include "lang/msg_app.h"
#include "lang/msg_menus.h"
#include "model/channels.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "ui/commands.h"
#include "ui/qt_text.h"
#include "ui/settings_format.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

namespace {

// Picks the path of the first port `ListPorts` reports as USB and falls back to "virtual" when
// none is, which is the port a first run is expected to choose on this machine.
std::string ExpectedFirstRunPort() {
  for (const PortInfo& p : ListPorts())
    if (p.usb) return p.path;
  return "virtual";
}

}  // namespace

// Each case builds its own `CRadioApp` after `init` has cleared the settings, so cases share
// nothing except settings a case writes within itself, such as the second start in
// `SettingsAreWrittenAtExit`.
class StartupTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { ClearSettings(); }

  // With cleared settings, the start must pick the English file, the detected port, the default
  // model, a data folder under Documents and a maximized window with one channel editor.
  void FirstRunStartsWithDefaults() {
    CRadioApp app;
    QVERIFY(StartUp(app));
    AppContext& c = app.Context();
    CMainFrame* f = app.MainFrame();

    QCOMPARE(ToQString(c.languageFile), QStringLiteral("qrt506M_en.lng"));
    QVERIFY(ToQString(c.texts.Path()).endsWith(QStringLiteral("/lang/qrt506M_en.lng")));
    QCOMPARE(MenuTitles(f).first(), ToQString(c.texts.Text(msg::kMenuFile)));

    QCOMPARE(ToQString(c.session.Port().Port()), ToQString(ExpectedFirstRunPort()));
    QCOMPARE(f->PortPane()->text(), ToQString(PortShortName(ExpectedFirstRunPort())));

    QCOMPARE(ModelNameIndex(c.image.Model()), ModelNameIndex(DefaultModelRecord()));
    QCOMPARE(TypeCode(c.image.Model()), TypeCode(DefaultModelRecord()));
    QVERIFY(!app.ModelFromSettings());
    QVERIFY(!c.image.IsModified());

    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(ToQString(c.dataDir), docs + "/Vardexo/QRT-506M/");
    QVERIFY(QFileInfo(ToQString(c.dataDir)).isDir());
    QCOMPARE(ToQString(c.filePath), ToQString(c.dataDir) + "qrt506M.dat");

    QVERIFY(f->isMaximized());
    QVERIFY(!f->TreeBar()->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("QRT-506M  [ %1 ] [ %2: qrt506M.dat[*] ]")
                                   .arg(ToQString(ModelDisplayName(DefaultModelRecord())), c.Tr(msg::kTitleDataFile)));

    // The channel editor is open, and choosing it again only brings it forward.
    QCOMPARE(f->Editors().size(), 1);
    CChildFrame* editor = f->FindEditor(cmd::kChannelInfo);
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // Both ways of running the command, the menu action and `RunCommand`, are tried; neither may
    // open a second editor, and the existing one must become the active subwindow.
    f->Action(cmd::kChannelInfo)->trigger();
    f->RunCommand(cmd::kChannelInfo);
    QCOMPARE(f->Editors().size(), 1);
    QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor);
    QCOMPARE(f->MdiArea()->activeSubWindow(), editor);
    QVERIFY(f->HasWindowMenu());
  }

  void SettingsAreWrittenAtExit() {
    CRadioApp app;
    QVERIFY(StartUp(app));
    AppContext& c = app.Context();
    c.session.Port().SetPort("/dev/ttyUSB7");
    // `ExitInstance` is called directly so the settings are written before the checks, without
    // closing a window; that is why `LastWinPos` is expected to be absent.
    app.ExitInstance();
    QCOMPARE(SettingsValue("LastModel"), ToQString(FormatModelSetting(c.image.Model())));
    // The stored record is 16 two-digit hex fields joined by colons, as in the rows below: 16 × 2
    // + 15 colons gives 47 characters.
    QCOMPARE(SettingsValue("LastModel").size(), 47);
    QCOMPARE(SettingsValue("ComPort"), QStringLiteral("/dev/ttyUSB7"));
    QCOMPARE(SettingsValue("LastFilePath"), ToQString(c.dataDir));
    QCOMPARE(SettingsValue("LanguageName"), QStringLiteral("qrt506M_en.lng"));
    QVERIFY(!SettingsHas("Language"));    // read only
    QVERIFY(!SettingsHas("LastWinPos"));  // belongs to closing the window

    // The next start takes them up again.
    CRadioApp again;
    QVERIFY(StartUp(again));
    QCOMPARE(ToQString(again.Context().session.Port().Port()), QStringLiteral("/dev/ttyUSB7"));
    QCOMPARE(again.MainFrame()->PortPane()->text(), QStringLiteral("ttyUSB7"));
    QCOMPARE(again.Context().dataDir, c.dataDir);
  }

  // A stored model is taken only when it has all 16 fields and names a known model in its proper
  // variant; every rejected row expects name index 1, the default record's, and the default type
  // code.
  void LastModelIsTakenOnlyWhenValid_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("nameIndex");
    QTest::newRow("eight-frequency model") << "4C:4D:56:2D:35:31:33:30:FF:FF:03:11:FF:FF:F8:FF" << true << 0;
    QTest::newRow("fifteen fields") << "4C:4D:56:2D:35:31:33:30:FF:FF:03:11:FF:FF:F8" << false << 1;
    QTest::newRow("known type, wrong variant for the name")
        << "4C:4D:56:20:35:31:33:30:FF:FF:01:11:FF:FF:FF:FF" << false << 1;
    QTest::newRow("unknown name") << "58:58:58:58:58:58:58:58:FF:FF:03:11:FF:FF:FF:FF" << false << 1;
  }
  void LastModelIsTakenOnlyWhenValid() {
    QFETCH(QString, setting);
    QFETCH(bool, accepted);
    QFETCH(int, nameIndex);
    SetSetting("LastModel", setting);
    CRadioApp app;
    QVERIFY(StartUp(app));
    const RadioImage& image = app.Context().image;
    QCOMPARE(app.ModelFromSettings(), accepted);
    QCOMPARE(ModelNameIndex(image.Model()), nameIndex);
    if (accepted) {
      // A new data set carries no passwords, whatever the stored record said.
      QCOMPARE(image.Model()[model::kStatus] & 0x03, 0x03);
      QCOMPARE(FixedChannelCount(image.Model()), 8);
    } else {
      QCOMPARE(TypeCode(image.Model()), TypeCode(DefaultModelRecord()));
    }
    QVERIFY(!image.IsModified());
  }

  // A path or "virtual" is kept as written, while a bare number from an older setting counts COM
  // ports from 1: "3" gives `/dev/ttyS2`, and both 0 and 300, out of range, fall back to COM1,
  // that is `/dev/ttyS0`.
  void ComPortSettingNamesThePort_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("port");
    QTest::newRow("path") << "/dev/ttyACM1"
                          << "/dev/ttyACM1";
    QTest::newRow("virtual") << "virtual"
                             << "virtual";
    QTest::newRow("COM3 of an older setting") << "3"
                                              << "/dev/ttyS2";
    QTest::newRow("0 means COM1") << "0"
                                  << "/dev/ttyS0";
    QTest::newRow("above 256 means COM1") << "300"
                                          << "/dev/ttyS0";
  }
  void ComPortSettingNamesThePort() {
    QFETCH(QString, setting);
    QFETCH(QString, port);
    SetSetting("ComPort", setting);
    CRadioApp app;
    QVERIFY(StartUp(app));
    QCOMPARE(ToQString(app.Context().session.Port().Port()), port);
  }

  // The language file named in the settings does not exist; the start must still succeed with no
  // message shown, and the English name replaces the bad path at exit.
  void UnloadableLanguageFallsBackToEnglishSilently() {
    SetSetting("LanguageName", QStringLiteral("/nowhere/qrt506M_xx.lng"));
    ScriptedUi ui;
    CRadioApp app;
    app.SetPrompt(&ui);
    QVERIFY(StartUp(app));
    QVERIFY2(ui.shown.empty(), "the fall-back is silent");
    QCOMPARE(ToQString(app.Context().languageFile), QStringLiteral("qrt506M_en.lng"));
    app.ExitInstance();
    QCOMPARE(SettingsValue("LanguageName"), QStringLiteral("qrt506M_en.lng"));
  }

  void LanguageCodeChoosesTheBuiltInFile() {
    // The older numeric `Language` key alone selects the German file, which the first menu title
    // confirms.
    SetSetting("Language", QStringLiteral("3"));
    CRadioApp app;
    QVERIFY(StartUp(app));
    QCOMPARE(ToQString(app.Context().languageFile), QStringLiteral("qrt506M_gr.lng"));
    QCOMPARE(MenuTitles(app.MainFrame()).first(), QStringLiteral("&Datei"));
  }

  // The `_DB` argument shows message numbers in place of texts and writes `LanguageAnalys.dump`
  // into the current folder, so the test works in a temporary folder. It restores the old one
  // before any check, so a failed check cannot leave the process inside a deleted folder.
  void DebugArgumentShowsMessageNumbers() {
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    CRadioApp app;
    const bool started = StartUp(app, {QStringLiteral("qrt506m"), QStringLiteral("_DB")});
    QDir::setCurrent(before);
    QVERIFY(started);
    QCOMPARE(MenuTitles(app.MainFrame()).first(), QStringLiteral("ID:") + QString::number(msg::kMenuFile));
    QVERIFY(QFileInfo::exists(cwd.path() + "/LanguageAnalys.dump"));
  }

  // A data file with one changed channel is written and named as the argument; the start must
  // ignore it and hold exactly a fresh default image.
  void FileNamedOnTheCommandLineIsNotOpened() {
    QTemporaryDir dir;
    RadioImage other;
    other.ClearImage();
    other.InitDefaults(true);
    LangText none;
    QVERIFY(SetChannelValue(other, 0, kChRxFrequency, "446.10625", none).Stored());
    const std::string path = (dir.path() + "/given.dat").toStdString();
    QCOMPARE(WriteDataFile(other, path), kFileOk);

    CRadioApp app;
    QVERIFY(StartUp(app, {QStringLiteral("qrt506m"), ToQString(path)}));
    // The data set is the new one of the default model, not the file's.
    RadioImage fresh;
    fresh.ClearImage();
    fresh.InitDefaults(true);
    QVERIFY(app.Context().image.working == fresh.working);
    QVERIFY(app.Context().image.working != other.working);
    QVERIFY(!app.MainFrame()->windowTitle().contains(QStringLiteral("given.dat")));
  }

  void FailedStartUpWritesNoSettings() {
    QTemporaryDir empty;
    // An empty data folder leaves no language file to read, so the start fails with one error
    // message, which the scripted OK answers. The variable is removed again before the checks so
    // that later cases see the normal data folder.
    qputenv("QRT506M_DATA_DIR", empty.path().toLocal8Bit());
    ScriptedUi ui;
    ui.answers = {Answer::kOk};
    CRadioApp app;
    app.SetPrompt(&ui);
    const bool started = app.InitInstance({QStringLiteral("qrt506m")});
    qunsetenv("QRT506M_DATA_DIR");
    QVERIFY(!started);
    QVERIFY(!app.MainFrame());
    QCOMPARE(ui.shown.size(), std::size_t{1});
    QCOMPARE(ui.shown[0].icon, Icon::kError);
    QCOMPARE(ToQString(ui.shown[0].caption), QStringLiteral("QRT-506M"));
    QVERIFY(ToQString(ui.shown[0].text).startsWith(QStringLiteral("Can't read language file.")));
    // Calling `ExitInstance` after a failed start must not write any key, so the settings store
    // stays empty.
    app.ExitInstance();
    QSettings s(QStringLiteral("VARDEXO"), QStringLiteral("QRT506M"));
    QVERIFY(s.allKeys().isEmpty());
  }

  void SplashTakesTheFirstKeyPress() {
    CRadioApp app;
    // The splash is still open here, and the tree bar starts hidden, so its visibility shows
    // whether a Ctrl+0 was run as a command.
    QVERIFY(app.InitInstance({QStringLiteral("qrt506m")}));
    CMainFrame* f = app.MainFrame();
    QVERIFY(app.Splash() && app.Splash()->isVisible());
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QVERIFY(!f->TreeBar()->isVisible());
    // The first key closes the splash and does nothing else; the next one is a command.
    // (A key event of its own: QTest would press the Control key first, and that press is
    // the one the splash would take.)
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier, QStringLiteral("0"));
    // `sendEvent` delivers this one event synchronously, so the splash receives a single key press
    // that already carries the Control modifier.
    QApplication::sendEvent(f, &press);
    QTRY_VERIFY(!app.Splash());
    QVERIFY(!f->TreeBar()->isVisible());
    // With the splash gone, the same keys reach the frame as a command and show the tree bar.
    QTest::keyClick(f, Qt::Key_0, Qt::ControlModifier);
    QVERIFY(f->TreeBar()->isVisible());
  }

  // The language is stored by its file name, whether a first run or the Language File Setup
  // chose it, so that a program moved elsewhere keeps it; the whole path an older version
  // stored still chooses the language when the program has moved since.
  void LanguageIsStoredByNameAndSurvivesAMove() {
    // The stored full path points to a folder that does not exist; only its file name,
    // `qrt506M_gr.lng`, can select German, and after exit the setting is rewritten as that name
    // alone.
    SetSetting("LanguageName", QStringLiteral("/opt/qrt506m-before-the-move/lang/qrt506M_gr.lng"));
    {
      CRadioApp app;
      QVERIFY(StartUp(app));
      QCOMPARE(MenuTitles(app.MainFrame()).first(), QStringLiteral("&Datei"));
      QVERIFY(QLocale().language() == QLocale::German);
      app.ExitInstance();
    }
    QCOMPARE(SettingsValue("LanguageName"), QStringLiteral("qrt506M_gr.lng"));

    CRadioApp app;
    QVERIFY(StartUp(app));
    CMainFrame* f = app.MainFrame();
    // The watcher selects "English" only if exactly one item matches and accepts the dialog either
    // way; `seen` confirms that the menu item opened it once.
    ModalWatcher<CLanguageDlg> watch([](CLanguageDlg* d) {
      QListWidget* list = d->List();
      const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("English"), Qt::MatchExactly);
      if (found.size() == 1) list->setCurrentItem(found[0]);
      d->accept();
    });
    QVERIFY(ChooseMenuItem(f, cmd::kLanguage));
    QCOMPARE(watch.seen, 1);
    QCOMPARE(MenuTitles(f).first(), QStringLiteral("&File"));
    QVERIFY(QLocale().language() == QLocale::English);
    app.ExitInstance();
    QCOMPARE(SettingsValue("LanguageName"), QStringLiteral("qrt506M_en.lng"));
  }

  // The German file is in force before the main window is used, so the splash's accessible texts
  // must already come from it.
  void SplashSpeaksTheLanguageInForce() {
    SetSetting("LanguageName", QStringLiteral("qrt506M_gr.lng"));
    CRadioApp app;
    QVERIFY(app.InitInstance({QStringLiteral("qrt506m")}));
    QVERIFY(app.Splash());
    const AppContext& c = app.Context();
    QVERIFY(ToQString(c.texts.Path()).endsWith(QStringLiteral("/lang/qrt506M_gr.lng")));
    QCOMPARE(app.Splash()->accessibleName(),
             QString::fromUtf8("Programmiersoftware für die Handfunkgeräte QRT-506M (446 MHz)"));
    QVERIFY(app.Splash()->accessibleDescription().startsWith(c.Tr(msg::kSplashVersion) + QLatin1Char(' ')));
  }

  void SplashTakesTheFirstMouseClick() {
    CRadioApp app;
    QVERIFY(app.InitInstance({QStringLiteral("qrt506m")}));
    QVERIFY(app.Splash());
    // The click lands on the port pane while the splash is up; the splash must take it and close.
    QTest::mouseClick(app.MainFrame()->PortPane(), Qt::LeftButton);
    QTRY_VERIFY(!app.Splash());
    // The click did not reach the port pane (which would open the port dialog).
    QTest::qWait(20);
    QVERIFY(!QApplication::activeModalWidget());
  }
};

QRT_QTEST_MAIN(StartupTest)
#include "startup_test.moc"
