// The conventions a technician expects of a desktop program, driven as a user does: Qt's
// own buttons and file dialogs in the language chosen, F1 and Help in every dialog, help
// that stays usable in front of a modal dialog, the comparison and the verified write
// saying what they do, the port error naming its cause, editor windows cascading inside
// the work area, the Window menu, the unsaved-changes mark, Ctrl+Q, Undo naming its step
// and the status bar after printing and reading.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "app/help_window.h"
#include "app/language_dialog.h"
#include "app_test_support.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_app.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_menus.h"
#include "started_program.h"
#include "tools/compare_dialog.h"
#include "tools/port_dialog.h"
#include "tools/transfer_dialog.h"
#include "ui/qt_text.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

namespace {

// Collects the text of every visible button that has text, searching nested children too, and
// strips the '&' mnemonic markers so "&Cancel" compares as "Cancel". Hidden buttons are left out
// so that only what the user sees is checked.
QStringList ButtonTexts(QWidget* w) {
  QStringList out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->isVisible() && !b->text().isEmpty()) out << b->text().remove('&');
  return out;
}

// Finds a dialog's Help button in one of two ways. First it looks for a button named "helpButton"
// anywhere in the dialog. Failing that, it takes the first button with the Help role in the first
// button box. It returns nullptr when neither exists.
QAbstractButton* HelpButtonOf(QDialog* d) {
  for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
    if (b->objectName() == QLatin1String("helpButton")) return b;
  if (auto* box = d->findChild<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::HelpRole) return b;
  return nullptr;
}

}  // namespace

// QtTest runs init before and cleanup after each private slot, so every test function drives a
// freshly started program and leaves nothing behind for the next one.
class ConventionsTest : public QObject, private StartedProgram {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void qtButtonsAndFileDialogsSpeakTheChosenLanguage();
  void f1InADialogOpensItsHelpInFrontOfIt_data();
  void f1InADialogOpensItsHelpInFrontOfIt();
  void helpOpenedBeforeAModalDialogComesInFrontWithIt();
  void helpWindowButtonsSayWhatTheyDoAndContentsLeadsToTheContents();
  void verifiedWriteAndCompareWithTheRadioSayWhatTheyDo();
  void portErrorNamesTheOneCauseFound();
  void editorWindowsCascadeInsideTheWorkAreaAndTheWindowMenuListsThem();
  void titleMarksUnsavedChangesAndUndoNamesItsStep();
  void ctrlQAsksToQuit();
  void maximisedChannelEditorStretchesItsColumnsAndKeepsItsZoneControlsTogether();
  void statusBarSaysWhereThePrintWentAndDropsStaleText();
};

// If Start fails, QVERIFY fails init, and the test function that would have followed is not run.
void ConventionsTest::init() { QVERIFY(Start()); }

void ConventionsTest::cleanup() { Stop(); }

