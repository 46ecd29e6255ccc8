// The program used from the keyboard, as a technician who does not reach for the mouse
// does, in both languages: a mnemonic does one thing in every window and dialog, an editor
// opens with a field to type in, the focus comes back to the editor after a box, a refused
// value keeps the focus, Shift+F10 opens a grid's menu, and the unsaved mark stays while
// editors open.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QWindow>
#include <QtTest>

#include <map>
#include <memory>

#include "app/language_dialog.h"
#include "app_test_support.h"
#include "editors/chinfo_view.h"
#include "editors/data_password_dialog.h"
#include "editors/flex_grid.h"
#include "editors/form_editors.h"
#include "lang/messages.h"
#include "model/forms.h"
#include "model/pages.h"
#include "started_program.h"
#include "tools/adjust_dialog.h"
#include "tools/compare_dialog.h"
#include "tools/password_dialog.h"
#include "tools/radio_test_dialog.h"
#include "tools/transfer_dialog.h"
#include "ui/commands.h"
#include "window_driver.h"

using namespace qrt;
using namespace qrt::test;

namespace {

QString Key(const QString& text) { return QKeySequence::mnemonic(text).toString(); }

// Inside an editor window that is not the active one: its keys wait until it is.
bool InInactiveEditor(QWidget* w, QWidget* window) {
  for (QWidget* p = w; p != nullptr && p != window; p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub;
  return false;
}

// What the mnemonics of one window (with its active editor) come to: a key that two
// controls claim, and a label whose key leads nowhere. `marks` collects, per named control,
// whether it has a mnemonic, to compare the languages.
QStringList MnemonicProblems(QWidget* window, std::map<QString, bool>* marks = nullptr) {
  const QString where = QStringLiteral("%1 \"%2\"").arg(window->metaObject()->className(), window->windowTitle());
  std::map<QString, QStringList> owners;
  QStringList problems;
  auto add = [&](QWidget* w, const QString& text) {
    const QString key = Key(text);
    if (marks != nullptr && !w->objectName().isEmpty() && !text.isEmpty())
      (*marks)[window->objectName() + "/" + w->objectName()] = !key.isEmpty();
    if (!key.isEmpty()) owners[key] << QStringLiteral("\"%1\"").arg(text);
  };
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (w->window() != window || !w->isVisible() || InInactiveEditor(w, window)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      add(w, button->text());
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
      if (Key(label->text()).isEmpty()) continue;
      if (label->buddy() == nullptr || !label->buddy()->isVisible())
        problems << where + ": the key of \"" + label->text() + "\" leads to no field";
      else
        add(w, label->text());
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      add(w, group->title());
    } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i)) owners[Key(tabs->tabText(i))] << tabs->tabText(i);
    } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
      for (QAction* a : bar->actions())
        if (a->isVisible() && !Key(a->text()).isEmpty()) owners[Key(a->text())] << a->text();
    }
  }
  for (const auto& [key, who] : owners)
    if (!key.isEmpty() && who.size() > 1) problems << where + ": " + key + " for " + who.join(" and ");
  return problems;
}

QStringList MenuProblems(QMenu* menu) {
  std::map<QString, QStringList> owners;
  for (QAction* a : menu->actions())
    if (a->isVisible() && !a->isSeparator() && !Key(a->text()).isEmpty()) owners[Key(a->text())] << a->text();
  QStringList problems;
  for (const auto& [key, who] : owners)
    if (who.size() > 1) problems << "menu \"" + menu->title() + "\": " + key + " for " + who.join(" and ");
  return problems;
}

}  // namespace

class KeyboardTest : public QObject, private StartedProgram {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void everyWindowHasDistinctMnemonicsThatLeadSomewhere();
  void unsavedMarkStaysWhileEditorsOpen();
  void formEditorsOpenWithAFieldToTypeIn();
  void focusComesBackToTheEditorAfterReadAndWrite();
  void typedPriorityChannelIsAChannelOrNone_data();
  void typedPriorityChannelIsAChannelOrNone();
  void shiftF10AndTheMenuKeyOpenTheGridsMenu();

