// Test mode, the adjustment dialog and the srgurn data dialog against the in-process
// virtual radio, through the real serial code. Screenshots of the three dialogs are left
// in the build folder.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "comm/operations.h"
#include "editors_test_support.h"
#include "files/tuning_file.h"
#include "lang/messages.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "lang/msg_service.h"
#include "lang/msg_srgurn.h"
#include "model/adjust_items.h"
#include "model/layout.h"
#include "radio_fixture.h"
#include "sim/radio_wire.h"
#include "sim/virtual_port.h"
#include "tools/adjust_dialog.h"
#include "tools/radio_test_dialog.h"
#include "tools/srgurn_dialog.h"
#include "window_driver.h"

using namespace qrt;
using qrt::test::ModalWatcher;
using qrt::test::Radio;
using qrt::test::SaveShot;

namespace {

// The commands the radio served since the mark, in order.
QStringList ServedSince(std::size_t mark) {
  // Copies the radio's log once, then lists each command from index `mark` to the end in the order
  // served. A mark at or past the end gives an empty list, so a Mark() taken just before an action
  // and passed here yields exactly what that action made the radio serve.
  const RadioLog log = Radio().Log();
  QStringList out;
  for (std::size_t i = mark; i < log.commands.size(); ++i) out << QString::fromStdString(log.commands[i]);
  return out;
}
// The number of commands served so far. Taken before an action and handed to ServedSince after it,
// it brackets that one action.
std::size_t Mark() { return Radio().Log().commands.size(); }

// The bytes the program put on the line.
struct WireLog : TraceSink {
  // Every byte the program wrote, in order. A test takes its size as a mark before an action and
  // calls Since(mark) after it.
  std::vector<std::uint8_t> sent;
  // Only the '>' direction is kept, so the radio's replies never show among the recorded bytes;
  // the trailing int is ignored.
  void Bytes(char direction, const std::uint8_t* data, std::size_t n, int) override {
    if (direction == '>') sent.insert(sent.end(), data, data + n);
  }
  QByteArray Since(std::size_t mark) const {
    // Copies the bytes from `mark` to the end, so the result compares directly with an array built
    // by B. `mark` must be at most sent.size().
    return QByteArray(reinterpret_cast<const char*>(sent.data() + mark), static_cast<qsizetype>(sent.size() - mark));
  }
};
// Builds a byte string from int literals, each cut to its low eight bits by the char cast:
// B({0x10, 5, 0x06}) is the three bytes 10 05 06 in that order. An empty list gives an empty
// array, equal to the {} used for an action that must send nothing.
QByteArray B(std::initializer_list<int> bytes) {
  QByteArray a;
  for (int b : bytes) a.append(static_cast<char>(b));
  return a;
}

// Answers the file dialogs of the srgurn dialog; message boxes go to the services' prompt.
class Files : public FileUi {
 public:
  // Keeps a reference to the prompt, so the prompt must outlive this object. Boxes shown through
  // this interface land in the same record the tests read as services->prompt.
  explicit Files(test::ScriptedPrompt& prompt) : prompt_(prompt) {}
  Answer Show(const MessageBox& box) override { return prompt_.Show(box); }
  // Each open or save request takes the next path the test queued; the directory and filter
  // arguments are ignored.
  std::optional<std::string> ChooseOpenPath(const std::string&, const std::string&) override { return Next(openPaths); }
  std::optional<std::string> ChooseSavePath(const std::string&, const std::string&, const std::string&) override {
    return Next(savePaths);
  }
  // Queued answers, taken front first, one per file request. A queued std::nullopt answers one
  // request with no path.
  std::deque<std::optional<std::string>> openPaths, savePaths;

 private:
  // An empty queue answers with no path rather than failing, so a file request the test did not
  // expect gets nothing to open or write.
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& q) {
    if (q.empty()) return std::nullopt;
    auto p = q.front();
    q.pop_front();
    return p;
  }
  test::ScriptedPrompt& prompt_;
};

}  // namespace

// init builds new services and a radio fresh from the factory before every slot, and cleanup stops
// it. No slot sees another's faults, memory or data.
class ServiceDialogsTest : public QObject, test::RadioFixture {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void eachControlSendsItsCommand();
  // Qt Test runs the slot of the same name once per row added here, and the slot reads the row
  // back with QFETCH.
  void transmitterGoesOffOnEveryWayOut_data();
  void transmitterGoesOffOnEveryWayOut();
  void retryRepeatsAFailedAction();
  void startUpFailureShowsNoDialog();
  void adjustmentStepsAppliesAndStoresAnItem();
  void adjustmentWithoutAutomaticSrgurnOnOlderFirmware();
  void cancelInTheAdjustmentDialogEndsTestMode();
  void automaticSrgurnEndsOnAValueTheItemTakes_data();
  void automaticSrgurnEndsOnAValueTheItemTakes();
  void srgurnDialogStaysOpenThroughEveryTransfer();
  void srgurnGridNamesEveryRowAndTakesTheAdjustmentsRange();
  void srgurnRestoreThatCannotReadBackEmptiesTheList();
  void srgurnValuesShowWholeInEveryLanguage_data();
  void srgurnValuesShowWholeInEveryLanguage();

 private:
  // The radio anew, and the program's data what it holds.
  void StartRadio(VirtualRadioConfig config = {});
  // Runs Test Mode; `act` drives the dialog while it is open (it must close it).
  bool RunTestMode(const std::function<void(CTestModeDialog*)>& act);
};

// Runs once for the whole class, before any init, so the home folder it makes is shared by every
// slot's files.
void ServiceDialogsTest::initTestCase() { MakeHome(); }

// Restarts the virtual radio with the given configuration, then takes its memory as the program's
// data so the two agree. The older-firmware slot uses it to get a radio other than the default
// one.
void ServiceDialogsTest::StartRadio(VirtualRadioConfig config) {
  RadioFixture::StartRadio(std::move(config));
  TakeRadioMemory();
}

