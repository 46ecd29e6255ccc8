// The file and radio commands of the main window, chosen from its menus and keys: New and
// Open with the save-changes prompt, Save and Save As, a saved file opened again, and a
// whole Read and Write through the dialogs against the in-process virtual radio. The
// prompts are answered by a test double of the main window's prompt interface. Pictures of
// the read dialog during its transfer and of the port dialog are left in the build folder.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

#include "app_test_support.h"
#include "files/data_file.h"
#include "files/tuning_file.h"
#include "lang/messages.h"
#include "lang/msg_app.h"
#include "lang/msg_desktop.h"
#include "model/channels.h"
#include "model/model_info.h"
#include "sim/virtual_port.h"
#include "tools/port_dialog.h"
#include "tools/srgurn_dialog.h"
#include "tools/transfer_dialog.h"
#include "ui/qt_text.h"
#include "ui/settings_format.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

namespace {

// The 8-frequency variant of the model, for a file of another model than the program's.
ModelRecord EightFrequencyModel() { return *ParseModelSetting("4C:4D:56:2D:35:31:33:30:FF:FF:03:11:FF:FF:F8:FF"); }

// The image as the program holds it after opening `path`.
ImageBytes OpenedImage(const std::string& path) {
  RadioImage image;
  if (ReadDataFile(image, path) != kFileOk) return {};
  image.CommitTransfer();
  PostLoadFixup(image);
  return image.working;
}

ImageBytes FileImage(const std::string& path) {
  RadioImage image;
  if (ReadDataFile(image, path) != kFileOk) return {};
  return image.transfer;
}

// Address ranges of the radio's memory that a write programs.
bool WrittenToRadio(int address) {
  return (address >= 0x010 && address < 0x180) || (address >= 0x1C0 && address < 0x720) ||
         (address >= 0x750 && address < 0x760) || (address >= 0x780 && address < 0x7C0);
}

// Follows a transfer dialog: the bar's value at every step, and a picture once it is half
// way.
struct TransferWatch {
  QString kind;
  QList<int> bar;
  QString label;
  bool painted = false;
  bool busyAtShot = false;
  std::function<void()> atHalfWay;

  void Attach(CTransferDialog* d, const QString& shotName) {
    kind = d->objectName();
    QObject::connect(d, &CTransferDialog::Progressed, d, [this, d, shotName](int done, int) {
      bar << d->Bar()->value();
      if (done == 60 && !shotName.isEmpty()) {
        label = d->ProgressLabel()->text();
        busyAtShot = d->Busy();
        painted = test::Paints(d);
        SaveShot(d, shotName);
        if (atHalfWay) atHalfWay();
      }
    });
    // A write reads the radio first: the bar that counts is the write's.
    PressStart(d, false, [this] { bar.clear(); });
  }
  // The bar went from 0 to the end through many steps, never back.
  bool Moved() const {
    if (bar.size() < 100 || bar.first() != 0 || bar.last() != 128) return false;
    for (int i = 1; i < bar.size(); ++i)
      if (bar[i] < bar[i - 1]) return false;
    return true;
  }
};

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void newAndOpenAskToSaveChanges_data();
  void newAndOpenAskToSaveChanges();
  void savedFileOpensWithTheSameData();
  void saveTakesTheValueStillBeingTypedAndSaysWhereItWent();
  void failedOpenChangesNothing_data();
  void failedOpenChangesNothing();
  void readAndWriteTheVirtualRadioThroughTheMenus();
  void failedReadKeepsTheEditorAndTheData();
  void saveAsThroughTheFileDialogSaysWhereItWent();
  void recentFilesReopenByTheirNumberInTheFileMenu();
  void droppedFilesOpenAsTheirCommandsOpenThem();
  void openAndReadKeepTheTreeAsTheUserLeftIt();