 private:
  // Every window and dialog of the program, opened as a user opens it.
  QStringList WalkEveryWindow(std::map<QString, bool>& marks);
  CFormView* OpenForm(int command);
};

void KeyboardTest::init() { QVERIFY(Start()); }

void KeyboardTest::cleanup() { Stop(); }

CFormView* KeyboardTest::OpenForm(int command) {
  Frame()->RunCommand(command);
  CChildFrame* frame = Frame()->FindEditor(command);
  return frame != nullptr ? qobject_cast<CFormView*>(frame->Editor()) : nullptr;
}

QStringList KeyboardTest::WalkEveryWindow(std::map<QString, bool>& marks) {
  CMainFrame* f = Frame();
  QStringList problems;
  const auto check = [&](QWidget* w) { problems += MnemonicProblems(w, &marks); };

  // The main window with each editor in front, and the menus.
  for (const cmd::MenuItem& item : cmd::kTreeItems) {
    f->RunCommand(item.command);
    CChildFrame* frame = f->FindEditor(item.command);
    if (frame == nullptr) {
      problems << QStringLiteral("editor %1 did not open").arg(item.command);
      continue;
    }
    f->MdiArea()->setActiveSubWindow(frame);
    check(f);
  }
  for (QAction* a : f->menuBar()->actions())
    if (a->menu() != nullptr) problems += MenuProblems(a->menu());

  // The dialogs of the menus: looked at, then closed as Escape closes them.
  const auto close = [](QWidget* w) {
    if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
  };
  for (int command :
       {cmd::kModelInfo, cmd::kCommPort, cmd::kLanguage, cmd::kAbout, cmd::kSrgurn, cmd::kStation, cmd::kRead,
        cmd::kWrite, cmd::kRadioInfo, cmd::kImportChannels, cmd::kExportChannels, cmd::kRadioHistory}) {
    ModalWatcher<QWidget> watch([&](QWidget* w) {
      check(w);
      close(w);
    });
    f->SetUi(nullptr);  // the program's own file dialogs
    f->RunCommand(command);
    f->SetUi(ui.get());
    if (watch.seen == 0) problems << QStringLiteral("command %1 showed no dialog").arg(command);
  }

  // Test mode and an adjustment group in it.
  {
    ModalWatcher<CAdjustDialog> adjust([&](CAdjustDialog* d) {
      check(d);
      d->reject();
    });
    ModalWatcher<CTestModeDialog> testMode([&](CTestModeDialog* d) {
      check(d);
      d->AdjustList()->setFocus();
      d->AdjustList()->setCurrentRow(0);
      QTest::keyClick(d->AdjustList(), Qt::Key_Return);
      d->reject();
    });
    f->RunCommand(cmd::kTestMode);
    if (testMode.seen != 1 || adjust.seen != 1) problems << "test mode or its adjustment dialog did not open";
  }
  // The data password dialog of Optional Features.
  {
    ModalWatcher<CDataPasswordDialog> passwords([&](CDataPasswordDialog* d) {
      check(d);
      d->reject();
    });
    CFormView* features = OpenForm(cmd::kFeatures);
    auto* button = features
                       ? qobject_cast<QPushButton*>(features->ValueWidget(FeaturesRow(features_row::kDataPassword)))
                       : nullptr;
    if (button != nullptr) button->click();
    if (passwords.seen != 1) problems << "the data password dialog did not open";
  }
  // The password question of a read, and the comparison.
  {
    CPasswordDialog password(Ctx().texts, msg::kReadPasswordLabel, "LINE 1", "LINE 2", f);
    password.show();
    check(&password);
    CompareDialog compare({}, Ctx().texts, QStringLiteral("other.dat"), f);
    compare.show();
    check(&compare);
  }
  f->RunCommand(cmd::kHelpTopics);
  if (f->HelpWindow() != nullptr) {
    check(f->HelpWindow());
    f->HelpWindow()->close();
  }
  return problems;
}