void ServiceDialogsTest::init() {
  MakeServices();
  // Points the data folder into the shared temporary home, ending with a slash.
  services->ctx.dataDir = home->path().toStdString() + "/";
  // Every test starts from a radio fresh from the factory.
  RadioFixture::StartRadio({}, true);
  // Without this the program's data could differ from the radio's, and test mode's start-up
  // comparison would refuse to open. startUpFailureShowsNoDialog provokes that on purpose.
  TakeRadioMemory();
}

void ServiceDialogsTest::cleanup() { Stop(); }

// ModalWatcher runs `act` on the dialog while its exec() is running. The result is true only if
// test mode started and exactly one dialog was seen. `act` must close the dialog, or exec() does
// not return.
bool ServiceDialogsTest::RunTestMode(const std::function<void(CTestModeDialog*)>& act) {
  ModalWatcher<CTestModeDialog> watch(act);
  const bool started = RunTestModeDialog(*services, nullptr);
  return started && watch.seen == 1;
}

void ServiceDialogsTest::eachControlSendsItsCommand() {
  // One user action, the bytes it must put on the line and the commands the radio must log for it.
  // An empty wire and served list mean the action must stay silent.
  struct Case {
    const char* what;
    std::function<void(CTestModeDialog*)> act;
    QByteArray wire;  // what the program sent (0x06: its acknowledgement of a reply)
    QStringList served;
  };
  // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice.
  // Emitting it here makes the dialog act as if the entry was picked.
  auto choose = [](QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
  };
  // Sets the value and emits editingFinished, as leaving the field would, so the dialog sends at
  // that point.
  auto leave = [](QSpinBox* field, int value) {
    field->setValue(value);
    emit field->editingFinished();
  };
  // The cases run in order on one open dialog, so each starts from the state the one before left.
  // The second channel 5 must send nothing because the radio is already there, and the second
  // TransmitButton click unkeys. Squelch 12 reaches the radio as 9, the top of what it takes.
  const QList<Case> cases = {
      {"channel", [&](CTestModeDialog* d) { leave(d->ChannelField(), 5); }, B({0x10, 5, 0x06}), {"test channel 5"}},
      {"same channel again", [&](CTestModeDialog* d) { leave(d->ChannelField(), 5); }, {}, {}},
      {"signalling", [&](CTestModeDialog* d) { leave(d->SignallingField(), 3); }, B({0x11, 3}), {"test signalling 3"}},
      {"transmit", [](CTestModeDialog* d) { d->TransmitButton()->click(); }, B({0x08, 0x0D}), {"transmit on"}},
      {"receive", [](CTestModeDialog* d) { d->TransmitButton()->click(); }, B({0x08, 0x0E}), {"transmit off"}},
      {"spacing 1", [&](CTestModeDialog* d) { choose(d->Spacing(), 1); }, B({0x4C}), {"channel spacing 1"}},
      {"spacing 2", [&](CTestModeDialog* d) { choose(d->Spacing(), 2); }, B({0x46}), {"channel spacing 2"}},
      {"spacing 0", [&](CTestModeDialog* d) { choose(d->Spacing(), 0); }, B({0x47}), {"channel spacing 0"}},
      {"msk 2400", [&](CTestModeDialog* d) { choose(d->MskRate(), 1); }, B({0x86}), {"msk rate set"}},
      {"msk 1200", [&](CTestModeDialog* d) { choose(d->MskRate(), 0); }, B({0x85}), {"msk rate clear"}},
      {"beat shift", [&](CTestModeDialog* d) { choose(d->BeatShift(), 1); }, B({0x0B, 0x0D}), {"beat shift on"}},
      {"compander", [&](CTestModeDialog* d) { choose(d->Compander(), 0); }, B({0xA2, 0x0E}), {"compander off"}},
      {"low power", [&](CTestModeDialog* d) { choose(d->Power(), 1); }, B({0x75, 0x0E}), {"transmit power off"}},
      {"high power", [&](CTestModeDialog* d) { choose(d->Power(), 0); }, B({0x75, 0x0D}), {"transmit power on"}},
      {"squelch", [](CTestModeDialog* d) { d->SquelchField()->setValue(7); }, B({0x0C, 7}), {"squelch level 7"}},
      {"squelch above the range",
       [](CTestModeDialog* d) { d->SquelchField()->setValue(12); },
       B({0x0C, 9}),
       {"squelch level 9"}},
  };
  QStringList failures;
  QString rx, tx;
  bool lampsSwapped = false;
  bool painted = false;
  // Taken before test mode starts, so the final checks also cover the start-up's commands and the
  // closing "end".
  const std::size_t start = Mark();
  WireLog wire;
  // The trace sees the bytes the serial code writes, so each case checks what the program sends as
  // well as what the radio logged. It is detached at the end because `wire` lives on this stack
  // frame.
  services->ctx.session.Port().SetTrace(&wire);
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    painted = test::Paints(d);
    SaveShot(d, "test_mode_dialog.png");
    // Both logs are marked before each action, so each comparison covers that action alone and
    // mismatches are collected, not stopped on, to report every case at once.
    for (const Case& c : cases) {
      const std::size_t mark = Mark();
      const std::size_t wireMark = wire.sent.size();
      c.act(d);
      const QStringList got = ServedSince(mark);
      if (got != c.served) failures << QString("%1: %2").arg(c.what, got.join(", "));
      if (wire.Since(wireMark) != c.wire)
        failures << QString("%1: sent %2").arg(c.what, wire.Since(wireMark).toHex(' '));
      // Checked just after keying, the only case where Tx must be lit and Rx dark.
      if (QString(c.what) == "transmit")
        lampsSwapped = d->TxIndicator()->property("lit").toBool() && !d->RxIndicator()->property("lit").toBool();
    }
    // Help on a control opens its topic.
    const std::pair<QWidget*, int> help[] = {
        {d->ChannelField(), msg::kHelpTestChannelTopic}, {d->SignallingField(), msg::kHelpTestSignallingTopic},
        {d->SquelchField(), msg::kHelpTestSquelchTopic}, {d->TransmitButton(), msg::kHelpTestTransmitTopic},
        {d->AdjustList(), msg::kHelpAdjustTopic},        {d->Spacing(), msg::kHelpTestModeTopic}};
    // F1 on the focused control must append that control's topic. Only the last topic is compared,
    // so a control that added nothing fails by leaving the previous one there.
    for (const auto& [control, topic] : help) {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_F1);
      if (services->helpTopics.empty() || services->helpTopics.back() != topic)
        failures << QString("help of %1").arg(control->objectName());
    }
    // Read after every case has run, so the fields show test channel 5, the last channel sent.
    rx = d->RxFrequency()->text();
    tx = d->TxFrequency()->text();
    d->reject();
  }));
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
  QVERIFY(painted);
  QVERIFY(lampsSwapped);
  // Test channel 5 of the data: 446.00625 + 4 x 0.0125 MHz.
  QCOMPARE(rx, QString("446.05625"));
  QCOMPARE(tx, QString("446.05625"));
  // The start-up's defaults went first; the end came last and the port is closed.
  const QStringList all = ServedSince(start);
  QVERIFY(all.indexOf("channel spacing 0") < all.indexOf("test signalling 1"));
  QCOMPARE(all.last(), QString("end"));
  // Test mode must close the port on its way out, even after the cases have left the transmitter
  // keyed and unkeyed.
  QVERIFY(!services->ctx.session.Port().IsOpen());
  QVERIFY(services->prompt.boxes.empty());
  // Detached before `wire` goes out of scope, so the port keeps no pointer to it.
  services->ctx.session.Port().SetTrace(nullptr);
}

