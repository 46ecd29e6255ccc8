#pragma once
// While a radio operation runs on the user-interface thread the window is repainted
// between protocol steps, but nothing may close a window or quit the program, and the
// clicks and keys that arrive meanwhile are thrown away rather than acted on afterwards.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qrt {

class BusyGuard : public QObject {
  Q_OBJECT
 public:
  BusyGuard();
  ~BusyGuard() override;
  static bool Active();
  // Repaints and handles everything but user input (the protocol's pump).
  static void Pump();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool eatInput_ = false;
  // Windows that were open when the operation started; they cannot be closed meanwhile.
  QList<QPointer<QWidget>> windows_;
};

}  // namespace qrt
