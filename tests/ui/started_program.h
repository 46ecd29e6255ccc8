#pragma once
// The program as a main-window test drives it: started as a user starts it with fresh
// settings, its boxes and file dialogs answered from a script, its port the in-process
// virtual radio. A test class derives from it (after QObject) and calls Start() in its
// init() and Stop() in its cleanup().
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/language_dialog.h"
#include "app_test_support.h"
#include "window_driver.h"

namespace qrt::test {

class StartedProgram {
 protected:
  // False when the program did not start.
  bool Start() {
    ClearSettings();
    ui = std::make_unique<ScriptedUi>();
    app = std::make_unique<CRadioApp>();
    if (!StartUp(*app)) return false;
    Frame()->SetUi(ui.get());
    // The in-process virtual radio, whatever the machine's ports are.
    Ctx().session.Port().SetPort(kVirtualPort);
    return true;
  }
  void Stop() {
    app.reset();
    ui.reset();
  }

  CMainFrame* Frame() const { return app->MainFrame(); }
  AppContext& Ctx() const { return app->Context(); }

  // Setup > Language from the menu, the language `displayName` clicked in the list, then OK.
  void ChooseLanguage(const QString& displayName) {
    ModalWatcher<CLanguageDlg> watch([&](CLanguageDlg* d) {
      const QList<QListWidgetItem*> found = d->List()->findItems(displayName, Qt::MatchExactly);
      QCOMPARE(found.size(), 1);
      QTest::mouseClick(d->List()->viewport(), Qt::LeftButton, {}, d->List()->visualItemRect(found[0]).center());
      QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QVERIFY(ChooseMenuItem(Frame(), cmd::kLanguage));
    QCOMPARE(watch.seen, 1);
  }

  std::unique_ptr<ScriptedUi> ui;
  std::unique_ptr<CRadioApp> app;
};

}  // namespace qrt::test
