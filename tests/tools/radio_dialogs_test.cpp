// The radio dialogs against the in-process virtual radio, through the real serial code:
// a full read and write, the password dialog, the busy state during a transfer, the
// port dialog and the radio information. Screenshots of the read dialog during its
// transfer and of the port dialog are left in the working folder.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

#include "app_test_support.h"
#include "comm/operations.h"
#include "comm/support_report.h"
#include "editors_test_support.h"
#include "history/history_flows.h"
#include "history/history_store.h"
#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_doctor.h"
#include "lang/msg_history.h"
#include "lang/msg_station.h"
#include "lang/msg_tools.h"
#include "model/channels.h"
#include "model/item_access.h"
#include "model/layout.h"
#include "print/report_printer.h"
#include "radio_fixture.h"
#include "sim/virtual_port.h"
#include "tools/busy_dialog.h"
#include "tools/password_dialog.h"
#include "tools/port_dialog.h"
#include "tools/radio_dialogs.h"
#include "tools/radio_info_dialog.h"
#include "tools/transfer_dialog.h"
#include "ui/qt_prompt.h"
#include "ui/settings_store.h"
#include "window_driver.h"

using namespace qrt;
using qrt::test::ModalWatcher;
using qrt::test::Radio;

namespace {

// Joins every box the scripted prompt recorded as "number: text". It is used as failure text, so a
// failed check shows what the user would have seen.
QString Shown(const test::ScriptedPrompt& p) {
  QStringList out;
  for (const auto& b : p.boxes) out << QString("%1: %2").arg(b.number).arg(QString::fromStdString(b.text));
  return "boxes shown: " + out.join("; ");
}

}  // namespace

// The fixture provides the services, the virtual radio and the private home folder. QtTest runs
// each private slot in declared order, with init before it and cleanup after it.
class RadioDialogsTest : public QObject, test::RadioFixture {
  Q_OBJECT
 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void readThroughTheDialogFillsTheTransferImage();
  void readAsksForThePasswordAndAllowsRetries();
  void readFailureLeavesTheDataAlone();
  void writeThroughTheDialogProgramsTheRadio();
  void writeRefusesInconsistentScanSettingsBeforeShowing();
  void writeWhoseVerifyIsCutOffSaysTheDataWasWritten();
  void writeListsWhatWillChangeAndCancelSendsNothing_data();
  void writeListsWhatWillChangeAndCancelSendsNothing();
  void writeOfDataTheRadioHoldsSaysSoAndOffersNoWrite();
  void readsKeepACopyAndAReadOfTheSameMemoryNone();
  void aCopyThatCannotBeKeptIsWarnedOfAfterTheTransfer();
  void writeVerifiesWhenTheBoxIsTickedAndRemembersIt();
  void portDialogListsPortsAndTakesAnyDevicePath();
  void portDialogRunsOnTheSystemList();
  void portDialogFollowsPortsPluggedInAndOut();
  void portDialogChoosesAndNamesAPortThatAppears();
  void portCheckShowsTheVerdictAndKeepsIt();
  void failedReadOffersCheckCableWithTheSameVerdict();
  void saveSupportReportHoldsTheTracesWithPasswordsMasked();
  void radioInformationShowsTheFiveRows();
  void radioInformationFailureShowsNoDialog();
  void radioInformationClosesOnEnter();
  void portsAndTransferTitlesSpeakTheLanguageInForce_data();
  void portsAndTransferTitlesSpeakTheLanguageInForce();
  void passwordDialogShowsItsWholeTitle_data();
  void passwordDialogShowsItsWholeTitle();

 private:
};

void RadioDialogsTest::initTestCase() {
  // The virtual radio keeps its memory under the user's data folder: use a private one.
  MakeHome();
}

void RadioDialogsTest::init() {
  // Each test starts without a radio history.
  QDir(QString::fromStdString(DefaultHistoryRoot())).removeRecursively();
  // Removing the folder does not remove a plain file at the same path, which one test leaves there
  // to block the history. That file is removed separately.
  QFile::remove(QString::fromStdString(DefaultHistoryRoot()));
  // Services and the virtual radio are made fresh for each test. A test may call StartRadio again
  // with its own config.
  MakeServices();
  StartRadio();
}

// Stops the virtual radio after each test, including one restarted with faults or a password.
void RadioDialogsTest::cleanup() { Stop(); }

// Releasing home removes the private data folder at the end of the run.
void RadioDialogsTest::cleanupTestCase() { home.reset(); }

