// Program > Radio History as a user meets it, from the main window's menu, on the virtual
// radio: the radios and their copies, a copy opened as a data set after the question about
// unsaved changes, a copy written back through the write dialog's list of changes, and the
// number of copies kept, which the command-line tool reads as the desktop saved it.
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "app_test_support.h"
#include "comm/serial_port.h"
#include "history/history_flows.h"
#include "history/history_setting.h"
#include "history/history_store.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "model/item_access.h"
#include "sim/virtual_port.h"
#include "tools/history_dialog.h"
#include "tools/transfer_dialog.h"
#include "ui/qt_text.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

class HistoryTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void listsTheRadiosAndTheirCopiesNewestFirst_data();
  void listsTheRadiosAndTheirCopiesNewestFirst();
  void aCopyOpensAsADataSetOnlyAfterTheUnsavedChangesQuestion();
  void aCopyWrittenBackPutsTheRadioBackByteForByte();
  void turningTheHistoryOffAsksFirstAndTheCommandLineFollowsTheSetting();

 private:
  CMainFrame* Frame() const { return app->MainFrame(); }
  AppContext& Ctx() const { return Frame()->Context(); }
  static VirtualRadio& Radio() {
    VirtualRadioHost& host = VirtualRadioHost::Instance();
    host.SlavePath();  // starts it
    return *host.Radio();
  }
  // Sets a value of the open data set by its key.
  void Set(const std::string& key, const std::string& value) {
    ItemRef ref;
    QVERIFY(FindItemRef(key, ref));
    QVERIFY(SetItemText(Ctx().image, ref, value, Ctx().texts).Stored());
  }
  std::string ValueIn(const RadioImage& image, const std::string& key) const {
    ItemRef ref;
    if (!FindItemRef(key, ref)) return "?";
    return GetItemText(image, ref, Ctx().texts);
  }
  std::string Get(const std::string& key) const { return ValueIn(Ctx().image, key); }
  // The radio's memory with the squelch level of the data set `level`, kept as a read.
  // False when the copy could not be made.
  bool KeepRead(const std::string& serial, const std::string& level, HistoryCopy& copy) {
    RadioImage image = ImageOfMemory(Radio().Memory());
    ItemRef ref;
    if (!FindItemRef("features.squelch-level", ref) || !SetItemText(image, ref, level, Ctx().texts).Stored())
      return false;
    HistoryStore store(DefaultHistoryRoot());
    if (store.Add(serial, HistoryKind::kRead, image.working).result != HistoryResult::kOk) return false;
    copy = store.Copies(serial).back();
    return true;
  }
  static QStringList Row(const QTableWidget* t, int row) {
    QStringList cells;
    for (int c = 0; c < t->columnCount(); ++c) cells << t->item(row, c)->text();
    return cells;
  }

  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

void HistoryTest::init() {
  ClearSettings();
  QDir(QString::fromStdString(DefaultHistoryRoot())).removeRecursively();
  ui = std::make_unique<ScriptedUi>();
  app = std::make_unique<CRadioApp>();
  QVERIFY(StartUp(*app));
  Frame()->SetUi(ui.get());
  Ctx().session.Port().SetPort(kVirtualPort);
}

void HistoryTest::cleanup() {
  app.reset();
  ui.reset();
  ClearSettings();
}

void HistoryTest::listsTheRadiosAndTheirCopiesNewestFirst_data() {
  QTest::addColumn<QString>("language");
  QTest::newRow("English") << "qrt506M_en.lng";
  QTest::newRow("German") << "qrt506M_gr.lng";
}

