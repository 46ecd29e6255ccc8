#include "tools/srgurn_dialog.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_service.h"
#include "lang/msg_srgurn.h"
#include "lang/msg_tools.h"
#include "model/adjust_items.h"
#include "tools/busy_guard.h"
#include "tools/off_thread.h"
#include "tools/transfer_dialog.h"
#include "ui/help_key.h"

namespace qrt {
namespace {

std::string lastPath;  // the srgurn file name used last in this run

// The dialog's transfers report progress into its own bar.
class SrgurnUi : public DialogOperationUi {
 public:
  SrgurnUi(MainServices& services, CSrgurnDialog* dialog, QProgressBar* bar)
      : DialogOperationUi(services, dialog, nullptr), dialog_(dialog), bar_(bar) {}
  void Progress(int done, int total) override {
    bar_->setMaximum(total);
    bar_->setValue(done);
    emit dialog_->Progressed(done, total);
    DialogOperationUi::Progress(done, total);
  }

 private:
  CSrgurnDialog* dialog_;
  QProgressBar* bar_;
};

}  // namespace

CSrgurnDialog::CSrgurnDialog(MainServices& services, FileUi& files, const std::string& path, QWidget* parent)
    : BusyDialog(parent), services_(services), files_(files) {
  const AppContext& c = services_.Context();
  doc_ = NewTuningDocument(c.dataDir);
  if (!path.empty()) doc_.path = path;
  setObjectName(QStringLiteral("srgurnDialog"));
  setWindowTitle(c.Tr(msg::kSrgurnCaption));
  setModal(true);

  grid_ = new QTableWidget(kSrgurnItemCount, kValueColumn + 1, this);
  grid_->setObjectName(QStringLiteral("srgurnGrid"));
  grid_->setAccessibleName(windowTitle());
  grid_->setHorizontalHeaderLabels({c.Tr(msg::kSrgurnGroupHeading), c.Tr(msg::kSrgurnItemHeading),
                                    c.Tr(msg::kSrgurnPointHeading), c.Tr(msg::kSrgurnValueHeading)});
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
  grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  const auto items = SrgurnItems();
  for (int r = 0; r < kSrgurnItemCount; ++r) {
    const SrgurnItem& item = items[static_cast<std::size_t>(r)];
    // Every row names its group and function: a row read alone (a search, a screen reader,
    // a scrolled grid) must say what it is.
    auto* group = new QTableWidgetItem(c.Tr(SrgurnGroupOf(static_cast<std::size_t>(r))));
    auto* name = new QTableWidgetItem(c.Tr(item.name));
    auto* point = new QTableWidgetItem(item.pointLabel != 0 ? c.Tr(item.pointLabel) : QString());
    for (QTableWidgetItem* fixed : {group, name, point}) fixed->setFlags(Qt::ItemIsEnabled);
    grid_->setItem(r, 0, group);
    grid_->setItem(r, 1, name);
    grid_->setItem(r, 2, point);
    auto* value = new QTableWidgetItem;
    value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid_->setItem(r, kValueColumn, value);
  }
  FitColumns();
  connect(grid_, &QTableWidget::itemChanged, this, &CSrgurnDialog::CellEdited);

  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("fileField"));
  serial_ = new QLineEdit(this);
  serial_->setObjectName(QStringLiteral("serialField"));
  for (QLineEdit* f : {file_, serial_}) f->setReadOnly(true);
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("progressBar"));
  bar_->setRange(0, 4);
  bar_->setValue(0);
  bar_->setTextVisible(false);
  bar_->setVisible(false);  // only while the radio is written
  auto* fields = new QGridLayout;
  auto* fileLabel = new QLabel(c.Tr(msg::kSrgurnFileLabel), this);
  auto* serialLabel = new QLabel(c.Tr(msg::kRadioInfoSerialNumber), this);
  fileLabel->setBuddy(file_);
  serialLabel->setBuddy(serial_);
  fields->addWidget(fileLabel, 0, 0);
  fields->addWidget(file_, 0, 1);
  fields->addWidget(serialLabel, 1, 0);
  fields->addWidget(serial_, 1, 1);
  fields->addWidget(bar_, 2, 1);

  auto* side = new QVBoxLayout;
  auto button = [&](const char* name, int text, void (CSrgurnDialog::*slot)()) {
    auto* b = new QPushButton(c.Tr(text), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    side->addWidget(b);
    if (slot != nullptr) connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  button("readButton", msg::kButtonRead, &CSrgurnDialog::Read);
  button("writeButton", msg::kButtonWrite, &CSrgurnDialog::Write);
  button("restoreButton", msg::kSrgurnRestore, &CSrgurnDialog::Restore);
  side->addSpacing(12);
  button("openButton", msg::kSrgurnOpen, &CSrgurnDialog::OpenFile);
  button("saveButton", msg::kSrgurnSave, &CSrgurnDialog::Save);
  button("saveAsButton", msg::kSrgurnSaveAs, &CSrgurnDialog::SaveAs);
  side->addStretch(1);
  QPushButton* close = button("closeButton", msg::kButtonClose, nullptr);
  QPushButton* help = button("helpButton", msg::kButtonHelp, nullptr);
  connect(close, &QPushButton::clicked, this, &CSrgurnDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { services_.ShowHelp(msg::kHelpSrgurnTopic); });
  BindHelpKey(this, help);

  auto* main = new QVBoxLayout;
  main->addWidget(grid_, 1);
  main->addLayout(fields);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(main, 1);
  layout->addLayout(side);
  Fill();
}

void CSrgurnDialog::FitColumns() {
  // The names take what their language needs (German ones are long); the values must still
  // be read whole, never under the scroll bar. So the grid is at least as wide as every
  // column, the value column wide enough for its heading and the widest value, the scroll
  // bar and the frame.
  QHeaderView* header = grid_->horizontalHeader();
  header->resizeSections(QHeaderView::ResizeToContents);
  // (The grid's lines take a pixel of their own beside the sections.)
  int width = 2 * grid_->frameWidth() + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_) + 2;
  if (!grid_->verticalHeader()->isHidden()) width += grid_->verticalHeader()->sizeHint().width();
  for (int c = 0; c < kValueColumn; ++c) width += header->sectionSize(c);
  const int digits = grid_->fontMetrics().horizontalAdvance(QStringLiteral("00000"));
  const int value =
      std::max(header->sectionSizeHint(kValueColumn), digits + 4 * grid_->fontMetrics().averageCharWidth());
  grid_->setMinimumSize(width + value, 360);
  valueWidth_ = value;
}