void KeyboardTest::everyWindowHasDistinctMnemonicsThatLeadSomewhere() {
  std::map<QString, bool> english, german;
  QStringList problems = WalkEveryWindow(english);
  ChooseLanguage(QStringLiteral("Deutsch"));
  QCOMPARE(MenuTitles(Frame()).first(), QString("&Datei"));
  problems += WalkEveryWindow(german);
  // A control that has a key in one language has one in the other.
  for (const auto& [control, marked] : english)
    if (auto it = german.find(control); it != german.end() && it->second != marked)
      problems << control + (marked ? ": a key in English, none in German" : ": a key in German, none in English");
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
  QVERIFY(english.size() > 20 && german.size() > 20);  // the walk reached the dialogs
}

void KeyboardTest::unsavedMarkStaysWhileEditorsOpen() {
  CMainFrame* f = Frame();
  QVERIFY(TypeIntoCell(ChannelView(f), 0, 1, "446.1"));
  QVERIFY(f->windowHandle()->title().contains("qrt506M.dat* ]"));
  for (const cmd::MenuItem& item : cmd::kTreeItems) {
    QVERIFY(ChooseMenuItem(f, item.command));
    QVERIFY(f->FindEditor(item.command) != nullptr);
    QVERIFY2(f->windowHandle()->title().contains("qrt506M.dat* ]"), qPrintable(f->windowHandle()->title()));
  }
  // And it goes when the data is the saved data again.
  QVERIFY(ReturnToMainWindow(f));
  f->RunCommand(cmd::kUndo);
  QVERIFY2(!f->windowHandle()->title().contains('*'), qPrintable(f->windowHandle()->title()));
}

void KeyboardTest::formEditorsOpenWithAFieldToTypeIn() {
  CMainFrame* f = Frame();
  for (int command : {cmd::kScanInfo, cmd::kEmbMessage, cmd::kFeatures}) {
    QVERIFY(ChooseMenuItem(f, command));
    CChildFrame* frame = f->FindEditor(command);
    QVERIFY(frame != nullptr);
    // A field (the list of a selection row is its field), not the form or its buttons.
    QWidget* focus = QApplication::focusWidget();
    auto* view = qobject_cast<CFormView*>(frame->Editor());
    QVERIFY(view != nullptr);
    QVERIFY2(focus != nullptr && view->isAncestorOf(focus) && qobject_cast<QPushButton*>(focus) == nullptr,
             qPrintable(QStringLiteral("%1: %2").arg(command).arg(focus ? focus->objectName() : "nothing")));
  }
  // The first key typed into Embedded Message lands in its first line.
  QVERIFY(ChooseMenuItem(f, cmd::kEmbMessage));
  auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  QVERIFY(line != nullptr);
  line->selectAll();
  QTest::keyClicks(QApplication::focusWidget(), "HELLO");
  QCOMPARE(line->text(), QString("HELLO"));
}

void KeyboardTest::focusComesBackToTheEditorAfterReadAndWrite() {
  CMainFrame* f = Frame();
  // Write, then Read, each through its dialog's Write/Read button and its complete box.
  for (int command : {cmd::kWrite, cmd::kRead}) {
    QVERIFY(ChooseMenuItem(f, cmd::kScanInfo));
    ui->answers = {Answer::kOk, Answer::kOk, Answer::kOk};
    ModalWatcher<CTransferDialog> run([](CTransferDialog* d) { PressStart(d, true); });
    QVERIFY(ChooseMenuItem(f, command));
    QCOMPARE(run.seen, 1);
    QVERIFY2(ui->Unexpected().empty(), ui->Unexpected().c_str());
    QMdiSubWindow* front = f->MdiArea()->activeSubWindow();
    QVERIFY(front != nullptr);
    QTRY_VERIFY2(QApplication::focusWidget() != nullptr && front->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QString::number(command)));
  }
  // After a read the channel editor is the one in front, its grid with the keys.
  QCOMPARE(f->MdiArea()->activeSubWindow(), static_cast<QMdiSubWindow*>(f->FindEditor(cmd::kChannelInfo)));
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ChannelView(f)->Grid()));
}

