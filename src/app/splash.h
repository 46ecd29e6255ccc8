#pragma once
// The splash window: a borderless picture shown while the main window comes up. It closes
// after 5000 ms or at the first key or mouse-button press anywhere in the program, and that
// press is taken by it. (A key that is a command of the main window never arrives as a
// key press: the main window asks IsUp() before it runs a command from a key or menu.)
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "ui/pictures.h"

namespace qrt {

class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  // `rich`: the display shows 16 bits a pixel or more. The picture's words are its
  // accessible name and description, for a screen reader.
  CSplashWnd(bool rich, const SplashTexts& texts, QWidget* mainWindow);
  ~CSplashWnd() override;
  static constexpr int kTimeoutMs = 5000;
  bool IsUp() const { return !done_; }
  void Dismiss();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

 private:
  QImage picture_;
  QTimer timer_;
  QPointer<QWidget> mainWindow_;
  bool done_ = false;
};

}  // namespace qrt
