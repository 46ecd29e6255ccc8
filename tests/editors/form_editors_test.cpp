// The editors laid out from form descriptions, driven through their widgets as a user
// would: typing and leaving a field, spin buttons, the shared drop-down list, check boxes
// with their enable rules and effects on other editors, Enter as Tab and the status-bar help.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "editors/chinfo_view.h"
#include "editors/data_password_dialog.h"
#include "editors/form_editors.h"
#include "editors_test_support.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_editors.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/channels.h"
#include "model/forms.h"
#include "model/layout.h"
#include "window_driver.h"

using namespace qrt;
using qrt::test::Item;
using qrt::test::RowOf;
using qrt::test::SaveShot;

namespace {

// Drives the form editors (features, scan, message) and the data-password dialog through their
// widgets with simulated keys and mouse clicks. It then checks both what the widgets show and what
// ends up in the RadioImage held by the services context. StatusServices records the last status
// text, so each row's help can be compared. Each test gets fresh services in init, opens a view
// with Open, finds widgets by form key with Field and commits typed text with TypeAndLeave. The
// prompt, change and refresh counters on the services show refusals and effects on other editors.
class StatusServices : public test::TestServices {
 public:
  void ShowStatusMessage(const QString& text) override { status = text; }
  QString status;
};

}  // namespace

class FormEditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { services = std::make_unique<StatusServices>(); }
  void cleanup() {
    // The view goes first because it was built with a reference to the services.
    view.reset();
    services.reset();
  }

  void typedTimeOutTimerIsForcedOntoItsStep_data();
  void typedTimeOutTimerIsForcedOntoItsStep();
  void spinUpFromTheMaximumGivesOffThenTheMinimum();
  void enterMovesOnAndTheStatusBarShowsTheRowHelp();
  void voxOffGreysTheVoxRowsAndRefreshesTheChannelEditor();
  void batteryWarningOffGreysItsToneWithoutChangingIt();
  void scanPriorityNoneCorrectsTheRevertChannelAndGreysItsRows();
  void scanChannelNotProgrammedIsRefused();
  void priorityChannelChosenFromItsListIsStored();
  void aSelectionRowShowsItsArrowBeforeItHasTheFocus();
  void ctrlTabStaysInTheFormButPassesOnFromTheMessage();
  void messageLineOfSpacesIsStoredAsZeros();
  void dataPasswordsThatDifferAreRefused();
  void missingToneFileIsReported();
  void playButtonPlaysTheToneOfTheField();
  void playWithoutASoundOutputSaysSo();
  void dataPasswordButtonOpensTheDialog();
  void newOverwritePasswordIsConfirmedAfterTab();
  void playButtonFollowsItsRowInTheTabOrder();
  void f1InAFieldOpensTheEditorsHelpTopic();

 private:
  template <typename View>
  View* Open() {
    auto* v = new View(*services);
    view.reset(v);
    v->show();
    QApplication::setActiveWindow(v);
    return v;
  }
  // Finds the row for a form key in the open view's page and returns that row's value widget. The
  // open view must be a CFormView.
  QWidget* Field(const char* key) const {
    const FormPage& page = static_cast<CFormView*>(view.get())->Page();
    return static_cast<CFormView*>(view.get())->ValueWidget(RowOf(page, key));
  }
  // Ctrl+A and Delete empty the field first, and Tab then leaves it, which is where the tests
  // expect the value to be taken.
  void TypeAndLeave(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
  }
  // Returns the shown text of spin boxes and line edits only, and an empty string for any other
  // widget.
  static QString FieldText(QWidget* w) {
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    return {};
  }
  RadioImage& Image() { return services->ctx.image; }
  QString Tr(int n) const { return services->ctx.Tr(n); }

  std::unique_ptr<StatusServices> services;
  std::unique_ptr<QWidget> view;
};

