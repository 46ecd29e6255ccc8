#pragma once
// While a radio operation runs the window is repainted, but nothing may close a window or
// quit the program. The clicks and keys that arrive during a transfer are thrown away
// rather than acted on afterwards; during one short exchange of test mode they wait.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qrt {

class BusyGuard : public QObject {
  Q_OBJECT
 public:
  enum class Input { kDrop, kWait };
  explicit BusyGuard(Input input = Input::kDrop);
  ~BusyGuard() override;
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;
  static bool Active();
  // Repaints and handles everything but user input (the protocol's pump).
  static void Pump();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Input input_;
  bool eatInput_ = false;
  // Windows that were open when the operation started; they cannot be closed meanwhile.
  QList<QPointer<QWidget>> windows_;
};

}  // namespace qrt