void ConventionsTest::qtButtonsAndFileDialogsSpeakTheChosenLanguage() {
  CMainFrame* f = Frame();
  f->SetUi(nullptr);  // the program's own Qt message boxes and file dialogs
  // The first menu title reading "&Datei" shows that the switch reached the menus before the
  // dialogs are checked.
  ChooseLanguage(QStringLiteral("Deutsch"));
  QCOMPARE(MenuTitles(f).first(), QString("&Datei"));

  // The close question: Qt's standard Cancel button.
  QStringList closeButtons;
  {
    // The callback handles the close question. It records the button texts and then clicks Cancel,
    // so the close event is ignored and close() returns false.
    ModalWatcher<QMessageBox> watch([&](QMessageBox* box) {
      closeButtons = ButtonTexts(box);
      box->button(QMessageBox::Cancel)->click();
    });
    QVERIFY(!f->close());
    QCOMPARE(watch.seen, 1);
  }
  // Both halves are needed: "Abbrechen" must be present and "Cancel" absent, so a half-translated
  // box fails. The joined list is printed on failure.
  QVERIFY2(closeButtons.contains("Abbrechen") && !closeButtons.contains("Cancel"), qPrintable(closeButtons.join('|')));

  // File > Open: Qt's file dialog with its labels and buttons.
  QStringList fileButtons, fileLabels;
  {
    // Labels are gathered as well as buttons, because the file-name label is part of what must be
    // translated.
    ModalWatcher<QFileDialog> watch([&](QFileDialog* d) {
      fileButtons = ButtonTexts(d);
      for (QLabel* l : d->findChildren<QLabel*>()) fileLabels << l->text().remove('&');
      // Rejecting cancels File > Open without loading anything, so the program's data stays as it
      // was for the rest of the test.
      d->reject();
    });
    QVERIFY(ChooseMenuItem(f, cmd::kOpen));
    QCOMPARE(watch.seen, 1);
  }
  QVERIFY2(fileButtons.contains("Abbrechen") && fileButtons.contains(QString::fromUtf8("Öffnen")),
           qPrintable(fileButtons.join('|')));
  // A substring test, because the label carries more than the bare word.
  QVERIFY2(fileLabels.join('|').contains("Dateiname"), qPrintable(fileLabels.join('|')));
  // Key names in the menus too.
  QCOMPARE(f->Action(cmd::kRead)->shortcut().toString(QKeySequence::NativeText), QString("Strg+R"));

  // Back in English, Qt's texts are English again.
  ChooseLanguage(QStringLiteral("English"));
  {
    // Only the buttons are checked here. "Cancel" present and "Abbrechen" absent show that Qt's
    // texts followed the switch back to English.
    ModalWatcher<QFileDialog> watch([&](QFileDialog* d) {
      fileButtons = ButtonTexts(d);
      d->reject();
    });
    QVERIFY(ChooseMenuItem(f, cmd::kOpen));
    QCOMPARE(watch.seen, 1);
  }
  QVERIFY2(fileButtons.contains("Cancel") && !fileButtons.contains("Abbrechen"), qPrintable(fileButtons.join('|')));
}

// Each row pairs a menu command with the help page its dialog must open. Most pages come from
// HelpPageName. Model information and language setup use fixed strings, the first with a "#model"
// section.
void ConventionsTest::f1InADialogOpensItsHelpInFrontOfIt_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<QString>("page");  // the page's file name, with its section
  QTest::newRow("read") << cmd::kRead << HelpPageName(msg::kHelpReadTopic);
  QTest::newRow("write") << cmd::kWrite << HelpPageName(msg::kHelpWriteTopic);
  QTest::newRow("communication port") << cmd::kCommPort << HelpPageName(msg::kHelpPortTopic);
  QTest::newRow("model information") << cmd::kModelInfo << "index.html#model";
  QTest::newRow("language file setup") << cmd::kLanguage << "index.html";
  QTest::newRow("srgurn data") << cmd::kSrgurn << HelpPageName(msg::kHelpSrgurnTopic);
  QTest::newRow("radio information") << cmd::kRadioInfo << HelpPageName(msg::kHelpRadioInfoTopic);
  QTest::newRow("programming station") << cmd::kStation << HelpPageName(msg::kHelpStationTopic);
}