// Four ways out of a keyed test mode, one row each; the slot branches on the row's text.
void ServiceDialogsTest::transmitterGoesOffOnEveryWayOut_data() {
  QTest::addColumn<QString>("way");
  for (const char* way : {"close button", "escape", "cancel after a failure", "dialog destroyed"})
    QTest::newRow(way) << QString(way);
}

void ServiceDialogsTest::transmitterGoesOffOnEveryWayOut() {
  QFETCH(QString, way);
  const std::size_t mark = Mark();
  bool keyed = false;
  // The dialog is built directly on a started state, without exec(), so destroying it is its only
  // way out. The checks after the branch then require the same unkeying and "end" as the other
  // rows.
  if (way == "dialog destroyed") {
    // The program may end while the dialog is open: the dialog goes, the radio is let go.
    TestModeState state;
    // Answers OK to every box, ignores progress and offers no password, so the start-up never
    // waits on a user.
    struct Ui : OperationUi {
      Answer Show(const MessageBox&) override { return Answer::kOk; }
      void Progress(int, int) override {}
      std::optional<std::string> AskPassword(int, const std::string&, const std::string&) override { return {}; }
    } ui;
    AppContext& c = services->ctx;
    // The dialog is built on the state StartTestMode fills, so start-up must succeed first.
    QVERIFY(StartTestMode(c.session, c.image, c.texts, ui, state).ok());
    auto dialog = std::make_unique<CTestModeDialog>(*services, state, nullptr);
    dialog->show();
    dialog->TransmitButton()->click();
    keyed = Radio().Bench().transmitting;
    // Destroys the dialog while the transmitter is keyed.
    dialog.reset();
  } else {
    QVERIFY(RunTestMode([&](CTestModeDialog* d) {
      d->TransmitButton()->click();
      keyed = d->Transmitting() && Radio().Bench().transmitting;
      if (way == "close button") {
        // Found by object name; clicking it must unkey before test mode ends.
        d->findChild<QPushButton*>("closeButton")->click();
      } else if (way == "escape") {
        QTest::keyClick(d, Qt::Key_Escape);
      } else {
        // The radio refuses the beat shift command, whose first byte is 0x0B in
        // eachControlSendsItsCommand's table. Cancel is queued for the failure box, which must
        // then end test mode.
        Radio().SetFaults({Fault{FaultKind::kNak, LineStep::kTest, 0x0B, 1}});
        services->prompt.answers = {Answer::kCancel};
        d->BeatShift()->setCurrentIndex(1);
        emit d->BeatShift()->activated(1);
      }
    }));
  }
  QVERIFY(keyed);
  // QTRY polls, because the radio may go idle from the event loop after the dialog has gone.
  QTRY_COMPARE(Radio().CurrentMode(), VirtualRadio::Mode::kIdle);
  const QStringList served = ServedSince(mark);
  // "transmit off" must come after "transmit on", and "end" last.
  QVERIFY2(served.indexOf("transmit off") > served.indexOf("transmit on"), qPrintable(served.join(", ")));
  QCOMPARE(served.last(), QString("end"));
  QVERIFY(!Radio().Bench().transmitting);
  QVERIFY(!services->ctx.session.Port().IsOpen());
  if (way == "cancel after a failure") QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kTestActionFailed});
}

void ServiceDialogsTest::retryRepeatsAFailedAction() {
  bool stillOpen = false;
  QStringList served;
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    // The radio refuses the spacing-1 command, whose first byte is 0x4C in
    // eachControlSendsItsCommand's table. Retry is queued for the failure box.
    Radio().SetFaults({Fault{FaultKind::kNak, LineStep::kTest, 0x4C, 1}});
    services->prompt.answers = {Answer::kRetry};
    const std::size_t mark = Mark();
    d->Spacing()->setCurrentIndex(1);
    emit d->Spacing()->activated(1);
    served = ServedSince(mark);
    // Lets queued events run, so a close posted by the failure would already have happened before
    // visibility is checked.
    QCoreApplication::processEvents();
    stillOpen = d->isVisible();
    d->reject();
  }));
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kTestActionFailed});
  QCOMPARE(services->prompt.boxes.front().buttons, Buttons::kRetryCancel);
  QCOMPARE(services->prompt.boxes.front().caption, services->ctx.texts.Text(msg::kErrorCaption));
  // The refused attempt and then the retried one, which the radio accepts.
  QCOMPARE(served, (QStringList{"test command 0x4C: nak", "channel spacing 1"}));
  QVERIFY(stillOpen);
}

