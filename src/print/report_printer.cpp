#include "print/report_printer.h"

#include <QBuffer>
#include <QFont>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "lang/lang_text.h"

namespace qrt {
namespace {

// A font of Courier's metrics: fontconfig gives Liberation Mono or Nimbus Mono for it,
// whose every character advances 0.6 of the size, as the layout measured.
QFont ReportFont(const PageSetup& setup, bool bold) {
  QFont font(QStringLiteral("Courier"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  font.setPointSizeF(setup.fontSize);
  font.setBold(bold);
  return font;
}

}  // namespace

PageSetup PageSetupOf(const QPrinter& printer) {
  PageSetup setup;
  const QRectF paper = printer.pageLayout().fullRectPoints();
  if (paper.width() > 0 && paper.height() > 0) {
    setup.width = paper.width();
    setup.height = paper.height();
  }
  // The report's margins, or the printer's where it cannot print that close to the edge.
  const QMarginsF least = printer.pageLayout().minimumMargins();
  setup.left = std::max(setup.left, least.left());
  setup.top = std::max(setup.top, least.top());
  setup.right = std::max(setup.right, least.right());
  setup.bottom = std::max(setup.bottom, least.bottom());
  return setup;
}

void PaintPage(QPainter& painter, const ReportPage& page, const PageSetup& setup, double dotsPerPoint) {
  // The font sizes are in points of the device; the painter may be scaled for a picture.
  const QFont plain = ReportFont(setup, false), bold = ReportFont(setup, true);
  for (const PageText& t : page.texts) {
    painter.setFont(t.bold ? bold : plain);
    painter.drawText(QPointF(t.x * dotsPerPoint, t.y * dotsPerPoint), QString::fromUtf8(t.text.c_str()));
  }
  QPen pen(Qt::black);
  pen.setWidthF(0.5 * dotsPerPoint);
  painter.setPen(pen);
  for (const PageLine& l : page.lines)
    painter.drawLine(QPointF(l.x1 * dotsPerPoint, l.y1 * dotsPerPoint),
                     QPointF(l.x2 * dotsPerPoint, l.y2 * dotsPerPoint));
}

bool PaintReport(QPagedPaintDevice& device, const PageSetup& setup, const ReportDocument& doc, const LangText& t) {
  const std::vector<ReportPage> pages = LayoutReport(doc, setup, t);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double dotsPerPoint = device.logicalDpiY() / 72.0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    PaintPage(painter, pages[i], setup, dotsPerPoint);
  }
  return painter.end();
}

bool PrintReport(QPrinter& printer, const ReportDocument& doc, const LangText& t) {
  printer.setFullPage(true);
  return PaintReport(printer, PageSetupOf(printer), doc, t);
}

QByteArray ReportPdf(const ReportDocument& doc, const LangText& t) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QString::fromUtf8(doc.name.c_str()));
    writer.setCreator(QStringLiteral("qrt506m"));
    PageSetup setup;
    const QRectF paper = writer.pageLayout().fullRectPoints();
    setup.width = paper.width();
    setup.height = paper.height();
    if (!PaintReport(writer, setup, doc, t)) return {};
  }
  return bytes;
}

bool PrintWithDialog(QWidget* parent, const ReportDocument& doc, const LangText& t, const QString& title,
                     QString* printedTo, const QString& pdfPath) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8(doc.name.c_str()));
  QPrintDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("printDialog"));
  dialog.setWindowTitle(title);
  // Qt's dialog proposes its own folder for a print to a file (the home or working folder).
  // Its file field is filled here instead, which leaves the printer chosen as it was: the
  // printer's own output file name would make a print to a file the default.
  if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")); file != nullptr && !pdfPath.isEmpty())
    file->setText(pdfPath);
  if (dialog.exec() != QDialog::Accepted) return false;
  if (!PrintReport(printer, doc, t)) return false;
  if (printedTo != nullptr)
    *printedTo = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  return true;
}

void PreviewReport(QWidget* parent, const ReportDocument& doc, const LangText& t, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8(doc.name.c_str()));
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName(QStringLiteral("printPreviewDialog"));
  dialog.setWindowTitle(title);
  // Drawn again for every paper the user picks, laid out for that paper.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&doc, &t](QPrinter* p) { PrintReport(*p, doc, t); });
  dialog.exec();
}

}  // namespace qrt