 private:
  CMainFrame* Frame() const { return app->MainFrame(); }
  AppContext& Ctx() const { return app->Context(); }
  CChInfoView* View() const { return ChannelView(Frame()); }
  QString Cell(int row, int column) const { return View()->Grid()->TextMatrix(row, column); }
  QString TreeRoot() const { return Frame()->Tree()->topLevelItem(0)->text(0); }
  std::string InHome(const char* name) const { return (QDir::homePath() + "/" + name).toStdString(); }

  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

void CommandsTest::init() {
  ClearSettings();
  ui = std::make_unique<ScriptedUi>();
  app = std::make_unique<CRadioApp>();
  QVERIFY(StartUp(*app));
  Frame()->SetUi(ui.get());
}

void CommandsTest::cleanup() {
  app.reset();
  ui.reset();
  VirtualRadioHost::Instance().Shutdown();
}

void CommandsTest::newAndOpenAskToSaveChanges_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("saveAnswer");
  QTest::addColumn<bool>("saveChosen");
  QTest::addColumn<bool>("goesOn");
  const int yes = int(Answer::kYes), no = int(Answer::kNo), cancel = int(Answer::kCancel);
  for (const auto& [command, name] : {std::pair{cmd::kNew, "New"}, std::pair{cmd::kOpen, "Open"}}) {
    QTest::addRow("%s, Cancel keeps everything", name) << command << cancel << false << false;
    QTest::addRow("%s, No drops the changes", name) << command << no << false << true;
    QTest::addRow("%s, Yes saves first", name) << command << yes << true << true;
    QTest::addRow("%s, Yes with the save cancelled stops", name) << command << yes << false << false;
  }
}

void CommandsTest::newAndOpenAskToSaveChanges() {
  QFETCH(int, command);
  QFETCH(int, saveAnswer);
  QFETCH(bool, saveChosen);
  QFETCH(bool, goesOn);
  CMainFrame* f = Frame();
  const ModelRecord programModel = Ctx().image.Model();

  // A file of the other variant of the model, to open.
  RadioImage other;
  NewDataSet(other, EightFrequencyModel());
  QVERIFY(SetChannelValue(other, 0, kChRxFrequency, "446.0125", Ctx().texts).Stored());
  const std::string otherPath = InHome("other.dat");
  QCOMPARE(WriteDataFile(other, otherPath), kFileOk);
  QVERIFY(ModelDisplayName(other.Model()) != ModelDisplayName(programModel));

  // Unsaved changes typed into the channel editor.
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1"));
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
  QVERIFY(Ctx().image.IsModified());
  const ImageBytes changed = Ctx().image.working;
  const QString titleBefore = f->windowTitle();
  const QString docPath = ToQString(Ctx().filePath);
  QPointer<CChildFrame> editor = f->FindEditor(cmd::kChannelInfo);
  const std::string savePath = InHome("kept.dat");
  QFile::remove(ToQString(savePath));

  if (command == cmd::kNew) ui->answers.push_back(Answer::kOk);  // start a new data set?
  ui->answers.push_back(Answer(saveAnswer));
  if (saveAnswer == int(Answer::kYes)) ui->savePaths = {saveChosen ? std::optional(savePath) : std::nullopt};
  if (goesOn && command == cmd::kOpen) ui->openPaths = {otherPath};
  QVERIFY(ChooseMenuItem(f, command));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());

  // The prompt names the data file.
  const MessageBox& prompt = ui->shown.at(command == cmd::kNew ? 1 : 0);
  QCOMPARE(prompt.number, msg::kSaveChanges);
  QCOMPARE(prompt.buttons, Buttons::kYesNoCancel);
  QCOMPARE(ToQString(prompt.text), QString("%1 \"%2\"?").arg(Ctx().Tr(msg::kSaveChanges), docPath));
  QVERIFY(docPath.endsWith("/qrt506M.dat"));

  QCOMPARE(QFile::exists(ToQString(savePath)), saveChosen);
  if (saveChosen) QVERIFY(FileImage(savePath) == changed);
  if (!goesOn) {
    // Nothing lost: the changes, the file name and the editor are as they were.
    QVERIFY(Ctx().image.working == changed);
    QVERIFY(Ctx().image.IsModified());
    QCOMPARE(f->windowTitle(), titleBefore);
    QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor.data());
    QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
    return;
  }
  QVERIFY(!Ctx().image.IsModified());
  QVERIFY(View() != nullptr);
  if (command == cmd::kNew) {
    RadioImage fresh;
    NewDataSet(fresh, programModel);
    QVERIFY(Ctx().image.working == fresh.working);
    QCOMPARE(Cell(3, 1), QString("(06) 446.06875"));
    QCOMPARE(f->windowTitle(), QString("QRT-506M  [ %1 ] [ %2: qrt506M.dat[*] ]")
                                   .arg(ToQString(ModelDisplayName(programModel)), Ctx().Tr(msg::kTitleDataFile)));
  } else {
    QVERIFY(Ctx().image.working == OpenedImage(otherPath));
    QCOMPARE(Cell(0, 1), QString("(--) 446.01250"));
    // Title and tree name the file's model; the editor was opened anew.
    QCOMPARE(f->windowTitle(), QString("QRT-506M  [ %1 ] [ %2: other.dat[*] ]")
                                   .arg(ToQString(ModelDisplayName(other.Model())), Ctx().Tr(msg::kTitleDataFile)));
    QCOMPARE(TreeRoot(), ToQString(ModelDisplayName(other.Model())));
    QVERIFY(editor.isNull());
  }
}