void RadioDialogsTest::readThroughTheDialogFillsTheTransferImage() {
  // The radio holds data that differs from the program's.
  RadioImage radio;
  // The radio's memory is copied into an image, and channel 2's RX frequency is set to 446.1
  // there. It is then written back, so a read can be told apart from the program's data.
  radio.working = Radio().Memory();
  radio.band = services->ctx.image.band;
  QVERIFY(SetChannelValue(radio, 2, kChRxFrequency, "446.1", services->ctx.texts).Stored());
  Radio().SetMemory(radio.working);
  // Kept so the check after the read can show the working image was not touched.
  const ImageBytes workingBefore = services->ctx.image.working;

  QWidget mainWindow;  // stands for the main window, open before the transfer
  mainWindow.show();

  QStringList progress;
  QImage shot;
  // Each flag is captured inside the progress handler and checked after the dialog returns.
  struct Busy {
    bool seen = false, busy = false, startOff = false, cancelOff = false, noCloseBox = false, title = false,
         stillOpen = false, mainStaysOpen = false, operationBusy = false, stayedPut = false;
    int bar = -1;
    QPoint origin;
  } during;
  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    // Uses the dialog as context, so the connection ends with it.
    QObject::connect(d, &CTransferDialog::Progressed, d, [&, d](int done, int) {
      progress << d->ProgressLabel()->text();
      // The snapshot is taken once, at block 60, while the transfer is still running.
      if (done == 60 && !during.seen) {
        during.seen = true;
        shot = d->grab().toImage();
        test::SaveShot(shot, "read_dialog_transfer.png");
        during.busy = d->Busy();
        during.startOff = !d->StartButton()->isEnabled();
        during.cancelOff = !d->findChild<QPushButton*>("cancelButton")->isEnabled();
        during.noCloseBox = !(d->windowHandle()->flags() & Qt::WindowCloseButtonHint);
        during.title = d->windowTitle() == services->ctx.Tr(msg::kReadBusyTitle);
        during.bar = d->Bar()->value();
        // Both close() and reject() are tried mid-transfer; the dialog must stay visible.
        d->close();
        d->reject();
        during.stillOpen = d->isVisible();
        mainWindow.close();
        during.mainStaysOpen = mainWindow.isVisible();
        during.operationBusy = RadioOperationBusy();
        // Dragged away by its caption: the dialog goes back while the transfer runs.
        during.origin = d->pos();
        d->move(during.origin + QPoint(40, 30));
      }
      // At block 100, wait up to 2000 ms for the dialog to be back at its origin.
      if (done == 100 && during.seen) {
        // The drag reaches the dialog as a window-system event, and the dialog answers it with a
        // queued move back; on a loaded machine the worker's progress can come before either.
        during.stayedPut = QTest::qWaitFor([&] { return d->pos() == during.origin; }, 2000);
      }
    });
    // Before Start, the dialog shows the read title, "Block 0 / 128" and the Read button text.
    QCOMPARE(d->windowTitle(), services->ctx.Tr(msg::kReadTitle));
    QCOMPARE(d->ProgressLabel()->text(), QString("Block 0 / 128"));
    QCOMPARE(d->StartButton()->text(), services->ctx.Tr(msg::kButtonRead));
    d->StartButton()->click();
  });
  // Returns true only for a completed read; a null parent is accepted.
  QVERIFY(RunReadDialog(*services, nullptr));
  // Exactly one transfer dialog was shown.
  QCOMPARE(watch.seen, 1);

  QVERIFY(during.seen);
  QVERIFY(during.busy);
  QVERIFY(during.startOff && during.cancelOff);
  QVERIFY(during.noCloseBox);
  QVERIFY(during.title);
  QCOMPARE(during.bar, 60);
  QVERIFY(during.stillOpen);
  QVERIFY(during.mainStaysOpen);
  QVERIFY(during.operationBusy);
  QVERIFY(during.stayedPut);
  // The busy flag is true during the transfer (checked at block 60) and false once it ends.
  QVERIFY(!RadioOperationBusy());
  QVERIFY(!shot.isNull());

  // The count runs over the slots actually read and ends at 128.
  QCOMPARE(progress.first(), QString("Block 0 / 128"));
  QCOMPARE(progress.last(), QString("Block 128 / 128"));
  // Only slots actually read are counted, so the label jumps from "Block 117 / 128" straight to
  // "Block 128 / 128".
  QCOMPARE(progress.at(progress.size() - 2), QString("Block 117 / 128"));
  QVERIFY(!progress.contains("Block 118 / 128"));

  QVERIFY(services->prompt.Saw(msg::kReadDone));
  // The read landed in the transfer image only.
  QVERIFY(services->ctx.image.working == workingBefore);
  const ImageBytes radioNow = Radio().Memory();
  const auto& t = services->ctx.image.transfer;
  // Two ranges of the transfer image must match the radio: 0x170 bytes from 0x010 and 0x5A0 bytes
  // from 0x1C0. Bytes outside them are not compared.
  QVERIFY(std::memcmp(t.data() + 0x010, radioNow.data() + 0x010, 0x170) == 0);
  QVERIFY(std::memcmp(t.data() + 0x1C0, radioNow.data() + 0x1C0, 0x5A0) == 0);
  // Reading channel 2 from the transfer image gives "(--) 446.10000", the value set on the radio
  // above.
  RadioImage check;
  check.working = t;
  std::string text;
  GetChannelText(check, 2, kChRxFrequency, services->ctx.texts, text);
  QCOMPARE(QString::fromStdString(text), QString("(--) 446.10000"));
}

void RadioDialogsTest::readAsksForThePasswordAndAllowsRetries() {
  VirtualRadioConfig config;
  // The radio now demands a six-digit password before a read.
  config.readPassword = "123456";
  StartRadio(config);
  ImageBytes memory = Radio().Memory();
  const char line1[] = "PROPERTY OF ACME RENTALS       ";
  // The 64-byte message area is cleared to spaces. A 31-character first line goes at its start and
  // a 13-character second line at byte 32. The dialog joins the two halves with a newline.
  std::memset(memory.data() + area::EmbeddedMessage.offset, ' ', 64);
  std::memcpy(memory.data() + area::EmbeddedMessage.offset, line1, sizeof line1 - 1);
  std::memcpy(memory.data() + area::EmbeddedMessage.offset + 32, "CALL 555 0100", 13);
  Radio().SetMemory(memory);

  QStringList messages;
  QStringList typed;
  bool masked = true;
  int asked = 0;
  // Each time the password dialog opens, it records the message label and echo mode, types an
  // entry and accepts.
  ModalWatcher<CPasswordDialog> passwords([&](CPasswordDialog* d) {
    ++asked;
    messages << d->findChild<QLabel*>("embeddedMessage")->text();
    masked = masked && d->Field()->echoMode() == QLineEdit::Password;
    // The first entry "12ab99" loses its letters and becomes "1299", which is wrong. The second,
    // "1234567", is cut to six digits, "123456", which is right.
    QTest::keyClicks(d->Field(), asked == 1 ? "12ab99" : "1234567");
    typed << d->Field()->text();
    d->accept();
  });
  ModalWatcher<CTransferDialog> watch([](CTransferDialog* d) { d->StartButton()->click(); });
  QVERIFY2(RunReadDialog(*services, nullptr), qPrintable(Shown(services->prompt)));

  // Two prompts: the wrong first try must lead to a retry rather than ending the read.
  QCOMPARE(asked, 2);
  QCOMPARE(typed, (QStringList{"1299", "123456"}));  // digits only, at most six
  QVERIFY(masked);
  QVERIFY(messages.at(0).startsWith("PROPERTY OF ACME RENTALS"));
  QVERIFY(messages.at(0).contains("\nCALL 555 0100"));
  QVERIFY(services->prompt.Saw(msg::kWrongPassword));  // the first try was wrong
  QVERIFY(services->prompt.Saw(msg::kReadDone));
}

void RadioDialogsTest::readFailureLeavesTheDataAlone() {
  // An empty factory and a path that does not exist make opening the port fail.
  services->ctx.session.Port().SetDeviceFactory({});
  services->ctx.session.Port().SetPort("/nonexistent/ttyQRT0");
  const ImageBytes before = services->ctx.image.working;
  CTransferDialog dialog(*services, CTransferDialog::Kind::kRead, nullptr);
  dialog.show();
  // Start is called directly on a dialog made here, so its state can be checked after the failure.
  dialog.Start();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  QVERIFY(!dialog.Result().ok());
  QVERIFY(services->prompt.Saw(msg::kCannotOpenPort));
  // After the failure the dialog leaves its busy state: the title is the plain read title again
  // and Start is enabled.
  QCOMPARE(dialog.windowTitle(), services->ctx.Tr(msg::kReadTitle));
  QVERIFY(!dialog.Busy());
  QVERIFY(dialog.StartButton()->isEnabled());
  QVERIFY(services->ctx.image.working == before);
}