void FormEditorsTest::typedTimeOutTimerIsForcedOntoItsStep_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("stored");
  // In these rows the stored value is the shown value divided by 15: 15 stores 1 and 180 stores
  // 12. A typed 20 falls back to 15, 7 rises to 15, and 999 is cut to 180.
  QTest::newRow("between steps") << "20"
                                 << "15" << 1;
  QTest::newRow("below the minimum") << "7"
                                     << "15" << 1;
  QTest::newRow("maximum") << "180"
                           << "180" << 12;
  QTest::newRow("above the maximum") << "999"
                                     << "180" << 12;
}

void FormEditorsTest::typedTimeOutTimerIsForcedOntoItsStep() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(int, stored);
  Open<CFeatureView>();
  // Starting at 5 makes every typed value a change, so exactly one change is counted per row.
  Store(Image(), Item("features.time-out-timer"), 5);
  static_cast<CFormView*>(view.get())->Refresh();
  QWidget* tot = Field("features.time-out-timer");
  TypeAndLeave(tot, typed);
  QCOMPARE(FieldText(tot), shown);
  QCOMPARE(StoredValue(Image(), Item("features.time-out-timer")), stored);
  QCOMPARE(services->changes, 1);
}

void FormEditorsTest::spinUpFromTheMaximumGivesOffThenTheMinimum() {
  auto* v = Open<CFeatureView>();
  const FormItem& preAlert = Item("features.tot-pre-alert");
  // From 10, Up wraps to Off, which is stored as 0, and a second Up gives 1. Focus must stay on
  // the field, or on its focus proxy, between the two presses.
  Store(Image(), preAlert, 10);
  v->Refresh();
  QWidget* field = Field("features.tot-pre-alert");
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Up);
  QCOMPARE(FieldText(field), Tr(msg::kOff));
  QCOMPARE(StoredValue(Image(), preAlert), 0);
  QCOMPARE(field->focusProxy() ? field->focusProxy() : field, QApplication::focusWidget());
  QTest::keyClick(field, Qt::Key_Up);
  QCOMPARE(FieldText(field), QStringLiteral("1"));
  QCOMPARE(StoredValue(Image(), preAlert), 1);
}

void FormEditorsTest::enterMovesOnAndTheStatusBarShowsTheRowHelp() {
  Open<CFeatureView>();
  QWidget* tot = Field("features.time-out-timer");
  tot->setFocus();
  QCOMPARE(services->status, Tr(msg::kHintTimeOutTimer));
  // Return moves on like Tab, and the status text follows the focus to the next row's help.
  QTest::keyClick(tot, Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), Field("features.tot-pre-alert"));
  QCOMPARE(services->status, Tr(msg::kHintTimeOutWarning));
  // The play button belongs to the calling alert tone's row.
  auto* v = static_cast<CFeatureView*>(view.get());
  v->PlayButton()->setFocus();
  QCOMPARE(services->status, Tr(msg::kHintCallingAlert));
  // The close button belongs to no row and shows the editor's general help.
  v->findChild<QPushButton*>(QStringLiteral("closeButton"))->setFocus();
  QCOMPARE(services->status, Tr(msg::kHintFeatures));
  SaveShot(v, "features_editor.png");
}

