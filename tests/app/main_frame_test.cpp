// The main window driven through its menus, keys and tree: the editor opened at start and
// once only, the tree bar, the accelerator table, close-all and refresh, the command
// states, the close question, the window placement kept between runs and the language
// switch. A picture of the main window with the channel editor is left in the build folder.
#include <QAction>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QPixmap>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include "app/help_window.h"
#include "app/language_dialog.h"
#include "app_test_support.h"
#include "files/data_file.h"
#include "lang/messages.h"
#include "lang/msg_app.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "lang/msg_menus.h"
#include "model/channels.h"
#include "model/model_info.h"
#include "tools/transfer_dialog.h"
#include "ui/qt_text.h"
#include "ui/settings_format.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

namespace {

// The texts of the channel grid, row by row.
QStringList GridTexts(CChInfoView* view) {
  QStringList out;
  for (int r = 0; r < view->Grid()->rowCount(); ++r)
    for (int c = 0; c < view->Grid()->columnCount(); ++c) out << view->Grid()->TextMatrix(r, c);
  return out;
}

QStringList TreeTexts(CMainFrame* f) {
  QStringList out;
  const QTreeWidgetItem* root = f->Tree()->topLevelItem(0);
  out << root->text(0);
  for (int i = 0; i < root->childCount(); ++i) out << root->child(i)->text(0);
  return out;
}

// What a key of the accelerator table should be seen to do.
enum class Effect {
  NewQuestion,  // the new-data-set question
  OpenDialog,   // the file dialog of Open
  SaveFile,     // the data file written
  ReadDialog,
  TestModeStart,  // Test Mode started: the port does not open here
  PrintDialog,    // the print dialog of the report
  WriteDialog,
  TreeBar,    // the tree bar shown
  Copy,       // the selected row copied into the row buffer
  Paste,      // the row buffer written to the current row
  NotBuilt,   // a command this edition leaves out: shown disabled, nothing happens
  Unhandled,  // a key of the table whose command the main window takes and ignores
  Inert,      // a command the channel editor accepts and does nothing with
};

// The Help button of a dialog's button box.
QAbstractButton* HelpButtonOf(QDialog* d) {
  auto* box = d->findChild<QDialogButtonBox*>();
  if (box == nullptr) return nullptr;
  for (QAbstractButton* b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::HelpRole) return b;
  return nullptr;
}

// The hint of desktops set to open items with one click.
class SingleClickStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == SH_ItemView_ActivateItemOnSingleClick) return 1;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

}  // namespace

Q_DECLARE_METATYPE(Effect)

class MainFrameTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void channelInformationOpensAtStartAndOnlyOnce();
  void treeBarIsHiddenAtStartAndToggles();
  void toolBarAndWindowIconsAreDrawnAtTheSizeAsked();
  void acceleratorKeysRunTheirCommands_data();
  void acceleratorKeysRunTheirCommands();
  void closeAllLeavesNoEditorAndTheTreeReopensOne();
  void refreshAllReloadsTheOpenEditors();
  void commandStatesFollowTheProgramState();
  void closeQuestion_data();
  void closeQuestion();
  void placementIsRestoredAtTheNextStart_data();
  void placementIsRestoredAtTheNextStart();
  void unusablePlacementStartsMaximised_data();
  void unusablePlacementStartsMaximised();
  void placementOffEveryScreenIsMovedIntoView();
  void languageSwitchRebuildsTheTexts();
  void rowCommandsActOnlyWhileTheGridHasTheFocus();
  void ctrlF4ClosesTheActiveEditor();
  void portPaneNamesTheDeviceAndSaysAClickChangesIt();
  void portPaneGreysAPortPulledOutUntilItIsBack();
  void helpFromAModalDialogIsUsableWhileTheDialogIsUp();
  void undoAndRedoStepThroughEditsAndTheModifiedStateFollows();
  void keyImageOpensInFrontOfKeyAssignment();

 private:
  bool Start();
  void Restart();
  CMainFrame* Frame() const { return app->MainFrame(); }
  AppContext& Ctx() const { return app->Context(); }
  // Closes the main window as its close box does, answering the close question with OK.
  void CloseWithOk();

  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

void MainFrameTest::init() {
  ClearSettings();
  CChInfoView::RowBuffer() = ChannelRowBuffer{};
  ui = std::make_unique<ScriptedUi>();
  QVERIFY(Start());
}

void MainFrameTest::cleanup() {
  app.reset();
  ui.reset();
}

bool MainFrameTest::Start() {
  app = std::make_unique<CRadioApp>();
  if (!StartUp(*app)) return false;
  Frame()->SetUi(ui.get());
  return true;
}

void MainFrameTest::Restart() {
  app.reset();
  QVERIFY(Start());
}

void MainFrameTest::CloseWithOk() {
  ui->answers.push_back(Answer::kOk);
  QVERIFY(Frame()->close());
  QVERIFY(ui->AllUsed());
}

void MainFrameTest::channelInformationOpensAtStartAndOnlyOnce() {
  CMainFrame* f = Frame();
  QCOMPARE(f->Editors().size(), 1);
  CChildFrame* editor = f->FindEditor(cmd::kChannelInfo);
  QVERIFY(editor && editor->isVisible());
  QCOMPARE(f->MdiArea()->activeSubWindow(), editor);
  QCOMPARE(ChannelView(f)->Grid()->TextMatrix(0, 1), QString("(01) 446.00625"));
  QCOMPARE(editor->windowIcon().cacheKey(), f->windowIcon().cacheKey());

  // The whole editor is in view, its channel numbers and headings first of all.
  QVERIFY2(f->MdiArea()->viewport()->rect().contains(editor->geometry()),
           qPrintable(QString("editor at %1,%2").arg(editor->x()).arg(editor->y())));
  QTRY_VERIFY(!f->MdiArea()->horizontalScrollBar()->isVisible());
  QTRY_VERIFY(!f->MdiArea()->verticalScrollBar()->isVisible());
  QVERIFY(Paints(f));
  SaveShot(f, "main_frame_channel_editor.png");

  // Chosen again from the Edit menu, while it is behind another window or minimised, the
  // same window comes forward.
  QVERIFY(ChooseMenuItem(f, cmd::kChannelInfo));
  QCOMPARE(f->Editors().size(), 1);
  QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor);
  editor->showMinimized();
  QVERIFY(ChooseMenuItem(f, cmd::kChannelInfo));
  QCOMPARE(f->Editors().size(), 1);
  QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor);
  QVERIFY(!editor->isMinimized());
  QCOMPARE(f->MdiArea()->activeSubWindow(), editor);
  QCOMPARE(f->MdiArea()->subWindowList().size(), 1);
}