void KeyboardTest::typedPriorityChannelIsAChannelOrNone_data() {
  QTest::addColumn<QString>("language");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("stored");
  QTest::newRow("English x") << "English"
                             << "x" << true << 5;
  QTest::newRow("English k") << "English"
                             << "k" << true << 5;
  QTest::newRow("English 12") << "English"
                              << "12" << false << 12;
  QTest::newRow("English no") << "English"
                              << "no" << false << 255;
  QTest::newRow("German x") << "Deutsch"
                            << "x" << true << 5;
  QTest::newRow("German k") << "Deutsch"
                            << "k" << false << 255;
  QTest::newRow("German KE") << "Deutsch"
                             << "KE" << false << 255;
}

void KeyboardTest::typedPriorityChannelIsAChannelOrNone() {
  QFETCH(QString, language);
  QFETCH(QString, typed);
  QFETCH(bool, refused);
  QFETCH(int, stored);
  if (language != "English") ChooseLanguage(language);
  const FormPage* page = nullptr;
  const FormItem* priority = nullptr;
  const FormItem* channel = nullptr;
  QVERIFY(FindItem("scan.priority", page, priority) && FindItem("scan.priority-channel", page, channel));
  QCOMPARE(SetItemFromValue(Ctx().image, *priority, "fixed", Ctx().texts), Stored());
  Store(Ctx().image, *channel, 5);
  CFormView* view = OpenForm(cmd::kScanInfo);
  QVERIFY(view != nullptr);
  view->Refresh();
  std::size_t row = 0;
  while (&page->items[row] != channel) ++row;
  auto* box = qobject_cast<QComboBox*>(view->ValueWidget(row));
  QVERIFY(box != nullptr && box->isEnabled());
  QVERIFY(ReturnToMainWindow(Frame()));
  box->setFocus();
  QTRY_VERIFY(box->hasFocus());
  box->lineEdit()->selectAll();
  QTest::keyClicks(box, typed);
  // The program's own message box, answered with Enter as a user does.
  Frame()->SetUi(nullptr);
  QStringList boxes;
  ModalWatcher<QMessageBox> answer([&](QMessageBox* b) {
    boxes << b->text();
    QTest::keyClick(b, Qt::Key_Return);
  });
  QTest::keyClick(box, Qt::Key_Tab);
  Frame()->SetUi(ui.get());
  QCOMPARE(StoredValue(Ctx().image, *channel), stored);
  QCOMPARE(boxes.size(), refused ? 1 : 0);
  if (!refused) return;
  QVERIFY(boxes.front().startsWith(Ctx().Tr(channel->refusedMessage).section('\n', 0, 0)));
  // The focus is back where the value was refused, the stored value shown and selected,
  // and the keys work there: a channel typed over it and Tab store it.
  QTRY_VERIFY(box->hasFocus());
  QCOMPARE(box->currentText(), QString("5"));
  QCOMPARE(box->lineEdit()->selectedText(), QString("5"));
  QTest::keyClicks(box, "7");
  QTest::keyClick(box, Qt::Key_Tab);
  QCOMPARE(StoredValue(Ctx().image, *channel), 7);
  QVERIFY(!box->hasFocus());
}

void KeyboardTest::shiftF10AndTheMenuKeyOpenTheGridsMenu() {
  CMainFrame* f = Frame();
  CMSFlexGrid* grid = ChannelView(f)->Grid();
  QVERIFY(ReturnToMainWindow(f));
  grid->setFocus();
  grid->setCurrentCell(3, 1);
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
    QTest::keyClick(grid, key, modifiers);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    // At the current cell, not wherever the mouse is.
    const QRect cell(grid->viewport()->mapToGlobal(grid->visualRect(grid->model()->index(3, 1)).topLeft()),
                     grid->visualRect(grid->model()->index(3, 1)).size());
    QVERIFY(cell.contains(menu->geometry().topLeft()));
    QVERIFY(!menu->actions().isEmpty());
    menu->close();
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
  }
}

QRT_QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
