#pragma once
// Driving the main window as a user does: menu items chosen with the mouse, modal dialogs
// answered from a timer while they run their own event loop, and pictures of windows left
// in the build folder for a person to look at.
#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/editor_frames.h"
#include "app/main_frame.h"
#include "editors/chinfo_view.h"
#include "tools/off_thread.h"
#include "tools/transfer_dialog.h"
#include "ui/commands.h"

namespace qrt::test {

// Acts once on every new modal window of type W while it lives.
template <class W>
class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(W*)> act) : act_(std::move(act)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      // A radio exchange is under way: the window it belongs to acts once it is over.
      if (WaitingForExchange()) return;
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      if (w == nullptr || w == last_ || !w->isVisible()) return;
      last_ = w;
      ++seen;
      act_(w);
    });
    timer_.start();
  }
  int seen = 0;

 private:
  std::function<void(W*)> act_;
  QTimer timer_;
  QPointer<W> last_;
};

// Runs the steps one per turn of the event loop on the modal window of type W in front,
// so that control goes back to the window's own exec() between them: a dialog whose exec()
// ended early leaves steps unrun. After a failed check the window is closed, so that a
// failing test does not hang in exec().
template <class W>
class ModalScript {
 public:
  explicit ModalScript(std::vector<std::function<void(W*)>> steps) : steps_(std::move(steps)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
      // A user acts on the window in front once it has the keyboard.
      if (running_ || w == nullptr || !w->isVisible() || !w->isActiveWindow()) return;
      if (QTest::currentTestFailed()) {
        w->done(0);
        return;
      }
      if (next_ >= steps_.size()) return;
      running_ = true;  // a step that pumps events must not start the next one inside it
      steps_[next_++](w);
      running_ = false;
    });
    timer_.start();
  }
  bool Finished() const { return next_ == steps_.size(); }
  std::size_t Ran() const { return next_; }

 private:
  std::vector<std::function<void(W*)>> steps_;
  std::size_t next_ = 0;
  bool running_ = false;
  QTimer timer_;
};

// Presses the start button of a read or write dialog as a user does, with the mouse or the
// space bar. The write dialog reads the radio first and stays open with what the write will
// change: it gets a second press (after `between`), which writes.
inline void PressStart(CTransferDialog* d, bool withKey = false, const std::function<void()>& between = {}) {
  const auto press = [d, withKey] {
    if (withKey) {
      QTest::keyClick(d->StartButton(), Qt::Key_Space);
    } else {
      QTest::mouseClick(d->StartButton(), Qt::LeftButton);
    }
  };
  press();
  if (!d->isVisible()) return;
  if (!d->StartButton()->isEnabled()) {
    // Nothing to write: Cancel is the only way on (the test that expected a write fails).
    d->reject();
    return;
  }
  if (between) between();
  press();
}

// The menu of the menu bar whose title is `title`, or nullptr when the bar has none.
inline QMenu* MenuTitled(CMainFrame* f, const QString& title) {
  for (QAction* a : f->menuBar()->actions())
    if (a->text() == title && a->menu()) return a->menu();
  return nullptr;
}

inline QStringList MenuTitles(CMainFrame* f) {
  QStringList titles;
  for (QAction* a : f->menuBar()->actions()) titles << a->text();
  return titles;
}

// The menu of the bar that holds the command's item.
inline QMenu* MenuHolding(CMainFrame* f, int command) {
  QAction* item = f->Action(command);
  for (QAction* a : f->menuBar()->actions())
    if (a->menu() && a->menu()->actions().contains(item)) return a->menu();
  return nullptr;
}

// Opens the menu that holds `command` with a click on its title and clicks the item. A
// command that opens a modal dialog returns only when the dialog has closed. False when
// the item is not in a menu, or the menu did not open.
inline bool ChooseMenuItem(CMainFrame* f, int command) {
  QMenu* menu = MenuHolding(f, command);
  QAction* item = f->Action(command);
  if (menu == nullptr || item == nullptr) return false;
  QMenuBar* bar = f->menuBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 5000);
}

// After a dialog closed, a window manager gives the activation back to the main window;
// the offscreen platform leaves no window active, and keys would reach no shortcut.
inline bool ReturnToMainWindow(CMainFrame* f) {
  f->activateWindow();
  return QTest::qWaitForWindowActive(f);
}

inline QString OutputPath(const QString& name) { return QString(QRT_TEST_OUTPUT_DIR) + "/" + name; }

// The channel editor of the main window, or nullptr while it is closed.
inline CChInfoView* ChannelView(CMainFrame* f) {
  CChildFrame* frame = f->FindEditor(cmd::kChannelInfo);
  return frame ? qobject_cast<CChInfoView*>(frame->Editor()) : nullptr;
}

// Types `text` into a cell of the channel grid as a user does (the first key opens the
// cell's editor) and ends it with `endKey`; false when no editor opened.
inline bool TypeIntoCell(CChInfoView* view, int row, int column, const QString& text, Qt::Key endKey = Qt::Key_Return) {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(row, column);
  grid->setFocus();
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->OpenEditor();
  if (editor == nullptr) return false;
  QTest::keyClicks(editor, text.mid(1));
  if (endKey != Qt::Key_unknown) QTest::keyClick(editor, endKey);
  return true;
}

// At least three colours: the picture shows something, not an empty surface.
inline bool ShowsSomething(const QImage& image) {
  if (image.isNull()) return false;
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  QSet<QRgb> colours;
  for (int y = 0; y < img.height(); y += 2) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); x += 2) {
      colours.insert(line[x]);
      if (colours.size() > 2) return true;
    }
  }
  return false;
}

// True when `w` paints more than a blank surface.
inline bool Paints(QWidget* w) { return ShowsSomething(w->grab().toImage()); }

// Leaves a picture of `w` under `name` in the build folder for a person to look at. The
// picture is for review, not a check: one that cannot be written is only a warning.
inline void SaveShot(QWidget* w, const QString& name) {
  const QString path = OutputPath(name);
  if (!w->grab().save(path)) qWarning("cannot save %s", qPrintable(path));
}
inline void SaveShot(const QImage& picture, const QString& name) {
  const QString path = OutputPath(name);
  if (!picture.save(path)) qWarning("cannot save %s", qPrintable(path));
}

}  // namespace qrt::test
