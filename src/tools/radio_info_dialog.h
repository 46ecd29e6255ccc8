#pragma once
// Radio Information: the identity, band, serial number, firmware and memory checksum of a
// radio, as read before the dialog opens. Print puts the same rows on paper or in a PDF,
// through the main window's printer as the data set's report.
#include <QDialog>
#include <QStringList>

#include "comm/operations.h"
#include "lang/lang_text.h"
#include "model/report.h"
#include "ui/app_context.h"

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

// The rows as a report: the dialog's title, program and date, then "label: value".
ReportDocument RadioInfoReport(const QString& title, const QStringList& labels, const QStringList& values,
                               const LangText& t);

}  // namespace qrt
