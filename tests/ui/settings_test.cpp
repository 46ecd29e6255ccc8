// The value formats of the settings, the default data folder and the help page lookup.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "app/help_window.h"
#include "app_test_support.h"
#include "lang/msg_help.h"
#include "model/model_info.h"
#include "ui/data_paths.h"
#include "ui/settings_format.h"

using namespace qrt;
using qrt::test::HelpPageName;

namespace {
// A topic beside the read page that the help has no page for.
constexpr int kTopicWithoutPage = msg::kHelpReadTopic + 1;
}  // namespace

// Each slot ending in _data fills a table whose rows QtTest runs one by one through the slot of
// the same name without the suffix, where QFETCH reads the row's columns by name.
class SettingsTest : public QObject {
  Q_OBJECT
 private slots:
  // The record is written as sixteen two-digit upper-case hex fields joined by colons, so 16 × 2 +
  // 15 = 47 characters; parsing that text back must give the same record.
  void ModelSettingIsFortySevenUpperCaseCharacters() {
    const std::string text = FormatModelSetting(DefaultModelRecord());
    QCOMPARE(text.size(), std::size_t{47});
    QCOMPARE(QString::fromStdString(text), QStringLiteral("4C:4D:56:20:35:31:33:30:FF:FF:03:11:FF:FF:FF:FF"));
    const auto back = ParseModelSetting(text);
    QVERIFY(back.has_value());
    QVERIFY(*back == DefaultModelRecord());
  }