void CSrgurnDialog::showEvent(QShowEvent* event) {
  // Measured again in the fonts and style the dialog shows in.
  FitColumns();
  BusyDialog::showEvent(event);
}

QPushButton* CSrgurnDialog::Button(const char* name) const { return findChild<QPushButton*>(QLatin1String(name)); }

void CSrgurnDialog::Fill() {
  filling_ = true;
  const auto items = SrgurnItems();
  for (int r = 0; r < kSrgurnItemCount; ++r) {
    const SrgurnItem& item = items[static_cast<std::size_t>(r)];
    QTableWidgetItem* cell = grid_->item(r, kValueColumn);
    cell->setText(loaded_ ? QString::number(SrgurnDisplayValue(doc_.data.values[static_cast<std::size_t>(item.offset)]))
                          : QString());
    cell->setFlags(loaded_ ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::ItemIsEnabled);
  }
  filling_ = false;
  serial_->setText(QString::fromStdString(SerialNumberText(doc_.data.identity)));
  file_->setText(QString::fromStdString(doc_.path));
  lastPath = doc_.path;
  UpdateButtons();
}

// A typed value changes the dialog's copy only; a value outside the item's range is not
// taken: the user hears why, and the cell shows the stored value again.
void CSrgurnDialog::CellEdited(QTableWidgetItem* cell) {
  if (filling_ || cell->column() != kValueColumn || !loaded_) return;
  const int row = cell->row();
  const SrgurnItem& item = SrgurnItems()[static_cast<std::size_t>(row)];
  const QString text = cell->text().trimmed();
  bool number = false;
  const int typed = text.toInt(&number);
  int stored = 0;
  const bool taken = number && SrgurnStoredValue(item, typed, stored);
  if (taken) doc_.data.values[static_cast<std::size_t>(item.offset)] = static_cast<std::uint8_t>(stored);
  Fill();
  if (taken) return;
  const AppContext& c = services_.Context();
  QString name = grid_->item(row, 1)->text();
  if (const QString point = grid_->item(row, 2)->text(); !point.isEmpty()) name += QStringLiteral(" (%1)").arg(point);
  const std::string message =
      FormatText(c.texts.Text(msg::kSrgurnValueOutOfRange),
                 {text.toStdString(), name.toStdString(), std::to_string(SrgurnDisplayValue(item.lowest)),
                  std::to_string(SrgurnDisplayValue(item.highest))});
  files_.Show(ErrorBox(c.texts, msg::kSrgurnValueOutOfRange, message));
  grid_->setCurrentCell(row, kValueColumn);
}

void CSrgurnDialog::reject() {
  if (Busy()) return;
  // Closing throws the dialog's values away: the same question as before Read and Open.
  if (PromptSaveTuningChanges(doc_, services_.Context().texts, files_)) return;
  BusyDialog::reject();
}