void HistoryTest::listsTheRadiosAndTheirCopiesNewestFirst() {
  QFETCH(QString, language);
  if (language != "qrt506M_en.lng") {
    // The program as a German user starts it.
    app.reset();
    SetSetting("LanguageName", language);
    app = std::make_unique<CRadioApp>();
    QVERIFY(StartUp(*app));
    Frame()->SetUi(ui.get());
    QVERIFY(ToQString(Ctx().texts.Path()).endsWith(language));
  }
  const LangText& t = Ctx().texts;
  // Two radios; the second with a read, a copy before a write and the one after it.
  HistoryStore store(DefaultHistoryRoot(), kDefaultHistoryKeep, [] { return std::time_t{1773489600}; });
  const ImageBytes memory = Radio().Memory();
  QCOMPARE(store.Add("1001", HistoryKind::kRead, memory).result, HistoryResult::kOk);
  QCOMPARE(store.Add("2002", HistoryKind::kRead, memory).result, HistoryResult::kOk);
  QCOMPARE(store.Add("2002", HistoryKind::kBeforeWrite, memory).result, HistoryResult::kOk);
  RadioImage changed = ImageOfMemory(memory);
  ItemRef ref;
  QVERIFY(FindItemRef("features.squelch-level", ref));
  QVERIFY(SetItemText(changed, ref, Get("features.squelch-level") == "3" ? "7" : "3", t).Stored());
  QCOMPARE(store.Add("2002", HistoryKind::kAfterWrite, changed.working).result, HistoryResult::kOk);

  struct Seen {
    QStringList radios, header;
    QList<QStringList> rows;
    QString note, title, focus, radiosName, keepName;
    bool openOn = false;
  } seen;
  ModalScript<CRadioHistoryDialog> script({
      [&](CRadioHistoryDialog* d) {
        seen.title = d->windowTitle();
        seen.note = d->Note()->text();
        for (int i = 0; i < d->RadioList()->count(); ++i) seen.radios << d->RadioList()->item(i)->text();
        seen.focus = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        seen.radiosName = d->RadioList()->accessibleName();
        seen.keepName = d->KeepField()->accessibleName();
        // The second radio, chosen with the keyboard.
        QTest::keyClick(d->RadioList(), Qt::Key_Down);
      },
      [&](CRadioHistoryDialog* d) {
        QTableWidget* table = d->CopyTable();
        for (int c = 0; c < table->columnCount(); ++c) seen.header << table->horizontalHeaderItem(c)->text();
        for (int r = 0; r < table->rowCount(); ++r) seen.rows << Row(table, r);
        seen.openOn = d->OpenButton()->isEnabled();
        SaveShot(d, QString("radio_history_%1.png").arg(QTest::currentDataTag()));
        QTest::keyClick(d, Qt::Key_Escape);
      },
  });
  QVERIFY(ChooseMenuItem(Frame(), cmd::kRadioHistory));
  QVERIFY(script.Finished());
  QCOMPARE(seen.title, ToQString(t.Text(msg::kHistoryTitle)));
  QCOMPARE(seen.note, ToQString(FormatText(t.Text(msg::kHistoryFolderNote), {DefaultHistoryRoot()})));
  QCOMPARE(seen.radios, (QStringList{"1001", "2002"}));
  QCOMPARE(seen.focus, QString("historyRadios"));
  QCOMPARE(seen.radiosName, ToQString(t.Text(msg::kHistoryRadio)));
  QVERIFY(!seen.keepName.isEmpty());
  QCOMPARE(seen.header, (QStringList{ToQString(t.Text(msg::kHistoryTime)), ToQString(t.Text(msg::kHistoryKind)),
                                     ToQString(t.Text(msg::kHistorySum)), ToQString(t.Text(msg::kHistoryChanged))}));
  const QString sum = ToQString(HistorySum(memory));
  const QString time = ToQString(HistoryTimeText(store.Copies("2002").front().stamp));
  QCOMPARE(seen.rows.size(), 3);
  // Newest first: the write changed one value; the first copy is the one as delivered.
  QCOMPARE(seen.rows[0],
           (QStringList{time, ToQString(t.Text(msg::kHistoryKindAfter)), ToQString(HistorySum(changed.working)), "1"}));
  QCOMPARE(seen.rows[1], (QStringList{time, ToQString(t.Text(msg::kHistoryKindBefore)), sum, "0"}));
  QCOMPARE(seen.rows[2],
           (QStringList{time, ToQString(FormatText(t.Text(msg::kHistoryAsDelivered), {t.Text(msg::kHistoryKindRead)})),
                        sum, "0"}));
  QVERIFY(seen.openOn);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
}