void CommandsTest::savedFileOpensWithTheSameData() {
  CMainFrame* f = Frame();
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1"));
  QVERIFY(TypeIntoCell(View(), 5, 1, "446.18125"));
  const ImageBytes mine = Ctx().image.working;

  // Save As under a name without an extension: ".dat" is added.
  ui->savePaths = {InHome("mine")};
  QVERIFY(ChooseMenuItem(f, cmd::kSaveAs));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  const std::string path = InHome("mine.dat");
  QVERIFY(FileImage(path) == mine);
  QVERIFY(!Ctx().image.IsModified());
  QVERIFY(f->windowTitle().endsWith(": mine.dat[*] ]"));

  // A new data set, then the file again: the same bytes, shown in the editor.
  ui->answers = {Answer::kOk};
  QTest::keyClick(View()->Grid(), Qt::Key_N, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QVERIFY(Ctx().image.working != mine);
  QVERIFY(f->windowTitle().endsWith(": qrt506M.dat[*] ]"));
  ui->openPaths = {path};
  QTest::keyClick(View()->Grid(), Qt::Key_O, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QVERIFY(Ctx().image.working == mine);
  QVERIFY(!Ctx().image.IsModified());
  QVERIFY(f->windowTitle().endsWith(": mine.dat[*] ]"));
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
  QCOMPARE(Cell(5, 1), QString("(15) 446.18125"));

  // Save over it asks first; Cancel leaves the file as it was, OK writes it.
  QVERIFY(TypeIntoCell(View(), 7, 1, "446.0125"));
  ui->answers = {Answer::kCancel};
  QTest::keyClick(View()->Grid(), Qt::Key_S, Qt::ControlModifier);
  QCOMPARE(ui->shown.back().number, msg::kFileExists);
  QVERIFY(FileImage(path) == mine);
  QVERIFY(Ctx().image.IsModified());
  ui->answers = {Answer::kOk};
  QTest::keyClick(View()->Grid(), Qt::Key_S, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QVERIFY(FileImage(path) == Ctx().image.working);
  QVERIFY(FileImage(path) != mine);
  QVERIFY(!Ctx().image.IsModified());
  QVERIFY(f->windowTitle().endsWith(": mine.dat[*] ]"));
}

void CommandsTest::saveTakesTheValueStillBeingTypedAndSaysWhereItWent() {
  CMainFrame* f = Frame();
  CMSFlexGrid* grid = View()->Grid();
  const std::string path = Ctx().filePath;
  QFile::remove(ToQString(path));

  // A refused value still open in its cell: nothing is saved, the cell stays open.
  QVERIFY(TypeIntoCell(View(), 4, 1, "500", Qt::Key_unknown));
  QWidget* editor = grid->OpenEditor();
  ui->answers = {Answer::kOk};
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kFrequencyRefused);
  QVERIFY(!QFile::exists(ToQString(path)));
  QTRY_COMPARE(grid->OpenEditor(), editor);
  QTest::keyClick(editor, Qt::Key_Escape);

  // Ctrl+S while the typed value waits in its cell: the file holds the value.
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1", Qt::Key_unknown));
  editor = grid->OpenEditor();
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QVERIFY(grid->OpenEditor() == nullptr);
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
  QVERIFY(FileImage(path) == Ctx().image.working);
  QVERIFY(!Ctx().image.IsModified());

  // The status bar says where the data went; the title's name has its whole path behind it.
  QCOMPARE(f->statusBar()->currentMessage(), QString("The data set was saved to %1.").arg(ToQString(path)));
  QCOMPARE(f->windowFilePath(), ToQString(path));
  // That path shows over the editor's title bar, not over its cells.
  CChildFrame* frame = f->FindEditor(cmd::kChannelInfo);
  QCOMPARE(frame->toolTip(), ToQString(path));
  const auto tipAt = [](QWidget* w, QPoint at) {
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); });  // best effort: the next event shows it anew
    QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
    QCoreApplication::sendEvent(w, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  QCOMPARE(tipAt(frame, QPoint(frame->width() / 3, frame->widget()->geometry().top() / 2)), ToQString(path));
  QCOMPARE(tipAt(grid->viewport(), grid->visualRect(grid->model()->index(2, 2)).center()), QString());
  QToolTip::hideText();
  ui->savePaths = {InHome("elsewhere.dat")};
  QVERIFY(ChooseMenuItem(f, cmd::kSaveAs));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(f->statusBar()->currentMessage(),
           QString("The data set was saved to %1.").arg(ToQString(InHome("elsewhere.dat"))));
  QCOMPARE(f->FindEditor(cmd::kChannelInfo)->toolTip(), ToQString(InHome("elsewhere.dat")));
  QVERIFY(f->windowTitle().endsWith(": elsewhere.dat[*] ]"));
}

// With Qt's own file dialog: the focus coming back to the editor with the window leaves the
// status bar saying where the data went, instead of the field's help.
void CommandsTest::saveAsThroughTheFileDialogSaysWhereItWent() {
  CMainFrame* f = Frame();
  f->SetUi(nullptr);
  const QString path = ToQString(InHome("through the dialog.dat"));
  QFile::remove(path);
  View()->Grid()->setFocus();
  ModalWatcher<QFileDialog> watch([&](QFileDialog* d) {
    // Typed into the name field, as a user does: selectFile leaves the field alone once it
    // has the keyboard, which on a busy machine it may have by now.
    auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(path);
    static_cast<QDialog*>(d)->accept();  // as its Save button does
  });
  QVERIFY(ChooseMenuItem(f, cmd::kSaveAs));
  QTRY_COMPARE(watch.seen, 1);
  QTRY_VERIFY(QFile::exists(path));
  const QString said = QString("The data set was saved to %1.").arg(path);
  QCOMPARE(f->statusBar()->currentMessage(), said);
  // A window manager gives the activation back to the main window, and the editor its focus.
  QVERIFY(ReturnToMainWindow(f));
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo)->isAncestorOf(QApplication::focusWidget()));
  QTest::qWait(20);
  QCOMPARE(f->statusBar()->currentMessage(), said);
}

