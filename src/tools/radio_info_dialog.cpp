#include "tools/radio_info_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/radio_dialogs.h"

namespace qrt {
namespace {

constexpr int kTitle = 10502000;
constexpr int kClose = 10002003, kHelp = 10002004, kPrint = 10002007;
constexpr int kRowLabels[] = {10840101, 10840102, 10840103, 10840104, 10840105};

}  // namespace

CRadioInfoDialog::CRadioInfoDialog(MainServices& services, const RadioInfoRows& rows, QWidget* parent)
    : QDialog(parent), services_(services) {
  const AppContext& c = services_.Context();
  setObjectName(QStringLiteral("radioInfoDialog"));
  setWindowTitle(c.Tr(kTitle));
  for (int n : kRowLabels) labels_ << c.Tr(n);
  for (const std::string* v : {&rows.modelType, &rows.frequency, &rows.serialNumber, &rows.firmware, &rows.checksum})
    values_ << QString::fromStdString(*v);

  auto* grid = new QGridLayout;
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int i = 0; i < labels_.size(); ++i) {
    grid->addWidget(new QLabel(labels_[i], this), i, 0);
    auto* value = new QLabel(values_[i], this);
    value->setObjectName(QStringLiteral("value%1").arg(i));
    value->setTextFormat(Qt::PlainText);
    value->setFont(fixed);
    value->setFrameShape(QFrame::StyledPanel);
    value->setMinimumWidth(220);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    grid->addWidget(value, i, 1);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(c.Tr(kClose), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  QPushButton* print = buttons->addButton(c.Tr(kPrint), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("printButton"));
  QPushButton* help = buttons->addButton(c.Tr(kHelp), QDialogButtonBox::HelpRole);
  // Enter closes the dialog. A button that takes the focus would become the default
  // button (Print opened the print dialog on Enter), so only Close has the focus and
  // the others never take the default on the way.
  for (QPushButton* b : {print, help}) b->setAutoDefault(false);
  close->setFocus();
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(print, &QPushButton::clicked, this, &CRadioInfoDialog::Print);
  connect(help, &QPushButton::clicked, this, [this] { services_.ShowHelp(kRadioInfoHelpTopic); });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CRadioInfoDialog::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(windowTitle());
  if (dialog.exec() != QDialog::Accepted) return;
  PrintRadioInfo(printer, windowTitle(), labels_, values_);
}

bool PrintRadioInfo(QPrinter& printer, const QString& title, const QStringList& labels, const QStringList& values) {
  QPainter p;
  if (!p.begin(&printer)) return false;
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const int dpi = printer.resolution();
  QFont titleFont = p.font();
  titleFont.setPointSizeF(14);
  titleFont.setBold(true);
  p.setFont(titleFont);
  int y = dpi / 2;
  p.drawText(QRect(0, y, page.width(), dpi / 2), Qt::AlignLeft | Qt::AlignVCenter, title);
  y += dpi * 3 / 4;
  QFont body = p.font();
  body.setPointSizeF(10);
  body.setBold(false);
  p.setFont(body);
  const int line = p.fontMetrics().height() * 3 / 2;
  const int valueX = dpi * 2;
  for (int i = 0; i < labels.size() && i < values.size(); ++i) {
    p.drawText(QPoint(0, y), labels[i]);
    p.drawText(QPoint(valueX, y), values[i].trimmed());
    y += line;
  }
  return p.end();
}

}  // namespace qrt