void ConventionsTest::f1InADialogOpensItsHelpInFrontOfIt() {
  QFETCH(int, command);
  QFETCH(QString, page);
  CMainFrame* f = Frame();
  // The results are recorded here and verified only after ChooseMenuItem returns. The QVERIFY
  // macros return from the function they sit in, which inside the callback would be the lambda,
  // not the test.
  struct {
    bool helpButton = false, shown = false, inFront = false, dialogStays = false;
    QString url;
  } seen;
  ModalWatcher<QDialog> watch([&](QDialog* d) {
    seen.helpButton = HelpButtonOf(d) != nullptr;
    // F1 from whichever control has the focus, once the dialog is the active window.
    if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 2000)) return d->reject();
    // F1 goes to the focused control when it lies inside the dialog, and to the dialog itself
    // otherwise. A focus left elsewhere therefore cannot send the key to the main window.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr && d->isAncestorOf(focus) ? focus : d, Qt::Key_F1);
    // The result may be null if no help window was made. The null check on the next line keeps
    // that case a plain failure.
    CHelpWindow* help = f->HelpWindow();
    seen.shown = help != nullptr && QTest::qWaitFor([help] { return help->isVisible(); }, 2000);
    if (seen.shown) {
      // The full source URL is kept. The check after the dialog closes compares only its end, so
      // the help directory's path does not matter, while a section such as "#model" still must
      // match.
      seen.url = help->findChild<QTextBrowser*>()->source().toString();
      // Usable: it belongs to the dialog, and takes the activation.
      seen.inFront =
          help->parentWidget() == d && QTest::qWaitFor([help] { return QApplication::activeWindow() == help; }, 2000);
      // The help is closed before the dialog is rejected, so it does not stay parented to a dialog
      // that is going away.
      help->close();
    }
    // F1 must leave the dialog open. This is read after the help has been shown and closed.
    seen.dialogStays = d->isVisible();
    d->reject();
  });
  QVERIFY(ChooseMenuItem(f, command));
  QCOMPARE(watch.seen, 1);
  QVERIFY(seen.helpButton);
  QVERIFY(seen.shown);
  QVERIFY2(seen.url.endsWith(page), qPrintable(seen.url));
  QVERIFY(seen.inFront);
  QVERIFY(seen.dialogStays);
}

// Help is opened from the Help menu first, and then the modal port dialog comes up. The help
// window must move to the dialog and take input while the dialog is up, and it must return to the
// frame afterwards.
void ConventionsTest::helpOpenedBeforeAModalDialogComesInFrontWithIt() {
  CMainFrame* f = Frame();
  QVERIFY(ChooseMenuItem(f, cmd::kHelpTopics));
  // The QPointer becomes null if the help window is deleted, so every later "help &&" test guards
  // against a dead window.
  QPointer<CHelpWindow> help = f->HelpWindow();
  QTRY_VERIFY(help && help->isVisible());
  struct {
    bool withDialog = false, active = false, clickable = false;
  } seen;
  ModalWatcher<CPortDialog> watch([&](CPortDialog* d) {
    // The help counts as brought along only if the modal dialog is now its parent and it is still
    // shown. Otherwise nothing else can be checked.
    seen.withDialog = help && help->parentWidget() == d && help->isVisible();
    if (!seen.withDialog) return d->reject();
    help->activateWindow();
    seen.active = QTest::qWaitFor([&] { return QApplication::activeWindow() == help; }, 2000);
    // Its links work: the window takes input.
    auto* browser = help->findChild<QTextBrowser*>();
    // Navigates to the port topic's page, which sits in the same directory as the page now shown,
    // so that Back has a step to return to.
    browser->setSource(QUrl::fromLocalFile(
        QFileInfo(browser->source().toLocalFile()).dir().filePath(HelpPageName(msg::kHelpPortTopic))));
    // Alt+Left is QTextBrowser's key for going back. Landing on index.html shows that the key
    // reached the help window while the modal dialog was up.
    QTest::keyClick(browser, Qt::Key_Left, Qt::AltModifier);
    seen.clickable = browser->source().toString().endsWith("index.html");
    d->reject();
  });
  QVERIFY(ChooseMenuItem(f, cmd::kCommPort));
  QCOMPARE(watch.seen, 1);
  QVERIFY(seen.withDialog);
  QVERIFY(seen.active);
  QVERIFY(seen.clickable);
  // The dialog gone, the help stays with the program.
  QTRY_VERIFY(help && help->isVisible());
  QCOMPARE(help->parentWidget(), static_cast<QWidget*>(f));
}