// File > 1-4: the data files opened or saved last, newest first, each chosen by its digit,
// with the same question about unsaved changes as Open; a file gone since says so and
// leaves the list.
void CommandsTest::recentFilesReopenByTheirNumberInTheFileMenu() {
  CMainFrame* f = Frame();
  QVERIFY(f->RecentFiles().isEmpty());
  QStringList saved;
  for (const char* name : {"a.dat", "b.dat", "c.dat", "d.dat", "e & f.dat"}) {
    ui->savePaths = {InHome(name)};
    QVERIFY(ChooseMenuItem(f, cmd::kSaveAs));
    saved.prepend(ToQString(InHome(name)));
  }
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  saved.removeLast();  // four are kept
  QCOMPARE(f->RecentFiles(), saved);
  QVERIFY(SettingsHas("RecentFiles"));
  QMenu* file = MenuHolding(f, cmd::kExit);
  QStringList shown;
  for (QAction* a : file->actions())
    if (f->RecentFileActions().contains(a) && !a->isSeparator()) shown << a->text();
  QCOMPARE(shown.first(), QString("&1 %1").arg(ToQString(InHome("e && f.dat"))));
  QCOMPARE(shown.last(), QString("&4 %1").arg(ToQString(InHome("b.dat"))));

  // "3" in the open File menu: c.dat, after the question about the change made here.
  RadioImage other;
  NewDataSet(other, Ctx().image.Model());
  QVERIFY(SetChannelValue(other, 2, kChRxFrequency, "446.0125", Ctx().texts).Stored());
  QCOMPARE(WriteDataFile(other, InHome("c.dat")), kFileOk);
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1"));
  const auto choose = [&](Qt::Key digit) {
    QTest::keyClick(f, Qt::Key_F, Qt::AltModifier);
    if (!QTest::qWaitFor([file] { return file->isVisible(); }, 5000)) return false;
    QTest::keyClick(file, digit);
    return QTest::qWaitFor([file] { return !file->isVisible(); }, 5000);
  };
  ui->answers = {Answer::kNo};  // the change is not kept
  QVERIFY(choose(Qt::Key_3));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kSaveChanges);
  QCOMPARE(ToQString(Ctx().filePath), ToQString(InHome("c.dat")));
  QVERIFY(Ctx().image.working == OpenedImage(InHome("c.dat")));
  QCOMPARE(f->RecentFiles().first(), ToQString(InHome("c.dat")));

  // A file deleted since: a message, the data set stays, the entry goes.
  QVERIFY(QFile::remove(ToQString(InHome("d.dat"))));
  QCOMPARE(f->RecentFiles().at(2), ToQString(InHome("d.dat")));
  const ImageBytes before = Ctx().image.working;
  ui->answers = {Answer::kOk};
  QVERIFY(choose(Qt::Key_3));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kRecentFileMissing);
  QVERIFY(ToQString(ui->shown.back().text).contains(ToQString(InHome("d.dat"))));
  QVERIFY(Ctx().image.working == before);
  QCOMPARE(f->RecentFiles().size(), 3);
  QVERIFY(!f->RecentFiles().contains(ToQString(InHome("d.dat"))));
}