void HistoryTest::aCopyOpensAsADataSetOnlyAfterTheUnsavedChangesQuestion() {
  HistoryCopy copy;
  QVERIFY(KeepRead("1001", Get("features.squelch-level") == "3" ? "7" : "3", copy));
  ImageBytes kept{};
  QCOMPARE(LoadHistoryCopy(copy, kept), HistoryResult::kOk);
  const std::string keptLevel = ValueIn(ImageOfMemory(kept), "features.squelch-level");
  // An unsaved change of the open data set.
  Set("message.line1", "UNSAVED");
  const ImageBytes edited = Ctx().image.working;
  const std::string path = Ctx().filePath;

  const auto openCopy = [&] {
    ModalScript<CRadioHistoryDialog> script({[](CRadioHistoryDialog* d) {
      // The newest copy is chosen already; Alt+O is Open as Data Set.
      QTest::keyClick(d, Qt::Key_O, Qt::AltModifier);
    }});
    const bool chosen = ChooseMenuItem(Frame(), cmd::kRadioHistory);
    return chosen && script.Finished();
  };
  // Cancel at the question: nothing changes.
  ui->answers = {Answer::kCancel};
  QVERIFY(openCopy());
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kSaveChanges);
  QVERIFY(Ctx().image.working == edited);
  QVERIFY(Ctx().image.IsModified());

  // No (do not save): the copy is the data set now, not modified, and a save goes to the
  // data folder, never over the copy.
  ui->answers = {Answer::kNo};
  QVERIFY(openCopy());
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(Get("features.squelch-level"), keptLevel);
  QVERIFY(Get("message.line1") != "UNSAVED");
  QVERIFY(!Ctx().image.IsModified());
  QCOMPARE(Ctx().filePath, path);
  QVERIFY(Ctx().filePath.find(DefaultHistoryRoot()) == std::string::npos);
  QVERIFY(Frame()->FindEditor(cmd::kChannelInfo) != nullptr);
}

void HistoryTest::aCopyWrittenBackPutsTheRadioBackByteForByte() {
  // The data set is what the radio holds, with one value changed; it is written.
  Ctx().image.working = Radio().Memory();
  Ctx().image.MarkSaved();
  const ImageBytes radioBefore = Radio().Memory();
  const std::string level = Get("features.squelch-level");
  Set("features.squelch-level", level == "3" ? "7" : "3");
  const ImageBytes data = Ctx().image.working;
  {
    ModalWatcher<CTransferDialog> write([](CTransferDialog* d) { PressStart(d); });
    ui->answers = {Answer::kOk};
    QVERIFY(ChooseMenuItem(Frame(), cmd::kWrite));
    QCOMPARE(write.seen, 1);
    QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
    QVERIFY(Radio().Memory() != radioBefore);
  }

  // Radio History: the copy from before the write (the second row), written back.
  const HistoryStore kept(DefaultHistoryRoot());
  QCOMPARE(kept.Radios().size(), std::size_t{1});
  const std::string beforeName = kept.Copies(kept.Radios().front()).front().name;
  QString previewOf;
  QStringList preview;
  int rows = 0;
  ModalScript<CRadioHistoryDialog> script({[&](CRadioHistoryDialog* d) {
    rows = d->CopyTable()->rowCount();
    d->CopyTable()->setFocus();
    QTest::keyClick(d->CopyTable(), Qt::Key_Down);
    QTest::mouseClick(d->WriteButton(), Qt::LeftButton);
  }});
  ModalWatcher<CTransferDialog> writeBack([&](CTransferDialog* d) {
    PressStart(d, false, [&] {
      const QTableWidget* t = d->PreviewTable();
      for (int r = 0; r < t->rowCount(); ++r) preview << Row(t, r).join(" | ");
      previewOf = t->horizontalHeaderItem(2)->text();
    });
  });
  ui->answers = {Answer::kOk};
  QVERIFY(ChooseMenuItem(Frame(), cmd::kRadioHistory));
  QVERIFY(script.Finished());
  QCOMPARE(rows, 2);
  QCOMPARE(writeBack.seen, 1);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kWriteDone);
  // The list said what the undo changes: the radio's value back to the one before.
  ItemRef squelch;
  QVERIFY(FindItemRef("features.squelch-level", squelch));
  QCOMPARE(preview, QStringList{QString::fromStdString(ItemLabel(squelch, Ctx().texts) + " | " +
                                                       std::string(level == "3" ? "7" : "3") + " | " + level)});
  QCOMPARE(previewOf, QString::fromStdString(beforeName));
  QVERIFY(Radio().Memory() == radioBefore);
  // The open data set is untouched; the restore has its copies too.
  QVERIFY(Ctx().image.working == data);
  const HistoryStore store(DefaultHistoryRoot());
  QCOMPARE(store.Copies(store.Radios().front()).size(), std::size_t{4});
}