// Opens the port topic directly, then compares the tooltips of three named buttons with the
// current language's texts. Contents must lead to index.html, and Back must return to the port
// topic.
void ConventionsTest::helpWindowButtonsSayWhatTheyDoAndContentsLeadsToTheContents() {
  CMainFrame* f = Frame();
  f->ShowHelp(msg::kHelpPortTopic);
  CHelpWindow* help = f->HelpWindow();
  QTRY_VERIFY(help && help->isVisible());
  const LangText& t = Ctx().texts;
  const std::pair<const char*, int> buttons[] = {
      {"helpBack", msg::kHelpBack}, {"helpForward", msg::kHelpForward}, {"helpContents", msg::kHelpContents}};
  for (const auto& [name, text] : buttons) {
    auto* b = help->findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(b, name);
    QCOMPARE(b->toolTip(), ToQString(t.Text(text)));
  }
  QVERIFY(help->CurrentPage().endsWith(HelpPageName(msg::kHelpPortTopic)));
  QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("helpContents")), Qt::LeftButton);
  // The leading slash makes only a page named exactly index.html pass.
  QVERIFY2(help->CurrentPage().endsWith("/index.html"), qPrintable(help->CurrentPage()));
  QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("helpBack")), Qt::LeftButton);
  QVERIFY(help->CurrentPage().endsWith(HelpPageName(msg::kHelpPortTopic)));
}

void ConventionsTest::verifiedWriteAndCompareWithTheRadioSayWhatTheyDo() {
  CMainFrame* f = Frame();
  const LangText& t = Ctx().texts;

  // A write with verify: the second pass is labelled as such, and so is the end. The data
  // differs from the radio's, or there would be nothing to write.
  QVERIFY(TypeIntoCell(ChannelView(f), 3, 1, "446.2"));
  // The labels and titles are recorded without consecutive repeats, because Progressed fires at
  // every step and only the change of phase matters.
  QStringList labels, titles;
  {
    ModalWatcher<CTransferDialog> watch([&](CTransferDialog* d) {
      d->VerifyBox()->setChecked(true);
      // Only the first word of the progress label is kept, so the counts that follow it do not add
      // entries. Using the dialog as context ties the connection to that dialog's life.
      connect(d, &CTransferDialog::Progressed, d, [&, d] {
        if (labels.isEmpty() || labels.back() != d->ProgressLabel()->text().section(' ', 0, 0))
          labels << d->ProgressLabel()->text().section(' ', 0, 0);
        if (titles.isEmpty() || titles.back() != d->windowTitle()) titles << d->windowTitle();
      });
      PressStart(d);
    });
    // One answer is queued for the single message box expected at the end of the write, which is
    // checked through ui->shown.
    ui->answers = {Answer::kOk};
    QVERIFY(ChooseMenuItem(f, cmd::kWrite));
    QCOMPARE(watch.seen, 1);
  }
  // There must be exactly two phases, the block phase and then the verifying phase. A missing
  // verify pass, an extra phase or a reversed order each fails.
  QCOMPARE(labels, QStringList({ToQString(t.Text(msg::kBlockWord)), ToQString(t.Text(msg::kVerifyingWord))}));
  QVERIFY2(titles.contains(ToQString(t.Text(msg::kVerifyingTitle))), qPrintable(titles.join('|')));
  QCOMPARE(ui->shown.size(), std::size_t{1});
  QCOMPARE(ui->shown.back().number, msg::kWriteVerifiedDone);
  QVERIFY(ui->shown.back().text.find("verified") != std::string::npos);

  // One value changed, then Compare with the radio: it says it compares, and the count.
  QVERIFY(TypeIntoCell(ChannelView(f), 2, 1, "446.1"));
  // Cleared so that only boxes raised by the comparison are counted below.
  ui->shown.clear();
  QString dialogTitle, startText, summary;
  {
    // Two watchers handle the two modal steps in turn. The first starts the read, and the second
    // takes the comparison's summary and closes it.
    ModalWatcher<CTransferDialog> reading([&](CTransferDialog* d) {
      dialogTitle = d->windowTitle();
      startText = d->StartButton()->text();
      QTest::mouseClick(d->StartButton(), Qt::LeftButton);
    });
    ModalWatcher<CompareDialog> result([&](CompareDialog* d) {
      summary = d->findChild<QLabel*>(QStringLiteral("compareSummary"))->text();
      d->reject();
    });
    QVERIFY(ChooseMenuItem(f, cmd::kCompareRadio));
    QCOMPARE(reading.seen, 1);
    QCOMPARE(result.seen, 1);
  }
  QCOMPARE(dialogTitle, QString("Compare with the radio"));
  QCOMPARE(startText, ToQString(t.Text(msg::kCompareTitle)));
  QVERIFY2(ui->shown.empty(), "no \"Read Complete\": the comparison's result is the answer");
  // Row 3 was written and verified above, so the radio already holds it. Only the row 2 edit
  // differs, which gives "1 value differs."
  QCOMPARE(summary, QString("1 value differs."));
}

