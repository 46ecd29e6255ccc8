// Test mode and its adjustment dialog used as a technician uses them: keys, clicks and the
// wheel on the track bars, Enter in a field while the radio is silent, the transmitter
// keyed while other controls are used. The dialogs run modal through exec(), against the
// in-process virtual radio, which refuses and records what a real radio would not take.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>
#include <memory>

#include "comm/operations.h"
#include "editors_test_support.h"
#include "lang/messages.h"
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

std::size_t Mark() { return Radio().Log().commands.size(); }
QStringList ServedSince(std::size_t mark) {
  const RadioLog log = Radio().Log();
  QStringList out;
  for (std::size_t i = mark; i < log.commands.size(); ++i) out << QString::fromStdString(log.commands[i]);
  return out;
}
// What the radio refused (its timing notes are another matter).
QString Refusals() {
  QStringList out;
  for (const ViolationEntry& v : Radio().Log().violations)
    if (v.kind == Violation::kRefused) out << QString::fromStdString(v.detail);
  return out.join("; ");
}
QString Code(const AdjustItem& item) {
  return QString("0x%1").arg(item.code, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
}

// Message boxes are the real ones, as a user meets them.
class RealBoxes : public test::TestServices {
 public:
  Prompt* MessagePrompt() override { return nullptr; }
};

// Visible message boxes.
QList<QMessageBox*> OpenBoxes() {
  QList<QMessageBox*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* b = qobject_cast<QMessageBox*>(w); b != nullptr && b->isVisible()) boxes << b;
  return boxes;
}

}  // namespace

class TestModeTest : public QObject, test::RadioFixture {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void aTrackBarKeyOrClickIsOneStepFromTheRadiosValue();
  void theVolumeBarOpensWhereTheRadioIs();
  void enterInAFieldOfASilentRadioAsksOnce();
  void nothingIsSentThatTheRadioRefusesWhileKeyed();
  void aListSendsOnceHoweverItsEntryIsChosen();
  void aSteppedChannelGoesToTheRadioAtOnce();

 private:
  // Runs Test Mode; `act` drives the dialog while it is open (it must close it).
  bool RunTestMode(const std::function<void(CTestModeDialog*)>& act);
  // Opens the first adjustment group as a user does: Enter on the list.
  static void OpenFirstGroup(CTestModeDialog* d);
};

void TestModeTest::initTestCase() { MakeHome(); }

void TestModeTest::init() {
  MakeServices();
  StartRadio({}, true);
  TakeRadioMemory();
}

void TestModeTest::cleanup() { Stop(); }

bool TestModeTest::RunTestMode(const std::function<void(CTestModeDialog*)>& act) {
  ModalWatcher<CTestModeDialog> watch(act);
  const bool started = RunTestModeDialog(*services, nullptr);
  return started && watch.seen == 1;
}

void TestModeTest::OpenFirstGroup(CTestModeDialog* d) {
  d->AdjustList()->setFocus();
  d->AdjustList()->setCurrentRow(0);
  QTest::keyClick(d->AdjustList(), Qt::Key_Return);
}

void TestModeTest::aTrackBarKeyOrClickIsOneStepFromTheRadiosValue() {
  const AdjustItem& item = AdjustModelFor(services->ctx.image.Model())->items[0];
  const QString code = Code(item);
  QStringList failures;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    QTRY_VERIFY(a->CurrentItem() != nullptr);
    QSlider* bar = a->TrackBar();
    bar->setFocus();

    // Where the handle was left, what a user then does, what the radio hears and holds.
    struct Step {
      const char* what;
      std::function<void()> leaveHandle;
      std::function<void()> act;
      QStringList served;
      int change;
    };
    auto key = [bar](Qt::Key k) { return [bar, k] { QTest::keyClick(bar, k); }; };
    auto wheel = [bar](int delta) {
      return [bar, delta] {
        const QPoint at = bar->rect().center();
        QWheelEvent e(at, bar->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
        QApplication::sendEvent(bar, &e);
      };
    };
    auto drag = [bar](int to) {
      return [bar, to] {
        bar->setSliderDown(true);
        bar->setSliderPosition(to);
        bar->setSliderDown(false);
      };
    };
    // A click on the groove, far from the handle on the side asked.
    auto click = [bar](bool right) {
      return [bar, right] {
        const QPointF at(right ? bar->width() - 15 : 15, 6);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
          QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
          QApplication::sendEvent(bar, &e);
        }
      };
    };
    const Step steps[] = {
        {"Right", nullptr, key(Qt::Key_Right), {"item " + code + " up"}, +1},
        {"Left after End", key(Qt::Key_End), key(Qt::Key_Left), {"item " + code + " down"}, -1},
        {"Right after Home", key(Qt::Key_Home), key(Qt::Key_Right), {"item " + code + " up"}, +1},
        {"Right after the wheel", wheel(-360), key(Qt::Key_Right), {"item " + code + " up"}, +1},
        {"Page Down after a drag up", drag(250), key(Qt::Key_PageDown), {"item " + code + " down 10"}, -10},
        {"Page Up after a drag down", drag(2), key(Qt::Key_PageUp), {"item " + code + " up 10"}, +10},
        {"a click right of the handle", nullptr, click(true), {"item " + code + " up 10"}, +10},
        {"a click left of the handle", nullptr, click(false), {"item " + code + " down 10"}, -10},
        {"End alone", nullptr, key(Qt::Key_End), {}, 0},
    };
    for (const Step& s : steps) {
      const int before = a->AppliedValue();
      if (s.leaveHandle) s.leaveHandle();
      const std::size_t mark = Mark();
      s.act();
      QCoreApplication::processEvents();
      const QStringList got = ServedSince(mark);
      const int expected = before + s.change;
      if (got != s.served) failures << QString("%1: sent %2").arg(s.what, got.join(", "));
      if (a->AppliedValue() != expected)
        failures << QString("%1: applied %2, not %3").arg(s.what).arg(a->AppliedValue()).arg(expected);
      if (s.change != 0 && bar->value() != expected)
        failures << QString("%1: the handle shows %2, not %3").arg(s.what).arg(bar->value()).arg(expected);
    }
    a->reject();
  });
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    OpenFirstGroup(d);
    d->reject();
  }));
  QCOMPARE(adjust.seen, 1);
  QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
  QVERIFY2(Refusals().isEmpty(), qPrintable(Refusals()));
}

