// Print, print preview, export as PDF, the channel list import and the comparison, driven
// from the main window's menus and toolbar.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "app_test_support.h"
#include "comm/serial_port.h"
#include "files/data_file.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/data_password.h"
#include "model/item_access.h"
#include "print/report_printer.h"
#include "tools/compare_dialog.h"
#include "tools/radio_info_dialog.h"
#include "tools/transfer_dialog.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

class ExchangeTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void exportAsPdfWritesEveryPageOfTheReport();
  void previewShowsThePagesTheCoreLaidOut();
  void printFromTheToolbarOpensThePrintDialog();
  void importAppliesTheChannelListOnlyWhenTheReportIsAccepted();
  void exportedChannelsComeBackWithoutAQuestion();
  void listWhoseEveryRowIsRefusedLeavesTheChannelsAlone();
  void importCheckBoxNumbersTheRowsFromOne();
  void compareWithAFileListsTheValuesThatDiffer_data();
  void compareWithAFileListsTheValuesThatDiffer();
  void printToAFileProposesTheFolderOfExportAsPdf();
  void importSaysTheRadioKeepsNoChannelNames();
  void compareWithTheRadioReadsItWithoutTouchingTheDataSet();
  void radioInformationPrintsItsRowsWithinTheMargins();

 private:
  CMainFrame* Frame() const { return app->MainFrame(); }
  AppContext& Ctx() const { return Frame()->Context(); }
  std::string Get(const std::string& key) const {
    ItemRef ref;
    if (!FindItemRef(key, ref)) return "?";
    return GetItemText(Ctx().image, ref, Ctx().texts);
  }
  ReportDocument Report() const {
    return BuildReportDocument(Ctx().image, Ctx().texts, "qrt506M.dat", "2026-12-13 09:41");
  }
  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
  QTemporaryDir dir;
};

void ExchangeTest::init() {
  ClearSettings();
  if (QTest::currentDataTag() == QLatin1String("German")) SetSetting("LanguageName", QStringLiteral("qrt506M_gr.lng"));
  ui = std::make_unique<ScriptedUi>();
  app = std::make_unique<CRadioApp>();
  QVERIFY(StartUp(*app));
  Frame()->SetUi(ui.get());
}

void ExchangeTest::cleanup() {
  app.reset();
  ui.reset();
}

// The queued path answers the save dialog that Export as PDF opens, so the report is written into
// the test's temporary folder with no real dialog shown.
void ExchangeTest::exportAsPdfWritesEveryPageOfTheReport() {
  const std::string path = dir.filePath("report.pdf").toStdString();
  ui->savePaths.push_back(path);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kExportPdf));
  // AllUsed is true only when every queued path and answer was taken; otherwise the message lists
  // the prompts that came unexpectedly.
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QFile pdf(QString::fromStdString(path));
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  QVERIFY(bytes.startsWith("%PDF"));
  // Counts page objects in the raw bytes, read as Latin-1 so no byte is lost. The \b keeps the
  // page-tree node "/Type /Pages" out of the count, because the "s" after "Page" is a word
  // character.
  const qsizetype pages = QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b")));
  // The PDF must hold as many pages as the core's layout makes with a default PageSetup.
  const std::size_t laidOut = LayoutReport(Report(), PageSetup{}, Ctx().texts).size();
  QCOMPARE(static_cast<std::size_t>(pages), laidOut);
  // A reader's title bar names the data file, and the file tells when it was made.
  const QString name = QFileInfo(QString::fromStdString(Ctx().filePath)).fileName();
  // Without this guard an empty name would give empty UTF-16 bytes, which every file contains, and
  // the title check below would pass on anything.
  QVERIFY(!name.isEmpty());
  QByteArray utf16;
  // Each character becomes a zero byte followed by the low byte of its code, so "a" turns into 00
  // 61. This is the big-endian UTF-16 form the title is searched for.
  for (const QChar c : name) utf16 += QByteArray(1, '\0') + static_cast<char>(c.unicode());
  QVERIFY2(bytes.contains("/Title") && bytes.contains(utf16), qPrintable(name));
  // PDF date strings begin with "D:", so this finds a creation date in the document's info.
  QVERIFY(bytes.contains("/CreationDate (D:"));
}