void MainFrameTest::treeBarIsHiddenAtStartAndToggles() {
  CMainFrame* f = Frame();
  QAction* treeView = f->Action(cmd::kTreeView);
  QVERIFY(!f->TreeBar()->isVisible());
  QVERIFY(treeView->isCheckable() && !treeView->isChecked());

  QVERIFY(ChooseMenuItem(f, cmd::kTreeView));
  QVERIFY(f->TreeBar()->isVisible());
  QVERIFY(treeView->isChecked());
  QCOMPARE(f->TreeBar()->windowTitle(), Ctx().Tr(cmd::kTreeTitle));
  QCOMPARE(TreeTexts(f), (QStringList{ToQString(ModelDisplayName(Ctx().image.Model())), Ctx().Tr(msg::kPageChannels),
                                      Ctx().Tr(msg::kPageFeatures), Ctx().Tr(msg::kPageKeyAssignment),
                                      Ctx().Tr(msg::kPageScan), Ctx().Tr(msg::kPageTestFrequency),
                                      Ctx().Tr(msg::kPageMessage), Ctx().Tr(msg::kPageToneTable)}));
  QVERIFY(f->Tree()->topLevelItem(0)->isExpanded());

  // The keys work wherever the focus is: in the tree it has just taken, in the grid.
  QTRY_VERIFY(f->Tree()->hasFocus());
  QTest::keyClick(f->Tree(), Qt::Key_0, Qt::ControlModifier);
  QVERIFY(!f->TreeBar()->isVisible());
  QVERIFY(!treeView->isChecked());
  QTest::keyClick(ChannelView(f)->Grid(), Qt::Key_0, Qt::ControlModifier | Qt::KeypadModifier);
  QVERIFY(f->TreeBar()->isVisible());
  QVERIFY(treeView->isChecked());

  // The bar closed by its own close box: the check mark follows.
  f->TreeBar()->close();
  QTRY_VERIFY(!treeView->isChecked());
}

namespace {

// Whether a picture has anything drawn in it: a picture that failed to load or draw is
// empty or wholly transparent.
bool HasInk(const QPixmap& pm) {
  const QImage img = pm.toImage();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y)) != 0) return true;
  return false;
}

}  // namespace

void MainFrameTest::toolBarAndWindowIconsAreDrawnAtTheSizeAsked() {
  CMainFrame* f = Frame();
  for (int side : {16, 24, 48}) {
    const QPixmap pm = f->windowIcon().pixmap(side, side);
    QCOMPARE(pm.size(), QSize(side, side));
    QVERIFY2(HasInk(pm), qPrintable(QString("window icon at %1 px").arg(side)));
  }
  const auto* bar = f->findChild<QToolBar*>();
  QVERIFY(bar != nullptr);
  int pictures = 0;
  for (QAction* a : bar->actions()) {
    if (a->isSeparator()) continue;
    QVERIFY2(HasInk(a->icon().pixmap(24, 24)), qPrintable(a->objectName() + " has no picture"));
    ++pictures;
  }
  QVERIFY(pictures > 0);
}

void MainFrameTest::acceleratorKeysRunTheirCommands_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<int>("command");
  QTest::addColumn<Effect>("effect");
  const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier, pad = Qt::KeypadModifier;
  QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << cmd::kNew << Effect::NewQuestion;
  QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << cmd::kOpen << Effect::OpenDialog;
  QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << cmd::kSave << Effect::SaveFile;
  QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << cmd::kPrint << Effect::PrintDialog;
  QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << cmd::kRead << Effect::ReadDialog;
  QTest::newRow("Ctrl+W") << int(Qt::Key_W) << ctrl << cmd::kWrite << Effect::WriteDialog;
  QTest::newRow("Ctrl+T") << int(Qt::Key_T) << ctrl << cmd::kTestMode << Effect::TestModeStart;
  QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << cmd::kCtrlM << Effect::Unhandled;
  QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << cmd::kCopy << Effect::Copy;
  QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << cmd::kPaste << Effect::Paste;
  QTest::newRow("Ctrl+0") << int(Qt::Key_0) << ctrl << cmd::kTreeView << Effect::TreeBar;
  QTest::newRow("Ctrl+Numpad 0") << int(Qt::Key_0) << (ctrl | pad) << cmd::kTreeView << Effect::TreeBar;
  QTest::newRow("Alt+0") << int(Qt::Key_0) << alt << cmd::kAlt0 << Effect::Unhandled;
  QTest::newRow("Alt+Numpad 0") << int(Qt::Key_0) << (alt | pad) << cmd::kAlt0 << Effect::Unhandled;
  QTest::newRow("Ctrl+Shift+D") << int(Qt::Key_D) << (ctrl | shift) << cmd::kCtrlShiftD << Effect::Unhandled;
  QTest::newRow("Ctrl+Alt+L") << int(Qt::Key_L) << (ctrl | alt) << cmd::kCtrlAltL << Effect::Unhandled;
  QTest::newRow("F7") << int(Qt::Key_F7) << 0 << cmd::kZoneUp << Effect::Inert;
  QTest::newRow("F8") << int(Qt::Key_F8) << 0 << cmd::kZoneDown << Effect::Inert;
  QTest::newRow("F11") << int(Qt::Key_F11) << 0 << cmd::kChannelEdit << Effect::Inert;
  QTest::newRow("Shift+F11") << int(Qt::Key_F11) << shift << cmd::kMemoryMap << Effect::Inert;
  QTest::newRow("Shift+F12") << int(Qt::Key_F12) << shift << cmd::kShiftF12 << Effect::Inert;
}