void FormEditorsTest::voxOffGreysTheVoxRowsAndRefreshesTheChannelEditor() {
  // VOX on, self-programming off and all-reset on, so unchecking VOX leaves neither switch on.
  QVERIFY(SetChecked(Image(), Item("features.vox-function"), true).Stored());
  QVERIFY(SetChecked(Image(), Item("features.self-programming"), false).Stored());
  QVERIFY(SetChecked(Image(), Item("features.all-reset-mode"), true).Stored());
  CChInfoView channels(*services);
  // The services' refresh request is wired to the channel grid, so the test sees the effect on
  // another editor.
  services->onRefresh = [&] { channels.Refresh(); };
  const QString voxOn = channels.Grid()->TextMatrix(0, kChVox - kChNumber);
  auto* v = Open<CFeatureView>();
  const char* voxRows[] = {"features.vox-gain-level", "features.vox-delay-time", "features.cancel-operation",
                           "features.vox-proceed-tone", "features.transmit-inhibit-while-receive"};
  for (const char* key : voxRows) QVERIFY2(Field(key)->isEnabled(), key);

  auto* vox = qobject_cast<QCheckBox*>(Field("features.vox-function"));
  QVERIFY(vox != nullptr);
  QVERIFY(vox->isChecked());
  vox->setFocus();
  QTest::keyClick(vox, Qt::Key_Space);
  QVERIFY(!vox->isChecked());
  for (const char* key : voxRows) QVERIFY2(!Field(key)->isEnabled(), key);
  // Neither switch left on: All reset mode goes off and grey.
  auto* allReset = qobject_cast<QCheckBox*>(Field("features.all-reset-mode"));
  QVERIFY(!allReset->isChecked());
  QVERIFY(!allReset->isEnabled());
  // Exactly one refresh is requested, and afterwards every row's VOX cell matches the text the
  // model gives.
  QCOMPARE(services->refreshes, 1);
  std::string text;
  for (int row = 0; row < static_cast<int>(kChannelCount); ++row) {
    GetChannelText(Image(), row, kChVox, services->ctx.texts, text);
    QCOMPARE(channels.Grid()->TextMatrix(row, kChVox - kChNumber), QString::fromStdString(text));
  }
  QVERIFY(channels.Grid()->TextMatrix(0, kChVox - kChNumber) != voxOn);
  SaveShot(v, "features_editor_vox_off.png");
}

void FormEditorsTest::batteryWarningOffGreysItsToneWithoutChangingIt() {
  QVERIFY(SetChecked(Image(), Item("features.battery-warning-tone"), true).Stored());
  // 48 is shown as the kVoxLevel1 entry of the shared list.
  Store(Image(), Item("features.battery-warning"), 48);
  auto* v = Open<CFeatureView>();
  QWidget* warning = Field("features.battery-warning");
  warning->setFocus();
  // The shared list lies over the selection box and counts as its row.
  QComboBox* list = v->SharedList();
  QVERIFY(list->isVisible());
  QCOMPARE(list->geometry(), warning->geometry());
  QCOMPARE(QApplication::focusWidget(), list);
  QCOMPARE(services->status, Tr(msg::kHintBatteryWarning));
  QCOMPARE(list->currentText(), Tr(msg::kVoxLevel1));
  // Choosing Off stores 255 and greys the warning tone, which stays checked and stored as 1.
  QTest::keyClick(list, Qt::Key_Home);  // the first entry: Off
  QCOMPARE(StoredValue(Image(), Item("features.battery-warning")), 255);
  QCOMPARE(FieldText(warning), Tr(msg::kOff));
  auto* tone = qobject_cast<QCheckBox*>(Field("features.battery-warning-tone"));
  QVERIFY(!tone->isEnabled());
  QVERIFY(tone->isChecked());
  QCOMPARE(StoredValue(Image(), Item("features.battery-warning-tone")), 1);
  // Tab goes on from the row the list lay over, and the list goes.
  QTest::keyClick(list, Qt::Key_Tab);
  QVERIFY(!list->isVisible());
  QVERIFY(QApplication::focusWidget() != list && QApplication::focusWidget() != warning);
}