void RadioDialogsTest::writeThroughTheDialogProgramsTheRadio() {
  // The verify box is remembered: a tick left by an earlier run must not turn this into a
  // verified write.
  test::ClearSettings();
  AppContext& c = services->ctx;
  // Take the radio's data first, as a technician would, then change a channel.
  DialogOperationUi readUi(*services, nullptr, nullptr);
  // The radio is read into the image and the read is finished before editing. Channel 4's RX
  // frequency and tone then differ from the radio.
  QVERIFY(ReadRadio(c.session, c.image, c.texts, readUi).ok());
  FinishRead(c.image);
  QVERIFY(SetChannelValue(c.image, 4, kChRxFrequency, "446.18125", c.texts).Stored());
  QVERIFY(SetChannelValue(c.image, 4, kChTone, "(00) x", c.texts).Stored());

  // Checks the write title and button text before pressing Start through the helper.
  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    QCOMPARE(d->windowTitle(), c.Tr(msg::kWriteTitle));
    QCOMPARE(d->StartButton()->text(), c.Tr(msg::kButtonWrite));
    test::PressStart(d);
  });
  QVERIFY(RunWriteDialog(*services, nullptr));
  QVERIFY(services->prompt.Saw(msg::kWriteDone));
  const ImageBytes radio = Radio().Memory();
  // All channel records and the first 64 bytes of the fixed channels must now equal the program's
  // data.
  QVERIFY(std::memcmp(radio.data() + area::ChannelRecords.offset, c.image.At(area::ChannelRecords.offset),
                      area::ChannelRecords.size) == 0);
  QVERIFY(std::memcmp(radio.data() + area::FixedChannels.offset, c.image.At(area::FixedChannels.offset), 64) == 0);
  // What the radio held before the write and what it holds after it are in its history.
  const HistoryStore history(DefaultHistoryRoot());
  // One radio in the history, with two copies: the copy from before the write first, the one from
  // after it second.
  QCOMPARE(history.Radios().size(), std::size_t{1});
  const std::vector<HistoryCopy> copies = history.Copies(history.Radios().front());
  QCOMPARE(copies.size(), std::size_t{2});
  QVERIFY(copies[0].kind == HistoryKind::kBeforeWrite);
  QVERIFY(copies[1].kind == HistoryKind::kAfterWrite);
  ImageBytes before{}, after{};
  QCOMPARE(LoadHistoryCopy(copies[0], before), HistoryResult::kOk);
  QCOMPARE(LoadHistoryCopy(copies[1], after), HistoryResult::kOk);
  // The after-write copy equals the radio now; the before-write copy does not.
  QVERIFY(SameReadBytes(after, radio));
  QVERIFY(!SameReadBytes(before, radio));
  // Checks the byte 4 * 16 into the channel records, or failing that the whole channel-record
  // area.
  QVERIFY(before[area::ChannelRecords.offset + 4 * 16] != radio[area::ChannelRecords.offset + 4 * 16] ||
          std::memcmp(before.data() + area::ChannelRecords.offset, radio.data() + area::ChannelRecords.offset,
                      area::ChannelRecords.size) != 0);
}

void RadioDialogsTest::writeVerifiesWhenTheBoxIsTickedAndRemembersIt() {
  test::ClearSettings();
  AppContext& c = services->ctx;
  DialogOperationUi readUi(*services, nullptr, nullptr);
  QVERIFY(ReadRadio(c.session, c.image, c.texts, readUi).ok());
  FinishRead(c.image);
  // A value no other test gives the radio, whose memory outlives each test.
  QVERIFY(SetChannelValue(c.image, 6, kChRxFrequency, "446.05625", c.texts).Stored());
  // The radio's memory does not take the first byte that changed.
  const ImageBytes memory = Radio().Memory();
  // Scans to the first byte where radio and image differ; the only edit is channel 6's frequency.
  // For example, if bytes 0 to 299 match, changed ends at 300.
  std::uint16_t changed = 0;
  while (changed < kImageSize && memory[changed] == c.image.working[changed]) ++changed;
  // That byte must lie in the channel records or fixed channels, where the edit was made.
  QVERIFY(changed >= area::ChannelRecords.offset && changed < area::FixedChannels.end());
  VirtualRadioConfig config;
  // The radio restarts with that one address stuck, so the read-back after the write must
  // disagree.
  config.stuckBytes.insert(changed);
  StartRadio(config);

  // The flags start at the opposite of what is expected, so a missing box fails the checks.
  bool offered = false, wasTicked = true;
  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    offered = d->VerifyBox() != nullptr && d->VerifyBox()->isVisible();
    if (d->VerifyBox() != nullptr) {
      wasTicked = d->VerifyBox()->isChecked();
      d->VerifyBox()->setChecked(true);
    }
    test::PressStart(d);
  });
  // The write reports failure because the read-back differs; the done message must not appear.
  QVERIFY(!RunWriteDialog(*services, nullptr));
  QVERIFY(offered);
  QVERIFY(!wasTicked);
  QVERIFY(services->prompt.Saw(msg::kVerifyMismatch));
  QVERIFY(!services->prompt.Saw(msg::kWriteDone));
  char address[8];
  // Formats the address as "0x" plus at least three upper-case hex digits, e.g. 300 gives "0x12C".
  // The last box must name "address 0x12C".
  std::snprintf(address, sizeof address, "0x%03X", static_cast<unsigned>(changed));
  QVERIFY(services->prompt.boxes.back().text.find(std::string("address ") + address) != std::string::npos);

  // The choice is kept for the next write dialog; the read dialog has no such box.
  QCOMPARE(test::SettingsValue(kKeyVerifyAfterWrite), QString("1"));
  // A new write dialog opens ticked; a read dialog has no verify box at all.
  CTransferDialog again(*services, CTransferDialog::Kind::kWrite, nullptr);
  QVERIFY(again.VerifyBox()->isChecked());
  CTransferDialog reading(*services, CTransferDialog::Kind::kRead, nullptr);
  QVERIFY(reading.VerifyBox() == nullptr);
}