// A file dropped on the main window opens as its command would open it: a data file as
// File > Open (with the question about unsaved changes), a srgurn file in Srgurn Data, a
// channel list as File > Import.
void CommandsTest::droppedFilesOpenAsTheirCommandsOpenThem() {
  CMainFrame* f = Frame();
  const auto drop = [f](const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(ToQString(path))});
    const QPoint at = f->MdiArea()->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f, &dropped);
    return dropped.isAccepted();
  };

  // A data file, over unsaved changes that the user keeps by cancelling.
  RadioImage other;
  NewDataSet(other, Ctx().image.Model());
  QVERIFY(SetChannelValue(other, 0, kChRxFrequency, "446.0125", Ctx().texts).Stored());
  QCOMPARE(WriteDataFile(other, InHome("dropped.dat")), kFileOk);
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1"));
  const ImageBytes changed = Ctx().image.working;
  ui->answers = {Answer::kCancel};
  QVERIFY(drop(InHome("dropped.dat")));
  QTRY_VERIFY(ui->AllUsed());
  QCOMPARE(ui->shown.back().number, msg::kSaveChanges);
  QVERIFY(Ctx().image.working == changed);
  ui->answers = {Answer::kNo};
  QVERIFY(drop(InHome("dropped.dat")));
  QTRY_VERIFY(Ctx().image.working == OpenedImage(InHome("dropped.dat")));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ToQString(Ctx().filePath), ToQString(InHome("dropped.dat")));
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);

  // A srgurn file: Srgurn Data opens with its values.
  TuningData tuning;
  tuning.values.fill(0x42);
  QCOMPARE(WriteTuningFile(tuning, InHome("bench.TUN")), kFileOk);
  QString fileShown;
  bool loaded = false;
  ModalWatcher<CSrgurnDialog> srgurn([&](CSrgurnDialog* d) {
    QTRY_VERIFY(d->HasValues());
    loaded = d->HasValues();
    fileShown = d->FileField()->text();
    d->reject();
  });
  QVERIFY(drop(InHome("bench.TUN")));
  QTRY_COMPARE(srgurn.seen, 1);
  QVERIFY(loaded);
  QCOMPARE(fileShown, ToQString(InHome("bench.TUN")));

  // A channel list: imported, one undo step named as the command.
  const std::string csv = std::string(QRT_TEST_DATA_DIR) + "/files/chirp_problem_rows.csv";
  ui->answers = {Answer::kOk};
  QVERIFY(drop(csv));
  QTRY_COMPARE(ChannelCount(Ctx().image), 5);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QVERIFY(f->Action(cmd::kUndo)->text().contains(PlainMenuText(f->Action(cmd::kImportChannels)->text())));

  // Anything else, and more than one file, is refused at the door.
  QFile text(ToQString(InHome("notes.txt")));
  QVERIFY(text.open(QIODevice::WriteOnly));
  text.close();
  QVERIFY(!drop(InHome("notes.txt")));
  QMimeData two;
  two.setUrls({QUrl::fromLocalFile(ToQString(InHome("a.dat"))), QUrl::fromLocalFile(ToQString(InHome("b.dat")))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f, &enter);
  QVERIFY(!enter.isAccepted());
}