void TestModeTest::theVolumeBarOpensWhereTheRadioIs() {
  QList<int> opened, radio;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    opened << a->VolumeBar()->value();
    a->VolumeBar()->setFocus();
    // First visit: End (to 31); second: Home (to 0).
    QTest::keyClick(a->VolumeBar(), opened.size() == 1 ? Qt::Key_End : Qt::Key_Home);
    radio << Radio().Bench().receiveVolume;
    a->reject();
  });
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    OpenFirstGroup(d);
    OpenFirstGroup(d);
    d->reject();
  }));
  QCOMPARE(adjust.seen, 2);
  QCOMPARE(opened, (QList<int>{kReceiveVolumeAtEntry, kReceiveVolumeMax}));
  QCOMPARE(radio, (QList<int>{kReceiveVolumeMax, 0}));
}

void TestModeTest::enterInAFieldOfASilentRadioAsksOnce() {
  RealBoxes realBoxes;
  realBoxes.ctx.session.Port().SetDeviceFactory(VirtualAwareFactory());
  realBoxes.ctx.session.Port().SetPort(kVirtualPort);
  realBoxes.ctx.image.working = Radio().Memory();
  realBoxes.ctx.image.MarkSaved();
  struct Field {
    const char* what;
    QSpinBox* (CTestModeDialog::*field)() const;
    std::uint8_t command;
  };
  for (const Field& f : {Field{"channel", &CTestModeDialog::ChannelField, 0x10},
                         Field{"signalling", &CTestModeDialog::SignallingField, 0x11}}) {
    // The radio hears the command and says nothing.
    int mostBoxes = 0;
    bool closed = false;
    QTimer watch;
    watch.setInterval(20);
    int ticksWithBox = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      const QList<QMessageBox*> boxes = OpenBoxes();
      mostBoxes = std::max(mostBoxes, static_cast<int>(boxes.size()));
      if (boxes.isEmpty()) return;
      // Long enough for a second box to stack up, then Cancel on the box in front.
      if (++ticksWithBox < 25) return;
      ticksWithBox = 0;
      QMessageBox* front = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (front != nullptr) front->button(QMessageBox::Cancel)->click();
    });
    ModalWatcher<CTestModeDialog> dialog([&](CTestModeDialog* d) {
      QObject::connect(d, &QDialog::finished, [&] { closed = true; });
      Radio().SetFaults({Fault{FaultKind::kNoAnswer, LineStep::kTest, f.command, 0}});
      watch.start();
      QSpinBox* field = (d->*f.field)();
      field->setFocus();
      field->selectAll();
      QTest::keyClicks(field, "2");
      QTest::keyClick(field, Qt::Key_Return);
    });
    QVERIFY(RunTestModeDialog(realBoxes, nullptr));
    QTRY_VERIFY(OpenBoxes().isEmpty());
    watch.stop();
    QCOMPARE(dialog.seen, 1);
    QVERIFY2(mostBoxes == 1, qPrintable(QString("%1: %2 boxes at once").arg(f.what).arg(mostBoxes)));
    QVERIFY(closed);  // Cancel ends test mode
    QCOMPARE(ServedSince(0).last(), QString("end"));
    Radio().SetFaults({});
  }
}