void ConventionsTest::portErrorNamesTheOneCauseFound() {
  CMainFrame* f = Frame();
  const LangText& t = Ctx().texts;
  ModalWatcher<CPortDialog> choose([](CPortDialog* d) {
    // Everything in the field is selected so the typed path replaces it. Pressing Return then
    // accepts the dialog, as a user would, and the next check confirms the session took the path.
    d->PathField()->selectAll();
    QTest::keyClicks(d->PathField(), "/nonexistent/ttyUSB9");
    QTest::keyClick(d->PathField(), Qt::Key_Return);
  });
  QVERIFY(ChooseMenuItem(f, cmd::kCommPort));
  QCOMPARE(Ctx().session.Port().Port(), std::string("/nonexistent/ttyUSB9"));
  ModalWatcher<CTransferDialog> read([](CTransferDialog* d) { QTest::mouseClick(d->StartButton(), Qt::LeftButton); });
  // One OK answer is queued for the error box that the failed read raises.
  ui->answers = {Answer::kOk};
  QVERIFY(ChooseMenuItem(f, cmd::kRead));
  QCOMPARE(ui->shown.size(), std::size_t{1});
  const MessageBox& box = ui->shown.front();
  QCOMPARE(box.number, msg::kCannotOpenPort);
  QVERIFY2(box.text.find("/nonexistent/ttyUSB9") != std::string::npos, box.text.c_str());
  QVERIFY2(box.text.find(t.Text(msg::kPortMissing)) != std::string::npos, box.text.c_str());
  // Each other cause's text must be absent, so the message names only the cause that was found.
  for (int other : {msg::kPortInUse, msg::kPortNoPermission, msg::kPortNotSerial})
    QVERIFY2(box.text.find(t.Text(other)) == std::string::npos, box.text.c_str());
  QVERIFY2(box.text.find("dialout") == std::string::npos, "a missing port is no matter of permission");
}

