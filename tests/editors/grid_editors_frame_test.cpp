// The grid editors in the main window: opened from the Edit menu and the tree at most
// once, and a change in one shown by the others.
#include <QCheckBox>
#include <QMdiArea>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

#include "app_test_support.h"
#include "editors/bench_freq_view.h"
#include "editors/key_view.h"
#include "editors/qtdqt_table_view.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "model/form_item.h"
#include "model/key_assignment.h"
#include "model/tone_table.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

// Each test starts from a freshly started application with cleared settings and a new scripted UI,
// so editors opened in one test do not carry over to the next.
class GridEditorsFrameTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void eachGridEditorOpensOnceFromTheMenuAndTheTree();
  void toneChangedInTheTableShowsInTheChannelEditor();
  void keyEditorStaysInFrontOfItsPicture();
  void gridEditorsReloadWhenTheDataIsReplaced();

 private:
  CMainFrame* Frame() const { return app->MainFrame(); }
  // Counts the open child frames that belong to one command, so the tests can show that a repeated
  // open request reuses a frame instead of adding one.
  int FramesOf(int command) const {
    int n = 0;
    for (CChildFrame* f : Frame()->Editors()) n += f->Command() == command ? 1 : 0;
    return n;
  }
  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

void GridEditorsFrameTest::init() {
  ClearSettings();
  ui = std::make_unique<ScriptedUi>();
  app = std::make_unique<CRadioApp>();
  // If StartUp fails, QVERIFY ends the test here; cleanup still resets whatever was created.
  QVERIFY(StartUp(*app));
  Frame()->SetUi(ui.get());
}

void GridEditorsFrameTest::cleanup() {
  // The application is destroyed before the scripted UI, because the frame was given a raw pointer
  // to the UI through SetUi.
  app.reset();
  ui.reset();
}

void GridEditorsFrameTest::eachGridEditorOpensOnceFromTheMenuAndTheTree() {
  CMainFrame* f = Frame();
  for (int command : {cmd::kKeyAssign, cmd::kTestFreq, cmd::kQtDqtTable}) {
    // The command number is printed so that a disabled action can be identified in the failure
    // message.
    QVERIFY2(f->Action(command)->isEnabled(), qPrintable(QString::number(command)));
    QVERIFY(ChooseMenuItem(f, command));
    QTRY_VERIFY(f->FindEditor(command) != nullptr);
    CChildFrame* frame = f->FindEditor(command);
    // The same menu item is chosen a second time, and queued events are allowed to run. The frame
    // pointer must stay the same and the count must stay at one.
    QVERIFY(ChooseMenuItem(f, command));
    QCoreApplication::processEvents();
    QCOMPARE(f->FindEditor(command), frame);
    QCOMPARE(FramesOf(command), 1);
  }
  // The key editor brought its picture with it, once.
  QTRY_VERIFY(f->FindEditor(cmd::kKeyImage) != nullptr);
  // The key picture must exist exactly once, even though the key editor was requested twice.
  QCOMPARE(FramesOf(cmd::kKeyImage), 1);
  QVERIFY(Paints(f));
  SaveShot(f, "main_frame_grid_editors.png");

  // Closing every editor first ensures that the frames checked below were opened from the tree and
  // not left over from the menu loop.
  QVERIFY(ChooseMenuItem(f, cmd::kCloseAll));
  QTRY_VERIFY(f->Editors().isEmpty());
  QVERIFY(ChooseMenuItem(f, cmd::kTreeView));
  QTreeWidget* tree = f->Tree();
  QTRY_VERIFY(tree->isVisible());
  // Only the children of the first top-level item are walked. Each item holds its command in
  // Qt::UserRole, and only the test-frequency and QT/DQT items are activated.
  for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(0)->child(i);
    const int command = item->data(0, Qt::UserRole).toInt();
    if (command != cmd::kTestFreq && command != cmd::kQtDqtTable) continue;
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Return);
    QTRY_VERIFY(f->FindEditor(command) != nullptr);
    // Focus is put back on the tree so that the second Return reaches the tree rather than the
    // newly opened editor.
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(FramesOf(command), 1);
  }
}