void RadioDialogsTest::writeWhoseVerifyIsCutOffSaysTheDataWasWritten() {
  test::ClearSettings();
  AppContext& c = services->ctx;
  TakeRadioMemory();
  QVERIFY(SetChannelValue(c.image, 7, kChRxFrequency, "446.08125", c.texts).Stored());
  // Every block goes in; then the radio is gone (it answers no read-back).
  VirtualRadioConfig config;
  // The radio goes silent at the read-block step for address 0x300, so the read-back stops there.
  Fault unplugged;
  unplugged.kind = FaultKind::kSilence;
  unplugged.step = LineStep::kReadBlock;
  unplugged.address = 0x300;
  config.faults.push_back(unplugged);

  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    d->VerifyBox()->setChecked(true);
    // The read before the write goes through; the radio fails only the read-back.
    test::PressStart(d, false, [&] { StartRadio(config); });
  });
  QVERIFY(!RunWriteDialog(*services, nullptr));
  // Exactly one box appears, and its text is the message alone, with no detail appended.
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kWrittenNotVerified});
  QCOMPARE(services->prompt.boxes.back().text, c.texts.Text(msg::kWrittenNotVerified));
  // The radio does hold the data.
  const ImageBytes memory = Radio().Memory();
  // Every write range except the model record matches the program's data, so the data did reach
  // the radio.
  for (const Area& a : kWriteRanges)
    if (a.offset != area::ModelRecord.offset)
      QVERIFY(std::memcmp(memory.data() + a.offset, c.image.At(a.offset), a.size) == 0);
}

namespace {

// What the radio's memory holds for `key`, in the texts of `t`.
std::string RadioValue(const std::string& key, const LangText& t) {
  ItemRef ref;
  // An unknown key gives "?", so a comparison fails visibly rather than matching empty text.
  if (!FindItemRef(key, ref)) return "?";
  // Reads the item from an image built from the radio's current memory, not from the program's
  // data.
  return GetItemText(ImageOfMemory(Radio().Memory()), ref, t);
}

// The rows of the write dialog's list of changes, as "value: radio -> data".
QStringList PreviewRows(const CTransferDialog* d) {
  QStringList rows;
  const QTableWidget* table = d->PreviewTable();
  // Columns 0, 1 and 2 hold value, radio and data, so a row reads like "Squelch: 3 -> 7".
  for (int r = 0; r < table->rowCount(); ++r)
    rows << table->item(r, 0)->text() + ": " + table->item(r, 1)->text() + " -> " + table->item(r, 2)->text();
  return rows;
}

// Copies are returned only when the history holds exactly one radio; otherwise the list is empty
// and a count check fails.
std::vector<HistoryCopy> KeptCopies() {
  const HistoryStore history(DefaultHistoryRoot());
  const std::vector<std::string> radios = history.Radios();
  return radios.size() == 1 ? history.Copies(radios.front()) : std::vector<HistoryCopy>{};
}

}  // namespace

// Each row runs the test with one language file.
void RadioDialogsTest::writeListsWhatWillChangeAndCancelSendsNothing_data() {
  QTest::addColumn<QString>("language");
  QTest::newRow("English") << "qrt506M_en.lng";
  QTest::newRow("German") << "qrt506M_gr.lng";
}

void RadioDialogsTest::writeListsWhatWillChangeAndCancelSendsNothing() {
  QFETCH(QString, language);
  // Services are rebuilt in the row's language, so the port must be pointed at the virtual radio
  // again.
  services = std::make_unique<test::TestServices>(language.toLatin1().constData());
  QVERIFY(services->loaded);
  services->ctx.session.Port().SetDeviceFactory(VirtualAwareFactory());
  services->ctx.session.Port().SetPort(kVirtualPort);
  AppContext& c = services->ctx;
  TakeRadioMemory();
  const ImageBytes radioBefore = Radio().Memory();
  // One value the radio does not hold.
  const std::string radioSquelch = RadioValue("features.squelch-level", c.texts);
  // The new value is "3", unless the radio already holds 3, in which case it is "7".
  const std::string squelch = radioSquelch == "3" ? "7" : "3";
  ItemRef ref;
  QVERIFY(FindItemRef("features.squelch-level", ref));
  QVERIFY(SetItemText(c.image, ref, squelch, c.texts).Stored());

  struct Seen {
    bool open = false, startOn = false, tableShown = false;
    QString title, summary, startText, headers, tableName;
    QStringList rows;
  } seen;
  // The first Start reads the radio and keeps the dialog open with the change list instead of
  // writing. Cancel then ends the dialog.
  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    QTest::mouseClick(d->StartButton(), Qt::LeftButton);
    seen.open = d->isVisible();
    seen.title = d->windowTitle();
    seen.summary = d->PreviewText()->text();
    seen.startOn = d->StartButton()->isEnabled();
    seen.startText = d->StartButton()->text();
    seen.tableShown = d->PreviewTable()->isVisible();
    seen.tableName = d->PreviewTable()->accessibleName();
    seen.rows = PreviewRows(d);
    for (int col = 0; col < 3; ++col) seen.headers += d->PreviewTable()->horizontalHeaderItem(col)->text() + "|";
    // The file name carries the row tag, e.g. "write_preview_German.png".
    test::SaveShot(d, QString("write_preview_%1.png").arg(QTest::currentDataTag()));
    QTest::mouseClick(d->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
  });
  // Cancel makes the run return false after one dialog.
  QVERIFY(!RunWriteDialog(*services, nullptr));
  QCOMPARE(watch.seen, 1);
  // The radio was read; the dialog stayed open with the one change in Compare's words.
  QVERIFY(seen.open);
  QCOMPARE(seen.title, PlainMenuText(c.Tr(msg::kWriteTitle)));
  QCOMPARE(seen.summary, c.Tr(msg::kOneValueWillChange));
  QCOMPARE(seen.rows, QStringList{QString::fromStdString(ItemLabel(ref, c.texts) + ": " + radioSquelch + " -> " +
                                                         GetItemText(c.image, ref, c.texts))});
  QCOMPARE(seen.headers,
           c.Tr(msg::kCompareValue) + "|" + c.Tr(msg::kCompareOther) + "|" + c.Tr(msg::kCompareOpen) + "|");
  QVERIFY(seen.tableShown);
  // The table's accessible name is the summary text.
  QCOMPARE(seen.tableName, seen.summary);
  QVERIFY(seen.startOn);
  QCOMPARE(seen.startText, c.Tr(msg::kButtonWrite));
  // Cancel: not one block written, no message; the copy of what the radio held is kept.
  QVERIFY(Radio().Log().writtenBlocks.empty());
  QVERIFY(Radio().Memory() == radioBefore);
  QVERIFY2(services->prompt.boxes.empty(), qPrintable(Shown(services->prompt)));
  const std::vector<HistoryCopy> copies = KeptCopies();
  QCOMPARE(copies.size(), std::size_t{1});
  QVERIFY(copies[0].kind == HistoryKind::kBeforeWrite);
  ImageBytes kept{};
  QCOMPARE(LoadHistoryCopy(copies[0], kept), HistoryResult::kOk);
  QVERIFY(SameReadBytes(kept, radioBefore));
}