void HistoryTest::turningTheHistoryOffAsksFirstAndTheCommandLineFollowsTheSetting() {
  const LangText& t = Ctx().texts;
  const auto typeKeep = [](CRadioHistoryDialog* d, const char* value) {
    d->KeepField()->setFocus();
    d->KeepField()->selectAll();
    QTest::keyClicks(d->KeepField(), value);
    QTest::keyClick(d->KeepField(), Qt::Key_Tab);
  };
  int afterNo = -1;
  QString noteOff;
  ModalScript<CRadioHistoryDialog> script({
      [&](CRadioHistoryDialog* d) {
        QCOMPARE(d->KeepField()->value(), kDefaultHistoryKeep);
        typeKeep(d, "0");  // answered No
        afterNo = d->KeepField()->value();
        typeKeep(d, "0");  // answered Yes
        noteOff = d->Note()->text();
        QTest::keyClick(d, Qt::Key_Escape);
      },
  });
  ui->answers = {Answer::kNo, Answer::kYes};
  QVERIFY(ChooseMenuItem(Frame(), cmd::kRadioHistory));
  QVERIFY(script.Finished());
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.size(), std::size_t{2});
  QCOMPARE(ui->shown[0].number, msg::kHistoryTurnOff);
  QCOMPARE(afterNo, kDefaultHistoryKeep);
  QVERIFY(noteOff.endsWith(ToQString(t.Text(msg::kHistoryIsOff))));
  // The command-line tool reads what the desktop saved.
  QCOMPARE(HistoryKeepSetting(), 0);

  // Off: a read keeps nothing.
  ui->answers = {Answer::kOk};
  ModalWatcher<CTransferDialog> read([](CTransferDialog* d) { PressStart(d); });
  QVERIFY(ChooseMenuItem(Frame(), cmd::kRead));
  QVERIFY(HistoryStore(DefaultHistoryRoot()).Radios().empty());

  // Back on with 5: no question.
  ui->shown.clear();
  ModalScript<CRadioHistoryDialog> again({[&](CRadioHistoryDialog* d) {
    typeKeep(d, "5");
    QTest::keyClick(d, Qt::Key_Escape);
  }});
  QVERIFY(ChooseMenuItem(Frame(), cmd::kRadioHistory));
  QVERIFY(again.Finished());
  QVERIFY(ui->shown.empty());
  QCOMPARE(HistoryKeepSetting(), 5);
}

QRT_QTEST_MAIN(HistoryTest)
#include "history_test.moc"