void ServiceDialogsTest::startUpFailureShowsNoDialog() {
  // The radio's test frequencies differ from the data's.
  services->ctx.image.working[area::TestPairs.offset + 8 * 3 + 2] ^= 0x01;
  // Closes the dialog if it ever shows; seen must stay 0.
  ModalWatcher<CTestModeDialog> watch([](CTestModeDialog* d) { d->reject(); });
  QVERIFY(!RunTestModeDialog(*services, nullptr));
  QCOMPARE(watch.seen, 0);
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kTestFreqMismatch});
  // Even a start-up that fails ends with "end" and closes the port.
  QCOMPARE(ServedSince(0).last(), QString("end"));
  QVERIFY(!services->ctx.session.Port().IsOpen());
}

void ServiceDialogsTest::adjustmentStepsAppliesAndStoresAnItem() {
  const AdjustModel& model = *AdjustModelFor(services->ctx.image.Model());
  const AdjustItem& first = model.items[0];  // the reference frequency: alone in its tab
  // The radio's byte for the item. The dialog shows values one above the byte, so one Right key
  // must apply stored + 1.
  const int stored = Radio().Memory()[area::Srgurn.offset + first.offset];
  // Collected inside the modal and checked after exec() returns. A QVERIFY inside the lambda would
  // only return from the lambda.
  struct Seen {
    bool automatic = false, painted = false, vco = false, current = false, txEnabled = false;
    int applied = -1;
    QString sliderName, sliderDescription;
    QStringList steps, closing;
    int longestStallMs = -1;
  } seen;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    seen.automatic = a->Automatic();
    QTRY_VERIFY(a->CurrentItem() != nullptr);
    seen.applied = a->AppliedValue();
    seen.txEnabled = a->TxButton()->isEnabled();
    // A screen reader names the slider by what it sets and tells which item that is.
    seen.sliderName = a->TrackBar()->accessibleName();
    seen.sliderDescription = a->TrackBar()->accessibleDescription();
    std::size_t mark = Mark();
    // Expected to serve "up"; Step(-3) serves "down 3". setValue(200) alone serves nothing: the
    // four expected commands leave no room for it, and Apply then sends it as "set 199".
    QTest::keyClick(a->TrackBar(), Qt::Key_Right);  // a key on the track bar steps at once
    a->Step(-3);
    a->TrackBar()->setValue(200);
    a->ApplyButton()->click();
    a->TxButton()->click();
    seen.steps = ServedSince(mark);
    // While it polls, the event loop keeps running: the longest gap between two ticks of a
    // 1 ms timer is the longest stall a user could notice.
    Radio().SetPacing(true);
    QElapsedTimer clock, sinceTick;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    clock.start();
    sinceTick.start();
    tick.start();
    while (clock.elapsed() < 2000) QTest::qWait(5);
    tick.stop();
    Radio().SetPacing(false);
    seen.longestStallMs = static_cast<int>(longest);
    // The current value label must show the 200 the handle was set to.
    seen.current = a->CurrentLabel()->text().endsWith(": 200");
    seen.vco = a->VcoBar()->value() > 0 && a->VcoBar()->text().endsWith(" V");
    seen.painted = test::Paints(a);
    SaveShot(a, "adjust_dialog.png");
    // Store is clicked before the mark, so `closing` covers only what reject sends.
    a->StoreButton()->click();
    mark = Mark();
    a->reject();
    seen.closing = ServedSince(mark);
  });
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    QListWidget* list = d->AdjustList();
    // The list must hold one row per adjustment group of the model.
    QCOMPARE(list->count(), static_cast<int>(model.groups.size()));
    d->OpenAdjustment(0);
    d->reject();
  }));
  // Printed for the record only; no limit is checked on it.
  qInfo("Longest stall of the event loop while the adjustment dialog polled: %d ms", seen.longestStallMs);
  QCOMPARE(adjust.seen, 1);
  QVERIFY(seen.automatic);  // firmware 2.00
  // The one Right key from the radio's value.
  QCOMPARE(seen.applied, stored + 1);
  QVERIFY(seen.txEnabled);
  QCOMPARE(seen.sliderName, services->ctx.Tr(msg::kAdjustApplied));
  QVERIFY2(seen.sliderDescription.startsWith(services->ctx.Tr(first.name)), qPrintable(seen.sliderDescription));
  // For a code of 10, arg gives "0a", toUpper "0X0A" and replace "0x0A": two upper-case hex digits
  // after a lower-case 0x, as the radio logs it.
  const QString code = QString("0x%1").arg(first.code, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
  QCOMPARE(seen.steps, (QStringList{"item " + code + " up", "item " + code + " down 3", "item " + code + " set 199",
                                    "item " + code + " transmit test on"}));
  QVERIFY(seen.current);
  QVERIFY(seen.vco);
  QVERIFY(seen.painted);
  // Store took the transmit test off first (the radio stores with the carrier down).
  QCOMPARE(seen.closing, QStringList{"item " + code + " stop"});
  // 0x1F wrote the applied value into the srgurn block, and the day was stamped.
  QCOMPARE(int(Radio().Memory()[area::Srgurn.offset + first.offset]), 199);
  QVERIFY(ServedSince(0).join(",").contains("date stamp"));
  QVERIFY(services->prompt.boxes.empty());
}

void ServiceDialogsTest::automaticSrgurnEndsOnAValueTheItemTakes_data() {
  // Whether the factory copy in the radio is erased to 0xFF before the search.
  QTest::addColumn<bool>("erased");
  QTest::newRow("factory copy") << false;
  QTest::newRow("factory copy erased") << true;
}

