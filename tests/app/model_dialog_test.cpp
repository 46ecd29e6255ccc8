// The Model Information dialog chosen from the menu: a change that resets data asks first,
// Cancel on that question leaves the dialog open and the data untouched, and OK resets
// exactly what the question said.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include "app/model_dialog.h"
#include "app_test_support.h"
#include "lang/messages.h"
#include "model/model_info.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

class ModelDialogTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void changingTheModelAsksAndResetsWhatItSaid();
  void unchangedModelClosesWithoutAQuestion();

 private:
  CMainFrame* Frame() const { return app->MainFrame(); }
  AppContext& Ctx() const { return app->Context(); }
  QString Cell(int row, int column) const { return ChannelView(Frame())->Grid()->TextMatrix(row, column); }

  // Opens the dialog through the Model menu, picks the model `nameIndex`, and presses OK
  // once per entry of `answers` (each answers the question the press may raise). Returns
  // whether the dialog was still open after each press.
  QList<bool> ChooseModel(int nameIndex, const std::deque<Answer>& answers);

  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

void ModelDialogTest::init() {
  ClearSettings();
  ui = std::make_unique<ScriptedUi>();
  app = std::make_unique<CRadioApp>();
  QVERIFY(StartUp(*app));
  Frame()->SetUi(ui.get());
}

void ModelDialogTest::cleanup() {
  app.reset();
  ui.reset();
}

QList<bool> ModelDialogTest::ChooseModel(int nameIndex, const std::deque<Answer>& answers) {
  QList<bool> openAfterPress;
  ModalWatcher<CModelInfoDlg> watch([&](CModelInfoDlg* d) {
    auto* type = d->findChild<QComboBox*>(QStringLiteral("modelType"));
    type->setCurrentIndex(type->findData(nameIndex));
    QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    for (Answer a : answers) {
      ui->answers.push_back(a);
      QTest::mouseClick(ok, Qt::LeftButton);
      openAfterPress << d->isVisible();
    }
    if (d->isVisible()) d->reject();
  });
  if (!ChooseMenuItem(Frame(), cmd::kModelInfo)) return {};
  ReturnToMainWindow(Frame());
  return openAfterPress;
}

void ModelDialogTest::changingTheModelAsksAndResetsWhatItSaid() {
  const int start = ModelNameIndex(Ctx().image.Model());
  QCOMPARE(start, 1);
  QVERIFY(TypeIntoCell(ChannelView(Frame()), 3, 1, "446.1"));
  const ImageBytes edited = Ctx().image.working;
  const QString editedCell = Cell(3, 1);

  // 16 to 8 fixed frequencies: the channels go back to the defaults, so it asks, and
  // Cancel on the question keeps the dialog and the data.
  QCOMPARE(ChooseModel(0, {Answer::kCancel, Answer::kOk}), (QList<bool>{true, false}));
  QCOMPARE(ui->shown.size(), std::size_t{2});
  QCOMPARE(ui->shown[0].icon, Icon::kWarning);
  QCOMPARE(ui->shown[0].buttons, Buttons::kOkCancel);
  QVERIFY(ui->shown[0].text.find(Ctx().texts.Text(msg::kModelChangeResetsData)) != std::string::npos);
  QCOMPARE(ModelNameIndex(Ctx().image.Model()), 0);
  QCOMPARE(FixedChannelCount(Ctx().image.Model()), 8);
  QVERIFY(Cell(3, 1) != editedCell);  // the editor shows the reset channel
  QVERIFY(Ctx().image.working != edited);
  QCOMPARE(Frame()->Tree()->topLevelItem(0)->text(0), QString::fromStdString(ModelDisplayName(0)));

  // Back to 16: only the fixed table is rebuilt; a channel typed now stays.
  QVERIFY(TypeIntoCell(ChannelView(Frame()), 3, 1, "446.1"));
  ui->shown.clear();
  QCOMPARE(ChooseModel(1, {Answer::kOk}), (QList<bool>{false}));
  QCOMPARE(ui->shown.size(), std::size_t{1});
  QVERIFY(ui->shown[0].text.find(Ctx().texts.Text(msg::kModelChangeResetsFixedTable)) != std::string::npos);
  QCOMPARE(ModelNameIndex(Ctx().image.Model()), 1);
  QCOMPARE(Cell(3, 1), editedCell);
  QCOMPARE(FixedChannelCount(Ctx().image.Model()), 16);
  QVERIFY2(ui->unexpected.empty(), ui->Unexpected().c_str());
}

void ModelDialogTest::unchangedModelClosesWithoutAQuestion() {
  QVERIFY(TypeIntoCell(ChannelView(Frame()), 3, 1, "446.1"));
  const ImageBytes edited = Ctx().image.working;
  const QString title = Frame()->windowTitle();
  QCOMPARE(ChooseModel(ModelNameIndex(Ctx().image.Model()), {Answer::kOk}), (QList<bool>{false}));
  QVERIFY(ui->shown.empty());
  QCOMPARE(ui->answers.size(), std::size_t{1});  // nothing asked
  ui->answers.clear();
  QVERIFY(Ctx().image.working == edited);
  QCOMPARE(Frame()->windowTitle(), title);
}

QRT_QTEST_MAIN(ModelDialogTest)
#include "model_dialog_test.moc"