void CSrgurnDialog::UpdateButtons() {
  for (const char* name : {"readButton", "restoreButton", "openButton", "closeButton", "helpButton"})
    Button(name)->setEnabled(!Busy());
  // Without values there is nothing to send or keep: a file of zeros written now would
  // zero a radio's alignment once written to it.
  for (const char* name : {"writeButton", "saveButton", "saveAsButton"}) Button(name)->setEnabled(!Busy() && loaded_);
  grid_->setEnabled(!Busy());
}

void CSrgurnDialog::SetBusy(bool busy, int title) {
  BusyDialog::SetBusy(busy);
  bar_->setVisible(busy);
  setWindowTitle(services_.Context().Tr(busy && title != 0 ? title : msg::kSrgurnCaption));
  UpdateButtons();
}

OpResult CSrgurnDialog::Transfer(int busyTitle, const std::function<OpResult(OperationUi&)>& op) {
  SetBusy(true, busyTitle);
  bar_->setValue(0);
  emit TransferStarting();
  OpResult result;
  {
    BusyGuard guard;
    SrgurnUi ui(services_, this, bar_);
    CrossThreadUi fromWorker(ui);
    RunOffUiThread([&] { result = op(fromWorker); });
    fromWorker.Flush();
  }
  SetBusy(false);
  return result;
}

void CSrgurnDialog::Read() {
  if (Busy()) return;
  AppContext& c = services_.Context();
  if (PromptSaveTuningChanges(doc_, c.texts, files_)) return;
  SrgurnData read;
  const OpResult r =
      Transfer(msg::kReadBusyTitle, [&](OperationUi& ui) { return ReadSrgurnFromRadio(c.session, c.texts, ui, read); });
  if (!r.ok()) return;
  doc_.data.values = read.values;
  doc_.data.identity = read.identity;
  doc_.MarkSaved();
  loaded_ = true;
  Fill();
}

void CSrgurnDialog::Write() {
  if (Busy() || !loaded_) return;
  AppContext& c = services_.Context();
  SrgurnData outgoing;
  outgoing.values = doc_.data.values;
  outgoing.identity = doc_.data.identity;
  // The write has told the user how it went; nothing here changes with the result.
  (void)Transfer(msg::kWriteBusyTitle,
                 [&](OperationUi& ui) { return WriteSrgurnToRadio(c.session, c.texts, ui, outgoing); });
}

void CSrgurnDialog::Restore() {
  if (Busy()) return;
  AppContext& c = services_.Context();
  // The list shows what the radio holds once it restored, in place of the values now here.
  if (PromptSaveTuningChanges(doc_, c.texts, files_)) return;
  SrgurnData restored;
  const OpResult r = Transfer(msg::kSrgurnRestoreBusyTitle,
                              [&](OperationUi& ui) { return RestoreSrgurnOnRadio(c.session, c.texts, ui, &restored); });
  if (r.message == msg::kSrgurnRestoredNotRead) {
    // The values shown are no longer the radio's, and which they are is not known.
    doc_.data.values.fill(0);
    doc_.data.identity.fill(0);
    doc_.MarkSaved();
    loaded_ = false;
    Fill();
    return;
  }
  if (!r.ok()) return;
  doc_.data.values = restored.values;
  doc_.data.identity = restored.identity;
  doc_.MarkSaved();
  loaded_ = true;
  Fill();
  files_.Show(InfoBox(c.texts, msg::kRestored, msg::kSrgurnCaption));
}

void CSrgurnDialog::OpenFile() {
  if (Busy()) return;
  if (OpenTuningFile(doc_, services_.Context().texts, files_) == kFileOk) loaded_ = true;
  Fill();
}

void CSrgurnDialog::OpenPath(const std::string& path) {
  if (Busy()) return;
  AppContext& c = services_.Context();
  if (PromptSaveTuningChanges(doc_, c.texts, files_)) return;
  if (OpenTuningFilePath(doc_, path, c.texts, files_) == kFileOk) loaded_ = true;
  Fill();
}

void CSrgurnDialog::Save() {
  if (Busy() || !loaded_) return;
  // The flow has shown whatever went wrong; the dialog shows the values either way.
  (void)SaveTuningFile(doc_, services_.Context().texts, files_);
  Fill();
}

void CSrgurnDialog::SaveAs() {
  if (Busy() || !loaded_) return;
  (void)SaveTuningFileAs(doc_, services_.Context().texts, files_);
  Fill();
}

void RunSrgurnDialog(MainServices& services, FileUi& files, QWidget* parent, const std::string& openPath) {
  CSrgurnDialog dialog(services, files, lastPath, parent);
  // The file opens once the dialog shows, so that a message about it stands over the dialog.
  if (!openPath.empty())
    QMetaObject::invokeMethod(
        &dialog, [&dialog, openPath] { dialog.OpenPath(openPath); }, Qt::QueuedConnection);
  dialog.exec();
}

}  // namespace qrt
