/*
 * Builds the Radio Information dialog as a fixed-size grid of translated labels beside selectable,
 * fixed-pitch values, and turns the same rows into a printable report. The constructor fills
 * labels_ and values_ in the same order, five entries each, so row i pairs label i with value i.
 * Print and the Labels/Values accessors reuse those lists. Close accepts the dialog and is the one
 * button allowed to become the default.
 */
#include "tools/radio_info_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_tools.h"
#include "tools/radio_dialogs.h"
#include "ui/help_key.h"

namespace qrt {
namespace {

// The order here must match the order of the value fields read from rows in the constructor, since
// the two lists are paired by index.
constexpr int kRowLabels[] = {msg::kRadioInfoModelType, msg::kRadioInfoFrequency, msg::kRadioInfoSerialNumber,
                              msg::kRadioInfoFirmware, msg::kRadioInfoChecksum};

}  // namespace

CRadioInfoDialog::CRadioInfoDialog(MainServices& services, const RadioInfoRows& rows, QWidget* parent)
    : QDialog(parent), services_(services) {
  const AppContext& c = services_.Context();
  setObjectName(QStringLiteral("radioInfoDialog"));
  setWindowTitle(c.Tr(msg::kRadioInfoTitle));
  // Labels and values are appended in matching order: model type, frequency, serial number,
  // firmware, checksum.
  for (int n : kRowLabels) labels_ << c.Tr(n);
  for (const std::string* v : {&rows.modelType, &rows.frequency, &rows.serialNumber, &rows.firmware, &rows.checksum})
    values_ << QString::fromStdString(*v);

  auto* grid = new QGridLayout;
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int i = 0; i < labels_.size(); ++i) {
    grid->addWidget(new QLabel(labels_[i], this), i, 0);
    auto* value = new QLabel(values_[i], this);
    // Each value label is named by its row index, value0 to value4.
    value->setObjectName(QStringLiteral("value%1").arg(i));
    value->setTextFormat(Qt::PlainText);
    value->setFont(fixed);
    value->setFrameShape(QFrame::StyledPanel);
    value->setMinimumWidth(220);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    grid->addWidget(value, i, 1);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(c.Tr(msg::kButtonClose), QDialogButtonBox::RejectRole);
  close->setDefault(true);
  QPushButton* print = buttons->addButton(c.Tr(msg::kButtonPrint), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("printButton"));
  QPushButton* help = buttons->addButton(c.Tr(msg::kButtonHelp), QDialogButtonBox::HelpRole);
  // Enter closes the dialog. A button that takes the focus would become the default
  // button (Print opened the print dialog on Enter), so only Close has the focus and
  // the others never take the default on the way.
  for (QPushButton* b : {print, help}) b->setAutoDefault(false);
  close->setFocus();
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(print, &QPushButton::clicked, this, &CRadioInfoDialog::Print);
  connect(help, &QPushButton::clicked, this, [this] { services_.ShowHelp(msg::kHelpRadioInfoTopic); });
  BindHelpKey(this, help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
  // The dialog takes the size of its contents and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CRadioInfoDialog::Print() {
  services_.PrintDocument(this, RadioInfoReport(windowTitle(), labels_, values_, services_.Context().texts),
                          windowTitle());
}

// Rows are paired only up to the shorter of the two lists, so surplus labels or values are
// dropped. Values are trimmed, and all rows go into one section after the program and date
// heading.
ReportDocument RadioInfoReport(const QString& title, const QStringList& labels, const QStringList& values,
                               const LangText& t) {
  ReportDocument doc;
  doc.title = title.toStdString();
  doc.heading = {{t.Text(msg::kReportProgram), ProgramText()}, {t.Text(msg::kReportDate), ReportDate()}};
  ReportSection rows;
  for (int i = 0; i < labels.size() && i < values.size(); ++i)
    rows.fields.emplace_back(labels[i].toStdString(), values[i].trimmed().toStdString());
  doc.sections.push_back(std::move(rows));
  return doc;
}

}  // namespace qrt