void RadioDialogsTest::writeOfDataTheRadioHoldsSaysSoAndOffersNoWrite() {
  TakeRadioMemory();
  // The flags start at the opposite of what is expected, so a missed capture fails.
  bool startOn = true, tableShown = true, cancelFocused = false;
  QString summary;
  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    d->StartButton()->click();
    summary = d->PreviewText()->text();
    startOn = d->StartButton()->isEnabled();
    tableShown = d->PreviewTable()->isVisible();
    auto* cancel = d->findChild<QPushButton*>("cancelButton");
    cancelFocused = cancel->hasFocus() || QApplication::focusWidget() == cancel;
    // Enter now presses Cancel, the only way on.
    QTest::keyClick(d, Qt::Key_Return);
  });
  QVERIFY(!RunWriteDialog(*services, nullptr));
  QCOMPARE(summary, services->ctx.Tr(msg::kNothingToWrite));
  QVERIFY(!startOn);
  QVERIFY(!tableShown);
  QVERIFY(cancelFocused);
  QVERIFY(Radio().Log().writtenBlocks.empty());
}

void RadioDialogsTest::readsKeepACopyAndAReadOfTheSameMemoryNone() {
  ModalWatcher<CTransferDialog> watch([](CTransferDialog* d) { d->StartButton()->click(); });
  QVERIFY(RunReadDialog(*services, nullptr));
  std::vector<HistoryCopy> copies = KeptCopies();
  QCOMPARE(copies.size(), std::size_t{1});
  // A plain read keeps one copy, of kind kRead, holding what the radio holds.
  QVERIFY(copies[0].kind == HistoryKind::kRead);
  ImageBytes kept{};
  QCOMPARE(LoadHistoryCopy(copies[0], kept), HistoryResult::kOk);
  QVERIFY(SameReadBytes(kept, Radio().Memory()));
  // Read again, and compared with: the radio holds the same, so nothing is added.
  QVERIFY(RunReadDialog(*services, nullptr));
  QVERIFY(RunCompareReadDialog(*services, nullptr));
  // A second read and a compare-read of unchanged memory add no copy; the count stays 1.
  QCOMPARE(KeptCopies().size(), std::size_t{1});
  // Once the radio holds something else, the comparison's read is kept.
  ImageBytes changed = Radio().Memory();
  // Flipping the lowest bit of the first channel-record byte (0x00 becomes 0x01) is enough for the
  // compare-read to keep a second copy.
  changed[area::ChannelRecords.offset] ^= 0x01;
  Radio().SetMemory(changed);
  QVERIFY(RunCompareReadDialog(*services, nullptr));
  copies = KeptCopies();
  QCOMPARE(copies.size(), std::size_t{2});
  QCOMPARE(LoadHistoryCopy(copies[1], kept), HistoryResult::kOk);
  QCOMPARE(kept[area::ChannelRecords.offset], changed[area::ChannelRecords.offset]);
  // Four transfer dialogs: two reads and two compare-reads, so the compare-read also shows one.
  QCOMPARE(watch.seen, 4);
}

void RadioDialogsTest::aCopyThatCannotBeKeptIsWarnedOfAfterTheTransfer() {
  test::ClearSettings();  // a write without verify
  // A file where the history's folder would be: no copy can be made.
  const QString root = QString::fromStdString(DefaultHistoryRoot());
  // The parent folder is made and a plain file is put at the history root, so no history folder
  // can be created there. The scope closes the file before the dialogs run.
  QVERIFY(QDir().mkpath(QFileInfo(root).path()));
  {
    QFile blocker(root);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
  }
  ModalWatcher<CTransferDialog> read([](CTransferDialog* d) { test::PressStart(d); });
  QVERIFY(RunReadDialog(*services, nullptr));
  // The read's own message first, then the warning.
  QCOMPARE(services->prompt.Numbers(), (std::vector<int>{msg::kReadDone, msg::kHistoryNotKept}));
  // The warning names the blocked path.
  QVERIFY(services->prompt.boxes.back().text.find(DefaultHistoryRoot()) != std::string::npos);

  // Clears the boxes, so only the write's messages are counted next.
  services->prompt.boxes.clear();
  AppContext& c = services->ctx;
  TakeRadioMemory();
  QVERIFY(SetChannelValue(c.image, 5, kChRxFrequency, "446.11875", c.texts).Stored());
  // No new watcher is needed: the read watcher is still alive and presses Start on this write
  // dialog too.
  QVERIFY(RunWriteDialog(*services, nullptr));
  // Neither copy around the write was kept: said once, after the write's message.
  QCOMPARE(services->prompt.Numbers(), (std::vector<int>{msg::kWriteDone, msg::kHistoryNotKept}));
  QVERIFY(!Radio().Log().writtenBlocks.empty());
  // Removes the blocker so later tests can keep a history.
  QVERIFY(QFile::remove(root));
}

void RadioDialogsTest::writeRefusesInconsistentScanSettingsBeforeShowing() {
  auto scan = services->ctx.image.Area(area::Scan);
  // The first scan byte is set while the priority channel is none; the write must refuse this
  // combination.
  scan[0] = 1;
  scan[scan::kPriorityChannel] = scan::kNone;
  ModalWatcher<CTransferDialog> watch([](CTransferDialog* d) { d->reject(); });
  QVERIFY(!RunWriteDialog(*services, nullptr));
  // Lets any queued dialog appear before counting, so zero means none was shown.
  QCoreApplication::processEvents();
  QCOMPARE(watch.seen, 0);
  // Only the scan-settings box appears, and it names the priority item.
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kScanSettings});
  const std::string& text = services->prompt.boxes.at(0).text;
  QVERIFY(text.find(services->ctx.texts.Text(msg::kScanPriorityItem)) != std::string::npos);
  QVERIFY(Radio().Log().writtenBlocks.empty());
}