void FormEditorsTest::scanPriorityNoneCorrectsTheRevertChannelAndGreysItsRows() {
  QVERIFY(SetItemFromText(Image(), Item("key.s-selector"), "0", services->ctx.texts).Stored());
  // With fixed priority and priority-talkback revert, choosing None must also rewrite the revert
  // channel to last used and grey the priority-channel and lookback rows.
  Store(Image(), Item("scan.priority"), scan_option::kPriorityFixed);
  Store(Image(), Item("scan.revert-channel"), scan_option::kRevertPriorityTalkback);
  auto* v = Open<CScanView>();
  QVERIFY(Field("scan.priority-channel")->isEnabled());
  QVERIFY(Field("scan.lookback-time-a")->isEnabled());
  QWidget* priority = Field("scan.priority");
  priority->setFocus();
  QCOMPARE(services->status, Tr(msg::kHintPriorityChannel));
  QTest::keyClick(v->SharedList(), Qt::Key_Home);  // None
  QCOMPARE(StoredValue(Image(), Item("scan.priority")), scan_option::kPriorityNone);
  QCOMPARE(StoredValue(Image(), Item("scan.revert-channel")), scan_option::kRevertLastUsed);
  QCOMPARE(FieldText(Field("scan.revert-channel")), Tr(msg::kPriorityLastUsed));
  QVERIFY(!Field("scan.priority-channel")->isEnabled());
  QVERIFY(!Field("scan.lookback-time-a")->isEnabled());
  QVERIFY(!Field("scan.lookback-time-b")->isEnabled());
  SaveShot(v, "scan_editor.png");
}

void FormEditorsTest::scanChannelNotProgrammedIsRefused() {
  Store(Image(), Item("scan.revert-channel"), scan_option::kRevertFixedChannel);
  Store(Image(), Item("scan.fixed-channel"), 3);
  // Index 14 is channel 15, so the list offers "14" but not "15".
  DeleteChannel(Image(), 14);
  Open<CScanView>();
  auto* fixed = qobject_cast<QComboBox*>(Field("scan.fixed-channel"));
  QVERIFY(fixed != nullptr && fixed->isEnabled());
  fixed->setFocus();
  // The list holds none and the programmed channels only.
  QCOMPARE(fixed->itemText(0), Tr(msg::kNone));
  QCOMPARE(fixed->findText(QStringLiteral("15")), -1);
  QVERIFY(fixed->findText(QStringLiteral("14")) > 0);
  // 16 is beyond the fixed channels: it becomes 15, which is not programmed.
  TypeAndLeave(fixed, QStringLiteral("16"));
  // The refusal shows a prompt and leaves both the stored value and the shown text at 3.
  QVERIFY(services->prompt.Saw(msg::kChannelNotProgrammed));
  QCOMPARE(StoredValue(Image(), Item("scan.fixed-channel")), 3);
  QCOMPARE(fixed->currentText(), QStringLiteral("3"));
  TypeAndLeave(fixed, QStringLiteral("14"));
  QCOMPARE(StoredValue(Image(), Item("scan.fixed-channel")), 14);
  // Empty text stores 255 and shows None.
  TypeAndLeave(fixed, QString());
  QCOMPARE(StoredValue(Image(), Item("scan.fixed-channel")), 255);
  QCOMPARE(fixed->currentText(), Tr(msg::kNone));
}

void FormEditorsTest::priorityChannelChosenFromItsListIsStored() {
  Store(Image(), Item("scan.priority"), scan_option::kPriorityFixed);
  Store(Image(), Item("scan.priority-channel"), 3);
  Open<CScanView>();
  auto* box = qobject_cast<QComboBox*>(Field("scan.priority-channel"));
  QVERIFY(box != nullptr && box->isEnabled());
  box->setFocus();
  QAbstractItemView* list = box->view();
  // The keyboard: the open list shows the stored channel; Down Down Enter takes 5.
  QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
  QTRY_VERIFY(list->isVisible());
  QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("3"));
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  QTRY_COMPARE(StoredValue(Image(), Item("scan.priority-channel")), 5);
  QCOMPARE(box->currentText(), QStringLiteral("5"));
  QCOMPARE(services->changes, 1);
  // The mouse: a click on the arrow, then on 9 in the open list.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
  QTRY_VERIFY(list->isVisible());
  QCOMPARE(list->currentIndex().data().toString(), QStringLiteral("5"));
  const QModelIndex nine = list->model()->index(box->findText(QStringLiteral("9")), 0);
  QVERIFY(nine.isValid());
  list->scrollTo(nine);
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // a release this soon would belong to the opening click
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(nine).center());
  QTRY_COMPARE(StoredValue(Image(), Item("scan.priority-channel")), 9);
  QCOMPARE(box->currentText(), QStringLiteral("9"));
  QVERIFY(!list->isVisible());
  // Typing still works beside the list.
  // (The offscreen platform gives the activation back to no window when a popup closes.)
  QApplication::setActiveWindow(view.get());
  TypeAndLeave(box, QStringLiteral("12"));
  QCOMPARE(StoredValue(Image(), Item("scan.priority-channel")), 12);
}