void ServiceDialogsTest::automaticSrgurnEndsOnAValueTheItemTakes() {
  QFETCH(bool, erased);
  const AdjustModel& model = *AdjustModelFor(services->ctx.image.Model());
  const AdjustItem& first = model.items[0];
  ImageBytes memory = Radio().Memory();
  // Erases the factory copy to 0xFF.
  if (erased) std::fill_n(memory.begin() + kFactorySrgurnCopy.offset, kFactorySrgurnCopy.size, 0xFF);
  const int factory = memory[kFactorySrgurnCopy.offset + first.offset];
  // The radio's working byte is moved away from where the search must end: to 120 if the copy is
  // erased, otherwise six above the factory byte.
  memory[area::Srgurn.offset + first.offset] = static_cast<std::uint8_t>(erased ? 120 : factory + 6);
  Radio().SetMemory(memory);
  // Where the search must stop, in shown values. With a factory copy, one above its byte. Erased,
  // the midpoint of the item's range plus one: a minimum of 1 and a maximum of 255 give (1 + 255)
  // / 2 + 1 = 129.
  const int found = erased ? (first.minimum + first.maximum) / 2 + 1 : factory + 1;
  struct Seen {
    QString reference, afterStore, afterStart, afterSearch, afterStep, afterTab;
    bool finished = false;
    int applied = 0;
  } seen;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    auto* status = a->findChild<QLabel*>(QStringLiteral("statusLine"));
    // Waits until the dialog has selected the first item before reading any label.
    QTRY_VERIFY(a->CurrentItem() == &first);
    seen.reference = a->findChild<QLabel*>(QStringLiteral("referenceValue"))->text();
    // Store must put the stored line in the status label; starting the search then clears it.
    QTest::mouseClick(a->StoreButton(), Qt::LeftButton);
    seen.afterStore = status->text();
    QTest::mouseClick(a->AutoStartButton(), Qt::LeftButton);
    seen.afterStart = status->text();
    // The radio steps once each time the dialog looks: a few polls.
    seen.finished = QTest::qWaitFor([a] { return a->AutoStartButton()->isEnabled(); }, 15 * kAdjustPollMs * 4);
    seen.applied = a->AppliedValue();
    seen.afterSearch = status->text();
    a->Step(1);
    seen.afterStep = status->text();
    QTest::mouseClick(a->StoreButton(), Qt::LeftButton);
    // Switching tabs must also leave the status line empty.
    a->Tabs()->setCurrentIndex(1);
    seen.afterTab = status->text();
    a->reject();
  });
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    d->OpenAdjustment(0);
    d->reject();
  }));
  QCOMPARE(adjust.seen, 1);
  const AppContext& c = services->ctx;
  // An erased reference byte is no value to go back to.
  QCOMPARE(seen.reference, erased ? QString() : c.Tr(msg::kAdjustReferenceLabel) + ": " + QString::number(factory + 1));
  QCOMPARE(seen.afterStore, c.Tr(msg::kAdjustStored));
  QCOMPARE(seen.afterStart, QString());
  QVERIFY2(seen.finished, "automatic srgurn kept running");
  QCOMPARE(seen.applied, found);
  QCOMPARE(seen.afterSearch, c.Tr(msg::kAdjustAutoDone));
  QCOMPARE(seen.afterStep, QString());  // the stored line went with the value it spoke of
  QCOMPARE(seen.afterTab, QString());
  QVERIFY(!Radio().Bench().autoSrgurn);
}

void ServiceDialogsTest::adjustmentWithoutAutomaticSrgurnOnOlderFirmware() {
  VirtualRadioConfig config;
  // Older than the firmware 2.00 the other adjustment test relies on, so the dialog must open
  // without its automatic controls.
  config.firmware = "1.30";
  StartRadio(config);
  bool automatic = true, noAuto = false;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    automatic = a->Automatic();
    // Neither the start button nor the VCO bar may be created at all.
    noAuto = a->AutoStartButton() == nullptr && a->VcoBar() == nullptr;
    a->reject();
  });
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    d->OpenAdjustment(2);
    d->reject();
  }));
  QCOMPARE(adjust.seen, 1);
  QVERIFY(!automatic);
  QVERIFY(noAuto);
}

void ServiceDialogsTest::cancelInTheAdjustmentDialogEndsTestMode() {
  const AdjustItem& item = AdjustModelFor(services->ctx.image.Model())->items[0];
  bool testDialogClosed = false;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    QTRY_VERIFY(a->CurrentItem() != nullptr);
    // Keys the transmit test, then makes the radio refuse the item's own code once with Cancel
    // queued. The Step(1) that follows fails, and Cancel must close both dialogs.
    a->TxButton()->click();
    Radio().SetFaults({Fault{FaultKind::kNak, LineStep::kTest, item.code, 1}});
    services->prompt.answers = {Answer::kCancel};
    a->Step(1);
  });
  const std::size_t mark = Mark();
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    QObject::connect(d, &QDialog::finished, [&] { testDialogClosed = true; });
    // Nothing here closes the dialog: `finished` must come from the Cancel in the adjustment
    // dialog.
    d->OpenAdjustment(0);
  }));
  QCOMPARE(adjust.seen, 1);
  QVERIFY(testDialogClosed);
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kTestActionFailed});
  const QStringList served = ServedSince(mark);
  const QString code = QString("0x%1").arg(item.code, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
  // The transmit test went off and the item stopped before test mode ended.
  QVERIFY2(served.indexOf("item " + code + " transmit test off") > served.indexOf("item " + code + " transmit test on"),
           qPrintable(served.join(", ")));
  // The item's stop must be served before "end".
  QVERIFY(served.indexOf("item " + code + " stop") < served.indexOf("end"));
  QCOMPARE(served.last(), QString("end"));
  QVERIFY(!services->ctx.session.Port().IsOpen());
}

namespace {

// Types into a cell as a user does: the first key opens the cell's editor, Enter ends it.
void TypeIntoCell(QTableWidget* grid, int row, int column, const QString& text) {
  // The first key, sent to the focused grid on the current cell, opens the cell's editor. `text`
  // must not be empty.
  grid->setFocus();
  grid->setCurrentCell(row, column);
  QTest::keyClick(grid, text.at(0).toLatin1());
  // The editor has taken focus; if focus is still on the grid, no editor opened.
  QWidget* editor = QApplication::focusWidget();
  QVERIFY(editor != nullptr && editor != grid);
  // The remaining characters; for a one-character text this types nothing before Enter.
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_COMPARE(QApplication::focusWidget(), grid);  // the view ends the edit from its event loop
}

}  // namespace

