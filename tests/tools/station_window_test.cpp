// The Programming Station window as a technician uses it: radios (in-process virtual radios
// on pseudo-terminals) are plugged into a watched folder one after another while the window
// runs its own exec(); each gets a live row, the data and a log row, and closing the window
// while one is written asks and then waits for that radio.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "editors_test_support.h"
#include "history/history_store.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "lang/msg_station.h"
#include "model/item_access.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "sim/virtual_radio.h"
#include "tools/password_dialog.h"
#include "tools/station_rows.h"
#include "tools/station_window.h"
#include "ui/settings_store.h"
#include "window_driver.h"

using namespace qrt;
using qrt::test::ModalScript;

namespace {

// A radio with its cable in the watched folder: a link to its terminal, as qrt506m-radio
// --link makes one.
class PluggedRadio {
 public:
  PluggedRadio(const QString& link, VirtualRadioConfig config) : radio_(std::move(config)), link_(link) {
    started_ = radio_.Start() == SimResult::kOk && QFile::link(QString::fromStdString(radio_.SlavePath()), link_);
  }
  ~PluggedRadio() {
    QFile::remove(link_);
    (void)radio_.Stop();
  }
  PluggedRadio(const PluggedRadio&) = delete;
  PluggedRadio& operator=(const PluggedRadio&) = delete;
  bool Started() const { return started_; }
  ImageBytes Memory() const { return radio_.Memory(); }

 private:
  VirtualRadio radio_;
  QString link_;
  bool started_ = false;
};

VirtualRadioConfig Radio(const std::string& serial, bool pace = false) {
  VirtualRadioConfig config;
  config.serialDigits = serial;
  config.readPassword = std::string();
  config.overwritePassword = std::string();
  config.pace = pace;
  return config;
}

QString Cell(const CStationRows* rows, int row, int column) {
  return rows->data(rows->index(row, column), Qt::DisplayRole).toString();
}

// The cell's text fits its cell, wrapped, without being cut off.
bool ShowsWhole(QTableView* table, int row, int column) {
  const QString text = table->model()->index(row, column).data().toString();
  const int width = table->columnWidth(column) - 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
  const QRect needed = table->fontMetrics().boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
  return table->rowHeight(row) >= needed.height();
}

// The log the technician chose before.
bool ChooseLog(const QString& path) {
  SettingsStore().SetString(kKeyStationLog, path.toStdString());
  return true;
}

// A station's bench in a temporary folder: the folder its radios appear in, its log (chosen
// before, so that the window continues it without asking), the program's services in
// `language`, and data a new radio does not hold already (message line 1 reads `line1`).
struct Bench {
  explicit Bench(const char* line1, const char* language = "qrt506M_en.lng") : services(language) {
    ItemRef line;
    ready = ready && services.loaded && FindItemRef("message.line1", line) &&
            SetItemText(services.ctx.image, line, line1, services.ctx.texts).Stored();
    data = services.ctx.image.working;
  }
  // True when `memory` holds the bench's data.
  bool Holds(const ImageBytes& memory) const {
    for (const Area& r : kWriteRanges) {
      if (r.offset == area::ModelRecord.offset) continue;  // the radio keeps its own model
      for (int i = r.offset; i < r.offset + r.size; ++i)
        if (memory[i] != data[i]) return false;
    }
    return true;
  }

  QTemporaryDir dir;
  const QString ports = dir.path() + "/ports";
  const QString logPath = dir.path() + "/log.csv";
  bool ready = dir.isValid() && QDir().mkdir(ports) && ChooseLog(logPath);
  test::TestServices services;
  ImageBytes data{};
};

std::vector<QString> LogLines(const QString& path) {
  QFile log(path);
  if (!log.open(QIODevice::ReadOnly)) return {};
  const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  return {lines.begin(), lines.end()};
}

}  // namespace

class StationWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void radiosPluggedInTurnAreWrittenLoggedAndCountedAndClosingWaitsForTheOneInProgress();
  void aWrongPasswordIsAskedAgainAndARefusedRadioIsTakenAgainOnceTheRightOneIsGiven_data();
  void aWrongPasswordIsAskedAgainAndARefusedRadioIsTakenAgainOnceTheRightOneIsGiven();
  void aLogDeletedUnderTheStationStopsItAtOnce();
  void eachRadioIsKeptInTheHistoryAndACopyNotKeptIsSaidOnceAndInItsRow();
};