  void ModelSettingNeedsSixteenHexFields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // The rows show that parsing takes one or two hex digits per field in either case, and refuses
    // any field count but sixteen, three digits, an empty field, a non-hex digit and empty text.
    QTest::newRow("fifteen fields") << "4C:4D:56:20:35:31:33:30:FF:FF:03:11:FF:FF:FF" << false;
    QTest::newRow("seventeen fields") << "4C:4D:56:20:35:31:33:30:FF:FF:03:11:FF:FF:FF:FF:00" << false;
    QTest::newRow("lower case") << "4c:4d:56:20:35:31:33:30:ff:ff:03:11:ff:ff:ff:ff" << true;
    QTest::newRow("single digits") << "4C:4D:56:20:35:31:33:30:FF:FF:3:11:FF:FF:FF:FF" << true;
    QTest::newRow("three digits") << "4C:4D:56:20:35:31:33:30:FF:FF:003:11:FF:FF:FF:FF" << false;
    QTest::newRow("empty field") << "4C:4D:56:20:35:31:33:30:FF:FF::11:FF:FF:FF:FF" << false;
    QTest::newRow("not hex") << "4C:4D:56:20:35:31:33:30:FF:FF:0G:11:FF:FF:FF:FF" << false;
    QTest::newRow("empty") << "" << false;
  }
  void ModelSettingNeedsSixteenHexFields() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    // Only whether the text parses is checked here, not the values it yields.
    QCOMPARE(ParseModelSetting(text.toStdString()).has_value(), accepted);
  }

  void PlacementNeedsTenIntegers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // Ten colon-separated integers, negatives allowed; the 0x2 row shows a field may carry a base
    // prefix, while a word or an empty field fails the whole text.
    QTest::newRow("ten") << "0:1:-1:-1:-1:-1:10:20:810:620" << true;
    QTest::newRow("hex field") << "0x2:3:-1:-1:-1:-1:10:20:810:620" << true;
    QTest::newRow("nine") << "0:1:-1:-1:-1:-1:10:20:810" << false;
    QTest::newRow("eleven") << "0:1:-1:-1:-1:-1:10:20:810:620:1" << false;
    QTest::newRow("word") << "0:1:-1:-1:-1:-1:10:x:810:620" << false;
    QTest::newRow("empty field") << "0:1:-1:-1::-1:10:20:810:620" << false;
  }
  void PlacementNeedsTenIntegers() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(ParsePlacement(text.toStdString()).has_value(), accepted);
  }

  void PlacementRoundTrips() {
    // The checks below show the order: flags comes first (2) and right is the ninth field (900);
    // formatting keeps that order and writes negatives with their sign.
    const WindowPlacement p{2, 3, -1, -1, -8, -8, 100, 50, 900, 650};
    const std::string text = FormatPlacement(p);
    QCOMPARE(QString::fromStdString(text), QStringLiteral("2:3:-1:-1:-8:-8:100:50:900:650"));
    const auto back = ParsePlacement(text);
    QVERIFY(back.has_value());
    QCOMPARE(back->right, 900);
    QCOMPARE(back->flags, 2);
  }

  // A minimised window is stored so that the next start shows it, maximised when it was.
  void MinimisedWindowIsStoredRestorable_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("stored");
    // Only a minimised state is changed: with kRestoreToMaximized among the flags it is stored as
    // maximised, without it as normal; maximised and normal are stored as they are.
    QTest::newRow("minimised from maximised") << kRestoreToMaximized << kShowMinimized << kShowMaximized;
    QTest::newRow("minimised from normal") << 0 << kShowMinimized << kShowNormal;
    QTest::newRow("maximised stays") << 0 << kShowMaximized << kShowMaximized;
    QTest::newRow("normal stays") << 0 << kShowNormal << kShowNormal;
  }
  void MinimisedWindowIsStoredRestorable() {
    QFETCH(int, flags);
    QFETCH(int, show);
    QFETCH(int, stored);
    WindowPlacement p;
    p.flags = flags;
    p.showState = show;
    // The other fields of p keep their defaults, and only the show state of the returned copy is
    // compared.
    QCOMPARE(PlacementToStore(p).showState, stored);
  }

  void PortPaneShowsShortName() {
    // The pane keeps the last part of a path, a name without a slash as it is, and for a
    // pseudo-terminal also the folder before the number.
    QCOMPARE(QString::fromStdString(PortShortName("/dev/ttyUSB0")), QStringLiteral("ttyUSB0"));
    QCOMPARE(QString::fromStdString(PortShortName("virtual")), QStringLiteral("virtual"));
    QCOMPARE(QString::fromStdString(PortShortName("/dev/serial/by-id/usb-FTDI-if00")), QStringLiteral("usb-FTDI-if00"));
    // A pseudo-terminal's number alone names nothing.
    QCOMPARE(QString::fromStdString(PortShortName("/dev/pts/0")), QStringLiteral("pts/0"));
    QCOMPARE(QString::fromStdString(PortShortName("pts/12")), QStringLiteral("pts/12"));
  }

  void DefaultDataFolderIsCreatedBelowDocuments() {
    QTemporaryDir tmp;
    const QString docs = tmp.path() + "/Documents";  // not there yet, as on a fresh account
    // The documents folder does not exist yet; the isDir check shows the call makes the whole
    // path, and the result ends with a slash.
    const QString folder = DefaultDataFolderIn(docs, tmp.path() + "/bin");
    QCOMPARE(folder, docs + "/Vardexo/QRT-506M/");
    QVERIFY(QFileInfo(folder).isDir());
  }

  void DefaultDataFolderFallsBack() {
    QTemporaryDir tmp;
    // A file where the maker's folder belongs: the documents folder itself is used.
    const QString docs = tmp.path() + "/docs";
    QVERIFY(QDir().mkpath(docs));
    // An empty file named like the maker's folder makes creating the folder below documents fail,
    // which is what sends the lookup to its fallback.
    QFile blocker(docs + "/Vardexo");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(DefaultDataFolderIn(docs, tmp.path()), docs + "/");

    // No documents folder: the executable's folder, or its DATA folder when there is one.
    const QString exe = tmp.path() + "/exe";
    QVERIFY(QDir().mkpath(exe));
    // An empty documents path skips straight to the executable's folder; once a DATA folder exists
    // beside it, that is preferred.
    QCOMPARE(DefaultDataFolderIn(QString(), exe), exe + "/");
    QVERIFY(QDir().mkpath(exe + "/DATA"));
    QCOMPARE(DefaultDataFolderIn(QString(), exe), exe + "/DATA/");
  }

  void HelpTopicFindsItsPageOrTheIndex_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    // The entry names the help folder; when it is empty the folder follows the language file's
    // suffix, its directory ignored, and an entry leading out of the data folder is ignored the
    // same way; a language with no pages, and any topic without a page or topic 0, fall back to
    // English or index.html.
    QTest::newRow("read, English") << "help/en"
                                   << "qrt506M_en.lng" << msg::kHelpReadTopic
                                   << QStringLiteral("help/en/") + HelpPageName(msg::kHelpReadTopic);
    QTest::newRow("port, German") << "help/de"
                                  << "qrt506M_gr.lng" << msg::kHelpPortTopic
                                  << QStringLiteral("help/de/") + HelpPageName(msg::kHelpPortTopic);
    QTest::newRow("unknown topic") << "help/en"
                                   << "qrt506M_en.lng" << kTopicWithoutPage << "help/en/index.html";
    QTest::newRow("topic 0") << "help/de"
                             << "qrt506M_gr.lng" << 0 << "help/de/index.html";
    QTest::newRow("folder from the file name") << ""
                                               << "/x/qrt506M_gr.lng" << msg::kHelpWriteTopic
                                               << QStringLiteral("help/de/") + HelpPageName(msg::kHelpWriteTopic);
    QTest::newRow("entry outside the data folder")
        << "../etc"
        << "qrt506M_en.lng" << msg::kHelpWriteTopic << QStringLiteral("help/en/") + HelpPageName(msg::kHelpWriteTopic);
    QTest::newRow("language without pages")
        << ""
        << "qrt506M_fr.lng" << msg::kHelpReadTopic << QStringLiteral("help/en/") + HelpPageName(msg::kHelpReadTopic);
  }
  void HelpTopicFindsItsPageOrTheIndex() {
    QFETCH(QString, entry);
    QFETCH(QString, languageFile);
    QFETCH(int, topic);
    QFETCH(QString, page);
    // The macro is a string literal, so it joins "/" at compile time; the expected page is this
    // root plus the relative path of the row.
    const QString root = QStringLiteral(QRT_SOURCE_DATA_DIR "/");
    const QString folder = HelpFolder(root, entry, languageFile);
    QCOMPARE(HelpPage(root, folder, topic), root + page);
  }

  void EveryHelpPageHasBothLanguages() {
    const QString root = QStringLiteral(QRT_SOURCE_DATA_DIR "/help/");
    const QStringList en = QDir(root + "en").entryList({"*.html"}, QDir::Files);
    // Both lists come sorted by name, so comparing them demands the same page names in both
    // folders, and the topic checks below then hold for German as well.
    const QStringList de = QDir(root + "de").entryList({"*.html"}, QDir::Files);
    QVERIFY(en.contains("index.html"));
    QCOMPARE(de, en);
    for (int topic : {msg::kHelpReadTopic, msg::kHelpWriteTopic, msg::kHelpChannelTopic, msg::kHelpPortTopic})
      QVERIFY2(en.contains(HelpPageName(topic)), qPrintable(HelpPageName(topic)));
  }
};

// The private offscreen home is set up before QApplication exists, so the QSettings and document
// folders these tests touch are never the user's.
QRT_QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