void ExchangeTest::previewShowsThePagesTheCoreLaidOut() {
  CMainFrame* f = Frame();
  QVERIFY(f->Action(cmd::kPrintPreview)->isEnabled());
  int shown = -1;
  std::size_t expected = 0;
  // The watcher runs when the preview dialog opens. The preview renders its pages later, so
  // QTRY_VERIFY waits until the count is above zero. The expected count uses the dialog's own
  // printer setup, so both numbers come from the same paper. Rejecting the dialog lets
  // ChooseMenuItem return.
  ModalWatcher<QPrintPreviewDialog> watch([&](QPrintPreviewDialog* d) {
    auto* preview = d->findChild<QPrintPreviewWidget*>();
    QTRY_VERIFY(preview != nullptr && preview->pageCount() > 0);
    shown = preview->pageCount();
    expected = LayoutReport(Report(), PageSetupOf(*d->printer()), Ctx().texts).size();
    test::SaveShot(d, "print_preview.png");
    d->reject();
  });
  QVERIFY(ChooseMenuItem(f, cmd::kPrintPreview));
  QTRY_COMPARE(watch.seen, 1);
  QCOMPARE(static_cast<std::size_t>(shown), expected);

  // The first page as the printer draws it, for a person to look at.
  const PageSetup a4;
  // Lays out with a default PageSetup, independent of any printer, so the picture does not depend
  // on the machine's printers.
  const std::vector<ReportPage> pages = LayoutReport(Report(), a4, Ctx().texts);
  // Width and height are in points, and doubling them gives two pixels per point.
  QImage picture(static_cast<int>(a4.width * 2), static_cast<int>(a4.height * 2), QImage::Format_RGB32);
  // Two pixels a point: the fonts' point sizes follow the picture's resolution.
  picture.setDotsPerMeterX(5669);
  picture.setDotsPerMeterY(5669);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    // With 5669 dots per meter, logicalDpiY gives 144, so the scale passed is 144 / 72 = 2.0,
    // which matches the picture's size.
    PaintPage(painter, pages.front(), a4, picture.logicalDpiY() / 72.0);
  }
  QVERIFY(test::ShowsSomething(picture));
  test::SaveShot(picture, "report_page1.png");
}

void ExchangeTest::printFromTheToolbarOpensThePrintDialog() {
  CMainFrame* f = Frame();
  QAction* print = f->Action(cmd::kPrint);
  // The toolbar carries the same QAction as the menu, so its enabled state is shared.
  QVERIFY(f->MainToolBar()->actions().contains(print));
  QVERIFY(print->isEnabled());
  ModalWatcher<QPrintDialog> watch([](QPrintDialog* d) { d->reject(); });
  QWidget* button = f->MainToolBar()->widgetForAction(print);
  QVERIFY(button != nullptr);
  // Clicking the toolbar's button widget, rather than triggering the action, exercises the path a
  // user takes.
  QTest::mouseClick(button, Qt::LeftButton);
  QTRY_COMPARE(watch.seen, 1);
}

void ExchangeTest::importAppliesTheChannelListOnlyWhenTheReportIsAccepted() {
  const std::string csv = std::string(QRT_TEST_DATA_DIR) + "/files/chirp_problem_rows.csv";
  // A snapshot of the working bytes, so the cancelled import can be shown to change nothing.
  const ImageBytes before = Ctx().image.working;

  ui->openPaths.push_back(csv);
  // Cancel answers the report box that lists the refused rows. No file is opened twice here: the
  // open path is used once.
  ui->answers.push_back(Answer::kCancel);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.size(), std::size_t{1});
  const MessageBox& report = ui->shown.front();
  QCOMPARE(report.buttons, Buttons::kOkCancel);
  // Of the file's rows, 5 can be imported and 8 are refused. Each refused row is named by its line
  // in the file.
  QVERIFY2(report.text.find("Channels that can be imported: 5. Rows refused (8):") != std::string::npos,
           report.text.c_str());
  QVERIFY(report.text.find("\nLine 12: location \"17\"") != std::string::npos);
  // Cancel must leave both the bytes and the window's modified mark as they were.
  QVERIFY(Ctx().image.working == before);
  QVERIFY(!Frame()->isWindowModified());

  ui->openPaths.push_back(csv);
  ui->answers.push_back(Answer::kOk);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ChannelCount(Ctx().image), 5);
  QCOMPARE(Get("channels.3.qt-dqt"), std::string("(38) D245I"));
  QVERIFY(Ctx().image.IsModified());
}

