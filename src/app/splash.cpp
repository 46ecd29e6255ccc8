/*
 * Shows a prepared picture as a frameless, always-on-top window centred on the primary screen. It
 * is taken away through Dismiss, which a single-shot timer or an application-wide event filter
 * calls. done_ makes Dismiss run once: it removes the filter, stops the timer and closes, and
 * WA_DeleteOnClose then deletes the window.
 */
#include "app/splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace qrt {

CSplashWnd::CSplashWnd(bool rich, const SplashTexts& texts, QWidget* mainWindow)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(DrawSplash(rich, texts)),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("splash"));
  setAccessibleName(texts.subtitle);
  setAccessibleDescription(texts.version + QStringLiteral(" " QRT_VERSION_TEXT));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(picture_.size());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  // Installed on the application, so a press in any window reaches eventFilter.
  qApp->installEventFilter(this);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &CSplashWnd::Dismiss);
  timer_.start(kTimeoutMs);
}

CSplashWnd::~CSplashWnd() { qApp->removeEventFilter(this); }

void CSplashWnd::Dismiss() {
  if (done_) return;
  done_ = true;
  qApp->removeEventFilter(this);
  timer_.stop();
  close();
  if (mainWindow_) mainWindow_->update();
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
      // Returning true consumes the press that dismisses, so it has no other effect.
      if (!done_ && (watched->isWidgetType() || watched->isWindowType())) {
        Dismiss();
        return true;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

}  // namespace qrt