void ServiceDialogsTest::srgurnDialogStaysOpenThroughEveryTransfer() {
  Files files(services->prompt);
  const ImageBytes radioBefore = Radio().Memory();
  // The rows' items, in grid order, giving each row's offset in the srgurn block.
  const auto items = SrgurnItems();
  const std::string saved = home->path().toStdString() + "/edited.tun";
  const std::string otherPath = home->path().toStdString() + "/other.tun";
  // A file whose every value is 0x22, shown as 0x22 + 1 = 35 once opened.
  TuningData other;
  other.values.fill(0x22);
  QCOMPARE(WriteTuningFile(other, otherPath), kFileOk);
  bool busySeen = false;
  auto value = [](CSrgurnDialog* d, int row) { return d->Grid()->item(row, CSrgurnDialog::kValueColumn)->text(); };
  // Fails on a disabled button rather than clicking it, naming the button in the message.
  auto click = [](CSrgurnDialog* d, const char* button) {
    QPushButton* b = d->Button(button);
    QVERIFY2(b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
  };

  // Each step runs from the dialog's own exec(); one that ended it would leave the rest.
  test::ModalScript<CSrgurnDialog> script({
      [&](CSrgurnDialog* d) {
        // Before any read, the grid already has one row per item, empty values and writing
        // disabled.
        QCOMPARE(d->Grid()->rowCount(), kSrgurnItemCount);
        QVERIFY(value(d, 0).isEmpty());
        QVERIFY(!d->Button("writeButton")->isEnabled());
        // Busy while it talks to the radio: nothing can close it.
        QObject::connect(d, &CSrgurnDialog::TransferStarting, d, [&busySeen, d] {
          busySeen = d->Busy() && !d->Button("closeButton")->isEnabled() &&
                     !(d->windowHandle()->flags() & Qt::WindowCloseButtonHint);
          // reject while busy must be refused. If it closed the dialog, the next steps would never
          // run and Finished() would fail.
          d->reject();
        });
        click(d, "readButton");
      },
      [&](CSrgurnDialog* d) {
        QVERIFY(busySeen);
        QVERIFY(services->prompt.Saw(msg::kReadDone));
        QVERIFY(d->windowHandle()->flags() & Qt::WindowCloseButtonHint);
        for (int r : {0, 2, 53}) {
          const int offset = items[static_cast<std::size_t>(r)].offset;
          // Each row shows its radio byte plus one.
          QCOMPARE(value(d, r), QString::number(radioBefore[area::Srgurn.offset + offset] + 1));
        }
        QVERIFY(!d->SerialField()->text().isEmpty());
        QVERIFY(test::Paints(d));
        SaveShot(d, "srgurn_dialog.png");
        // An edit changes the dialog's copy only.
        TypeIntoCell(d->Grid(), 0, CSrgurnDialog::kValueColumn, "200");
        // Row 0 holds values[47]; typing 200 stores 199 in the dialog's copy, and the radio's
        // memory is untouched.
        QCOMPARE(int(d->Document().data.values[47]), 199);
        QVERIFY(Radio().Memory() == radioBefore);
        // A cancelled write sends nothing and keeps the edit.
        services->prompt.boxes.clear();
        services->prompt.answers = {Answer::kCancel};
        // Cancel to the write question must send nothing and keep the edit.
        click(d, "writeButton");
      },
      [&](CSrgurnDialog* d) {
        QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kSrgurnWriteQuestion});
        QCOMPARE(value(d, 0), QString("200"));
        QVERIFY(Radio().Memory() == radioBefore);
        // So a read asks about the unsaved edit; Cancel keeps it.
        services->prompt.boxes.clear();
        services->prompt.answers = {Answer::kCancel};
        click(d, "readButton");
      },
      [&](CSrgurnDialog* d) {
        QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kSaveChanges});
        QCOMPARE(value(d, 0), QString("200"));
        // Open with unsaved values: Yes saves them first (Save As), then the chosen file opens.
        services->prompt.boxes.clear();
        // Yes to the save question: the first queued path receives the edit, then the second
        // queued path opens.
        services->prompt.answers = {Answer::kYes};
        files.savePaths = {saved};
        files.openPaths = {otherPath};
        click(d, "openButton");
        QCOMPARE(services->prompt.Numbers().front(), msg::kSaveChanges);
        QVERIFY(QString::fromStdString(services->prompt.boxes.front().text).endsWith("qrt506M.tun\"?"));
        TuningData back;
        QCOMPARE(ReadTuningFile(back, saved), kFileOk);
        // The saved file holds the 199 typed before.
        QCOMPARE(int(back.values[47]), 199);
        QCOMPARE(value(d, 0), QString::number(0x22 + 1));
        QCOMPARE(d->FileField()->text(), QString::fromStdString(otherPath));
        // Reopen the saved file (nothing unsaved now: no question).
        services->prompt.boxes.clear();
        files.openPaths = {saved};
        click(d, "openButton");
        // After a fresh open nothing is unsaved, so opening again asks nothing.
        QVERIFY(services->prompt.boxes.empty());
        QCOMPARE(value(d, 0), QString("200"));
        // Save writes to the file in force, asking before it replaces it.
        TypeIntoCell(d->Grid(), 0, CSrgurnDialog::kValueColumn, "150");
        services->prompt.answers = {Answer::kOk};
        // The file in force already exists, so Save asks before replacing it; the queued OK lets
        // it replace.
        click(d, "saveButton");
        QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kFileExists});
        QCOMPARE(ReadTuningFile(back, saved), kFileOk);
        // 150 typed, 149 written.
        QCOMPARE(int(back.values[47]), 149);
        // Write: the radio asks first, Cancel being the default, with both serial numbers.
        services->prompt.boxes.clear();
        services->prompt.answers = {Answer::kOk};
        click(d, "writeButton");
      },
      [&](CSrgurnDialog* d) {
        QVERIFY(!services->prompt.boxes.empty());
        const MessageBox question = services->prompt.boxes.front();
        QCOMPARE(question.number, msg::kSrgurnWriteQuestion);
        // The write question must default to Cancel.
        QCOMPARE(question.defaultAnswer, Answer::kCancel);
        QVERIFY(QString::fromStdString(question.text).contains(services->ctx.Tr(msg::kSrgurnRadioSerial)));
        QVERIFY(services->prompt.Saw(msg::kWriteDone));
        const ImageBytes radioNow = Radio().Memory();
        QCOMPARE(int(radioNow[area::Srgurn.offset + 47]), 149);
        // Every byte before the srgurn block must match the radio's memory from before the write.
        QVERIFY2(std::equal(radioNow.begin(), radioNow.begin() + area::Srgurn.offset, radioBefore.begin()),
                 "only the srgurn block is written");
        QCOMPARE(value(d, 0), QString("150"));
        services->prompt.boxes.clear();
        click(d, "restoreButton");
      },
      [&](CSrgurnDialog* d) {
        // Restore brings back the radio's factory values, and the list shows them.
        QVERIFY(services->prompt.Saw(msg::kRestored));
        const ImageBytes radioNow = Radio().Memory();
        // The radio's bytes from the srgurn block to the end must equal the factory copy as it was
        // in the memory read at the start.
        QVERIFY(std::equal(radioNow.begin() + area::Srgurn.offset, radioNow.end(),
                           radioBefore.begin() + kFactorySrgurnCopy.offset));
        for (int r : {0, 2, 53}) {
          const int offset = items[static_cast<std::size_t>(r)].offset;
          QCOMPARE(value(d, r), QString::number(radioNow[area::Srgurn.offset + offset] + 1));
        }
        QVERIFY(!d->Document().Modified());
        // The restore closed the port when it finished.
        QVERIFY(!services->ctx.session.Port().IsOpen());
        // An edit, then Escape: the question of Read and Open; Cancel keeps dialog and edit.
        TypeIntoCell(d->Grid(), 0, CSrgurnDialog::kValueColumn, "120");
        services->prompt.boxes.clear();
        services->prompt.answers = {Answer::kCancel};
        // With an edit, Escape asks like Read and Open; Cancel keeps the dialog and the edit.
        QTest::keyClick(d->Grid(), Qt::Key_Escape);
        QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kSaveChanges});
        QVERIFY(d->isVisible());
        QCOMPARE(value(d, 0), QString("120"));
        // Restore asks too, since the list is about to show the radio's values; No goes on.
        services->prompt.boxes.clear();
        services->prompt.answers = {Answer::kNo};
        // Restore would replace the list, so it asks too; No lets it go on without saving.
        click(d, "restoreButton");
      },
      [&](CSrgurnDialog* d) {
        QCOMPARE(services->prompt.Numbers().front(), msg::kSaveChanges);
        QCOMPARE(value(d, 0), QString::number(Radio().Memory()[area::Srgurn.offset + 47] + 1));
        // Edited again, Close and No: the dialog goes without saving.
        TypeIntoCell(d->Grid(), 0, CSrgurnDialog::kValueColumn, "121");
        services->prompt.boxes.clear();
        services->prompt.answers = {Answer::kNo};
        // No to the closing question. RunSrgurnDialog then returns, and only this one question
        // remains in the record.
        click(d, "closeButton");
      },
  });
  RunSrgurnDialog(*services, files, nullptr);
  // Ran() reports how many steps ran before the dialog closed, for the message.
  QVERIFY2(script.Finished(), qPrintable(QString("the dialog closed after step %1").arg(script.Ran())));
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kSaveChanges});
}