void MainFrameTest::acceleratorKeysRunTheirCommands() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(int, command);
  QFETCH(Effect, effect);
  CMainFrame* f = Frame();
  CChInfoView* view = ChannelView(f);
  CMSFlexGrid* grid = view->Grid();
  const auto mods = Qt::KeyboardModifiers(modifiers);

  // The key belongs to the command.
  const QKeySequence sequence(QKeyCombination(mods, Qt::Key(key)));
  QVERIFY2(f->Action(command)->shortcuts().contains(sequence), qPrintable(sequence.toString()));

  if (effect == Effect::Paste) {
    grid->setCurrentCell(0, 1);
    view->Copy();
  }
  grid->setCurrentCell(effect == Effect::Paste ? 6 : 0, 1);
  grid->setFocus();
  QTRY_VERIFY(grid->hasFocus());
  const QStringList textsBefore = GridTexts(view);
  const ImageBytes imageBefore = Ctx().image.working;
  const std::string savePath = Ctx().filePath;
  QFile::remove(ToQString(savePath));

  if (effect == Effect::NewQuestion) ui->answers = {Answer::kCancel};
  if (effect == Effect::OpenDialog) ui->openPaths = {std::nullopt};
  const std::string port = Ctx().session.Port().Port();
  if (effect == Effect::TestModeStart) {
    Ctx().session.Port().SetPort("/dev/qrt-no-such-port");
    ui->answers = {Answer::kOk};
  }
  QStringList dialogs;
  ModalWatcher<QDialog> watch([&](QDialog* d) {
    dialogs << d->objectName();
    if (auto* t = qobject_cast<CTransferDialog*>(d))
      QTest::mouseClick(t->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    else
      d->reject();
  });
  QSignalSpy triggered(f->Action(command), &QAction::triggered);

  // A command runs while its key is handled (a dialog it opens is answered meanwhile);
  // whatever it posts runs here.
  QTest::keyClick(grid, Qt::Key(key), mods);
  QCoreApplication::processEvents();
  Ctx().session.Port().SetPort(port);

  QVERIFY2(ui->unexpected.empty(), ui->Unexpected().c_str());
  switch (effect) {
    case Effect::NewQuestion:
      QCOMPARE(ui->shown.size(), std::size_t{1});
      QCOMPARE(ui->shown[0].number, msg::kNewDataSet);
      break;
    case Effect::OpenDialog: QVERIFY(ui->openPaths.empty()); break;
    case Effect::SaveFile: {
      RadioImage saved;
      QCOMPARE(ReadDataFile(saved, savePath), kFileOk);
      QVERIFY(saved.transfer == imageBefore);
      break;
    }
    case Effect::ReadDialog: QCOMPARE(dialogs, QStringList{"readDialog"}); break;
    case Effect::PrintDialog: QCOMPARE(dialogs, QStringList{"printDialog"}); break;
    case Effect::WriteDialog: QCOMPARE(dialogs, QStringList{"writeDialog"}); break;
    case Effect::TestModeStart:
      QCOMPARE(ui->shown.size(), std::size_t{1});
      QCOMPARE(ui->shown[0].number, msg::kCannotOpenPort);
      break;
    case Effect::TreeBar:
      QVERIFY(f->TreeBar()->isVisible());
      QVERIFY(f->Action(cmd::kTreeView)->isChecked());
      break;
    case Effect::Copy:
      QVERIFY(!CChInfoView::RowBuffer().Empty());
      QTRY_VERIFY_WITH_TIMEOUT(f->Action(cmd::kPaste)->isEnabled(), 5000);
      break;
    case Effect::Paste:
      for (int c = 1; c < grid->columnCount(); ++c) QCOMPARE(grid->TextMatrix(6, c), grid->TextMatrix(0, c));
      QVERIFY(Ctx().image.working != imageBefore);
      break;
    case Effect::NotBuilt:
      QVERIFY(!f->Action(command)->isEnabled());
      QCOMPARE(triggered.count(), 0);
      break;
    case Effect::Unhandled:
      // The main window takes the key, so it never reaches the grid as typing.
      QCOMPARE(triggered.count(), 1);
      break;
    case Effect::Inert:
      // The channel editor accepts the command: it is enabled and its key runs it.
      QVERIFY(f->Action(command)->isEnabled());
      QCOMPARE(triggered.count(), 1);
      break;
  }
  if (effect != Effect::Paste) {
    // Nothing else changed: the data, the grid, the editor windows.
    QVERIFY(Ctx().image.working == imageBefore);
    QCOMPARE(GridTexts(view), textsBefore);
    QVERIFY(grid->OpenEditor() == nullptr);
  }
  if (effect != Effect::ReadDialog && effect != Effect::WriteDialog && effect != Effect::PrintDialog)
    QVERIFY(dialogs.isEmpty());
  if (effect != Effect::TreeBar) QVERIFY(!f->TreeBar()->isVisible());
  if (effect != Effect::SaveFile) QVERIFY(!QFile::exists(ToQString(savePath)));
  QCOMPARE(f->Editors().size(), 1);
  QCOMPARE(ChannelView(f), view);
}