void FormEditorsTest::ctrlTabStaysInTheFormButPassesOnFromTheMessage() {
  Open<CFeatureView>();
  QWidget* tot = Field("features.time-out-timer");
  tot->setFocus();
  // Sent straight to the field: an accepted event with unchanged focus shows that the form
  // consumed Ctrl+Tab.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
  QVERIFY(QApplication::sendEvent(tot, &press));
  QVERIFY(press.isAccepted());
  QCOMPARE(QApplication::focusWidget(), tot);
  Open<CEmbView>();
  QWidget* line = Field("message.line1");
  line->setFocus();
  // In the message line the ShortcutOverride is left unaccepted, so Ctrl+Tab can act as a shortcut
  // outside the form.
  QKeyEvent again(QEvent::ShortcutOverride, Qt::Key_Tab, Qt::ControlModifier);
  QApplication::sendEvent(line, &again);
  QVERIFY(!again.isAccepted());
}

void FormEditorsTest::messageLineOfSpacesIsStoredAsZeros() {
  auto* v = Open<CEmbView>();
  QWidget* line1 = Field("message.line1");
  QWidget* line2 = Field("message.line2");
  TypeAndLeave(line1, QString(32, QLatin1Char('x')));
  TypeAndLeave(line2, QStringLiteral("ABC   "));
  const std::uint8_t* area = Image().At(area::EmbeddedMessage.offset);
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(area), 32), QByteArray(32, 'x'));
  QCOMPARE(FieldText(line1), QString(32, QLatin1Char('x')));
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(area + 32), 32), QByteArray("ABC") + QByteArray(29, '\0'));
  QCOMPARE(FieldText(line2), QStringLiteral("ABC"));
  TypeAndLeave(line1, QString(32, QLatin1Char(' ')));
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(area), 32), QByteArray(32, '\0'));
  QCOMPARE(FieldText(line1), QString());
  // A character the radio cannot show becomes the "?" the radio would show, as it is typed.
  line2->setFocus();
  QTest::keyClick(line2, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(line2, QStringLiteral("M"));
  // The event carries the text ü, so the field's filter sees the character itself.
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_Udiaeresis, Qt::NoModifier, QStringLiteral("\u00FC"));
  QApplication::sendEvent(line2, &umlaut);
  QTest::keyClicks(line2, QStringLiteral("ller"));
  QTest::keyClick(line2, Qt::Key_Tab);
  QCOMPARE(FieldText(line2), QStringLiteral("M?ller"));
  QCOMPARE(QByteArray(reinterpret_cast<const char*>(area + 32), 6), QByteArray("M?ller"));
  SaveShot(v, "message_editor.png");
}

void FormEditorsTest::dataPasswordsThatDifferAreRefused() {
  CDataPasswordDialog dialog(*services);
  dialog.show();
  // The confirmation 1243 does not match the overwrite 1234, so a prompt appears, the dialog stays
  // open and nothing is stored.
  dialog.ReadField()->setText(QStringLiteral("12345"));
  dialog.OverwriteField()->setText(QStringLiteral("1234"));
  dialog.ConfirmationField()->setText(QStringLiteral("1243"));
  dialog.accept();
  QVERIFY(services->prompt.Saw(msg::kPasswordsDiffer));
  QVERIFY(dialog.isVisible());
  QCOMPARE(PasswordDigits(Image(), false), std::string());
  dialog.ConfirmationField()->setText(QStringLiteral("1234"));
  dialog.accept();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(PasswordDigits(Image(), false), std::string("12345"));
  QCOMPARE(PasswordDigits(Image(), true), std::string("1234"));
  // An emptied overwrite password empties and greys its confirmation.
  CDataPasswordDialog again(*services);
  again.show();
  QCOMPARE(again.ConfirmationField()->text(), QStringLiteral("1234"));
  again.OverwriteField()->clear();
  again.accept();
  QCOMPARE(PasswordDigits(Image(), true), std::string());
  QVERIFY(!again.ConfirmationField()->isEnabled());
}

