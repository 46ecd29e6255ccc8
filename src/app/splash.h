#pragma once
// The splash window: a borderless picture shown while the main window comes up. It closes
// after 5000 ms or at the first key or mouse-button press anywhere in the program, and that
// press is taken by it.
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace qrt {

class CSplashWnd : public QWidget {
  Q_OBJECT
 public:
  // `rich`: the display shows 16 bits a pixel or more.
  CSplashWnd(bool rich, QWidget* mainWindow);
  ~CSplashWnd() override;
  static constexpr int kTimeoutMs = 5000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;

 private:
  void Dismiss();
  QImage picture_;
  QTimer timer_;
  QPointer<QWidget> mainWindow_;
  bool done_ = false;
};

}  // namespace qrt