void MainFrameTest::closeAllLeavesNoEditorAndTheTreeReopensOne() {
  CMainFrame* f = Frame();
  const QString windowTitle = Ctx().Tr(msg::kMenuWindow);
  QVERIFY(f->HasWindowMenu());
  QVERIFY(MenuTitles(f).contains(windowTitle));
  QVERIFY(f->Action(cmd::kCloseAll)->isEnabled());
  QTest::keyClick(ChannelView(f)->Grid(), Qt::Key_0, Qt::ControlModifier);
  QVERIFY(f->TreeBar()->isVisible());

  QVERIFY(ChooseMenuItem(f, cmd::kCloseAll));
  QTRY_VERIFY(f->MdiArea()->subWindowList().isEmpty());
  QVERIFY(f->Editors().isEmpty());
  QVERIFY(!f->TreeBar()->isVisible());
  QVERIFY(!f->Action(cmd::kTreeView)->isChecked());
  // Without an editor there is no Window menu and nothing to arrange or edit.
  QVERIFY(!f->HasWindowMenu());
  QVERIFY(!MenuTitles(f).contains(windowTitle));
  QCOMPARE(MenuTitles(f).size(), 8);
  for (int c : {cmd::kCascade, cmd::kTileHorz, cmd::kTileVert, cmd::kArrange, cmd::kCloseAll, cmd::kCopy, cmd::kDelete,
                cmd::kToClip})
    QVERIFY2(!f->Action(c)->isEnabled(), qPrintable(QString::number(c)));

  // Enter on the tree's item opens the editor again, and with it the Window menu.
  QTest::keyClick(f, Qt::Key_0, Qt::ControlModifier);
  QVERIFY(f->TreeBar()->isVisible());
  QTreeWidget* tree = f->Tree();
  QTRY_VERIFY(tree->hasFocus());
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  QTest::keyClick(tree, Qt::Key_Return);
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);
  QVERIFY(f->HasWindowMenu());
  // In its own place, before Help, as it was before it went.
  QStringList expected;
  for (const cmd::Menu& m : cmd::kMenuBar) expected << Ctx().Tr(m.title);
  QCOMPARE(MenuTitles(f), expected);
  // Enter on the model's own item opens nothing.
  tree->setCurrentItem(tree->topLevelItem(0));
  QTest::keyClick(tree, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCOMPARE(f->Editors().size(), 1);

  // On a desktop that activates items with a single click, a click only selects; a double
  // click opens.
  QVERIFY(ChooseMenuItem(f, cmd::kCloseAll));
  QTRY_VERIFY(f->Editors().isEmpty());
  QVERIFY(ChooseMenuItem(f, cmd::kTreeView));
  QVERIFY(f->TreeBar()->isVisible());
  SingleClickStyle singleClick;
  tree->setStyle(&singleClick);
  QTreeWidgetItem* channels = tree->topLevelItem(0)->child(0);
  const QPoint at = tree->visualItemRect(channels).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QCoreApplication::processEvents();
  QCOMPARE(tree->currentItem(), channels);
  QVERIFY(f->Editors().isEmpty());
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTRY_VERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);
  tree->setStyle(nullptr);
}

void MainFrameTest::refreshAllReloadsTheOpenEditors() {
  CMainFrame* f = Frame();
  CChInfoView* view = ChannelView(f);
  // Another editor changed the data behind the channel editor's back.
  QVERIFY(SetChannelValue(Ctx().image, 2, kChRxFrequency, "446.1", Ctx().texts).Stored());
  QCOMPARE(view->Grid()->TextMatrix(2, 1), QString("(03) 446.03125"));
  f->RefreshAllEditors();
  QCOMPARE(view->Grid()->TextMatrix(2, 1), QString("(--) 446.10000"));
}

void MainFrameTest::commandStatesFollowTheProgramState() {
  CMainFrame* f = Frame();
  QAction* write = f->Action(cmd::kWrite);
  QWidget* writeButton = f->MainToolBar()->widgetForAction(write);
  QVERIFY(writeButton);
  QVERIFY(write->isEnabled() && writeButton->isEnabled());
  QCOMPARE(Ctx().image.working[0x778], std::uint8_t{0xFF});

  // The radio information says the radio may not be written: the command goes grey by
  // itself, without any input, and its key does nothing.
  Ctx().image.working[0x778] = 0x00;
  QTRY_VERIFY_WITH_TIMEOUT(!write->isEnabled(), 5000);
  QVERIFY(!writeButton->isEnabled());
  ModalWatcher<QDialog> watch([](QDialog* d) { d->reject(); });
  QTest::keyClick(ChannelView(f)->Grid(), Qt::Key_W, Qt::ControlModifier);
  f->RunCommand(cmd::kWrite);  // as a posted command would
  QCoreApplication::processEvents();
  QCOMPARE(watch.seen, 0);
  Ctx().image.working[0x778] = 0xFF;
  QTRY_VERIFY_WITH_TIMEOUT(write->isEnabled(), 5000);
  QVERIFY(writeButton->isEnabled());

  // Paste waits for something copied; the editing commands follow the active editor.
  QVERIFY(!f->Action(cmd::kPaste)->isEnabled());
  QVERIFY(f->Action(cmd::kCopy)->isEnabled());
  ChannelView(f)->Copy();
  QTRY_VERIFY_WITH_TIMEOUT(f->Action(cmd::kPaste)->isEnabled(), 5000);
  f->FindEditor(cmd::kChannelInfo)->close();
  QTRY_VERIFY(f->Editors().isEmpty());
  QTRY_VERIFY(!f->Action(cmd::kPaste)->isEnabled());
  QVERIFY(!f->Action(cmd::kCopy)->isEnabled());
  QTRY_VERIFY(!f->HasWindowMenu());

  // The toolbar and status bar items are checked while their bars show.
  QVERIFY(f->Action(cmd::kToolBar)->isChecked());
  QVERIFY(ChooseMenuItem(f, cmd::kToolBar));
  QVERIFY(!f->MainToolBar()->isVisible());
  QVERIFY(!f->Action(cmd::kToolBar)->isChecked());
  QVERIFY(f->Action(cmd::kStatusBar)->isChecked());
  QVERIFY(ChooseMenuItem(f, cmd::kStatusBar));
  QVERIFY(!f->PortPane()->isVisible());
  QVERIFY(!f->Action(cmd::kStatusBar)->isChecked());
}