void FormEditorsTest::aSelectionRowShowsItsArrowBeforeItHasTheFocus() {
  auto* v = Open<CFeatureView>();
  QWidget* field = Field("features.mic-sense");
  QVERIFY(!field->hasFocus());
  QVERIFY(v->SharedListRow() < 0);
  // Its text stands at the left; the right end holds the arrow a drop-down field shows.
  const QImage image = field->grab().toImage();
  // A strip 14 pixels wide at the right edge, inset 3 pixels, must hold at least one pixel darker
  // than gray 100 for the arrow to count as drawn.
  const int arrowWidth = 14;
  int darkest = 255;
  for (int y = 3; y < image.height() - 3; ++y)
    for (int x = image.width() - arrowWidth - 3; x < image.width() - 3; ++x)
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
  QVERIFY2(darkest < 100, qPrintable(QString::number(darkest)));
}

void FormEditorsTest::missingToneFileIsReported() {
  // The tone file path is built from resourceDir, so a folder that does not exist makes opening it
  // fail. The path ends in the calling-alert field's text.
  services->ctx.resourceDir = QDir::tempPath().toStdString() + "/no-such-folder/";
  auto* v = Open<CFeatureView>();
  QTest::mouseClick(v->PlayButton(), Qt::LeftButton);
  QVERIFY(services->prompt.Saw(msg::kToneOpenFailed));
  QVERIFY(v->ToneFile().endsWith(QStringLiteral("/sounds/Call Tone ") +
                                 FieldText(Field("features.calling-alert-tone")) + QStringLiteral(".wav")));
}

void FormEditorsTest::playButtonPlaysTheToneOfTheField() {
  services->ctx.resourceDir = QRT_SOURCE_DATA_DIR "/";
  auto* v = Open<CFeatureView>();
  // The output check is replaced so the result does not depend on the machine's sound device.
  v->SetAudioOutputCheck([] { return true; });
  QVERIFY(QFileInfo(v->ToneFile()).isReadable());
  QVERIFY(!v->Playing());
  // The button shows stop until a second press stops the tone.
  QTest::mouseClick(v->PlayButton(), Qt::LeftButton);
  QVERIFY(services->prompt.boxes.empty());
  QVERIFY(v->Playing());
  QTest::mouseClick(v->PlayButton(), Qt::LeftButton);
  QVERIFY(!v->Playing());
  QVERIFY(services->prompt.boxes.empty());
}

void FormEditorsTest::playWithoutASoundOutputSaysSo() {
  services->ctx.resourceDir = QRT_SOURCE_DATA_DIR "/";
  auto* v = Open<CFeatureView>();
  v->SetAudioOutputCheck([] { return false; });
  QTest::mouseClick(v->PlayButton(), Qt::LeftButton);
  QVERIFY(services->prompt.Saw(msg::kTonePlayFailed));
  QVERIFY(!v->Playing());
  // After a failure the button is named play again, and the next press asks for output once more.
  QCOMPARE(v->PlayButton()->accessibleName(), Tr(msg::kNamePlay));
  // Each press asks again rather than keeping a stale answer.
  services->prompt.boxes.clear();
  QTest::mouseClick(v->PlayButton(), Qt::LeftButton);
  QVERIFY(services->prompt.Saw(msg::kTonePlayFailed));
  QVERIFY(!v->Playing());
}