void ExchangeTest::exportedChannelsComeBackWithoutAQuestion() {
  ItemRef ref;
  QVERIFY(FindItemRef("channels.5.rx-frequency", ref));
  // Clearing channel 5's RX frequency empties that channel. The fresh data set holds 16 channels
  // (as the all-refused test shows), so 15 remain for the export.
  QVERIFY(SetItemText(Ctx().image, ref, "", Ctx().texts).Stored());
  const ImageBytes before = Ctx().image.working;
  const std::string path = dir.filePath("channels.csv").toStdString();
  ui->savePaths.push_back(path);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kExportChannels));
  QVERIFY(QFile::exists(QString::fromStdString(path)));

  // A list that holds nothing the radio refuses is taken as it is: no question, same bytes.
  ui->openPaths.push_back(path);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  // No answer is queued and no box may appear: a list with nothing refused is imported without
  // asking.
  QVERIFY(ui->shown.empty());
  QVERIFY(Ctx().image.working == before);
  QCOMPARE(ChannelCount(Ctx().image), 15);
}

void ExchangeTest::listWhoseEveryRowIsRefusedLeavesTheChannelsAlone() {
  // Taking none of the rows would empty the channel list: an error, not a question.
  const QString path = dir.filePath("am.csv");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // A single AM row, which the import refuses, so no channel can be taken.
  file.write("Location,Name,Frequency,Duplex,Offset,Tone,Mode\r\n1,,446.006250,,0.000000,,AM\r\n");
  file.close();
  const ImageBytes before = Ctx().image.working;
  ui->openPaths.push_back(path.toStdString());
  // OK answers the error box, which has only that button.
  ui->answers.push_back(Answer::kOk);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.size(), std::size_t{1});
  // With every row refused, the box is the "nothing taken" error, not the report with OK and
  // Cancel. The channel count stays at the fresh data set's 16.
  QCOMPARE(ui->shown.front().number, msg::kCsvNothingTaken);
  QCOMPARE(ui->shown.front().buttons, Buttons::kOk);
  QVERIFY2(ui->shown.front().text.find("\nLine 2: ") != std::string::npos, ui->shown.front().text.c_str());
  QVERIFY(Ctx().image.working == before);
  QCOMPARE(ChannelCount(Ctx().image), 16);
}

// A list numbered from 0: the open dialog's check box takes its rows as channels 1-16;
// without it the report says how.
void ExchangeTest::importCheckBoxNumbersTheRowsFromOne() {
  const std::string csv = std::string(QRT_TEST_DATA_DIR) + "/files/chirp_zero_based.csv";
  ui->openPaths.push_back(csv);
  ui->answers.push_back(Answer::kCancel);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  // The open dialog offered exactly one check box, the renumbering option.
  QCOMPARE(ui->options, std::vector<std::string>{Ctx().texts.Text(msg::kCsvRenumber)});
  // Left unticked, the report tells the user that the list starts at zero.
  QVERIFY2(ui->shown.back().text.find(Ctx().texts.Text(msg::kCsvStartsAtZero)) != std::string::npos,
           ui->shown.back().text.c_str());

  // Ticking the box makes the scripted open dialog return the renumbering option as chosen.
  ui->tickOption = true;
  ui->openPaths.push_back(csv);
  ui->answers.push_back(Answer::kOk);  // the far row is still refused
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QVERIFY(ui->shown.back().text.find(Ctx().texts.Text(msg::kCsvStartsAtZero)) == std::string::npos);
  // Four rows become channels, and row 0 of the file is now channel 1.
  QCOMPARE(ChannelCount(Ctx().image), 4);
  QCOMPARE(Get("channels.1.rx-frequency"), std::string("(01) 446.00625"));
  QCOMPARE(Get("channels.3.qt-dqt"), std::string("(10) 94.8"));
}

void ExchangeTest::compareWithAFileListsTheValuesThatDiffer_data() {
  // The row tag also chooses the language in init, where "German" loads the German language file
  // before start-up.
  QTest::addColumn<QStringList>("expected");
  QTest::newRow("English") << QStringList{"Channel Information 3: RX Frequency [MHz]: (03) 446.03125 -> (--) 446.10000",
                                          "Optional Features: Squelch Level: 5 -> 7",
                                          "Data Password: Overwrite Password: none -> set"};
  QTest::newRow("German") << QStringList{"Kanalinformationen 3: RX-Frequenz [MHz]: (03) 446.03125 -> (--) 446.10000",
                                         "Zusatzfunktionen: Rauschsperre: 5 -> 7",
                                         QString::fromUtf8("Datenkennwort: Überschreibkennwort: keines -> gesetzt")};
}