void RadioDialogsTest::portDialogListsPortsAndTakesAnyDevicePath() {
  AppContext& c = services->ctx;
  // The virtual radio shows by name. A port with a description shows "path – description". A plain
  // serial port without one shows only its path.
  const std::vector<PortInfo> ports{{kVirtualPort, "Virtual radio", false},
                                    {"/dev/ttyUSB0", "FTDI FT232R USB UART", true},
                                    {"/dev/ttyS0", "", false}};
  c.session.Port().SetPort("/dev/ttyUSB0");
  CPortDialog dialog(*services, ports, nullptr);
  QCOMPARE(dialog.windowTitle(), c.Tr(msg::kPortTitle));
  QComboBox* list = dialog.List();
  QCOMPARE(list->count(), 3);
  QCOMPARE(list->itemText(0), QString("Virtual radio"));
  QCOMPARE(list->itemText(1), QString::fromUtf8("/dev/ttyUSB0  \u2013  FTDI FT232R USB UART"));
  QCOMPARE(list->itemText(2), QString("/dev/ttyS0"));
  // The entry matching the session's port is selected.
  QCOMPARE(list->currentIndex(), 1);
  QCOMPARE(dialog.Path(), QString("/dev/ttyUSB0"));
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  test::SaveShot(&dialog, "port_dialog.png");

  list->setCurrentIndex(0);
  QCOMPARE(dialog.Path(), QString(kVirtualPort));

  // A relative name is refused and changes nothing.
  dialog.PathField()->setText("ttyUSB1");
  dialog.accept();
  QVERIFY(dialog.isVisible());
  QVERIFY(services->prompt.Saw(msg::kPortBadPath));
  QCOMPARE(QString::fromStdString(c.session.Port().Port()), QString("/dev/ttyUSB0"));

  dialog.PathField()->clear();
  QTest::keyClicks(dialog.PathField(), "/dev/ttyACM7");
  // Typing a path not in the list clears the selection to -1.
  QCOMPARE(list->currentIndex(), -1);
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // Accept sets the typed path as the session's port.
  QCOMPARE(QString::fromStdString(c.session.Port().Port()), QString("/dev/ttyACM7"));

  // A port in use that the system does not list now is still shown.
  c.session.Port().SetPort("/dev/ttyUSB9");
  CPortDialog again(*services, ports, nullptr);
  // A port in use that is not listed leaves no entry selected but fills the path field.
  QCOMPARE(again.List()->currentIndex(), -1);
  QCOMPARE(again.Path(), QString("/dev/ttyUSB9"));
  // Cancel keeps the port.
  again.reject();
  QCOMPARE(QString::fromStdString(c.session.Port().Port()), QString("/dev/ttyUSB9"));
}

void RadioDialogsTest::portDialogRunsOnTheSystemList() {
  services->ctx.session.Port().SetPort("/dev/ttyUSB9");
  QString firstData;
  ModalWatcher<CPortDialog> watch([&](CPortDialog* d) {
    // The system list's first entry carries the virtual port path as item data.
    firstData = d->List()->itemData(0).toString();
    d->List()->setCurrentIndex(0);
    d->accept();
  });
  QVERIFY(RunPortDialog(*services, nullptr));
  QCOMPARE(firstData, QString(kVirtualPort));
  QCOMPARE(QString::fromStdString(services->ctx.session.Port().Port()), QString(kVirtualPort));
}

void RadioDialogsTest::portDialogFollowsPortsPluggedInAndOut() {
  // A temporary folder stands in for the device folder. The watcher reports entries appearing and
  // vanishing there, and the dialog asks the lambda for the current list.
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::unique_ptr<PortWatcher> watcher;
  QVERIFY(WatchFolder(dir.path().toStdString(), watcher) == CommResult::kOk);
  const std::string cable = (dir.path() + "/ttyUSB0").toStdString();
  std::vector<PortInfo> system{{kVirtualPort, "Virtual radio", false}};
  services->ctx.session.Port().SetPort(cable);
  CPortDialog dialog(*services, system, nullptr);
  dialog.Watch(std::move(watcher), [&] { return system; });
  QComboBox* list = dialog.List();
  QCOMPARE(list->count(), 1);
  QCOMPARE(list->currentIndex(), -1);  // the port in use is not plugged in

  // Plugged in: listed, and selected, for it is the port in use.
  system.push_back({cable, "USB serial adapter", true});
  // The list is updated before the link is made, so the dialog's refresh after the watcher fires
  // sees the new entry. QTRY waits up to 5000 ms.
  QVERIFY(QFile::link("/dev/null", QString::fromStdString(cable)));
  QTRY_COMPARE_WITH_TIMEOUT(list->count(), 2, 5000);
  QCOMPARE(list->currentIndex(), 1);
  QCOMPARE(dialog.Path(), QString::fromStdString(cable));

  // Pulled out: gone from the list, while the field keeps what the user chose.
  system.pop_back();
  QVERIFY(QFile::remove(QString::fromStdString(cable)));
  // After removal the list drops back to one entry and the selection to -1, but the path field
  // keeps the cable.
  QTRY_COMPARE_WITH_TIMEOUT(list->count(), 1, 5000);
  QCOMPARE(list->currentIndex(), -1);
  QCOMPARE(dialog.Path(), QString::fromStdString(cable));
}

void RadioDialogsTest::portDialogChoosesAndNamesAPortThatAppears() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::unique_ptr<PortWatcher> watcher;
  QVERIFY(WatchFolder(dir.path().toStdString(), watcher) == CommResult::kOk);
  const std::string cable = (dir.path() + "/ttyUSB3").toStdString();
  std::vector<PortInfo> system{{kVirtualPort, "Virtual radio", false}};
  // The session's port is not the new cable, yet the dialog must still choose the cable once it
  // appears.
  services->ctx.session.Port().SetPort("/dev/ttyUSB9");  // another port was chosen before
  CPortDialog dialog(*services, system, nullptr);
  dialog.Watch(std::move(watcher), [&] { return system; });
  QVERIFY(dialog.Finding()->isHidden());

  system.push_back({cable, "USB serial adapter", true});
  QVERIFY(QFile::link("/dev/null", QString::fromStdString(cable)));
  // Waits up to 5000 ms for the new port to be chosen and put in the path field.
  QTRY_COMPARE_WITH_TIMEOUT(dialog.Path(), QString::fromStdString(cable), 5000);
  QCOMPARE(dialog.List()->currentIndex(), 1);
  // The finding label, hidden until now, names the new port.
  QVERIFY(!dialog.Finding()->isHidden());
  QVERIFY2(dialog.Finding()->text().contains(QString::fromStdString(cable)), qPrintable(dialog.Finding()->text()));
  // Nothing is set before OK.
  QCOMPARE(QString::fromStdString(services->ctx.session.Port().Port()), QString("/dev/ttyUSB9"));
}