void ConventionsTest::editorWindowsCascadeInsideTheWorkAreaAndTheWindowMenuListsThem() {
  CMainFrame* f = Frame();
  // The sub-windows are placed in the viewport's coordinates, so their geometry can be tested
  // directly against this rectangle.
  const QRect area = f->MdiArea()->viewport()->rect();
  // The channel editor is already open when the program starts. Its position is the first point of
  // the cascade.
  QPoint previous = f->FindEditor(cmd::kChannelInfo)->pos();
  for (int command : {cmd::kFeatures, cmd::kScanInfo, cmd::kTestFreq, cmd::kEmbMessage, cmd::kQtDqtTable}) {
    QVERIFY(ChooseMenuItem(f, command));
    CChildFrame* frame = f->FindEditor(command);
    QVERIFY(frame);
    // A window at the origin is allowed both here and in the cascade check, because that is where
    // a cascade starts again.
    QVERIFY2(area.contains(frame->geometry()) || frame->pos() == QPoint(0, 0),
             qPrintable(QString("%1 at %2,%3 size %4x%5")
                            .arg(command)
                            .arg(frame->x())
                            .arg(frame->y())
                            .arg(frame->width())
                            .arg(frame->height())));
    // Cascaded: below and right of the one before, unless the cascade started again.
    QVERIFY(frame->pos() == QPoint(0, 0) || (frame->x() > previous.x() && frame->y() > previous.y()));
    previous = frame->pos();
  }
  QVERIFY(Paints(f));
  SaveShot(f, "conventions_cascade.png");

  // The Window menu lists every open editor, the active one checked; choosing one brings it.
  QMenu* window = MenuTitled(f, Ctx().Tr(msg::kMenuWindow));
  QVERIFY(window);
  QMenuBar* bar = f->menuBar();
  // The menu is opened by clicking its title on the menu bar, and the test then waits for it to
  // show.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(window->menuAction()).center());
  QTRY_VERIFY(window->isVisible());
  QStringList listed;
  QAction* channels = nullptr;
  for (QAction* a : window->actions()) {
    // Only checkable actions are counted as window entries. Others in the menu are skipped.
    if (!a->isCheckable()) continue;
    listed << a->text();
    if (a->text().endsWith(f->FindEditor(cmd::kChannelInfo)->windowTitle())) channels = a;
    // The table editor was opened last, so it is the active one and the only entry that may be
    // checked.
    if (a->isChecked()) QVERIFY(a->text().endsWith(f->FindEditor(cmd::kQtDqtTable)->windowTitle()));
  }
  QCOMPARE(listed.size(), f->Editors().size());
  // Entries are numbered with mnemonics starting at "&1 ".
  QVERIFY(listed.first().startsWith("&1 "));
  QVERIFY(channels);
  QTest::mouseClick(window, Qt::LeftButton, {}, window->actionGeometry(channels).center());
  // The comparison waits until the chosen entry has made the channel editor the active sub-window.
  QTRY_COMPARE(f->MdiArea()->activeSubWindow(), static_cast<QMdiSubWindow*>(f->FindEditor(cmd::kChannelInfo)));
}

