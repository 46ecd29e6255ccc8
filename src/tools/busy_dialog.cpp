#include "tools/busy_dialog.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWindow>

namespace qrt {

int WholeTitleWidth(const QString& title) {
  const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  return metrics.horizontalAdvance(title) + 6 * metrics.height();
}

void BusyDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only ever wider: a dialog that jumps narrower when its transfer ends looks broken.
  if (event->type() == QEvent::WindowTitleChange && minimumWidth() < WholeTitleWidth(windowTitle()))
    setMinimumWidth(WholeTitleWidth(windowTitle()));
}

void BusyDialog::SetBusy(bool busy) {
  busy_ = busy;
  // The close box goes on the native window only: changing the widget's own flags would
  // hide the dialog, and hiding a modal dialog ends its exec() in the middle of a transfer.
  if (QWindow* window = windowHandle()) window->setFlag(Qt::WindowCloseButtonHint, !busy);
  busyPos_ = pos();
}

void BusyDialog::reject() {
  if (busy_) return;  // Escape and the close box do nothing while the radio is being talked to
  QDialog::reject();
}

void BusyDialog::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void BusyDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (!busy_ || pos() == busyPos_) return;
  // The window system lets the user drag any window by its caption; a dialog that is
  // talking to the radio goes back where it was. Queued, because a move from inside a
  // move would cross the window system's own pending geometry.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (busy_ && pos() != busyPos_) move(busyPos_);
      },
      Qt::QueuedConnection);
}

}  // namespace qrt