// The tree stays as the user left it when Open or Read replaces the data set.
void CommandsTest::openAndReadKeepTheTreeAsTheUserLeftIt() {
  CMainFrame* f = Frame();
  QVERIFY(!f->TreeBar()->isVisible());
  QVERIFY(ChooseMenuItem(f, cmd::kTreeView));
  QVERIFY(f->TreeBar()->isVisible());
  const std::string path = InHome("tree.dat");
  QCOMPARE(WriteDataFile(Ctx().image, path), kFileOk);
  ui->openPaths = {path};
  QVERIFY(ChooseMenuItem(f, cmd::kOpen));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);
  QVERIFY(f->TreeBar()->isVisible());
  QVERIFY(f->Action(cmd::kTreeView)->isChecked());

  VirtualRadioHost& host = VirtualRadioHost::Instance();
  host.Shutdown();
  VirtualRadioConfig config;
  config.readPassword = std::string();
  config.overwritePassword = std::string();
  QVERIFY(host.Configure(config) == SimResult::kOk);
  Ctx().session.Port().SetPort(kVirtualPort);
  ModalWatcher<CTransferDialog> reading(
      [](CTransferDialog* d) { QTest::mouseClick(d->StartButton(), Qt::LeftButton); });
  ui->answers = {Answer::kOk};  // the read's completion
  QVERIFY(ChooseMenuItem(f, cmd::kRead));
  QTRY_COMPARE(reading.seen, 1);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, msg::kReadDone);
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);
  QVERIFY(f->TreeBar()->isVisible());

  // Hidden, it stays hidden.
  QVERIFY(ChooseMenuItem(f, cmd::kTreeView));
  ui->openPaths = {path};
  QVERIFY(ChooseMenuItem(f, cmd::kOpen));
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);
  QVERIFY(!f->TreeBar()->isVisible());
}

void CommandsTest::failedOpenChangesNothing_data() {
  QTest::addColumn<QByteArray>("content");  // empty: no file at all
  QTest::addColumn<int>("message");
  QTest::newRow("missing") << QByteArray() << msg::kCannotOpenFile;
  QTest::newRow("not a data file") << QByteArray("PK\x03\x04 some archive, not radio data") << msg::kNotOurFile;
  QByteArray cut(64, char(0xFF));
  cut.replace(0, 7, "QRT506M");
  cut.replace(10, 5, "V2.00");
  cut[32] = 0x44;
  QTest::newRow("data marker but no model") << cut << msg::kNotValid;
}