void MainFrameTest::closeQuestion_data() {
  QTest::addColumn<int>("closeAnswer");
  QTest::addColumn<bool>("modify");
  QTest::addColumn<int>("saveAnswer");  // -1: no save prompt expected
  QTest::addColumn<bool>("saveChosen");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("saved");
  const int ok = int(Answer::kOk), cancel = int(Answer::kCancel), yes = int(Answer::kYes), no = int(Answer::kNo);
  QTest::newRow("Cancel keeps the program and the data") << cancel << true << -1 << false << false << false;
  QTest::newRow("OK with nothing to save") << ok << false << -1 << false << true << false;
  QTest::newRow("OK, then Cancel at the save prompt") << ok << true << cancel << false << false << false;
  QTest::newRow("OK, then No drops the changes") << ok << true << no << false << true << false;
  QTest::newRow("OK, then Yes saves first") << ok << true << yes << true << true << true;
  QTest::newRow("OK, then Yes with the save cancelled") << ok << true << yes << false << false << false;
}

void MainFrameTest::closeQuestion() {
  QFETCH(int, closeAnswer);
  QFETCH(bool, modify);
  QFETCH(int, saveAnswer);
  QFETCH(bool, saveChosen);
  QFETCH(bool, closes);
  QFETCH(bool, saved);
  CMainFrame* f = Frame();
  CChInfoView* view = ChannelView(f);
  if (modify) {
    QVERIFY(TypeIntoCell(view, 3, 1, "446.1"));
    QCOMPARE(view->Grid()->TextMatrix(3, 1), QString("(--) 446.10000"));
    QVERIFY(Ctx().image.IsModified());
  }
  const ImageBytes before = Ctx().image.working;
  const std::string path = (QDir::homePath() + "/closing.dat").toStdString();
  QFile::remove(ToQString(path));

  ui->answers = {Answer(closeAnswer)};
  if (saveAnswer >= 0) ui->answers.push_back(Answer(saveAnswer));
  if (saveAnswer == int(Answer::kYes)) ui->savePaths = {saveChosen ? std::optional(path) : std::nullopt};
  QVERIFY(ChooseMenuItem(f, cmd::kExit));
  QVERIFY2(ui->AllUsed(), ui->Unexpected().c_str());

  QCOMPARE(ui->shown.at(0).number, msg::kAskExit);
  QCOMPARE(ToQString(ui->shown[0].text), Ctx().Tr(msg::kAskExit));
  QCOMPARE(ToQString(ui->shown[0].caption), Ctx().Tr(msg::kConfirmationCaption));
  QCOMPARE(ui->shown[0].buttons, Buttons::kOkCancel);
  QCOMPARE(ui->shown[0].icon, Icon::kQuestion);
  QCOMPARE(ui->shown.size(), std::size_t(saveAnswer >= 0 ? 2 : 1));
  if (saveAnswer >= 0) QCOMPARE(ui->shown[1].number, msg::kSaveChanges);

  QCOMPARE(f->isVisible(), !closes);
  QCOMPARE(SettingsHas("LastWinPos"), closes);
  QCOMPARE(QFile::exists(ToQString(path)), saved);
  if (saved) {
    RadioImage file;
    QCOMPARE(ReadDataFile(file, path), kFileOk);
    QVERIFY(file.transfer == before);
  }
  if (!closes) {
    // Still running, with the changes and the editor as they were.
    QVERIFY(Ctx().image.working == before);
    QCOMPARE(Ctx().image.IsModified(), modify);
    QCOMPARE(f->FindEditor(cmd::kChannelInfo)->Editor(), view);
    if (modify) QCOMPARE(view->Grid()->TextMatrix(3, 1), QString("(--) 446.10000"));
  }
}

void MainFrameTest::placementIsRestoredAtTheNextStart_data() {
  QTest::addColumn<bool>("maximise");
  QTest::addColumn<bool>("minimise");
  QTest::addColumn<QString>("stored");  // flags and show state
  QTest::addColumn<bool>("startsMaximised");
  QTest::newRow("normal") << false << false << "0:1" << false;
  QTest::newRow("maximised") << true << false << "0:3" << true;
  QTest::newRow("minimised from maximised") << true << true << "2:3" << true;
  QTest::newRow("minimised from normal") << false << true << "0:1" << false;
}

void MainFrameTest::placementIsRestoredAtTheNextStart() {
  QFETCH(bool, maximise);
  QFETCH(bool, minimise);
  QFETCH(QString, stored);
  QFETCH(bool, startsMaximised);
  const QRect normal(60, 70, 640, 480);
  CMainFrame* f = Frame();
  QVERIFY(f->isMaximized());  // a first run
  f->showNormal();
  f->setGeometry(normal);
  QTRY_COMPARE(f->geometry(), normal);
  if (maximise) {
    f->showMaximized();
    QTRY_VERIFY(f->isMaximized());
  }
  if (minimise) {
    f->showMinimized();
    QTRY_VERIFY(f->isMinimized());
  }
  CloseWithOk();
  const QString value = SettingsValue("LastWinPos");
  QCOMPARE(value.section(':', 0, 1), stored);
  QCOMPARE(value.section(':', 6), QString("60:70:700:550"));
  QVERIFY(ParsePlacement(value.toStdString()).has_value());

  Restart();
  f = Frame();
  QVERIFY(!f->isMinimized());
  QCOMPARE(f->isMaximized(), startsMaximised);
  if (startsMaximised) {
    QCOMPARE(f->normalGeometry(), normal);
  } else {
    QCOMPARE(f->geometry(), normal);
  }
  QVERIFY(f->FindEditor(cmd::kChannelInfo) != nullptr);
}

void MainFrameTest::unusablePlacementStartsMaximised_data() {
  QTest::addColumn<QString>("value");
  QTest::newRow("nine fields") << "0:1:-1:-1:-1:-1:60:70:700";
  QTest::newRow("a field that is no number") << "0:1:-1:-1:-1:-1:60:x:700:550";
  QTest::newRow("empty") << "";
}

