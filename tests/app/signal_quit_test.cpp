// Logout, shutdown, `kill` and Ctrl+C while the radio is keyed in test mode: the program
// ends the orderly way, so the open dialogs drop the carrier and end test mode. In process
// against the virtual radio (the signal raised in this process), and the real program
// ended by a signal from outside.
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/signal_quit.h"
#include "comm/operations.h"
#include "editors_test_support.h"
#include "model/adjust_items.h"
#include "radio_fixture.h"
#include "sim/virtual_port.h"
#include "tools/adjust_dialog.h"
#include "tools/radio_test_dialog.h"
#include "window_driver.h"

using namespace qrt;
using qrt::test::ModalWatcher;
using qrt::test::Radio;

namespace {

QStringList Served() {
  QStringList out;
  for (const std::string& c : Radio().Log().commands) out << QString::fromStdString(c);
  return out;
}

// After the event loops were told to end, the next top-level loop starts afresh (as the
// program's one main loop would never need to).
void ResetQuit() {
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  QCoreApplication::exec();
}

}  // namespace

class SignalQuitTest : public QObject, test::RadioFixture {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void aSignalWhileKeyedDropsTheCarrierAndEndsTestMode_data();
  void aSignalWhileKeyedDropsTheCarrierAndEndsTestMode();
  void theProgramEndsInOrderOnASignal_data();
  void theProgramEndsInOrderOnASignal();

 private:
};

void SignalQuitTest::initTestCase() { MakeHome(); }

void SignalQuitTest::init() {
  MakeServices();
  StartRadio();
  TakeRadioMemory();
}

void SignalQuitTest::cleanup() {
  Stop();
  ResetQuit();
}

void SignalQuitTest::aSignalWhileKeyedDropsTheCarrierAndEndsTestMode_data() {
  QTest::addColumn<int>("signo");
  QTest::addColumn<bool>("inAdjustment");
  QTest::newRow("SIGTERM in the test dialog") << SIGTERM << false;
  QTest::newRow("SIGINT in the test dialog") << SIGINT << false;
  QTest::newRow("SIGHUP in the adjustment dialog") << SIGHUP << true;
  QTest::newRow("SIGTERM in the adjustment dialog") << SIGTERM << true;
}

void SignalQuitTest::aSignalWhileKeyedDropsTheCarrierAndEndsTestMode() {
  QFETCH(int, signo);
  QFETCH(bool, inAdjustment);
  SignalQuit quitOnSignal;
  QVERIFY(quitOnSignal.Installed());
  bool keyed = false;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    QTRY_VERIFY(a->CurrentItem() != nullptr);
    a->TxButton()->click();
    keyed = Radio().Bench().transmitTest;
    raise(signo);
  });
  ModalWatcher<CTestModeDialog> dialog([&](CTestModeDialog* d) {
    if (inAdjustment) {
      d->OpenAdjustment(0);
      return;
    }
    d->TransmitButton()->click();
    keyed = Radio().Bench().transmitting;
    raise(signo);
  });
  QVERIFY(RunTestModeDialog(*services, nullptr));
  QCOMPARE(dialog.seen, 1);
  QVERIFY(keyed);
  QCOMPARE(quitOnSignal.Received(), signo);
  QTRY_COMPARE(Radio().CurrentMode(), VirtualRadio::Mode::kIdle);
  const QStringList served = Served();
  const QString off = inAdjustment ? "transmit test off" : "transmit off";
  const auto offAt = std::find_if(served.begin(), served.end(), [&](const QString& s) { return s.endsWith(off); });
  QVERIFY2(offAt != served.end() && offAt < served.end() - 1, qPrintable(served.join(", ")));
  QCOMPARE(served.last(), QString("end"));
  const BenchState bench = Radio().Bench();
  QVERIFY(!bench.transmitting && !bench.transmitTest);
  QVERIFY(!services->ctx.session.Port().IsOpen());
}

void SignalQuitTest::theProgramEndsInOrderOnASignal_data() {
  QTest::addColumn<int>("signo");
  QTest::newRow("SIGTERM") << SIGTERM;
  QTest::newRow("SIGINT") << SIGINT;
  QTest::newRow("SIGHUP") << SIGHUP;
}

void SignalQuitTest::theProgramEndsInOrderOnASignal() {
  QFETCH(int, signo);
  QTemporaryDir programHome;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", programHome.path());
  env.insert("XDG_CONFIG_HOME", programHome.path() + "/.config");
  env.insert("XDG_DATA_HOME", programHome.path() + "/.local/share");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess app;
  app.setProcessEnvironment(env);
  app.start(QRT_APP_PATH, {});
  QVERIFY(app.waitForStarted());
  // Running once it has written nothing yet and its window is up: give it the time to start.
  QTest::qWait(1500);
  QCOMPARE(app.state(), QProcess::Running);
  QVERIFY(kill(static_cast<pid_t>(app.processId()), signo) == 0);
  QVERIFY(app.waitForFinished(10000));
  QCOMPARE(app.exitStatus(), QProcess::NormalExit);
  QCOMPARE(app.exitCode(), 128 + signo);
  // It went out through its exit: the settings of the session were written.
  QSettings settings(programHome.path() + "/.config/VARDEXO/QRT506M.conf", QSettings::IniFormat);
  QVERIFY2(!settings.value("Backup/LastModel").toString().isEmpty(), qPrintable(settings.allKeys().join(",")));
}

QTEST_MAIN(SignalQuitTest)
#include "signal_quit_test.moc"