void CommandsTest::failedOpenChangesNothing() {
  QFETCH(QByteArray, content);
  QFETCH(int, message);
  CMainFrame* f = Frame();
  const std::string path = InHome("broken.dat");
  QFile::remove(ToQString(path));
  if (!content.isEmpty()) {
    QFile file(ToQString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1"));
  const ImageBytes before = Ctx().image.working;
  const QString title = f->windowTitle();
  QPointer<CChildFrame> editor = f->FindEditor(cmd::kChannelInfo);

  ui->answers = {Answer::kNo, Answer::kOk};
  ui->openPaths = {path};
  QVERIFY(ChooseMenuItem(f, cmd::kOpen));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(ui->shown.back().number, message);
  QCOMPARE(ui->shown.back().icon, Icon::kError);
  QVERIFY(Ctx().image.working == before);
  QVERIFY(Ctx().image.IsModified());
  QCOMPARE(f->windowTitle(), title);
  QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor.data());
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
}

void CommandsTest::readAndWriteTheVirtualRadioThroughTheMenus() {
  CMainFrame* f = Frame();
  AppContext& c = Ctx();

  // The radio: no passwords, and channels that differ from the program's.
  VirtualRadioHost& host = VirtualRadioHost::Instance();
  host.Shutdown();
  VirtualRadioConfig config;
  config.readPassword = std::string();
  config.overwritePassword = std::string();
  QVERIFY(host.Configure(config) == SimResult::kOk);
  QVERIFY2(!host.SlavePath().empty(), host.Error().c_str());
  VirtualRadio& radio = *host.Radio();
  RadioImage radioData;
  radioData.working = radio.Memory();
  QVERIFY(SetChannelValue(radioData, 2, kChRxFrequency, "446.1", c.texts).Stored());
  QVERIFY(SetChannelValue(radioData, 9, kChRxFrequency, "446.15625", c.texts).Stored());
  radio.SetMemory(radioData.working);

  // The port is chosen in the port dialog, opened from the status bar.
  c.session.Port().SetPort("/dev/ttyQRT9");
  f->UpdatePortPane();
  bool portPainted = false;
  ModalWatcher<CPortDialog> portWatch([&](CPortDialog* d) {
    QComboBox* list = d->List();
    const int index = list->findData(QString(kVirtualPort));
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    portPainted = test::Paints(d);
    SaveShot(d, "commands_port_dialog.png");
    auto* box = d->findChild<QDialogButtonBox*>();
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) QTest::mouseClick(b, Qt::LeftButton);
  });
  QTest::mouseClick(f->PortPane(), Qt::LeftButton);
  QTRY_COMPARE(portWatch.seen, 1);
  QTRY_COMPARE(f->PortPane()->text(), QString(kVirtualPort));
  QCOMPARE(ToQString(c.session.Port().Port()), QString(kVirtualPort));
  QVERIFY(portPainted);

  // Read, with unsaved changes that the user lets go.
  QVERIFY(ReturnToMainWindow(f));
  QVERIFY(TypeIntoCell(View(), 0, 1, "446.0125"));
  QPointer<CChildFrame> editorBefore = f->FindEditor(cmd::kChannelInfo);
  TransferWatch reading;
  bool mainWindowClosed = true;
  reading.atHalfWay = [&] { mainWindowClosed = f->close(); };  // the user tries to quit
  // (Gone before the write, so that it does not take the write dialog for its own.)
  auto readWatch = std::make_unique<ModalWatcher<CTransferDialog>>(
      [&](CTransferDialog* d) { reading.Attach(d, "commands_read_dialog_transfer.png"); });
  ui->answers = {Answer::kNo, Answer::kOk};
  QTest::keyClick(View()->Grid(), Qt::Key_R, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(readWatch->seen, 1);
  readWatch.reset();
  QCOMPARE(reading.kind, QString("readDialog"));
  QCOMPARE(ui->shown.front().number, msg::kSaveChanges);
  QCOMPARE(ui->shown.back().number, msg::kReadDone);
  QVERIFY2(reading.Moved(), qPrintable(QString("bar values %1").arg(reading.bar.size())));
  QCOMPARE(reading.label, QString("Block 60 / 128"));
  QVERIFY(reading.busyAtShot);
  QVERIFY(!mainWindowClosed);
  QVERIFY(f->isVisible());
  QVERIFY(reading.painted);

  // The editors were closed and Channel Information opened anew with the radio's data.
  QVERIFY(editorBefore.isNull());
  QVERIFY(View() != nullptr);
  QCOMPARE(f->Editors().size(), 1);
  QCOMPARE(Cell(0, 1), QString("(01) 446.00625"));
  QCOMPARE(Cell(2, 1), QString("(--) 446.10000"));
  QCOMPARE(Cell(9, 1), QString("(13) 446.15625"));
  const ImageBytes read = radio.Memory();
  QVERIFY(std::memcmp(c.image.At(0x010), read.data() + 0x010, 0x170) == 0);
  QVERIFY(std::memcmp(c.image.At(0x750), read.data() + 0x750, 16) == 0);
  QVERIFY(!c.image.IsModified());
  QVERIFY(f->windowTitle().endsWith(": qrt506M.dat[*] ]"));
  QCOMPARE(TreeRoot(), ToQString(ModelDisplayName(c.image.Model())));

  // Write: a changed channel, and data in the areas a write must leave alone that differ
  // from the radio's.
  QVERIFY(ReturnToMainWindow(f));
  QVERIFY(TypeIntoCell(View(), 4, 1, "446.18125"));
  const ImageBytes radioBefore = radio.Memory();
  for (int a = 0; a < int(kImageSize); ++a)
    if (!WrittenToRadio(a) && a != 0x778) c.image.working[a] = static_cast<std::uint8_t>(~radioBefore[a]);
  QTRY_VERIFY_WITH_TIMEOUT(f->Action(cmd::kWrite)->isEnabled(), 5000);
  TransferWatch writing;
  ModalWatcher<CTransferDialog> writeWatch([&](CTransferDialog* d) { writing.Attach(d, {}); });
  ui->answers = {Answer::kOk};
  QTest::keyClick(View()->Grid(), Qt::Key_W, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(writeWatch.seen, 1);
  QCOMPARE(writing.kind, QString("writeDialog"));
  QCOMPARE(ui->shown.back().number, msg::kWriteDone);
  QVERIFY2(writing.Moved(), qPrintable(QString("bar values %1").arg(writing.bar.size())));

  const ImageBytes written = radio.Memory();
  for (int a = 0; a < int(kImageSize); ++a) {
    const std::uint8_t expected = WrittenToRadio(a) ? c.image.working[a] : radioBefore[a];
    QVERIFY2(written[a] == expected, qPrintable(QString("address 0x%1").arg(a, 3, 16, QChar('0'))));
  }
  QCOMPARE(Cell(4, 1), QString("(15) 446.18125"));
}

void CommandsTest::failedReadKeepsTheEditorAndTheData() {
  CMainFrame* f = Frame();
  Ctx().session.Port().SetPort("/nonexistent/ttyQRT0");
  QVERIFY(TypeIntoCell(View(), 3, 1, "446.1"));
  const ImageBytes before = Ctx().image.working;
  QPointer<CChildFrame> editor = f->FindEditor(cmd::kChannelInfo);
  ModalWatcher<CTransferDialog> watch([](CTransferDialog* d) { PressStart(d); });
  ui->answers = {Answer::kNo, Answer::kOk};
  QTest::keyClick(View()->Grid(), Qt::Key_R, Qt::ControlModifier);
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());
  QCOMPARE(watch.seen, 1);
  QCOMPARE(ui->shown.back().number, msg::kCannotOpenPort);
  QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor.data());
  QVERIFY(!editor.isNull());
  QVERIFY(Ctx().image.working == before);
  QVERIFY(Ctx().image.IsModified());
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
}

QRT_QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
