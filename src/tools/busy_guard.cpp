/*
 * A scoped guard that, from construction to destruction, filters every event the application
 * delivers. It swallows quit requests and refuses close events for the top-level windows that were
 * open when it was built. In drop mode it discards pending user input when it ends. A file-wide
 * counter lets any code ask whether a guard exists.
 */
#include "tools/busy_guard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

namespace qrt {
namespace {

// Counts the guards alive at once, so nested guards keep Active() true until the outermost one is
// destroyed.
int busyDepth = 0;

bool IsUserInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

}  // namespace

BusyGuard::BusyGuard(Input input) : input_(input) {
  ++busyDepth;
  // QPointer turns a window deleted meanwhile into null instead of a dangling pointer.
  for (QWidget* w : QApplication::topLevelWidgets()) windows_.append(w);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

BusyGuard::~BusyGuard() {
  // Input that waited while the transfer ran is dropped here, so that a click made during
  // the transfer does not land on whatever is under the mouse afterwards.
  if (input_ == Input::kDrop) {
    // Set before the pump so that the filter swallows the queued user input this pump delivers,
    // while other events still run.
    eatInput_ = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
  --busyDepth;
}

bool BusyGuard::Active() { return busyDepth > 0; }

void BusyGuard::Pump() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool BusyGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit) return true;
  if (event->type() == QEvent::Close && watched->isWidgetType()) {
    for (const QPointer<QWidget>& w : windows_) {
      if (w == watched) {
        event->ignore();
        return true;
      }
    }
  }
  if (eatInput_ && IsUserInput(event->type())) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace qrt