// The rows read as the editors do, in the language in force; the keys of get, which the
// command line's diff shows, are at hand in the tooltips.
void ExchangeTest::compareWithAFileListsTheValuesThatDiffer() {
  QFETCH(QStringList, expected);
  // A copy of the open data set with three values changed, saved as a data file for the
  // comparison.
  RadioImage other = Ctx().image;
  ItemRef ref;
  QVERIFY(FindItemRef("channels.3.rx-frequency", ref));
  QVERIFY(SetItemText(other, ref, "446.1", Ctx().texts).Stored());
  QVERIFY(FindItemRef("features.squelch-level", ref));
  QVERIFY(SetItemText(other, ref, "7", Ctx().texts).Stored());
  // Setting the overwrite password is what turns the password row from "none" into "set".
  QVERIFY(StorePassword(other, true, "1234").Stored());
  const std::string path = dir.filePath("other.dat").toStdString();
  QCOMPARE(WriteDataFile(other, path), kFileOk);

  QStringList rows, keys;
  bool helpPictured = false;
  ModalWatcher<CompareDialog> watch([&](CompareDialog* d) {
    QTableWidget* table = d->Table();
    for (int r = 0; r < table->rowCount(); ++r) {
      // Columns 0 to 2 hold the item's label, the open data set's value and the file's value,
      // joined as "label: old -> new".
      rows << (table->item(r, 0)->text() + ": " + table->item(r, 1)->text() + " -> " + table->item(r, 2)->text());
      // Each row's tooltip carries the item's key, the same keys that the command line's diff
      // prints.
      keys << table->item(r, 0)->toolTip();
    }
    // The Help button shows a picture, not the theme's sign for a missing one.
    auto* help = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help);
    // Both the icon and a 16 by 16 pixmap from it must exist for the button to count as having a
    // picture.
    helpPictured = !help->icon().isNull() && !help->icon().pixmap(16, 16).isNull();
    test::SaveShot(d, QStringLiteral("compare_dialog_%1.png").arg(QTest::currentDataTag()));
    d->reject();
  });
  ui->openPaths.push_back(path);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kCompareFile));
  QTRY_COMPARE(watch.seen, 1);
  QVERIFY2(rows == expected, qPrintable(rows.join(" | ")));
  QCOMPARE(keys, QStringList({"channels.3.rx-frequency", "features.squelch-level", "passwords.overwrite"}));
  QVERIFY(helpPictured);

  // Against itself: nothing differs, and a box says so.
  QCOMPARE(WriteDataFile(Ctx().image, path), kFileOk);
  ui->openPaths.push_back(path);
  ui->answers.push_back(Answer::kOk);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kCompareFile));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kCompareEqual);
  // The compare dialog did not open again: watch.seen stays at 1 and only the "equal" message box
  // appeared.
  QCOMPARE(watch.seen, 1);
}

// Export as PDF and a print to a file start in one place: the data file's folder, under its
// name.
void ExchangeTest::printToAFileProposesTheFolderOfExportAsPdf() {
  // Save As to a name with a space makes the data set's path the source of the proposed PDF name,
  // with ".dat" replaced by ".pdf".
  const std::string data = dir.filePath("station 7.dat").toStdString();
  ui->savePaths.push_back(data);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kSaveAs));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  const QString proposed = dir.filePath("station 7.pdf");

  // An empty optional cancels the save dialog. saveStarts keeps the path the dialog was opened
  // with.
  ui->savePaths.push_back(std::nullopt);
  QVERIFY(ChooseMenuItem(Frame(), cmd::kExportPdf));
  QCOMPARE(QString::fromStdString(ui->saveStarts.back()), proposed);

  QString field;
  ModalWatcher<QPrintDialog> watch([&](QPrintDialog* d) {
    // If the print dialog has no line edit of that name, field stays empty and the comparison
    // below fails.
    if (auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"))) field = file->text();
    d->reject();
  });
  QVERIFY(ChooseMenuItem(Frame(), cmd::kPrint));
  QTRY_COMPARE(watch.seen, 1);
  QCOMPARE(field, proposed);
}