void FormEditorsTest::dataPasswordButtonOpensTheDialog() {
  auto* v = Open<CFeatureView>();
  auto* button = qobject_cast<QPushButton*>(v->ValueWidget(FeaturesRow(features_row::kDataPassword)));
  QVERIFY(button != nullptr);
  button->setFocus();
  QCOMPARE(services->status, Tr(msg::kHintPasswords));
  bool opened = false;
  // The timer fires inside the dialog's modal loop started by the click, fills the read password
  // and accepts. opened stays false if no dialog is modal.
  QTimer::singleShot(0, this, [&] {
    auto* dialog = qobject_cast<CDataPasswordDialog*>(QApplication::activeModalWidget());
    opened = dialog != nullptr;
    if (!dialog) return;
    dialog->ReadField()->setText(QStringLiteral("42"));
    dialog->accept();
  });
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(opened);
  QCOMPARE(PasswordDigits(Image(), false), std::string("42"));
}

void FormEditorsTest::newOverwritePasswordIsConfirmedAfterTab() {
  auto* v = Open<CFeatureView>();
  auto* button = qobject_cast<QPushButton*>(v->ValueWidget(FeaturesRow(features_row::kDataPassword)));
  QVERIFY(button != nullptr);
  QCOMPARE(PasswordDigits(Image(), true), std::string());
  QString afterTab;
  test::ModalScript<CDataPasswordDialog> script({[&](CDataPasswordDialog* d) {
    // The confirmation is disabled while the overwrite password is empty, and after typing, Tab
    // must land on it.
    QVERIFY(!d->ConfirmationField()->isEnabled());
    d->OverwriteField()->setFocus();
    QTest::keyClicks(d->OverwriteField(), "1234");
    QTest::keyClick(d->OverwriteField(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    afterTab = focus->objectName();
    QTest::keyClicks(focus, "1234");
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("okButton")), Qt::LeftButton);
  }});
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY(script.Finished());
  QCOMPARE(afterTab, QStringLiteral("confirmation"));
  // No prompt means the confirmation typed after Tab matched and was taken.
  QVERIFY2(services->prompt.boxes.empty(), "the typed confirmation was taken");
  QCOMPARE(PasswordDigits(Image(), true), std::string("1234"));
}

void FormEditorsTest::playButtonFollowsItsRowInTheTabOrder() {
  auto* v = Open<CFeatureView>();
  QWidget* tone = Field("features.calling-alert-tone");
  tone->setFocus();
  // The key goes to whatever holds the focus, which need not be the field widget itself.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), v->PlayButton());
  QTest::keyClick(v->PlayButton(), Qt::Key_Tab);
  // On to the next row, whose list opens over it.
  QCOMPARE(QApplication::focusWidget(), v->SharedList());
  // The row after the play button is the transmit tone deviation, and the shared list opens over
  // it.
  QCOMPARE(v->SharedListRow(), int(RowOf(v->Page(), "features.transmit-tone-deviation")));
}

void FormEditorsTest::f1InAFieldOpensTheEditorsHelpTopic() {
  // F1 from the field being edited, and the Help button, open the page of the editor.
  const struct {
    const char* key;
    int topic;
  } cases[] = {{"features.time-out-timer", msg::kHelpFeaturesTopic},
               {"scan.priority", msg::kHelpScanTopic},
               {"message.line1", msg::kHelpMessageTopic}};
  for (const auto& c : cases) {
    services->helpTopics.clear();
    // Each case opens the view its topic belongs to, and Open closes the one before.
    if (c.topic == msg::kHelpFeaturesTopic) Open<CFeatureView>();
    if (c.topic == msg::kHelpScanTopic) Open<CScanView>();
    if (c.topic == msg::kHelpMessageTopic) Open<CEmbView>();
    QWidget* field = Field(c.key);
    QVERIFY2(field != nullptr, c.key);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    // F1 and the Help button each record the topic once, so two equal entries are expected.
    view->findChild<QPushButton*>("helpButton")->click();
    QCOMPARE(services->helpTopics, (std::vector<int>{c.topic, c.topic}));
  }
}

QTEST_MAIN(FormEditorsTest)
#include "form_editors_test.moc"
