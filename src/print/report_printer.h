#pragma once
// The printed report on Qt's paint devices: the pages the core laid out, drawn as they
// are, so that paper, preview and PDF show the same pages with the same breaks.
#include <QString>
#include <vector>

#include "model/report.h"
#include "model/report_layout.h"

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace qrt {

class LangText;

// The paper of a printer in points, with the report's margins.
PageSetup PageSetupOf(const QPrinter& printer);

// One page at `dotsPerPoint` device pixels per point, the page's top left corner at the
// painter's origin.
void PaintPage(QPainter& painter, const ReportPage& page, const PageSetup& setup, double dotsPerPoint);

// Lays the report out for the device's paper and draws every page. False when the device
// could not be painted on. The device's origin must be the paper's corner (a printer set
// to full page, a PDF writer without margins).
bool PaintReport(QPagedPaintDevice& device, const PageSetup& setup, const ReportDocument& doc, const LangText& t);
bool PrintReport(QPrinter& printer, const ReportDocument& doc, const LangText& t);

// The report as PDF bytes (A4) through Qt's PDF writer, which embeds the fonts it uses.
QByteArray ReportPdf(const ReportDocument& doc, const LangText& t);

// The print dialog, then the printer. False when cancelled or not printed; `printedTo`
// then names the printer (or the file a print to a file went to). A print to a file
// proposes `pdfPath` where it is given.
bool PrintWithDialog(QWidget* parent, const ReportDocument& doc, const LangText& t, const QString& title,
                     QString* printedTo = nullptr, const QString& pdfPath = {});
// The preview window, from which the report may be printed as well.
void PreviewReport(QWidget* parent, const ReportDocument& doc, const LangText& t, const QString& title);

}  // namespace qrt
