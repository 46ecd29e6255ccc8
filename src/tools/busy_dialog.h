#pragma once
// A dialog that talks to the radio. While it is busy nothing closes it (Escape, its close
// box, the window system), it shows no close box, and a drag by its caption puts it back:
// the transfer it runs must end in it, with its message.
#include <QDialog>
#include <QPoint>

namespace qrt {

// The width a window needs to show `title` whole in its title bar: the window manager draws
// it in its own font, beside the window's icon and its buttons, and a window as narrow as its
// few controls gets its title cut short.
int WholeTitleWidth(const QString& title);

// Its title is shown whole, whatever the language makes of it (a title changes with the
// transfer under way).
class BusyDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;
  bool Busy() const { return busy_; }

 public slots:
  void reject() override;

 protected:
  // The dialog's own controls are the subclass's to turn off and on around this.
  void SetBusy(bool busy);
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool busy_ = false;
  QPoint busyPos_;  // where the dialog stays while busy
};

}  // namespace qrt