void TestModeTest::nothingIsSentThatTheRadioRefusesWhileKeyed() {
  const AdjustModel& model = *AdjustModelFor(services->ctx.image.Model());
  const AdjustItem& item = model.items[0];  // aligned on the carrier
  QVERIFY(item.transmit);
  bool channelLocked = false, carrierDownInAdjustment = false, stored = false;
  QStringList storing;
  ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* a) {
    QTRY_VERIFY(a->CurrentItem() != nullptr);
    carrierDownInAdjustment = !Radio().Bench().transmitting;
    a->TxButton()->click();
    const std::size_t mark = Mark();
    a->StoreButton()->click();
    storing = ServedSince(mark);
    stored = !a->TxButton()->isChecked();
    a->reject();
  });
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    d->TransmitButton()->click();
    QVERIFY(Radio().Bench().transmitting);
    channelLocked = !d->ChannelField()->isEnabled();
    OpenFirstGroup(d);
    d->reject();
  }));
  QCOMPARE(adjust.seen, 1);
  QVERIFY(channelLocked);
  QVERIFY(carrierDownInAdjustment);
  QVERIFY(stored);
  QCOMPARE(storing.mid(0, 2), (QStringList{"item " + Code(item) + " transmit test off", "store adjustments"}));
  QVERIFY2(Refusals().isEmpty(), qPrintable(Refusals()));
  QVERIFY(services->prompt.boxes.empty());
}

void TestModeTest::aListSendsOnceHoweverItsEntryIsChosen() {
  QStringList arrow, typed, clicked, same, reader, wheel;
  // Picks entry `row` of the open list with the mouse, as a user does.
  const auto pick = [](QComboBox* box, int row) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
  };
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    QComboBox* spacing = d->Spacing();
    spacing->setFocus();
    std::size_t mark = Mark();
    QTest::keyClick(spacing, Qt::Key_Down);  // on the closed list
    arrow = ServedSince(mark);
    mark = Mark();
    QTest::keyClicks(d->Power(), d->Power()->itemText(1).left(1));  // the first letter of "Low"
    typed = ServedSince(mark);
    mark = Mark();
    pick(spacing, 2);
    clicked = ServedSince(mark);
    mark = Mark();
    pick(spacing, 2);  // the entry it shows already, which the radio need not hold
    same = ServedSince(mark);
    mark = Mark();
    spacing->setCurrentIndex(0);  // as an assistive technology sets it, without an activation
    QTRY_VERIFY(!ServedSince(mark).isEmpty());
    QTest::qWait(50);
    reader = ServedSince(mark);
    mark = Mark();
    QWheelEvent down(QPointF(5, 5), spacing->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spacing, &down);
    wheel = ServedSince(mark);
    d->reject();
  }));
  QCOMPARE(arrow, QStringList{"channel spacing 1"});
  QCOMPARE(typed, QStringList{"transmit power off"});
  QCOMPARE(clicked, QStringList{"channel spacing 2"});
  QCOMPARE(same, QStringList{"channel spacing 2"});
  QCOMPARE(reader, QStringList{"channel spacing 0"});
  QCOMPARE(wheel, QStringList{"channel spacing 1"});
  QVERIFY2(Refusals().isEmpty(), qPrintable(Refusals()));
}

void TestModeTest::aSteppedChannelGoesToTheRadioAtOnce() {
  // Test channel 3 holds no frequency (in the radio and the data): the steps pass over it.
  ImageBytes memory = Radio().Memory();
  std::fill_n(memory.begin() + area::TestPairs.offset + 8 * 2, 8, std::uint8_t{0xFF});
  Radio().SetMemory(memory);
  TakeRadioMemory();
  QStringList up, over, wheel, typing, typed, dead;
  int shownAfterFailure = 0;
  QVERIFY(RunTestMode([&](CTestModeDialog* d) {
    QSpinBox* channel = d->ChannelField();
    channel->setFocus();
    std::size_t mark = Mark();
    QTest::keyClick(channel, Qt::Key_Up);
    up = ServedSince(mark);
    mark = Mark();
    QTest::keyClick(channel, Qt::Key_Up);
    over = ServedSince(mark);
    mark = Mark();
    QWheelEvent down(QPointF(5, 5), channel->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(channel, &down);
    wheel = ServedSince(mark);
    // Typing is sent once it is finished, not digit by digit.
    mark = Mark();
    channel->selectAll();
    QTest::keyClicks(channel, "12");
    typing = ServedSince(mark);
    QTest::keyClick(channel, Qt::Key_Return);
    typed = ServedSince(mark);
    // A radio that died is reported at the step, not when the field is left.
    Radio().SetFaults({Fault{FaultKind::kNoAnswer, LineStep::kTest, std::uint16_t{0x10}, 0}});
    mark = Mark();
    services->prompt.boxes.clear();
    QTest::keyClick(channel, Qt::Key_Down);
    dead = ServedSince(mark);
    shownAfterFailure = channel->value();
  }));
  Radio().SetFaults({});
  QCOMPARE(up, QStringList{"test channel 2"});
  QCOMPARE(over, QStringList{"test channel 4"});
  QCOMPARE(wheel, QStringList{"test channel 2"});
  QVERIFY2(typing.isEmpty(), qPrintable(typing.join(", ")));
  QCOMPARE(typed, QStringList{"test channel 12"});
  QVERIFY2(!dead.isEmpty() && dead.first().startsWith("test command 0x10"), qPrintable(dead.join(", ")));
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kTestActionFailed});
  QCOMPARE(shownAfterFailure, 12);  // the channel the radio was left on
  QCOMPARE(ServedSince(0).last(), QString("end"));
}

QTEST_MAIN(TestModeTest)
#include "radio_test_dialog_test.moc"