// What Check shows for a radio that stops at identification, and for a good one.
void RadioDialogsTest::portCheckShowsTheVerdictAndKeepsIt() {
  struct Case {
    bool stops;
    const char* shown;
  } cases[] = {{true, "stopped at identify"}, {false, "The radio answers: "}};
  for (const Case& k : cases) {
    VirtualRadioConfig config;
    if (k.stops) {
      Fault f;
      f.kind = FaultKind::kSilence;
      f.step = LineStep::kIdentify;
      config.faults.push_back(f);
    }
    StartRadio(config);
    QString finding;
    ModalWatcher<CPortDialog> watch([&](CPortDialog* d) {
      d->CheckButton()->click();
      finding = d->Finding()->text();
      d->reject();
    });
    // Rejecting the dialog makes the run return false and keeps the virtual port.
    QVERIFY(!RunPortDialog(*services, nullptr));
    QCOMPARE(watch.seen, 1);
    QVERIFY2(finding.contains(k.shown), qPrintable(finding));
    // LastCheck still holds the verdict shown in the dialog.
    QVERIFY(QString::fromStdString(LastCheck()).contains(k.shown));
    QCOMPARE(QString::fromStdString(services->ctx.session.Port().Port()), QString(kVirtualPort));
  }
}

void RadioDialogsTest::failedReadOffersCheckCableWithTheSameVerdict() {
  VirtualRadioConfig config;
  Fault f;
  f.kind = FaultKind::kSilence;
  f.step = LineStep::kIdentify;
  config.faults.push_back(f);
  StartRadio(config);
  // Real message boxes are shown, so the watcher can see the Check Cable button and its details.
  services->realBoxes = true;
  bool checkAsked = false;
  // Registers the button text and what it does; it is cleared after the read so later tests get no
  // such button.
  SetCableCheck({QStringLiteral("Check Cable"), [&] { checkAsked = true; }});
  QString text, detail;
  ModalWatcher<QMessageBox> box([&](QMessageBox* m) {
    text = m->text();
    detail = m->detailedText();
    for (QAbstractButton* b : m->buttons())
      if (b->text() == QLatin1String("Check Cable")) b->click();
  });
  ModalWatcher<CTransferDialog> transfer([](CTransferDialog* d) { d->StartButton()->click(); });
  QVERIFY(!RunReadDialog(*services, nullptr));
  SetCableCheck({});
  QVERIFY(checkAsked);
  QCOMPARE(text, services->ctx.Tr(msg::kCommunication));
  // The box's details carry the same line verdict the port check gives.
  QVERIFY2(detail.contains("Line: stopped at identify"), qPrintable(detail));

  // The check the button leads to, as the main window opens it once the read is over.
  QString finding;
  ModalWatcher<CPortDialog> port([&](CPortDialog* d) {
    finding = d->Finding()->text();
    d->reject();
  });
  // The port dialog opened this way must show the same verdict as the failed read.
  RunPortDialog(*services, nullptr, true);
  QVERIFY2(finding.contains("stopped at identify"), qPrintable(finding));
}

void RadioDialogsTest::saveSupportReportHoldsTheTracesWithPasswordsMasked() {
  VirtualRadioConfig config;
  // With a password set and a fault at read-block 0x5A0, the read fails with a communication box
  // after the password was sent.
  config.readPassword = "135790";
  Fault f;
  f.kind = FaultKind::kSilence;
  f.step = LineStep::kReadBlock;
  f.address = 0x5A0;
  config.faults.push_back(f);
  StartRadio(config);
  ModalWatcher<CPasswordDialog> password([](CPasswordDialog* d) {
    QTest::keyClicks(d->Field(), "135790");
    d->accept();
  });
  ModalWatcher<CTransferDialog> transfer([](CTransferDialog* d) { d->StartButton()->click(); });
  QVERIFY(!RunReadDialog(*services, nullptr));
  QVERIFY(services->prompt.Saw(msg::kCommunication));

  const QString path = home->path() + "/report.txt";
  ModalWatcher<QFileDialog> chooser([&](QFileDialog* d) {
    // Typed as a whole path, as a user may: the folder the dialog shows does not matter then
    // (it may still be loading on a busy machine).
    d->setOption(QFileDialog::DontUseNativeDialog);
    if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      name->setText(path);
    else
      d->selectFile(path);
    QMetaObject::invokeMethod(d, "accept");
  });
  RunSaveSupportReport(*services, nullptr);
  QVERIFY(services->prompt.Saw(msg::kSupportReportWritten));
  QFile file(path);
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(Shown(services->prompt)));
  const QString report = QString::fromUtf8(file.readAll());
  // The report holds the line trace, naming the step and address where the radio went silent.
  QVERIFY2(report.contains("qrt506m --port virtual: line stopped at read-block 0x5A0"), qPrintable(report));
  // The password's bytes are masked as "**": the command byte 04 shows, and the password digit
  // pairs "13 57 90" never appear.
  QVERIFY(report.contains(" 04 ** ** **"));
  QVERIFY(!report.contains("13 57 90"));
  QVERIFY(report.contains("Language file: "));
  // The saved report must not be readable by group or others.
  QCOMPARE(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

void RadioDialogsTest::radioInformationShowsTheFiveRows() {
  VirtualRadioConfig config;
  // The checksum bytes 1F and A0 must show as "1FA0", and all twelve serial digits must show.
  config.checksum = std::array<std::uint8_t, 2>{0x1F, 0xA0};
  config.serialDigits = "123456789012";
  StartRadio(config);
  QStringList labels, values;
  ModalWatcher<CRadioInfoDialog> watch([&](CRadioInfoDialog* d) {
    labels = d->Labels();
    values = d->Values();
    QCOMPARE(d->windowTitle(), services->ctx.Tr(msg::kRadioInfoTitle));
    test::SaveShot(d, "radio_info_dialog.png");
    // Print hands the rows to the main window's printer.
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (b->text() == services->ctx.Tr(msg::kButtonPrint)) b->click();
    d->accept();
  });
  RunRadioInfoDialog(*services, nullptr);
  QCOMPARE(watch.seen, 1);
  QCOMPARE(services->printed.size(), std::size_t{1});
  QCOMPARE(services->printed[0].sections.at(0).fields.size(), std::size_t{5});
  QCOMPARE(services->printed[0].sections[0].fields[4].second, std::string("1FA0"));
  QCOMPARE(labels, (QStringList{"Model Type", "Frequency", "Serial Number", "Firmware Version", "Checksum"}));
  QCOMPARE(values.size(), 5);
  // Each value shown in the dialog starts with two spaces.
  QCOMPARE(values[4], QString("  1FA0"));
  QCOMPARE(values[2], QString("  123456789012"));
  QVERIFY(values[0].startsWith("  ") && values[0].contains(':'));
  QCOMPARE(values[1], QString("  446 MHz"));
  QVERIFY(values[3].startsWith("  "));

  // Print puts the rows into a PDF.
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("info.pdf"));
  // Printing the same rows to a PDF printer must give a file beginning "%PDF".
  QVERIFY(PrintReport(printer, RadioInfoReport("Radio Information", labels, values, services->ctx.texts),
                      services->ctx.texts));
  QFile pdf(dir.filePath("info.pdf"));
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  QVERIFY(pdf.read(4) == "%PDF");
}