// The radio has no channel names: an import of a list that has them says that they were
// left out.
void ExchangeTest::importSaysTheRadioKeepsNoChannelNames() {
  const QString path = dir.filePath("named.csv");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // Rows 1 and 3 have names and row 2 has none, which gives the "2 names" in the status message.
  file.write(
      "Location,Name,Frequency,Duplex,Offset,Tone,Mode\r\n1,Base,446.006250,,0.000000,,NFM\r\n"
      "2,,446.018750,,0.000000,,NFM\r\n3,Yard,446.031250,,0.000000,,NFM\r\n");
  file.close();
  ui->openPaths.push_back(path.toStdString());
  // No answer is queued: this import has nothing refused, so it must ask nothing.
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ChannelCount(Ctx().image), 3);
  QCOMPARE(Frame()->statusBar()->currentMessage(),
           QString("Channels imported: 3. The radio keeps no channel names: the 2 names in the file were left out."));

  // A list without names says nothing of them.
  QFile plain(path);
  // Truncate replaces the three-row list with a one-row list that has no names.
  QVERIFY(plain.open(QIODevice::WriteOnly | QIODevice::Truncate));
  plain.write("Location,Name,Frequency,Duplex,Offset,Tone,Mode\r\n1,,446.006250,,0.000000,,NFM\r\n");
  plain.close();
  ui->openPaths.push_back(path.toStdString());
  QVERIFY(ChooseMenuItem(Frame(), cmd::kImportChannels));
  QVERIFY(!Frame()->statusBar()->currentMessage().contains(QStringLiteral("names")));
}

void ExchangeTest::compareWithTheRadioReadsItWithoutTouchingTheDataSet() {
  // The virtual radio of this test's fresh home holds a new data set.
  Ctx().session.Port().SetPort(kVirtualPort);
  ItemRef ref;
  QVERIFY(FindItemRef("features.squelch-level", ref));
  // The data set now holds 7 while the radio holds 5, which gives the single row "7 -> 5".
  QVERIFY(SetItemText(Ctx().image, ref, "7", Ctx().texts).Stored());
  const ImageBytes before = Ctx().image.working;

  QStringList rows;
  ModalWatcher<CompareDialog> watch([&](CompareDialog* d) {
    QTableWidget* table = d->Table();
    for (int r = 0; r < table->rowCount(); ++r)
      rows << table->item(r, 0)->text() + ": " + table->item(r, 1)->text() + " -> " + table->item(r, 2)->text();
    d->reject();
  });
  // The read dialog waits for its start button, as Read Data from Radio does.
  ModalWatcher<CTransferDialog> reading(
      [](CTransferDialog* d) { QTest::mouseClick(d->StartButton(), Qt::LeftButton); });
  // No "done" message of the read: the comparison that follows is the answer.
  QVERIFY(ChooseMenuItem(Frame(), cmd::kCompareRadio));
  QCOMPARE(reading.seen, 1);
  QTRY_COMPARE(watch.seen, 1);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(rows, QStringList{"Optional Features: Squelch Level: 7 -> 5"});
  // A comparison with the radio leaves the working bytes and the unsaved-change mark of the data
  // set as they were.
  QVERIFY(Ctx().image.working == before);
  QVERIFY(Ctx().image.IsModified());
}

void ExchangeTest::radioInformationPrintsItsRowsWithinTheMargins() {
  // The values carry leading spaces. The expected texts show each label with a colon added and
  // each value without those spaces.
  const ReportDocument doc =
      RadioInfoReport("Radio Information", {"Model Type", "Checksum"}, {"  MV-5130:E/T", "  1FA0"}, Ctx().texts);
  const PageSetup a4;
  const std::vector<ReportPage> pages = LayoutReport(doc, a4, Ctx().texts);
  QCOMPARE(pages.size(), std::size_t{1});
  QStringList texts;
  for (const PageText& t : pages[0].texts) {
    texts << QString::fromStdString(t.text);
    // Each text's origin must lie inside the margins: x at least the left margin, and y between
    // the top margin and the page height less the bottom margin.
    QVERIFY(t.x >= a4.left && t.y <= a4.height - a4.bottom && t.y >= a4.top);
  }
  for (const char* expected : {"Radio Information", "Model Type:", "MV-5130:E/T", "Checksum:", "1FA0", "Page 1 of 1"})
    QVERIFY2(texts.contains(expected), expected);
}

QRT_QTEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
