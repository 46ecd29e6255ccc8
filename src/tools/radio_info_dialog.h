#pragma once
// Radio Information: the identity, band, serial number, firmware and memory checksum of a
// radio, as read before the dialog opens. Print puts the same rows on paper or in a PDF.
#include <QDialog>
#include <QStringList>

#include "app/app_context.h"
#include "comm/operations.h"

class QPrinter;

namespace qrt {

class CRadioInfoDialog : public QDialog {
  Q_OBJECT
 public:
  CRadioInfoDialog(MainServices& services, const RadioInfoRows& rows, QWidget* parent);
  QStringList Labels() const { return labels_; }
  QStringList Values() const { return values_; }

 private:
  void Print();
  MainServices& services_;
  QStringList labels_, values_;
};

// Draws the title and the rows on a printer (paper or PDF).
bool PrintRadioInfo(QPrinter& printer, const QString& title, const QStringList& labels, const QStringList& values);

}  // namespace qrt
