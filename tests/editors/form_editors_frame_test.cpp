// The form editors inside the main window: each opens from the Edit menu once, shows its
// rows' help in the main window's status bar, and a change that other editors show
// reaches them.
#include <QCheckBox>
#include <QStatusBar>
#include <QtTest>

#include <memory>

#include "app_test_support.h"
#include "editors/form_editors.h"
#include "editors_test_support.h"
#include "lang/msg_labels.h"
#include "model/channels.h"
#include "model/forms.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

// Runs the features, scan and message form editors inside a started application's main frame. Each
// test gets cleared settings, a fresh CRadioApp and a ScriptedUi installed on the main frame, and
// tears them down again. One test opens each editor twice from the Edit menu and expects a single
// window beside the start-up channel editor, sized to its form. The other toggles VOX in the
// features editor and checks the status-bar help and that the open channel grid shows the new text
// without a manual refresh.
class FormEditorsFrameTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    ClearSettings();
    ui = std::make_unique<ScriptedUi>();
    app = std::make_unique<CRadioApp>();
    QVERIFY(StartUp(*app));
    app->MainFrame()->SetUi(ui.get());
  }
  void cleanup() {
    // The app goes before the ui because the main frame was given a raw pointer to it through
    // SetUi.
    app.reset();
    ui.reset();
  }

  void eachFormEditorOpensFromTheEditMenuOnce_data();
  void eachFormEditorOpensFromTheEditMenuOnce();
  void voxOffInTheFeaturesReachesTheOpenChannelEditor();

 private:
  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

void FormEditorsFrameTest::eachFormEditorOpensFromTheEditMenuOnce_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<int>("title");
  // Each row pairs an Edit-menu command with the message that titles its editor.
  QTest::newRow("features") << cmd::kFeatures << msg::kPageFeatures;
  QTest::newRow("scan") << cmd::kScanInfo << msg::kPageScan;
  QTest::newRow("message") << cmd::kEmbMessage << msg::kPageMessage;
}

void FormEditorsFrameTest::eachFormEditorOpensFromTheEditMenuOnce() {
  QFETCH(int, command);
  QFETCH(int, title);
  CMainFrame* f = app->MainFrame();
  QVERIFY(f->Action(command)->isEnabled());
  QVERIFY(ChooseMenuItem(f, command));
  CChildFrame* editor = f->FindEditor(command);
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->windowTitle(), app->Context().Tr(title));
  // Choosing the command again must reuse the open editor, not open a second one.
  QVERIFY(ChooseMenuItem(f, command));
  QCOMPARE(f->FindEditor(command), editor);
  QCOMPARE(f->Editors().size(), 2);  // and the channel editor of the start
  // The frame takes the whole form.
  QWidget* form = editor->Editor();
  // The child frame must give the form at least its minimum size hint in both directions.
  QVERIFY(form->width() >= form->minimumSizeHint().width());
  QVERIFY(form->height() >= form->minimumSizeHint().height());
  QVERIFY(Paints(f));
  // The screenshot is named after the data tag, so each editor gets its own file.
  SaveShot(f, QStringLiteral("main_frame_%1.png").arg(QTest::currentDataTag()));
}

void FormEditorsFrameTest::voxOffInTheFeaturesReachesTheOpenChannelEditor() {
  CMainFrame* f = app->MainFrame();
  AppContext& ctx = app->Context();
  const FormItem* vox = &test::Item("features.vox-function");
  // VOX is switched on in the image directly and the editors refreshed, so the grid's row 0 shows
  // the "on" text before the form is used.
  QVERIFY(SetChecked(ctx.image, *vox, true).Stored());
  f->RefreshAllEditors();
  // Grid columns are counted from the channel-number column.
  const int column = kChVox - kChNumber;
  const QString voxOn = ChannelView(f)->Grid()->TextMatrix(0, column);

  QVERIFY(ChooseMenuItem(f, cmd::kFeatures));
  auto* view = qobject_cast<CFeatureView*>(f->FindEditor(cmd::kFeatures)->Editor());
  QVERIFY(view != nullptr);
  auto* box = qobject_cast<QCheckBox*>(view->ValueWidget(FeaturesRow(features_row::kVoxFunction)));
  box->setFocus();
  // Focusing a row puts that item's help message in the main window's status bar.
  QCOMPARE(f->statusBar()->currentMessage(), ctx.Tr(vox->helpMessage));
  // Space unchecks the box. The channel grid must follow without this test asking for a refresh.
  QTest::keyClick(box, Qt::Key_Space);
  QVERIFY(!box->isChecked());
  std::string text;
  // The expected cell text comes from the model, so the check does not depend on how VOX is
  // worded.
  GetChannelText(ctx.image, 0, kChVox, ctx.texts, text);
  QCOMPARE(ChannelView(f)->Grid()->TextMatrix(0, column), QString::fromStdString(text));
  QVERIFY(ChannelView(f)->Grid()->TextMatrix(0, column) != voxOn);
}

QRT_QTEST_MAIN(FormEditorsFrameTest)
#include "form_editors_frame_test.moc"