void MainFrameTest::unusablePlacementStartsMaximised() {
  QFETCH(QString, value);
  app.reset();
  SetSetting("LastWinPos", value);
  QVERIFY(Start());
  QVERIFY(Frame()->isMaximized());
}

void MainFrameTest::placementOffEveryScreenIsMovedIntoView() {
  // Saved on a monitor that is no longer there.
  app.reset();
  SetSetting("LastWinPos", "0:1:-1:-1:-1:-1:5000:4000:5640:4480");
  QVERIFY(Start());
  CMainFrame* f = Frame();
  QVERIFY(!f->isMaximized());
  QCOMPARE(f->size(), QSize(640, 480));
  const QRect screen = f->screen()->availableGeometry();
  QVERIFY2(screen.contains(f->geometry()), qPrintable(QString("window at %1,%2").arg(f->x()).arg(f->y())));
}

void MainFrameTest::languageSwitchRebuildsTheTexts() {
  CMainFrame* f = Frame();
  const AppContext& c = Ctx();
  const auto entry = [&c](const char* name) {
    for (const LanguageEntry& e : ListLanguageFiles(c.languageDir))
      if (e.displayName == name) return e;
    return LanguageEntry{};
  };
  const LanguageEntry german = entry("Deutsch");
  const LanguageEntry english = entry("English");
  QVERIFY(!german.path.empty() && !english.path.empty());
  LangText de, en;
  LangHeader h1, h2;
  QVERIFY(de.Load(german.path, h1) == LangResult::kOk);
  QVERIFY(en.Load(english.path, h2) == LangResult::kOk);
  const auto texts = [](const LangText& t, std::initializer_list<int> numbers) {
    QStringList out;
    for (int n : numbers) out << ToQString(t.Text(n));
    return out;
  };
  const auto menuTitles = [&](const LangText& t) {
    return texts(t, {msg::kMenuFile, msg::kMenuModel, msg::kMenuEdit, msg::kMenuProgram, msg::kMenuTool,
                     msg::kMenuSetup, msg::kMenuView, msg::kMenuWindow, msg::kMenuHelp});
  };
  QCOMPARE(MenuTitles(f), menuTitles(en));
  QVERIFY(menuTitles(de) != menuTitles(en));

  // Chooses a language in Setup > Language File Setup with the mouse.
  const auto choose = [&](const QString& displayName, bool ok) {
    ModalWatcher<CLanguageDlg> watch([&](CLanguageDlg* d) {
      QListWidget* list = d->List();
      const QList<QListWidgetItem*> found = list->findItems(displayName, Qt::MatchExactly);
      QCOMPARE(found.size(), 1);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
      QCOMPARE(list->currentItem(), found[0]);
      auto* box = d->findChild<QDialogButtonBox*>();
      QTest::mouseClick(box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QVERIFY(ChooseMenuItem(f, cmd::kLanguage));
    QCOMPARE(watch.seen, 1);
  };

  // Cancel changes nothing, not even the editor window.
  QPointer<CChildFrame> editor = f->FindEditor(cmd::kChannelInfo);
  choose("Deutsch", false);
  QCOMPARE(MenuTitles(f), menuTitles(en));
  QCOMPARE(f->FindEditor(cmd::kChannelInfo), editor.data());

  choose("Deutsch", true);
  QCOMPARE(MenuTitles(f), menuTitles(de));
  QCOMPARE(MenuTitles(f).first(), QString("&Datei"));
  QCOMPARE(ToQString(c.languageFile), ToQString(german.path));
  QCOMPARE(f->Action(cmd::kLanguage)->text(), ToQString(de.Text(msg::kMenuLanguage)));
  QCOMPARE(f->Action(cmd::kNew)->toolTip(), ToQString(de.Text(msg::kTipNew)));
  QCOMPARE(f->windowTitle(),
           QString("QRT-506M  [ %1 ] [ %2: qrt506M.dat[*] ]")
               .arg(ToQString(ModelDisplayName(c.image.Model())), ToQString(de.Text(msg::kTitleDataFile))));
  QCOMPARE(TreeTexts(f).mid(1),
           texts(de, {msg::kPageChannels, msg::kPageFeatures, msg::kPageKeyAssignment, msg::kPageScan,
                      msg::kPageTestFrequency, msg::kPageMessage, msg::kPageToneTable}));
  QCOMPARE(f->TreeBar()->windowTitle(), ToQString(de.Text(cmd::kTreeTitle)));
  // The editors were closed and the channel editor opened again in the new language.
  QTRY_VERIFY(editor.isNull());
  CChInfoView* view = ChannelView(f);
  QVERIFY(view);
  QCOMPARE(view->Grid()->Headings().value(1), ToQString(de.Text(msg::kRxFrequencyHeading)));
  QCOMPARE(f->Editors().size(), 1);
  QVERIFY(Paints(f));
  SaveShot(f, "main_frame_german.png");
  // Qt's own words and formats follow: its buttons, sizes and dates (the file dialog's).
  QDialogButtonBox qtButtons(QDialogButtonBox::Cancel);
  QCOMPARE(qtButtons.button(QDialogButtonBox::Cancel)->text(), QString("Abbrechen"));
  QCOMPARE(QLocale().formattedDataSize(2110), QString("2,06 KiB"));

  choose("English", true);
  QCOMPARE(MenuTitles(f), menuTitles(en));
  QCOMPARE(ToQString(c.languageFile), ToQString(english.path));
  QCOMPARE(f->windowTitle(), f->TitleText());
  QVERIFY(f->windowTitle().contains(ToQString(en.Text(msg::kTitleDataFile))));
  QCOMPARE(ChannelView(f)->Grid()->Headings().value(1), ToQString(en.Text(msg::kRxFrequencyHeading)));
  QCOMPARE(QLocale().formattedDataSize(2110), QString("2.06 KiB"));
  QVERIFY(ui->unexpected.empty());
}

// The radio's picture opens beside Key Assignment and in front of it where they overlap,
// while the keys stay with the key editor.
void MainFrameTest::keyImageOpensInFrontOfKeyAssignment() {
  CMainFrame* f = Frame();
  QVERIFY(ChooseMenuItem(f, cmd::kKeyAssign));
  QTRY_VERIFY(f->FindEditor(cmd::kKeyImage) != nullptr);
  CChildFrame* keys = f->FindEditor(cmd::kKeyAssign);
  CChildFrame* image = f->FindEditor(cmd::kKeyImage);
  QVERIFY(keys != nullptr);
  QTRY_COMPARE(f->MdiArea()->activeSubWindow(), keys);
  QTRY_VERIFY(keys->isAncestorOf(keys->focusWidget()));
  QTRY_COMPARE(f->MdiArea()->subWindowList(QMdiArea::StackingOrder).last(), image);
  if (keys->geometry().right() + image->width() < f->MdiArea()->viewport()->width())
    QVERIFY(!image->geometry().intersects(keys->geometry()));
  SaveShot(f, "key_assignment_and_image.png");
}

void MainFrameTest::rowCommandsActOnlyWhileTheGridHasTheFocus() {
  CMainFrame* f = Frame();
  CChInfoView* view = ChannelView(f);
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(0, 1);
  grid->setFocus();
  QTRY_VERIFY(grid->hasFocus());
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(CChInfoView::RowBuffer().first, 0);
  grid->setCurrentCell(3, 1);
  const ImageBytes before = Ctx().image.working;
  const QStringList textsBefore = GridTexts(view);
  const auto untouched = [&] {
    return Ctx().image.working == before && GridTexts(view) == textsBefore && CChInfoView::RowBuffer().first == 0;
  };

  // The tree has the focus: its Ctrl+V, Ctrl+C and a Delete command leave channel 4 alone,
  // whether the commands' states were brought up to date yet or not.
  QTest::keyClick(grid, Qt::Key_0, Qt::ControlModifier);
  QTRY_VERIFY(f->Tree()->hasFocus());
  for (bool updated : {false, true}) {
    if (updated) f->UpdateCommandStates();
    QTest::keyClick(f->Tree(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(f->Tree(), Qt::Key_C, Qt::ControlModifier);
    f->RunCommand(cmd::kDelete);
    QVERIFY(untouched());
  }
  QVERIFY(!f->Action(cmd::kPaste)->isEnabled());

  // So does the focus on the editor's own Close button.
  auto* close = view->findChild<QPushButton*>("closeButton");
  close->setFocus();
  QTRY_VERIFY(close->hasFocus());
  QTest::keyClick(close, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(close, Qt::Key_C, Qt::ControlModifier);
  QVERIFY(untouched());
  QCOMPARE(f->Editors().size(), 1);

  // Back in the grid, Ctrl+V pastes the buffered row over channel 4.
  grid->setFocus();
  QTRY_VERIFY(grid->hasFocus());
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  for (int c = 1; c < grid->columnCount(); ++c) QCOMPARE(grid->TextMatrix(3, c), grid->TextMatrix(0, c));
}

void MainFrameTest::ctrlF4ClosesTheActiveEditor() {
  CMainFrame* f = Frame();
  // On a list column, where F4 alone opens the list.
  CMSFlexGrid* grid = ChannelView(f)->Grid();
  grid->setCurrentCell(2, 2);
  grid->setFocus();
  QTRY_VERIFY(grid->hasFocus());
  // Where the desktop's close keys leave Ctrl+F4 out of the window's own commands, the
  // key reached the grid and opened the list as F4 does; the grid does not take it for F4.
  CChildFrame* frame = f->FindEditor(cmd::kChannelInfo);
  QList<QAction*> enabled;
  for (QAction* a : frame->actions())
    if (a->isEnabled()) enabled << a;
  for (QAction* a : enabled) a->setEnabled(false);
  QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
  for (QAction* a : enabled) a->setEnabled(true);
  QVERIFY(grid->OpenEditor() == nullptr);
  QCOMPARE(f->Editors().size(), 1);
  QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
  QTRY_VERIFY(f->Editors().isEmpty());

  // With a cell's list open, the list closes with the window.
  QVERIFY(ChooseMenuItem(f, cmd::kChannelInfo));
  QTRY_VERIFY(ChannelView(f) != nullptr);
  grid = ChannelView(f)->Grid();
  grid->setCurrentCell(2, 3);
  QVERIFY(grid->EditCurrent(false));
  QWidget* list = grid->OpenEditor();
  list->setFocus();
  QTRY_VERIFY(list->hasFocus());
  QTest::keyClick(list, Qt::Key_F4, Qt::ControlModifier);
  QTRY_VERIFY(f->Editors().isEmpty());
  QVERIFY(ui->unexpected.empty());
}

void MainFrameTest::portPaneNamesTheDeviceAndSaysAClickChangesIt() {
  CMainFrame* f = Frame();
  Ctx().session.Port().SetPort("/dev/pts/0");
  f->UpdatePortPane();
  QCOMPARE(f->PortPane()->text(), QString("pts/0"));
  QCOMPARE(f->PortPane()->toolTip(), QString("Port /dev/pts/0. Click here to choose another port."));
}

void MainFrameTest::portPaneGreysAPortPulledOutUntilItIsBack() {
  CMainFrame* f = Frame();
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  std::unique_ptr<PortWatcher> watcher;
  QVERIFY(WatchFolder(dir.path().toStdString(), watcher) == CommResult::kOk);
  f->WatchPorts(std::move(watcher));
  const QString cable = dir.path() + "/ttyUSB0";
  Ctx().session.Port().SetPort(cable.toStdString());
  f->UpdatePortPane();
  QCOMPARE(f->PortPane()->foregroundRole(), QPalette::PlaceholderText);
  QCOMPARE(f->PortPane()->accessibleDescription(), QString::fromStdString(Ctx().texts.Text(msg::kPortUnplugged)));

  QVERIFY(QFile::link("/dev/null", cable));
  QTRY_COMPARE_WITH_TIMEOUT(f->PortPane()->foregroundRole(), QPalette::WindowText, 5000);
  QVERIFY(f->PortPane()->accessibleDescription().isEmpty());
  QVERIFY(QFile::remove(cable));
  QTRY_COMPARE_WITH_TIMEOUT(f->PortPane()->foregroundRole(), QPalette::PlaceholderText, 5000);
}

void MainFrameTest::helpFromAModalDialogIsUsableWhileTheDialogIsUp() {
  CMainFrame* f = Frame();
  struct Seen {
    bool active = false, escCloses = false, ctrlWCloses = false, dialogStays = false;
  } seen;
  ModalWatcher<QDialog> watch([&](QDialog* d) {
    if (HelpButtonOf(d) == nullptr) return d->reject();
    QTest::mouseClick(HelpButtonOf(d), Qt::LeftButton);
    CHelpWindow* help = f->HelpWindow();
    if (help == nullptr) return d->reject();
    // The help window itself becomes the active window (a window of the dialog's family
    // counts as active for QWindow already; only the application's active window tells).
    const auto helpActive = [help] { return QApplication::activeWindow() == help; };
    seen.active = QTest::qWaitFor(helpActive, 2000);
    QTest::keyClick(help, Qt::Key_Escape);
    seen.escCloses = QTest::qWaitFor([help] { return !help->isVisible(); }, 2000);
    QTest::mouseClick(HelpButtonOf(d), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor(helpActive, 2000));
    QTest::keyClick(help, Qt::Key_W, Qt::ControlModifier);
    seen.ctrlWCloses = QTest::qWaitFor([help] { return !help->isVisible(); }, 2000);
    seen.dialogStays = d->isVisible() && QApplication::activeModalWidget() == d;
    // Help left open when the dialog goes stays with the program.
    QTest::mouseClick(HelpButtonOf(d), Qt::LeftButton);
    d->reject();
  });
  QVERIFY(ChooseMenuItem(f, cmd::kCommPort));
  QCOMPARE(watch.seen, 1);
  QVERIFY(seen.active);
  QVERIFY(seen.escCloses);
  QVERIFY(seen.ctrlWCloses);
  QVERIFY(seen.dialogStays);
  QTRY_VERIFY(f->HelpWindow() != nullptr && f->HelpWindow()->isVisible());
  QCOMPARE(f->HelpWindow()->parentWidget(), static_cast<QWidget*>(f));
  QVERIFY(f->HelpWindow()->CurrentPage().endsWith(HelpPageName(msg::kHelpPortTopic)));
  // Ctrl+W in the help window closes it and never starts a write.
  f->HelpWindow()->activateWindow();
  QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(f->HelpWindow()));
  QTest::keyClick(f->HelpWindow(), Qt::Key_W, Qt::ControlModifier);
  QTRY_VERIFY(!f->HelpWindow()->isVisible());
  QCOMPARE(watch.seen, 1);
}

void MainFrameTest::undoAndRedoStepThroughEditsAndTheModifiedStateFollows() {
  CMainFrame* f = Frame();
  CChInfoView* view = ChannelView(f);
  CMSFlexGrid* grid = view->Grid();
  Ctx().image.MarkSaved();
  f->UpdateCommandStates();
  QVERIFY(!f->Action(cmd::kUndo)->isEnabled());
  const ImageBytes saved = Ctx().image.working;
  const QString title = f->windowTitle();

  // Two edits: a typed frequency, then a paste of two rows (one step with its effects).
  QVERIFY(TypeIntoCell(view, 0, 1, "446.1"));
  QVERIFY(Ctx().image.IsModified());
  const ImageBytes afterTyping = Ctx().image.working;
  grid->setFocus();
  grid->setCurrentCell(0, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, grid->columnCount() - 1), true);
  QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
  grid->clearSelection();
  grid->setCurrentCell(5, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(5, 0, 6, grid->columnCount() - 1), true);
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(grid->TextMatrix(5, 1), grid->TextMatrix(0, 1));
  const ImageBytes afterPaste = Ctx().image.working;
  QVERIFY(afterPaste != afterTyping);

  // Ctrl+Z undoes the paste as a whole, then the typing; the grid and title follow, and
  // back at the saved bytes the data set is no longer modified.
  QVERIFY(f->Action(cmd::kUndo)->isEnabled());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Ctx().image.working, afterTyping);
  QVERIFY(grid->TextMatrix(5, 1) != grid->TextMatrix(0, 1));
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Ctx().image.working, saved);
  QVERIFY(!Ctx().image.IsModified());
  QCOMPARE(f->windowTitle(), title);
  QVERIFY(!f->Action(cmd::kUndo)->isEnabled());

  // Ctrl+Y redoes both; a new edit then drops the redo step.
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  QCOMPARE(Ctx().image.working, afterPaste);
  QVERIFY(!f->Action(cmd::kRedo)->isEnabled());
  QTest::keyClick(grid, Qt::Key_Z, Qt::ControlModifier);
  QVERIFY(f->Action(cmd::kRedo)->isEnabled());
  QVERIFY(TypeIntoCell(view, 2, 1, "446.2"));
  QVERIFY(!f->Action(cmd::kRedo)->isEnabled());

  // New clears the history (OK to a new data set, No to saving this one).
  ui->answers = {Answer::kOk, Answer::kNo};
  f->RunCommand(cmd::kNew);
  QVERIFY(ui->answers.empty());
  QVERIFY(!f->Action(cmd::kUndo)->isEnabled());
  QVERIFY(!f->Action(cmd::kRedo)->isEnabled());
}

QRT_QTEST_MAIN(MainFrameTest)
#include "main_frame_test.moc"