void StationWindowTest::radiosPluggedInTurnAreWrittenLoggedAndCountedAndClosingWaitsForTheOneInProgress() {
  Bench b("FLEET 7");
  QVERIFY(b.ready);
  AppContext& c = b.services.ctx;

  CStationWindow window(b.services, b.ports.toStdString(), nullptr);
  CStationRows* rows = window.Rows();
  std::unique_ptr<PluggedRadio> first, other, second;
  QStringList countersSeen;
  ModalScript<CStationWindow> script({
      [&](CStationWindow* w) {
        w->VerifyBox()->setChecked(true);
        QTest::mouseClick(w->StartButton(), Qt::LeftButton);
        QVERIFY(w->Running());
        QCOMPARE(w->StartButton()->text(), c.Tr(msg::kStationStop));
      },
      [&](CStationWindow*) {
        first = std::make_unique<PluggedRadio>(b.ports + "/r1", Radio("1001"));
        QVERIFY(first->Started());
        // Its row comes at once, and goes through the stages to verified.
        QTRY_COMPARE_WITH_TIMEOUT(rows->rowCount(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rows->Done(), 1, 20000);
        QCOMPARE(Cell(rows, 0, CStationRows::kSerial), QString("1001"));
        QCOMPARE(Cell(rows, 0, CStationRows::kState), c.Tr(msg::kStationDone));
        QCOMPARE(Cell(rows, 0, CStationRows::kResult), c.Tr(msg::kStationVerified));
        QCOMPARE(rows->data(rows->index(0, CStationRows::kProgress), CStationRows::kPercentRole).toInt(), 100);
      },
      [&](CStationWindow* w) {
        // The other model variant: write would refuse it, and so does the station, saying why.
        VirtualRadioConfig config = Radio("2001");
        config.model = ModelRecordForIndex(0);
        other = std::make_unique<PluggedRadio>(b.ports + "/r2", config);
        QVERIFY(other->Started());
        QTRY_COMPARE_WITH_TIMEOUT(rows->Failed(), 1, 20000);
        QCOMPARE(Cell(rows, 1, CStationRows::kState), c.Tr(msg::kStationFailed));
        // The reason names both models, and the row shows it whole.
        const QString reason = QString::fromStdString(FormatText(
            c.texts.Text(msg::kStationOtherModel), {ModelDisplayName(ModelRecordForIndex(0)), "446 MHz", "1.40",
                                                    ModelDisplayName(ModelRecordForIndex(1)), "446 MHz", "2.xx"}));
        QCOMPARE(Cell(rows, 1, CStationRows::kResult), c.Tr(msg::kStationRefused) + ": " + reason);
        QVERIFY(ShowsWhole(w->Table(), 1, CStationRows::kResult));
        countersSeen << w->Counters()->text();
      },
      [&](CStationWindow* w) {
        // A radio on a real wire's timing: the window is closed while it is written.
        second = std::make_unique<PluggedRadio>(b.ports + "/r3", Radio("1003", true));
        QVERIFY(second->Started());
        QTRY_COMPARE_WITH_TIMEOUT(Cell(rows, 2, CStationRows::kState), c.Tr(msg::kStationWriting), 20000);
        QVERIFY(!b.services.prompt.Saw(msg::kStationCloseQuestion));
        w->close();
        QVERIFY(b.services.prompt.Saw(msg::kStationCloseQuestion));  // answered Yes
        QVERIFY2(w->isVisible(), "the window closed before its radio was finished");
        QCOMPARE(w->Table()->model()->rowCount(), 3);
      },
  });
  window.exec();
  QVERIFY(script.Finished());
  QVERIFY(!window.Running());

  QCOMPARE(rows->Done(), 2);
  QCOMPARE(rows->Failed(), 1);
  QCOMPARE(countersSeen.value(0), QString("Radios done: 1    Failed: 1"));
  QCOMPARE(window.Counters()->text(), QString("Radios done: 2    Failed: 1"));
  QCOMPARE(Cell(rows, 2, CStationRows::kResult), c.Tr(msg::kStationVerified));
  QVERIFY(b.Holds(first->Memory()));
  QVERIFY(b.Holds(second->Memory()));
  QVERIFY(!b.Holds(other->Memory()));

  QFile log(b.logPath);
  QVERIFY(log.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[0], QString("time,port,serial,model,firmware,result,message,checksum"));
  QCOMPARE(lines[1].section(',', 1, 2), b.ports + "/r1,1001");
  QCOMPARE(lines[1].section(',', 5, 6), QString("verified,"));
  QCOMPARE(lines[2].section(',', 2, 2), QString("2001"));
  QCOMPARE(lines[2].section(',', 5, 6), QString("refused,%1").arg(msg::kStationOtherModel));
  QCOMPARE(lines[3].section(',', 2, 2), QString("1003"));
  QCOMPARE(lines[3].section(',', 5, 5), QString("verified"));
}

void StationWindowTest::aWrongPasswordIsAskedAgainAndARefusedRadioIsTakenAgainOnceTheRightOneIsGiven_data() {
  QTest::addColumn<QString>("language");
  QTest::newRow("English") << "qrt506M_en.lng";
  QTest::newRow("German") << "qrt506M_gr.lng";
}

void StationWindowTest::aWrongPasswordIsAskedAgainAndARefusedRadioIsTakenAgainOnceTheRightOneIsGiven() {
  QFETCH(QString, language);
  Bench b("FLEET 9", language.toUtf8().constData());
  QVERIFY(b.ready);
  AppContext& c = b.services.ctx;

  const auto locked = [](const std::string& serial) {
    VirtualRadioConfig config = Radio(serial);
    config.overwritePassword = "1234";
    return config;
  };
  CStationWindow window(b.services, b.ports.toStdString(), nullptr);
  CStationRows* rows = window.Rows();
  // What the technician types at each password dialog, in turn.
  QStringList typed{"1111", "2222", "3333", "1234"};
  test::ModalWatcher<CPasswordDialog> answer([&](CPasswordDialog* d) {
    QTest::keyClicks(d->Field(), typed.isEmpty() ? QString("0") : typed.takeFirst());
    QTest::keyClick(d->Field(), Qt::Key_Return);
    // The window under the dialog has the keyboard again once the dialog is gone.
    QTimer::singleShot(0, &window, [&window] { QApplication::setActiveWindow(&window); });
  });

  std::unique_ptr<PluggedRadio> first, second;
  ModalScript<CStationWindow> script({
      [&](CStationWindow* w) {
        w->VerifyBox()->setChecked(false);
        QTest::mouseClick(w->StartButton(), Qt::LeftButton);
      },
      [&](CStationWindow* w) {
        first = std::make_unique<PluggedRadio>(b.ports + "/r1", locked("1001"));
        QVERIFY(first->Started());
        // Three tries, as Write Data to Radio gives; each try after a wrong one is told so.
        QTRY_COMPARE_WITH_TIMEOUT(rows->Failed(), 1, 20000);
        QCOMPARE(answer.seen, 3);
        const std::vector<int> shown = b.services.prompt.Numbers();
        QCOMPARE(std::count(shown.begin(), shown.end(), msg::kWrongPassword), 2);
        // The row says what the station does about the radio, not to type the password again.
        const QString reason = QString::fromStdString(
            FormatText(c.texts.Text(msg::kStationPasswordRefused), {c.texts.Text(msg::kOverwritePasswordLabel)}));
        QCOMPARE(Cell(rows, 0, CStationRows::kResult), c.Tr(msg::kStationRefused) + ": " + reason);
        QVERIFY(ShowsWhole(w->Table(), 0, CStationRows::kResult));
      },
      [&](CStationWindow* w) {
        // The next radio is asked for a password, not given the refused one; the right one
        // takes it, and the radio refused before is taken again without a question.
        second = std::make_unique<PluggedRadio>(b.ports + "/r2", locked("1002"));
        QVERIFY(second->Started());
        QTRY_COMPARE_WITH_TIMEOUT(rows->Done(), 2, 30000);
        QCOMPARE(answer.seen, 4);
        QCOMPARE(rows->rowCount(), 3);
        QCOMPARE(Cell(rows, 2, CStationRows::kPort), b.ports + "/r1");
        QCOMPARE(Cell(rows, 2, CStationRows::kResult), c.Tr(msg::kStationWritten));
        w->close();
      },
  });
  window.exec();
  QVERIFY(script.Finished());
  QVERIFY(b.Holds(first->Memory()));
  QVERIFY(b.Holds(second->Memory()));
  const std::vector<QString> lines = LogLines(b.logPath);
  QCOMPARE(lines.size(), std::size_t{4});
  QCOMPARE(lines[1].section(',', 5, 6), QString("refused,%1").arg(msg::kWrongPassword));
  const QSet<QString> written{lines[2].section(',', 2, 2) + "," + lines[2].section(',', 5, 5),
                              lines[3].section(',', 2, 2) + "," + lines[3].section(',', 5, 5)};
  QCOMPARE(written, (QSet<QString>{"1001,written", "1002,written"}));
}

void StationWindowTest::aLogDeletedUnderTheStationStopsItAtOnce() {
  Bench b("FLEET 8");
  QVERIFY(b.ready);
  AppContext& c = b.services.ctx;

  CStationWindow window(b.services, b.ports.toStdString(), nullptr);
  CStationRows* rows = window.Rows();
  std::unique_ptr<PluggedRadio> first, second;
  ModalScript<CStationWindow> script({
      [&](CStationWindow* w) { QTest::mouseClick(w->StartButton(), Qt::LeftButton); },
      [&](CStationWindow*) {
        first = std::make_unique<PluggedRadio>(b.ports + "/r1", Radio("1001"));
        QVERIFY(first->Started());
        QTRY_COMPARE_WITH_TIMEOUT(rows->Done(), 1, 20000);
      },
      [&](CStationWindow* w) {
        QVERIFY(QFile::remove(b.logPath));
        second = std::make_unique<PluggedRadio>(b.ports + "/r2", Radio("1002"));
        QVERIFY(second->Started());
        // Said when the radio came, and the station takes no more.
        QTRY_VERIFY_WITH_TIMEOUT(b.services.prompt.Saw(msg::kStationLogReplaced), 20000);
        QVERIFY(!w->Running());
        QCOMPARE(rows->rowCount(), 1);
        w->close();
      },
  });
  window.exec();
  QVERIFY(script.Finished());
  QCOMPARE(b.services.prompt.boxes.back().text,
           FormatText(c.texts.Text(msg::kStationLogReplaced), {b.logPath.toStdString()}));
  QVERIFY(b.Holds(first->Memory()));
  QVERIFY(!b.Holds(second->Memory()));
}

void StationWindowTest::eachRadioIsKeptInTheHistoryAndACopyNotKeptIsSaidOnceAndInItsRow() {
  Bench b("FLEET 9");
  QVERIFY(b.ready);
  AppContext& c = b.services.ctx;
  // The history of this test's own.
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", (b.dir.path() + "/data").toUtf8());
  const QString root = QString::fromStdString(DefaultHistoryRoot());
  QVERIFY(root.startsWith(b.dir.path()));

  CStationWindow window(b.services, b.ports.toStdString(), nullptr);
  CStationRows* rows = window.Rows();
  std::unique_ptr<PluggedRadio> first, second, third;
  ImageBytes firstBefore{};
  bool firstKept = false;
  ModalScript<CStationWindow> script({
      [&](CStationWindow* w) { QTest::mouseClick(w->StartButton(), Qt::LeftButton); },
      [&](CStationWindow*) {
        first = std::make_unique<PluggedRadio>(b.ports + "/r1", Radio("3001"));
        QVERIFY(first->Started());
        firstBefore = first->Memory();
        QTRY_COMPARE_WITH_TIMEOUT(rows->Done(), 1, 20000);
        QCOMPARE(Cell(rows, 0, CStationRows::kResult), c.Tr(msg::kStationWritten));
        // What it held before the write and holds after it are in its history.
        const std::vector<HistoryCopy> copies = HistoryStore(root.toStdString()).Copies("3001");
        ImageBytes before{};
        firstKept = copies.size() == 2 && copies[0].kind == HistoryKind::kBeforeWrite &&
                    copies[1].kind == HistoryKind::kAfterWrite &&
                    LoadHistoryCopy(copies[0], before) == HistoryResult::kOk && SameReadBytes(before, firstBefore);
      },
      [&](CStationWindow*) {
        // The history's folder is gone, a file in its place: no copy can be kept now.
        QVERIFY(QDir(root).removeRecursively());
        QFile blocker(root);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        second = std::make_unique<PluggedRadio>(b.ports + "/r2", Radio("3002"));
        QVERIFY(second->Started());
        QTRY_COMPARE_WITH_TIMEOUT(rows->Done(), 2, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(b.services.prompt.Saw(msg::kHistoryNotKept), 5000);
        third = std::make_unique<PluggedRadio>(b.ports + "/r3", Radio("3003"));
        QVERIFY(third->Started());
        QTRY_COMPARE_WITH_TIMEOUT(rows->Done(), 3, 20000);
      },
      [&](CStationWindow* w) { w->close(); },
  });
  window.exec();
  qputenv("XDG_DATA_HOME", oldData);
  QVERIFY(script.Finished());
  QVERIFY(firstKept);
  // Each radio was written all the same; the box came once, the rows say it each.
  QVERIFY(b.Holds(second->Memory()));
  QVERIFY(b.Holds(third->Memory()));
  int boxes = 0;
  for (const MessageBox& box : b.services.prompt.boxes) boxes += box.number == msg::kHistoryNotKept ? 1 : 0;
  QCOMPARE(boxes, 1);
  for (int row : {1, 2}) {
    const QString result = Cell(rows, row, CStationRows::kResult);
    QVERIFY2(result.startsWith(c.Tr(msg::kStationWritten)), qPrintable(result));
    QVERIFY2(result.contains(root), qPrintable(result));
  }
}

QTEST_MAIN(StationWindowTest)
#include "station_window_test.moc"
