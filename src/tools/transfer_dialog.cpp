/*
 * Drives the read, write and compare-read transfers from a modal dialog and adapts the core's
 * operation callbacks to it. Start runs the chosen operation on a worker thread through
 * RunOffUiThread, with a DialogOperationUi wrapped in a CrossThreadUi, then stores the result and
 * accepts or rejects. A write takes two presses: the first runs ReadBeforeWriting, which reads the
 * radio and fills the list of changes; the second writes, through WriteAfterRead when that read
 * succeeded.
 */
#include "tools/transfer_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_history.h"
#include "lang/msg_tools.h"
#include "model/model_info.h"
#include "tools/busy_dialog.h"
#include "tools/busy_guard.h"
#include "tools/desktop_history.h"
#include "tools/off_thread.h"
#include "tools/password_dialog.h"
#include "tools/radio_dialogs.h"
#include "ui/help_key.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"
#include "ui/settings_store.h"

namespace qrt {
namespace {

// The bar's range and the total shown before any transfer reports its own; SetProgress replaces
// the maximum on every call.
constexpr int kTotal = 128;

// Window title while idle, one message per kind; the return after the switch covers a value
// outside the three kinds.
int IdleTitle(CTransferDialog::Kind kind) {
  switch (kind) {
    case CTransferDialog::Kind::kRead: return msg::kReadTitle;
    case CTransferDialog::Kind::kWrite: return msg::kWriteTitle;
    case CTransferDialog::Kind::kCompare: return msg::kCompareWithRadio;
  }
  return msg::kReadTitle;
}

int BusyTitle(CTransferDialog::Kind kind) {
  switch (kind) {
    case CTransferDialog::Kind::kRead: return msg::kReadBusyTitle;
    case CTransferDialog::Kind::kWrite: return msg::kWriteBusyTitle;
    case CTransferDialog::Kind::kCompare: return msg::kCompareReadingTitle;
  }
  return msg::kReadBusyTitle;
}

}  // namespace

// ---- DialogOperationUi ---------------------------------------------------------------------

DialogOperationUi::DialogOperationUi(MainServices& services, QWidget* parent, CTransferDialog* progress)
    : services_(services), parent_(parent), progress_(progress), prompt_(services, parent) {}

// With a progress dialog, a box its kind leaves out (Compare's read-done message) is not shown and
// is answered kOk; without one, every box goes to the prompt.
Answer DialogOperationUi::Show(const MessageBox& box) {
  if (progress_ != nullptr && !progress_->Announces(box)) return Answer::kOk;
  return prompt_.Show(box);
}

// Pumps events after each step so the new label and bar value can be painted.
void DialogOperationUi::Progress(int done, int total) {
  if (progress_ != nullptr) progress_->SetProgress(done, total);
  BusyGuard::Pump();
}

std::optional<std::string> DialogOperationUi::AskPassword(int titleMessage, const std::string& line1,
                                                          const std::string& line2) {
  CPasswordDialog dialog(services_.Context().texts, titleMessage, line1, line2, parent_);
  // The read password's label selects the read help topic; any other title falls back to the write
  // topic.
  const int topic = titleMessage == msg::kReadPasswordLabel ? msg::kHelpReadTopic : msg::kHelpWriteTopic;
  QObject::connect(&dialog, &CPasswordDialog::HelpRequested, [this, topic] { services_.ShowHelp(topic); });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The digits are copied out and the field cleared before the dialog goes; the trace keeper is
  // then told to mask the next password sent.
  std::string digits = dialog.Password().toStdString();
  dialog.Field()->clear();
  services_.Context().traces.HideNextPassword();
  return digits;
}

void DialogOperationUi::PasswordFollows() { services_.Context().traces.HideNextPassword(); }

// Pumps events so the window repaints between protocol steps.
bool DialogOperationUi::Interrupted() {
  BusyGuard::Pump();
  return false;  // a transfer is not stopped half-way from the desktop program
}

// ---- CTransferDialog -----------------------------------------------------------------------

CTransferDialog::CTransferDialog(MainServices& services, Kind kind, QWidget* parent)
    : BusyDialog(parent), services_(services), kind_(kind), history_(OpenDesktopHistory()) {
  const AppContext& c = services_.Context();
  // Compare counts as a read here: only the write dialog gets the verify box and the preview
  // widgets.
  const bool read = kind_ != Kind::kWrite;
  setObjectName(kind_ == Kind::kRead    ? QStringLiteral("readDialog")
                : kind_ == Kind::kWrite ? QStringLiteral("writeDialog")
                                        : QStringLiteral("compareReadDialog"));
  setWindowTitle(PlainMenuText(c.Tr(IdleTitle(kind_))));
  setModal(true);

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("progressText"));
  bar_ = new QProgressBar(this);
  bar_->setRange(0, kTotal);
  // The share done inside the bar: an empty bar without it looks like an empty text field.
  bar_->setTextVisible(true);
  bar_->setAlignment(Qt::AlignCenter);
  bar_->setMinimumWidth(320);
  start_ = new QPushButton(c.Tr(kind_ == Kind::kCompare ? msg::kCompareTitle
                                : read                  ? msg::kButtonRead
                                                        : msg::kButtonWrite),
                           this);
  start_->setObjectName(QStringLiteral("startButton"));
  start_->setDefault(true);
  cancel_ = new QPushButton(c.Tr(msg::kButtonCancel), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  help_ = new QPushButton(c.Tr(msg::kButtonHelp), this);
  help_->setObjectName(QStringLiteral("helpButton"));
  help_->setAutoDefault(false);
  connect(start_, &QPushButton::clicked, this, &CTransferDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &CTransferDialog::reject);
  connect(help_, &QPushButton::clicked, this, [this, read] {
    if (kind_ == Kind::kCompare)
      services_.ShowHelpSection(0, QStringLiteral("compare"));
    else
      services_.ShowHelp(read ? msg::kHelpReadTopic : msg::kHelpWriteTopic);
  });
  BindHelpKey(this, help_);

  if (!read) {
    // The user's choice stays for the next write, in this and later sessions.
    verify_ = new QCheckBox(c.Tr(msg::kVerifyAfterWrite), this);
    verify_->setObjectName(QStringLiteral("verifyCheck"));
    // The setting is written as "1" or "0" and read as a number with default 0, so a missing key
    // leaves the box unchecked.
    verify_->setChecked(SettingsStore().Int(kKeyVerifyAfterWrite, 0) != 0);
    connect(verify_, &QCheckBox::toggled, this,
            [](bool on) { SettingsStore().SetString(kKeyVerifyAfterWrite, on ? "1" : "0"); });
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addWidget(help_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  layout->addWidget(bar_);
  if (verify_ != nullptr) layout->addWidget(verify_);
  if (!read) {
    // Filled once the radio was read before the write.
    previewText_ = new QLabel(this);
    previewText_->setObjectName(QStringLiteral("previewText"));
    previewText_->setWordWrap(true);
    previewText_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    previewText_->hide();
    // ShowPreview fills the columns with the label, then each difference's shownA and shownB;
    // WriteOther renames column 2's header.
    previewTable_ = new QTableWidget(0, 3, this);
    previewTable_->setObjectName(QStringLiteral("previewTable"));
    previewTable_->setHorizontalHeaderLabels(
        {c.Tr(msg::kCompareValue), c.Tr(msg::kCompareOther), c.Tr(msg::kCompareOpen)});
    previewTable_->verticalHeader()->hide();
    previewTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    previewTable_->setTabKeyNavigation(false);
    previewTable_->setMinimumSize(560, 220);
    previewTable_->hide();
    layout->addWidget(previewText_);
    layout->addWidget(previewTable_);
  }
  layout->addLayout(buttons);
  // With a fixed-size constraint the dialog follows the layout's size hint, so it grows when the
  // preview text or table is shown.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // The dialog is as wide as its bar: wide enough for the longest title it will show whole,
  // set once, so that it does not change its width when the transfer starts.
  int titles = 0;
  // Measures each title the dialog can carry: idle, busy, verifying and read-before-write.
  for (const QString& title : {PlainMenuText(c.Tr(IdleTitle(kind_))), c.Tr(BusyTitle(kind_)),
                               c.Tr(msg::kVerifyingTitle), c.Tr(msg::kReadBeforeWriteTitle)})
    titles = std::max(titles, WholeTitleWidth(title));
  const QMargins margins = layout->contentsMargins();
  // The bar gets the widest title less the layout's side margins, never below 320; e.g. a width of
  // 500 with margins of 11 each gives 478.
  bar_->setMinimumWidth(std::max(320, titles - margins.left() - margins.right()));
  SetProgress(0, kTotal);
  start_->setFocus();
}

CTransferDialog::~CTransferDialog() = default;

// Sets the data Start writes instead of the open image; the header is renamed only where the table
// exists, that is in the write dialog.
void CTransferDialog::WriteOther(const RadioImage& other, const std::string& radio, const std::string& name) {
  other_ = other;
  otherRadio_ = radio;
  if (previewTable_ != nullptr) previewTable_->setHorizontalHeaderItem(2, new QTableWidgetItem(ToQString(name)));
}

// verifying_ makes SetProgress use the verifying word; SetBusy clears it again.
void CTransferDialog::SetVerifying() {
  verifying_ = true;
  setWindowTitle(services_.Context().Tr(msg::kVerifyingTitle));
}

bool CTransferDialog::Announces(const MessageBox& box) const {
  return !(kind_ == Kind::kCompare && box.number == msg::kReadDone);
}

// The label reads word, done, slash, total, e.g. "<block word> 40 / 128"; the bar's maximum
// follows total on each call, and Progressed lets observers see every step.
void CTransferDialog::SetProgress(int done, int total) {
  const AppContext& c = services_.Context();
  const int word = verifying_ ? msg::kVerifyingWord : msg::kBlockWord;
  label_->setText(QString::fromStdString(
      FormatText("%s %d / %d", {c.texts.Text(word), std::to_string(done), std::to_string(total)})));
  bar_->setMaximum(total);
  bar_->setValue(done);
  emit Progressed(done, total);
}

// Clearing verifying_ here means each run starts with the block word, whatever a previous write's
// verify set.
void CTransferDialog::SetBusy(bool busy) {
  BusyDialog::SetBusy(busy);
  verifying_ = false;
  const AppContext& c = services_.Context();
  start_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  help_->setEnabled(!busy);
  if (verify_ != nullptr) verify_->setEnabled(!busy);
  setWindowTitle(busy ? c.Tr(BusyTitle(kind_)) : PlainMenuText(c.Tr(IdleTitle(kind_))));
}

void CTransferDialog::ReadBeforeWriting() {
  AppContext& c = services_.Context();
  SetBusy(true);
  setWindowTitle(c.Tr(msg::kReadBeforeWriteTitle));
  PreRead pre;
  {
    BusyGuard guard;
    DialogOperationUi ui(services_, this, this);
    CrossThreadUi fromWorker(ui);
    // The read runs on a worker with fromWorker as its UI; Flush is called after the worker
    // returns and before ui and the guard end.
    RunOffUiThread([&] { pre = ReadBeforeWrite(c.session, c.texts, fromWorker, history_.get()); });
    fromWorker.Flush();
  }
  SetBusy(false);
  NoteHistoryWarning(c.texts, pre.kept, warnings_);
  if (!pre.result.ok() && !pre.readPasswordNotGiven) {
    // The failing step has told the user; nothing was written.
    result_ = pre.result;
    reject();
    return;
  }
  // Set on every path from here, so the next Start press writes instead of reading again.
  readFirstDone_ = true;
  // The bar is the write's from here; a full one would look like a write done.
  SetProgress(0, kTotal);
  // On this path before_ stays empty, so the write goes through WriteRadio, without the read's
  // copy.
  if (!pre.result.ok()) {
    // A radio whose read password the user did not give may still be written as its
    // overwrite password allows: without its copy and without knowing what changes.
    previewText_->setText(c.Tr(msg::kNotReadBeforeWrite) + QStringLiteral("\n\n") + c.Tr(msg::kWriteAllTheSame));
    previewText_->show();
    start_->setFocus();
    return;
  }
  // A WriteOther copy from another radio's folder needs the user's consent; No rejects the dialog
  // before anything is written.
  if (other_ && !AcceptOtherRadio(pre.serial)) {
    reject();
    return;
  }
  before_ = pre;
  // Changes are listed against the data the write will send: the WriteOther copy or the open
  // image.
  ShowPreview(PreviewWrite(pre.memory, other_ ? *other_ : c.image, c.texts));
}

bool CTransferDialog::AcceptOtherRadio(const SerialBlock& serial) {
  // The folder name is built from the serial number just read; a match with WriteOther's folder
  // passes without a question.
  const std::string onPort = RadioFolderName(SerialNumberText(serial));
  if (onPort == otherRadio_) return true;
  const LangText& t = services_.Context().texts;
  MessageBox ask = WarningBox(t, msg::kCopyOfOtherRadio, Buttons::kYesNo,
                              FormatText(t.Text(msg::kCopyOfOtherRadio), {otherRadio_, onPort}));
  // No is the default, so pressing Enter does not write the copy onto another radio.
  ask.defaultAnswer = Answer::kNo;
  return ServicesPrompt(services_, this).Show(ask) == Answer::kYes;
}

void CTransferDialog::ShowPreview(const WritePreview& preview) {
  const AppContext& c = services_.Context();
  const LangText& t = c.texts;
  const int count = static_cast<int>(preview.values.size());
  QString summary;
  // Four summaries: nothing to write; no listed values yet something to write, as the first
  // preview line plus the write-all-the-same text; one value; or the count, e.g. 5 formatted into
  // the values-will-change text.
  if (preview.Nothing()) {
    summary = c.Tr(msg::kNothingToWrite);
  } else if (count == 0) {
    summary = ToQString(PreviewLines(preview, t).front()) + QStringLiteral("\n") + c.Tr(msg::kWriteAllTheSame);
  } else if (count == 1) {
    summary = c.Tr(msg::kOneValueWillChange);
  } else {
    summary = ToQString(FormatText(t.Text(msg::kValuesWillChange), {std::to_string(count)}));
  }
  previewText_->setText(summary);
  previewText_->show();
  previewTable_->setRowCount(count);
  for (int row = 0; row < count; ++row) {
    const ItemDifference& d = preview.values[static_cast<std::size_t>(row)];
    // Compare's words: the editors' labels and texts, the key a script would use in the tooltip.
    auto* label = new QTableWidgetItem(ToQString(d.label));
    label->setToolTip(ToQString(d.key));
    previewTable_->setItem(row, 0, label);
    previewTable_->setItem(row, 1, new QTableWidgetItem(ToQString(d.shownA)));
    previewTable_->setItem(row, 2, new QTableWidgetItem(ToQString(d.shownB)));
  }
  previewTable_->resizeColumnsToContents();
  previewTable_->horizontalHeader()->setStretchLastSection(true);
  // The summary doubles as the table's accessible name, and the table shows only when there are
  // values.
  previewTable_->setAccessibleName(summary);
  previewTable_->setVisible(count > 0);
  if (preview.Nothing()) {
    // Nothing to send: the only way on is Cancel.
    start_->setEnabled(false);
    // Cancel becomes the default button, so Enter closes the dialog.
    cancel_->setDefault(true);
    cancel_->setFocus();
    return;
  }
  start_->setFocus();
}

void CTransferDialog::Start() {
  if (Busy()) return;
  // Until ReadBeforeWriting has set readFirstDone_, a Write press reads instead of writing.
  if (kind_ == Kind::kWrite && !readFirstDone_) {
    ReadBeforeWriting();
    return;
  }
  AppContext& c = services_.Context();
  SetBusy(true);
  OpResult result;
  {
    BusyGuard guard;
    DialogOperationUi ui(services_, this, this);
    CrossThreadUi fromWorker(ui);
    WriteOptions options;
    options.verify = verify_ != nullptr && verify_->isChecked();
    options.verifying = [this] { SetVerifying(); };
    // The worker has an image of its own: the editors behind the dialog go on painting
    // from this one meanwhile.
    RadioImage image = other_ ? *other_ : c.image;
    // SetVerifying changes widgets; the worker receives it only as wrapped by fromWorker.Relay,
    // the path its other UI calls take.
    options.verifying = fromWorker.Relay(std::move(options.verifying));
    HistoryOutcome kept;
    RunOffUiThread([&] {
      // Read and Compare both read into the local image; the history keeps the read only when it
      // succeeded, under the serial ReadRadio filled.
      if (kind_ != Kind::kWrite) {
        SerialBlock serial{};
        result = ReadRadio(c.session, image, c.texts, fromWorker, &serial);
        if (result.ok()) kept = KeepRead(history_.get(), serial, image.transfer);
      } else if (before_) {
        result = WriteAfterRead(c.session, image, c.texts, fromWorker, options, *before_, history_.get(), kept);
      } else {
        result = WriteRadio(c.session, image, c.texts, fromWorker, options);
      }
    });
    fromWorker.Flush();
    // The worker's image, whatever the outcome, replaces the open data set unless WriteOther data
    // was used, which leaves the open set as it is.
    if (!other_) c.image = image;
    NoteHistoryWarning(c.texts, kept, warnings_);
  }
  // result_ is set before the dialog closes, so Result() reports it to whoever ran exec.
  result_ = result;
  SetBusy(false);
  if (result.ok()) {
    accept();
  } else {
    reject();
  }
}

}  // namespace qrt
