#pragma once
// Entry of the radio's read or overwrite password during a transfer: up to six digits,
// masked. The read password dialog shows the radio's embedded message for orientation.
#include <QDialog>
#include <string>

class QLineEdit;

namespace qrt {

class LangText;

class CPasswordDialog : public QDialog {
  Q_OBJECT
 public:
  CPasswordDialog(const LangText& texts, int titleMessage, const std::string& line1, const std::string& line2,
                  QWidget* parent);
  QString Password() const;
  QLineEdit* Field() const { return field_; }
  // The width a window needs to show `title` whole in its title bar.
  static int TitleWidth(const QString& title);

 signals:
  void HelpRequested();

 private:
  QLineEdit* field_ = nullptr;
};

}  // namespace qrt