void GridEditorsFrameTest::toneChangedInTheTableShowsInTheChannelEditor() {
  CMainFrame* f = Frame();
  // The channel editor is looked up without being opened, so it is expected to be present right
  // after start-up.
  auto* channels = qobject_cast<CChInfoView*>(f->FindEditor(cmd::kChannelInfo)->Editor());
  QVERIFY(channels != nullptr);
  // Column 2 of channel 1 shows the number of the tone entry in parentheses, followed by its
  // value. Entry 10 is row 9 in the tone grid.
  QCOMPARE(channels->Grid()->TextMatrix(0, 2), QString("(10) 94.8"));
  QVERIFY(ChooseMenuItem(f, cmd::kQtDqtTable));
  QTRY_VERIFY(f->FindEditor(cmd::kQtDqtTable) != nullptr);
  auto* tones = qobject_cast<CQtDqtTableView*>(f->FindEditor(cmd::kQtDqtTable)->Editor());
  QVERIFY(tones != nullptr);
  CMSFlexGrid* grid = tones->Grid();
  grid->setFocus();
  grid->setCurrentCell(9, 1);
  // The first key opens the cell editor with "1". The keys that follow make "100.0", and Return
  // stores the value.
  QTest::keyClick(grid, Qt::Key_1);
  QVERIFY(grid->OpenEditor() != nullptr);
  QTest::keyClicks(grid->OpenEditor(), "00.0");
  QTest::keyClick(grid->OpenEditor(), Qt::Key_Return);
  QCOMPARE(grid->TextMatrix(9, 1), QString("100.0"));
  // No refresh is requested, so storing the tone must by itself update the channel editor that is
  // already open.
  QCOMPARE(channels->Grid()->TextMatrix(0, 2), QString("(10) 100.0"));
  QVERIFY(app->Context().image.IsModified());
}

void GridEditorsFrameTest::keyEditorStaysInFrontOfItsPicture() {
  CMainFrame* f = Frame();
  QVERIFY(ChooseMenuItem(f, cmd::kKeyAssign));
  QTRY_VERIFY(f->FindEditor(cmd::kKeyImage) != nullptr);
  // Waits until the key assignment frame, and not its picture, is the active subwindow.
  QTRY_COMPARE(f->MdiArea()->activeSubWindow(), f->FindEditor(cmd::kKeyAssign));
  // Each column shows its own help line.
  auto* key = qobject_cast<CKeyView*>(f->FindEditor(cmd::kKeyAssign)->Editor());
  QVERIFY(key != nullptr);
  key->Grid()->setFocus();
  // Column 3 is the hold time, and its own hint must reach the main status bar.
  key->Grid()->setCurrentCell(0, 3);
  QTRY_COMPARE(f->statusBar()->currentMessage(), app->Context().Tr(msg::kHintHoldTime));
}

void GridEditorsFrameTest::gridEditorsReloadWhenTheDataIsReplaced() {
  CMainFrame* f = Frame();
  for (int command : {cmd::kKeyAssign, cmd::kTestFreq, cmd::kQtDqtTable}) QVERIFY(ChooseMenuItem(f, command));
  QTRY_VERIFY(f->FindEditor(cmd::kQtDqtTable) != nullptr);
  auto* tones = qobject_cast<CQtDqtTableView*>(f->FindEditor(cmd::kQtDqtTable)->Editor());
  auto* tests = qobject_cast<CTestFreqView*>(f->FindEditor(cmd::kTestFreq)->Editor());
  auto* key = qobject_cast<CKeyView*>(f->FindEditor(cmd::kKeyAssign)->Editor());
  QVERIFY(tones && tests && key);
  RadioImage& image = app->Context().image;
  const std::string none = app->Context().texts.Text(msg::kNone);
  // The image is changed directly, bypassing the editors: tone entry 1 becomes the none text, test
  // entry 0 is deleted, and the hold setting is flipped.
  CommitToneEntry(image, 1, none, app->Context().texts);
  DeleteTestEntries(image, 0, 0);
  const bool hold = KeyHoldChecked(image);
  QVERIFY(SetChecked(image, KeyPage().items[RowOfKey(KeyPage(), "hold")], !hold).Stored());
  // The open editors show the new data only after this call, which each comparison below confirms.
  f->RefreshAllEditors();
  QCOMPARE(tones->Grid()->TextMatrix(0, 1), QString::fromStdString(none));
  QCOMPARE(tests->Grid()->TextMatrix(0, 1), QString());
  QCOMPARE(key->HoldBox()->isChecked(), !hold);
}

QRT_QTEST_MAIN(GridEditorsFrameTest)
#include "grid_editors_frame_test.moc"