void ServiceDialogsTest::srgurnRestoreThatCannotReadBackEmptiesTheList() {
  Files files(services->prompt);
  test::ModalScript<CSrgurnDialog> script({
      [&](CSrgurnDialog* d) { QTest::mouseClick(d->Button("readButton"), Qt::LeftButton); },
      [&](CSrgurnDialog* d) {
        QVERIFY(!d->Grid()->item(0, CSrgurnDialog::kValueColumn)->text().isEmpty());
        // The radio restores, then fails the read of its srgurn block.
        Radio().SetFaults({Fault{FaultKind::kNak, LineStep::kReadBlock, std::uint16_t{0x7C0}, 1}});
        services->prompt.boxes.clear();
        QTest::mouseClick(d->Button("restoreButton"), Qt::LeftButton);
      },
      [&](CSrgurnDialog* d) {
        Radio().SetFaults({});
        QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kSrgurnRestoredNotRead});
        // Every value row must be emptied, not left showing values the radio no longer holds.
        for (int r = 0; r < kSrgurnItemCount; ++r)
          QVERIFY(d->Grid()->item(r, CSrgurnDialog::kValueColumn)->text().isEmpty());
        QVERIFY(!d->Button("writeButton")->isEnabled());
        // Nothing is left to save: Escape closes without a question.
        services->prompt.boxes.clear();
        // Escape on an empty list closes without asking, leaving the record empty.
        QTest::keyClick(d->Grid(), Qt::Key_Escape);
      },
  });
  RunSrgurnDialog(*services, files, nullptr);
  QVERIFY(script.Finished());
  QVERIFY(services->prompt.boxes.empty());
}