void RadioDialogsTest::radioInformationFailureShowsNoDialog() {
  services->ctx.session.Port().SetDeviceFactory({});
  services->ctx.session.Port().SetPort("/nonexistent/ttyQRT0");
  // A failed read shows no info dialog, only the cannot-open box.
  ModalWatcher<CRadioInfoDialog> watch([](CRadioInfoDialog* d) { d->accept(); });
  RunRadioInfoDialog(*services, nullptr);
  // Lets any queued dialog appear before counting.
  QCoreApplication::processEvents();
  QCOMPARE(watch.seen, 0);
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kCannotOpenPort});
}

void RadioDialogsTest::radioInformationClosesOnEnter() {
  RadioInfoRows rows;
  rows.modelType = "  MV-5130";
  CRadioInfoDialog dialog(*services, rows, nullptr);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  // Rejects any dialog that opens, so a Print pressed by Enter would show up as a count above
  // zero.
  ModalWatcher<QDialog> printing([](QDialog* d) { d->reject(); });  // a print dialog, if one opens
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus != nullptr && dialog.isAncestorOf(focus));
  // Enter on the focused widget must accept the dialog, not press Print.
  QTest::keyClick(focus, Qt::Key_Return);
  QCOMPARE(printing.seen, 0);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// Each row gives a language file and the entries it must produce for the virtual radio and a plain
// serial port.
void RadioDialogsTest::portsAndTransferTitlesSpeakTheLanguageInForce_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("virtualRadio");
  QTest::addColumn<QString>("serialPort");
  QTest::newRow("English") << "qrt506M_en.lng"
                           << "Virtual radio" << QString::fromUtf8("/dev/ttyS4  \u2013  Serial port (16550A)");
  QTest::newRow("German") << "qrt506M_gr.lng" << QString::fromUtf8("Virtuelles Funkgerät")
                          << QString::fromUtf8("/dev/ttyS4  \u2013  Serielle Schnittstelle (16550A)");
}

// The port list names the virtual radio and plain serial ports in the program's words, in the
// language in force (a USB adapter keeps its own); a transfer's title is shown whole.
void RadioDialogsTest::portsAndTransferTitlesSpeakTheLanguageInForce() {
  QFETCH(QString, language);
  QFETCH(QString, virtualRadio);
  QFETCH(QString, serialPort);
  AppContext& c = services->ctx;
  // The header is reset so Load fills it fresh for this language.
  c.header = LangHeader{};
  QVERIFY(c.texts.Load(language.toStdString(), c.header) == LangResult::kOk);

  QString first;
  {
    ModalWatcher<CPortDialog> system([&](CPortDialog* d) {
      first = d->List()->itemText(0);
      d->reject();
    });
    QVERIFY(!RunPortDialog(*services, nullptr));
  }
  QCOMPARE(first, virtualRadio);

  // Marked as a plain serial port with detail "16550A", so the dialog builds the entry from its
  // own words plus the detail. In German that gives "Serielle Schnittstelle (16550A)". The USB
  // adapter keeps its own description.
  PortInfo uart{"/dev/ttyS4", "Serial port (16550A)", false};
  uart.named = PortInfo::Named::kSerialPort;
  uart.detail = "16550A";
  CPortDialog dialog(*services, {uart, {"/dev/ttyUSB0", "FTDI FT232R USB UART", true}}, nullptr);
  QStringList entries;
  ModalWatcher<CPortDialog> crafted([&](CPortDialog* d) {
    for (int i = 0; i < d->List()->count(); ++i) entries << d->List()->itemText(i);
    d->reject();
  });
  // exec runs the dialog modally, so the crafted watcher sees it.
  dialog.exec();
  QCOMPARE(entries, QStringList({serialPort, QString::fromUtf8("/dev/ttyUSB0  \u2013  FTDI FT232R USB UART")}));

  // The read's title while it runs, as wide as the title bar needs to show it whole.
  QString title;
  int width = 0;
  ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
    QObject::connect(d, &CTransferDialog::Progressed, d, [&, d](int done, int) {
      // Title and width are taken once, at block 60, while the busy title is shown.
      if (done != 60) return;
      title = d->windowTitle();
      width = d->width();
    });
    d->StartButton()->click();
  });
  QVERIFY(RunReadDialog(*services, nullptr));
  QCOMPARE(title, c.Tr(msg::kReadBusyTitle));
  // The dialog must be at least as wide as the busy title needs to show in full.
  QVERIFY2(width >= WholeTitleWidth(title), qPrintable(QString("%1 < %2").arg(width).arg(WholeTitleWidth(title))));
}

void RadioDialogsTest::passwordDialogShowsItsWholeTitle_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<int>("title");
  // Four rows: two language files times two title messages, named like "qrt506M_en.lng <message
  // number>".
  for (const char* file : {"qrt506M_en.lng", "qrt506M_gr.lng"})
    for (int title : {msg::kReadPasswordLabel, msg::kOverwritePasswordLabel})
      QTest::newRow(qPrintable(QString("%1 %2").arg(file).arg(title))) << QString(file) << title;
}

void RadioDialogsTest::passwordDialogShowsItsWholeTitle() {
  QFETCH(QString, language);
  QFETCH(int, title);
  test::TestServices local(language.toLatin1().constData());
  QVERIFY(local.loaded);
  // The dialog is built directly with only the texts and the title message.
  CPasswordDialog dialog(local.ctx.texts, title, {}, {}, nullptr);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // The title in the title bar's font, with room for the window's icon and its close box.
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  QCOMPARE(dialog.windowTitle(), local.ctx.Tr(title));
  // Four line heights leave room for the icon and close box: with a line height of 16, a title 200
  // pixels wide needs a dialog at least 264 wide.
  QVERIFY(dialog.width() >= metrics.horizontalAdvance(dialog.windowTitle()) + 4 * metrics.height());
}

// QTEST_MAIN creates the application and runs each slot. The moc file is included because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(RadioDialogsTest)
#include "radio_dialogs_test.moc"
