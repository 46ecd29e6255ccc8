#pragma once
// The data-password dialog: the read and overwrite passwords of the data set, the overwrite
// password typed twice. OK stores both through the core's dialog rule, which refuses a
// confirmation that differs.
#include <QDialog>

#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QLineEdit;

namespace qrt {

class CDataPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  CDataPasswordDialog(MainServices& services, QWidget* parent = nullptr);

  QLineEdit* ReadField() const { return read_; }
  QLineEdit* OverwriteField() const { return overwrite_; }
  QLineEdit* ConfirmationField() const { return confirmation_; }

  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The confirmation is typed only for an overwrite password.
  void UpdateConfirmation();

  MainServices& services_;
  ServicesPrompt prompt_;
  QLineEdit* read_ = nullptr;
  QLineEdit* overwrite_ = nullptr;
  QLineEdit* confirmation_ = nullptr;
};

}  // namespace qrt