void ServiceDialogsTest::srgurnGridNamesEveryRowAndTakesTheAdjustmentsRange() {
  Files files(services->prompt);
  TuningData data;
  data.values.fill(0x40);
  const std::string path = home->path().toStdString() + "/values.tun";
  QCOMPARE(WriteTuningFile(data, path), kFileOk);
  const auto cell = [](CSrgurnDialog* d, int row, int column) { return d->Grid()->item(row, column)->text(); };
  test::ModalScript<CSrgurnDialog> script({
      [&](CSrgurnDialog* d) {
        // Nothing read or opened: nothing to keep either.
        for (const char* name : {"saveAsButton", "saveButton", "writeButton"})
          QVERIFY2(!d->Button(name)->isEnabled(), name);
        const std::string zeros = home->path().toStdString() + "/zeros.tun";
        files.savePaths = {zeros};
        // Called directly, bypassing the disabled button: the queued path must stay unused and no
        // file may appear.
        d->SaveAs();
        QCOMPARE(files.savePaths.size(), std::size_t(1));
        QVERIFY(!QFile::exists(QString::fromStdString(zeros)));
        // Each row says what it is: its group, its function and its point.
        const QString sensitivity = services->ctx.Tr(msg::kAdjustRxSensitivity);
        for (int row : {2, 5, 7}) QCOMPARE(cell(d, row, 0), sensitivity);
        QCOMPARE(cell(d, 2, 1), services->ctx.Tr(msg::kAdjustBandPass));
        QCOMPARE(cell(d, 5, 1), services->ctx.Tr(msg::kAdjustImageRejection));
        QCOMPARE(cell(d, 5, 2), services->ctx.Tr(msg::kAdjustLevelLow));
        QCOMPARE(cell(d, 53, 0), services->ctx.Tr(msg::kAdjustTxPower));
        // Every value in this file is 0x40, shown as 65.
        files.openPaths = {path};
        QTest::mouseClick(d->Button("openButton"), Qt::LeftButton);
        QVERIFY(d->Button("saveAsButton")->isEnabled());
        // The values the adjustment takes, 1-255 (the battery warning 41-221), no more: a
        // value outside is refused with the item and its range, and the cell shows the old one.
        const int value = CSrgurnDialog::kValueColumn;
        services->prompt.boxes.clear();
        // 256 is above the row's range: one box, and the cell goes back to 65.
        TypeIntoCell(d->Grid(), 0, value, "256");
        QCOMPARE(cell(d, 0, value), QString::number(0x40 + 1));
        QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kSrgurnValueOutOfRange});
        const QString refused = QString::fromStdString(services->prompt.boxes.back().text);
        // The refusal must start with the typed value and name the row's function from column 1
        // and its range.
        QVERIFY2(refused.startsWith("256 ") && refused.contains(cell(d, 0, 1)) && refused.contains("from 1 to 255"),
                 qPrintable(refused));
        TypeIntoCell(d->Grid(), 0, value, "255");
        // 255, the top of the range, stores 254.
        QCOMPARE(int(d->Document().data.values[47]), 254);
        services->prompt.boxes.clear();
        // Row 1 holds values[0] with the narrower range 41–221: 222 is refused and the byte stays
        // 0x40.
        TypeIntoCell(d->Grid(), 1, value, "222");
        QCOMPARE(int(d->Document().data.values[0]), 0x40);
        QVERIFY(QString::fromStdString(services->prompt.boxes.back().text).contains("from 41 to 221"));
        TypeIntoCell(d->Grid(), 1, value, "abc");
        // Text that is not a number is refused with a box too, making the second since the clear.
        QCOMPARE(services->prompt.boxes.size(), std::size_t{2});
        TypeIntoCell(d->Grid(), 1, value, "221");
        // 221, the top of row 1's range, stores 220.
        QCOMPARE(int(d->Document().data.values[0]), 220);
        services->prompt.answers = {Answer::kNo};  // the save question of the closing
        d->reject();
      },
  });
  RunSrgurnDialog(*services, files, nullptr);
  QVERIFY(script.Finished());
}

void ServiceDialogsTest::srgurnValuesShowWholeInEveryLanguage_data() {
  QTest::addColumn<QString>("language");
  // Each row loads one language file, and the screenshot is named after the row's tag.
  QTest::newRow("English") << "qrt506M_en.lng";
  QTest::newRow("German") << "qrt506M_gr.lng";
}

// The names take what their language needs; the value column still ends inside the grid's
// view, wide enough for its heading and for a value of three digits.
void ServiceDialogsTest::srgurnValuesShowWholeInEveryLanguage() {
  QFETCH(QString, language);
  // Services of their own, loaded with the row's language; loaded must be true or the sizes mean
  // nothing.
  test::TestServices local(language.toLatin1().constData());
  QVERIFY(local.loaded);
  TuningData data;
  data.values.fill(135);  // shown as 136
  const std::string path = home->path().toStdString() + "/wide.tun";
  QCOMPARE(WriteTuningFile(data, path), kFileOk);
  Files files(local.prompt);
  QStringList problems;
  ModalWatcher<CSrgurnDialog> watch([&](CSrgurnDialog* d) {
    QTRY_VERIFY(d->HasValues());
    QTableWidget* grid = d->Grid();
    const int value = CSrgurnDialog::kValueColumn;
    // The value column's right edge in viewport coordinates must not pass the viewport's width.
    const int right = grid->columnViewportPosition(value) + grid->columnWidth(value);
    if (right > grid->viewport()->width())
      problems << QString("the value column ends at %1 in a view of %2").arg(right).arg(grid->viewport()->width());
    if (grid->columnWidth(value) < grid->horizontalHeader()->sectionSizeHint(value))
      problems << "the value heading is cut";
    const QFontMetrics metrics(grid->font());
    // Each value's text width plus 6 pixels of margin must fit the column.
    for (int row = 0; row < grid->rowCount(); ++row)
      if (metrics.horizontalAdvance(grid->item(row, value)->text()) + 6 > grid->columnWidth(value))
        problems << QString("row %1 cuts %2").arg(row).arg(grid->item(row, value)->text());
    if (grid->item(0, value)->text() != QLatin1String("136")) problems << "row 0 shows " + grid->item(0, value)->text();
    test::SaveShot(d, QStringLiteral("srgurn_dialog_%1.png").arg(QTest::currentDataTag()));
    d->reject();
  });
  // Handing the path opens the file at start, which HasValues then waits for.
  RunSrgurnDialog(local, files, nullptr, path);
  QCOMPARE(watch.seen, 1);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
}

QTEST_MAIN(ServiceDialogsTest)
#include "service_dialogs_test.moc"