// The title keeps Qt's "[*]" placeholder. Qt shows the placeholder as "*" only while
// windowModified is set, and the window handle's title is the resolved text.
void ConventionsTest::titleMarksUnsavedChangesAndUndoNamesItsStep() {
  CMainFrame* f = Frame();
  Ctx().image.MarkSaved();
  f->UpdateTitle();
  QVERIFY(f->windowTitle().contains("[*]"));
  QVERIFY(!f->isWindowModified());
  QVERIFY(!f->windowHandle()->title().contains('*'));

  QVERIFY(TypeIntoCell(ChannelView(f), 0, 1, "446.1"));
  QVERIFY(f->isWindowModified());
  // After an edit, the displayed title shows the file name followed by the mark.
  QVERIFY2(f->windowHandle()->title().contains("qrt506M.dat* ]"), qPrintable(f->windowHandle()->title()));
  const QString editor = f->FindEditor(cmd::kChannelInfo)->windowTitle();
  // Undo names the editor the step was made in.
  QCOMPARE(f->Action(cmd::kUndo)->text(), "&Undo " + editor);

  // Ctrl+Z in the grid undoes the only edit since the save. That clears the modified state, takes
  // the name off Undo and puts it on Redo.
  QTest::keyClick(ChannelView(f)->Grid(), Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(!f->isWindowModified());
  QCOMPARE(f->Action(cmd::kUndo)->text(), QString("&Undo"));
  QCOMPARE(f->Action(cmd::kRedo)->text(), "&Redo " + editor);
}

void ConventionsTest::ctrlQAsksToQuit() {
  CMainFrame* f = Frame();
  QVERIFY(ReturnToMainWindow(f));
  // Cancel is queued so that the program stays open. Exactly one box, the exit question, must
  // appear.
  ui->answers = {Answer::kCancel};
  QTest::keyClick(f, Qt::Key_Q, Qt::ControlModifier);
  QCOMPARE(ui->shown.size(), std::size_t{1});
  QCOMPARE(ui->shown.front().number, msg::kAskExit);
  QVERIFY(f->isVisible());
}

void ConventionsTest::statusBarSaysWhereThePrintWentAndDropsStaleText() {
  CMainFrame* f = Frame();
  QTemporaryDir dir;
  const QString pdf = dir.filePath("report.pdf");
  // The dialog's own printer "Print to File (PDF)", as a user without a printer picks it.
  ModalWatcher<QPrintDialog> print([&](QPrintDialog* d) {
    // The printer list and file field are looked up by object name. findText with MatchContains
    // picks the first entry whose name contains "PDF".
    auto* printers = d->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* file = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    QVERIFY(printers && file);
    printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
    file->setText(pdf);
    d->accept();
  });
  QVERIFY(ChooseMenuItem(f, cmd::kPrint));
  QCOMPARE(print.seen, 1);
  // A non-empty file shows that the report was really written to the chosen path.
  QVERIFY(QFileInfo(pdf).size() > 0);
  // The status message must be the report-printed text with the PDF's path filled in by
  // FormatText.
  QCOMPARE(f->statusBar()->currentMessage(),
           ToQString(FormatText(Ctx().texts.Text(msg::kReportPrinted), {pdf.toStdString()})));

  // A read replaces the data set: what the status bar said about the old one goes.
  ModalWatcher<CTransferDialog> read([](CTransferDialog* d) { QTest::mouseClick(d->StartButton(), Qt::LeftButton); });
  ui->answers = {Answer::kOk};
  Ctx().image.MarkSaved();
  QVERIFY(ChooseMenuItem(f, cmd::kRead));
  QCOMPARE(read.seen, 1);
  QCOMPARE(ui->shown.back().number, msg::kReadDone);
  // After the read, the printing message about the old data set must be gone, leaving the status
  // bar empty.
  QCOMPARE(f->statusBar()->currentMessage(), QString());
}

// The test records the column widths and the zone combo's width, maximises the channel editor and
// checks the stretched layout. It then restores the window and waits for the widths to return.
void ConventionsTest::maximisedChannelEditorStretchesItsColumnsAndKeepsItsZoneControlsTogether() {
  CMainFrame* f = Frame();
  CChildFrame* frame = f->FindEditor(cmd::kChannelInfo);
  CChInfoView* view = ChannelView(f);
  CMSFlexGrid* grid = view->Grid();
  QList<int> normal;
  for (int c = 0; c < grid->columnCount(); ++c) normal << grid->columnWidth(c);
  const int comboWidth = view->ZoneType()->width();
  frame->showMaximized();
  QTRY_VERIFY(frame->isMaximized());
  // The test waits until the grid has grown past half the work area, a sign that the layout has
  // followed the maximise.
  QTRY_VERIFY(grid->viewport()->width() > f->MdiArea()->width() / 2);
  // The columns must sum to the viewport width, less one pixel per column for rounding. With 10
  // columns and a 1000-pixel viewport, the total must be at least 990.
  int total = 0;
  for (int c = 0; c < grid->columnCount(); ++c) {
    QVERIFY(grid->columnWidth(c) >= normal[c]);
    total += grid->columnWidth(c);
  }
  // The columns fill the grid; no empty band at its right.
  QVERIFY2(total >= grid->viewport()->width() - grid->columnCount(),
           qPrintable(QString("%1 of %2").arg(total).arg(grid->viewport()->width())));
  // The first column does not stretch.
  QCOMPARE(grid->columnWidth(0), normal[0]);
  // The zone controls stay side by side at their own size.
  QCOMPARE(view->ZoneType()->width(), comboWidth);
  QVERIFY(Paints(f));
  SaveShot(f, "conventions_channels_maximised.png");
  frame->showNormal();
  // Restoring is waited on, because the widths are laid out again after the window returns to
  // normal.
  QTRY_COMPARE(grid->columnWidth(1), normal[1]);
}

QRT_QTEST_MAIN(ConventionsTest)
#include "conventions_test.moc"
