/*
 * Runs the programming station window. BuildLayout makes the form (data set, log, verify, backup
 * folder, stop-after count) and the table; Start checks the data and each setting, opens the log
 * and the port watcher, saves the settings, then creates the Station and two socket notifiers.
 * Port changes (the watcher's descriptor) lead to Apply and finished radios (the station's wake
 * descriptor) to Reap, each followed by AfterStationCall, which ends the run once the station is
 * done. Reports from radio threads reach the rows through the front end's onUpdate. Finish undoes
 * Start; reject closes at once when no radio is in progress, otherwise it asks and closes when
 * they end.
 */
#include "tools/station_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <cerrno>

#include "comm/operations.h"
#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "model/forms.h"
#include "model/model_info.h"
#include "tools/desktop_history.h"
#include "tools/station_front_end.h"
#include "tools/station_rows.h"
#include "ui/help_key.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"
#include "ui/settings_store.h"
#include "util/file_read.h"

namespace qrt {
namespace {

// The largest stop-after count the spin box accepts.
constexpr int kMaxCount = 9999;

// Watching the system, only USB serial adapters are radios: an on-board port is no cable
// that gets plugged in.
std::vector<PortChange> Radios(std::vector<PortChange> changes, bool system) {
  // A watched folder keeps every entry: only the system's ports are filtered.
  if (system) std::erase_if(changes, [](const PortChange& p) { return !p.usb; });
  return changes;
}

}  // namespace

// data_ is a member of its own, built from the image in force now; front_ is given this window as
// the parent of its questions.
CStationWindow::CStationWindow(MainServices& services, std::string watchFolder, QWidget* parent)
    : QDialog(parent),
      services_(services),
      prompt_(services, this),
      watchFolder_(std::move(watchFolder)),
      data_(services.Context().image),
      front_(std::make_unique<CStationFrontEnd>(services, this)) {
  setObjectName(QStringLiteral("stationWindow"));
  setWindowTitle(services_.Context().Tr(msg::kStationTitle));
  // Wired before any station exists, so that no report comes without a receiver.
  front_->onUpdate = [this](const RadioStatus& status, const QString& message) { OnUpdate(status, message); };
  BuildLayout();
  // Fills the counters with zeros and the idle text from the start.
  UpdateStatus();
}

CStationWindow::~CStationWindow() {
  // The program is ending (a window closed by the user waits for its radios): the radios in
  // progress finish, and a question one of them still waits for is answered Cancel.
  if (station_) station_->StopTaking();
  // Closed before the station is destroyed: a radio thread still waiting for an answer gets Cancel
  // and can end, instead of waiting for a window that is going.
  front_->Close();
  station_.reset();
}

void CStationWindow::BuildLayout() {
  const AppContext& c = services_.Context();
  // The buddy lets the label's shortcut put the focus on its field.
  const auto label = [&](int number, QWidget* buddy) {
    auto* l = new QLabel(c.Tr(number), this);
    l->setBuddy(buddy);
    return l;
  };
  // A field beside a check box is named by the check box, as a label would name it.
  const auto nameAfter = [](QWidget* field, const QCheckBox* box) {
    // The check box's text goes through PlainMenuText, and any colon is removed.
    field->setAccessibleName(PlainMenuText(box->text()).remove(QLatin1Char(':')));
  };

  dataName_ = new QLabel(this);
  dataName_->setObjectName(QStringLiteral("stationData"));
  // The file name and the model's name; the full path is in the tooltip.
  dataName_->setText(QFileInfo(ToQString(c.filePath)).fileName() + QStringLiteral("  \u2013  ") +
                     ToQString(ModelDisplayName(data_.Model())));
  dataName_->setToolTip(ToQString(c.filePath));
  dataName_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  dataName_->setFocusPolicy(Qt::NoFocus);

  SettingsStore settings;
  // The log path used by the last run that started.
  logPath_ = new QLineEdit(ToQString(settings.String(kKeyStationLog)), this);
  logPath_->setObjectName(QStringLiteral("stationLog"));
  logPath_->setMinimumWidth(320);
  chooseLog_ = new QPushButton(c.Tr(msg::kStationChooseLog), this);
  connect(chooseLog_, &QPushButton::clicked, this, [this] { ChooseLog(); });
  auto* logRow = new QHBoxLayout;
  logRow->addWidget(logPath_, 1);
  logRow->addWidget(chooseLog_);

  verify_ = new QCheckBox(c.Tr(msg::kStationVerify), this);
  // Shares the kKeyVerifyAfterWrite setting, which Start writes as "1" or "0".
  verify_->setChecked(settings.Int(kKeyVerifyAfterWrite, 0) != 0);

  backup_ = new QCheckBox(c.Tr(msg::kStationBackup), this);
  backupDir_ = new QLineEdit(ToQString(settings.String(kKeyStationBackupDir)), this);
  backupDir_->setObjectName(QStringLiteral("stationBackupDir"));
  nameAfter(backupDir_, backup_);
  chooseBackup_ = new QPushButton(c.Tr(msg::kStationChooseFolder), this);
  connect(chooseBackup_, &QPushButton::clicked, this, [this] { ChooseBackupFolder(); });
  // Checked when a folder is remembered; Start saves an empty folder when backups are off, so the
  // box comes back unchecked.
  backup_->setChecked(!backupDir_->text().isEmpty());
  auto* backupRow = new QHBoxLayout;
  backupRow->addWidget(backup_);
  backupRow->addWidget(backupDir_, 1);
  backupRow->addWidget(chooseBackup_);
  const auto followBackup = [this](bool on) {
    backupDir_->setEnabled(on);
    chooseBackup_->setEnabled(on);
  };
  connect(backup_, &QCheckBox::toggled, this, followBackup);
  // Called once by hand: toggled is emitted only on a change, and the fields must match the
  // starting state.
  followBackup(backup_->isChecked());

  stopAfter_ = new QCheckBox(c.Tr(msg::kStationStopAfter), this);
  count_ = new QSpinBox(this);
  count_->setObjectName(QStringLiteral("stationCount"));
  count_->setRange(1, kMaxCount);
  // The count is not remembered: it starts at 10 each time, disabled until its box is checked.
  count_->setValue(10);
  count_->setEnabled(false);
  nameAfter(count_, stopAfter_);
  connect(stopAfter_, &QCheckBox::toggled, count_, &QWidget::setEnabled);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(stopAfter_);
  countRow->addWidget(count_);
  countRow->addStretch(1);

  auto* form = new QFormLayout;
  form->addRow(label(msg::kStationData, dataName_), dataName_);
  form->addRow(label(msg::kStationLogLabel, logPath_), logRow);
  form->addRow(verify_);
  form->addRow(backupRow);
  form->addRow(countRow);

  rows_ = new CStationRows(c.texts, this);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("stationRows"));
  table_->setModel(rows_);
  // The delegate is parented to the table and dies with it.
  table_->setItemDelegateForColumn(CStationRows::kProgress, new CProgressDelegate(table_));
  table_->setAccessibleName(c.Tr(msg::kStationRadios));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  // The result is read in the row, not only in a tooltip: a long reason wraps and its row
  // grows to hold it.
  table_->setWordWrap(true);
  table_->setTextElideMode(Qt::ElideNone);
  // Rows take the height of their contents, so that a wrapped result shows whole.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Wide enough for a reason to read in a few lines; a row taller than the view scrolls
  // by the pixel, so that the whole of it can be seen.
  table_->setMinimumSize(860, 220);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setColumnWidth(CStationRows::kPort, 180);
  table_->setColumnWidth(CStationRows::kProgress, 100);
  // The table follows the newest radio, as a technician looks at the one just plugged in.
  connect(rows_, &QAbstractItemModel::rowsInserted, table_, [this] { table_->scrollToBottom(); });

  counters_ = new QLabel(this);
  counters_->setObjectName(QStringLiteral("stationCounters"));
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("stationStatus"));
  status_->setWordWrap(true);

  auto* buttons = new QDialogButtonBox(this);
  start_ = buttons->addButton(c.Tr(msg::kStationStart), QDialogButtonBox::ActionRole);
  start_->setObjectName(QStringLiteral("stationStart"));
  // Default, so that Enter starts the station.
  start_->setDefault(true);
  close_ = buttons->addButton(c.Tr(msg::kButtonClose), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(c.Tr(msg::kButtonHelp), QDialogButtonBox::HelpRole);
  connect(start_, &QPushButton::clicked, this, &CStationWindow::StartOrStop);
  // Close and Escape both go through reject, so closing during a run always takes the same path.
  connect(buttons, &QDialogButtonBox::rejected, this, &CStationWindow::reject);
  connect(help, &QPushButton::clicked, this, [this] { services_.ShowHelp(msg::kHelpStationTopic); });
  BindHelpKey(this, help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(table_, 1);
  layout->addWidget(counters_);
  layout->addWidget(status_);
  layout->addWidget(buttons);
  start_->setFocus();
}

void CStationWindow::ShowError(int number, const std::string& text) {
  prompt_.Show(ErrorBox(services_.Context().texts, number, text));
}

bool CStationWindow::ChooseLog() {
  const AppContext& c = services_.Context();
  QString start = logPath_->text().trimmed();
  // With an empty field the dialog suggests station-log.csv in the program's data folder.
  if (start.isEmpty()) start = ToQString(c.dataDir) + QStringLiteral("station-log.csv");
  // An existing log is continued, not replaced: no question about overwriting it.
  const QString path =
      QFileDialog::getSaveFileName(this, c.Tr(msg::kStationLogDialog), start, c.Tr(msg::kStationLogFilter), nullptr,
                                   QFileDialog::DontConfirmOverwrite);
  // Cancelled: false, and Start goes no further.
  if (path.isEmpty()) return false;
  logPath_->setText(path);
  return true;
}

bool CStationWindow::ChooseBackupFolder() {
  const QString dir =
      QFileDialog::getExistingDirectory(this, services_.Context().Tr(msg::kStationBackupDialog), backupDir_->text());
  if (dir.isEmpty()) return false;
  backupDir_->setText(dir);
  return true;
}

bool CStationWindow::OpenLog(StationLog& log, const std::string& path) {
  const LangText& t = services_.Context().texts;
  const StationResult r = log.Open(path);
  // errno is read at once after Open, before another call can change it; the write-failure boxes
  // use it.
  const int err = errno;
  switch (r) {
    case StationResult::kOk: return true;
    case StationResult::kNotALog:
      ShowError(msg::kStationNotALog, FormatText(t.Text(msg::kStationNotALog), {path}));
      break;
    // kNotRegularFile is given in place of errno.
    case StationResult::kNotRegular: prompt_.Show(WriteFailureBox(kNotRegularFile, path, t)); break;
    case StationResult::kCannotOpen:
    case StationResult::kNoBackupFolder:
    case StationResult::kCannotWrite:
    case StationResult::kReplaced: prompt_.Show(WriteFailureBox(err, path, t)); break;
  }
  // The focus goes to the log field, for the user to correct the path.
  logPath_->setFocus();
  return false;
}

bool CStationWindow::CheckBackupFolder(const std::string& dir) {
  int err = 0;
  // ProbeBackupFolder fills err, whose system text goes into the message.
  if (ProbeBackupFolder(dir, err) == StationResult::kOk) return true;
  const LangText& t = services_.Context().texts;
  ShowError(msg::kStationNoBackupDir, FormatText(t.Text(msg::kStationNoBackupDir), {dir, SystemErrorText(err)}));
  backupDir_->setFocus();
  return false;
}

std::unique_ptr<PortWatcher> CStationWindow::OpenWatcher() {
  const LangText& t = services_.Context().texts;
  std::unique_ptr<PortWatcher> watcher;
  // An empty watch folder means the system's ports.
  const CommResult r = watchFolder_.empty() ? WatchSystemPorts(watcher) : WatchFolder(watchFolder_, watcher);
  const int err = errno;
  switch (r) {
    case CommResult::kOk: return watcher;
    case CommResult::kNoFolder:
      ShowError(msg::kStationNoFolder, FormatText(t.Text(msg::kStationNoFolder), {watchFolder_}));
      break;
    default:  // kNoSystemWatch, kSystemError: the watchers give nothing else
      if (watchFolder_.empty())
        ShowError(msg::kStationNoUdevWindow, FormatText(t.Text(msg::kStationNoUdevWindow), {SystemErrorText(err)}));
      else
        prompt_.Show(WriteFailureBox(err, watchFolder_, t));
      break;
  }
  return nullptr;
}

void CStationWindow::StartOrStop() {
  // Stop takes no more radios; those in progress go on. With none running the station is done at
  // once and Finish runs here; otherwise OnRadiosFinished finishes it later.
  if (!station_) {
    Start();
    return;
  }
  station_->StopTaking();
  if (station_->Done()) Finish();
  UpdateStatus();
}

void CStationWindow::Start() {
  const AppContext& c = services_.Context();
  // Each check returns before anything has changed, so a refused Start leaves the window as it
  // was.
  if (!data_.WriteAllowed()) return ShowError(msg::kWriteLocked);
  std::string scanText;
  if (CheckScanSettings(data_, c.texts, scanText) != ModelResult::kOk) return ShowError(msg::kScanSettings, scanText);

  StationOptions options;
  options.verify = verify_->isChecked();
  // 0 when the stop-after box is unchecked.
  options.count = stopAfter_->isChecked() ? count_->value() : 0;
  if (backup_->isChecked()) {
    // An empty folder field asks for a folder; cancelling that dialog ends Start.
    if (backupDir_->text().trimmed().isEmpty() && !ChooseBackupFolder()) return;
    options.backupDir = backupDir_->text().trimmed().toStdString();
    if (!CheckBackupFolder(options.backupDir)) return;
  }
  // The same for the log: an empty field asks for a file first.
  if (logPath_->text().trimmed().isEmpty() && !ChooseLog()) return;
  auto log = std::make_unique<StationLog>();
  const std::string logPath = logPath_->text().trimmed().toStdString();
  if (!OpenLog(*log, logPath)) return;
  // The question every write asks of data that carries passwords, once for all radios.
  if (auto question = WritePasswordQuestion(data_.Model(), c.texts)) {
    // Not OK: nothing starts. passwordsConfirmed tells the station that the question was asked
    // already.
    if (prompt_.Show(*question) != Answer::kOk) return;
    options.passwordsConfirmed = true;
  }
  // The watcher opens last, after every question has been answered.
  std::unique_ptr<PortWatcher> watcher = OpenWatcher();
  if (!watcher) return;

  // The settings are saved only once everything the run needs has opened.
  SettingsStore settings;
  settings.SetString(kKeyStationLog, logPath);
  settings.SetString(kKeyStationBackupDir, backup_->isChecked() ? options.backupDir : std::string());
  settings.SetString(kKeyVerifyAfterWrite, options.verify ? "1" : "0");

  // Rows, counters and the once-a-run flags start afresh for each run.
  rows_->Clear();
  logFailure_.reset();
  logReported_ = false;
  historyWarned_ = false;
  // The history is opened for each run; the station gets a plain pointer. history_ is declared
  // before station_, so the station goes first, and Finish resets the station long before the next
  // Start replaces the history.
  history_ = OpenDesktopHistory();
  options.history = history_.get();
  log_ = std::move(log);
  watcher_ = std::move(watcher);
  // The front end and the log outlive the station: Finish resets the station before the log.
  station_ = std::make_unique<Station>(data_, c.texts, options, *front_, log_.get());
  // Each notifier, parented to the window, fires when its descriptor can be read: the watcher's on
  // a port change, the station's when a radio finished.
  portNotifier_ = new QSocketNotifier(watcher_->Fd(), QSocketNotifier::Read, this);
  connect(portNotifier_, &QSocketNotifier::activated, this, &CStationWindow::OnPortsChanged);
  wakeNotifier_ = new QSocketNotifier(station_->WakeFd(), QSocketNotifier::Read, this);
  connect(wakeNotifier_, &QSocketNotifier::activated, this, &CStationWindow::OnRadiosFinished);
  // The settings cannot change during a run; Finish enables them again.
  for (QWidget* w : std::initializer_list<QWidget*>{logPath_, chooseLog_, verify_, backup_, backupDir_, chooseBackup_,
                                                    stopAfter_, count_})
    w->setEnabled(false);
  start_->setText(c.Tr(msg::kStationStop));
  // Ports there already count as plugged in.
  station_->Apply(Radios(watcher_->Present(), watchFolder_.empty()));
  // Handled as a later change would be, so that a run that is already done or whose log already
  // failed is dealt with.
  AfterStationCall();
}

void CStationWindow::OnPortsChanged() {
  // Without a station there is nothing to apply.
  if (!station_) return;
  // TakeChanges gives what changed since it was last called.
  station_->Apply(Radios(watcher_->TakeChanges(), watchFolder_.empty()));
  AfterStationCall();
}

void CStationWindow::OnRadiosFinished() {
  if (!station_) return;
  // Reap collects the radios whose threads have finished.
  station_->Reap();
  AfterStationCall();
}

void CStationWindow::AfterStationCall() {
  // Noted while the station is there to say why, shown once the window is in step again.
  if (station_->LogFailed() && logFailure_ == std::nullopt) logFailure_ = station_->LogFailureBox();
  // Finish resets station_, so UpdateStatus then shows the idle text; the log failure box still
  // shows, from logFailure_ saved above.
  if (station_->Done()) Finish();
  UpdateStatus();
  ReportLogFailure();
}

void CStationWindow::ReportLogFailure() {
  // logReported_ keeps it to one box for each run; Start clears it.
  if (logFailure_ == std::nullopt || logReported_) return;
  logReported_ = true;
  // The radios in progress go on while the box is open; their rows still come in.
  prompt_.Show(*logFailure_);
}

void CStationWindow::OnUpdate(const RadioStatus& status, const QString& message) {
  // Called by the front end on the user-interface thread, in each radio's order.
  rows_->Update(status, message);
  UpdateStatus();
  // Only the first finished radio with a warning shows a box; later ones name it in their rows
  // only.
  if (status.finished && status.historyWarning && !historyWarned_) {
    historyWarned_ = true;
    // The radios in progress go on while the box is open.
    prompt_.Show(*status.historyWarning);
  }
}

void CStationWindow::Finish() {
  // The station's radios are done when Finish runs, so its reports still queued can then be
  // delivered complete by Flush. The port notifier goes before the watcher whose descriptor it
  // watches.
  station_.reset();
  front_->Flush();
  delete portNotifier_;
  portNotifier_ = nullptr;
  delete wakeNotifier_;
  wakeNotifier_ = nullptr;
  watcher_.reset();
  log_.reset();

  const AppContext& c = services_.Context();
  logPath_->setEnabled(true);
  chooseLog_->setEnabled(true);
  verify_->setEnabled(true);
  backup_->setEnabled(true);
  // The backup fields follow their check box again, and the count follows its own.
  backupDir_->setEnabled(backup_->isChecked());
  chooseBackup_->setEnabled(backup_->isChecked());
  stopAfter_->setEnabled(true);
  count_->setEnabled(stopAfter_->isChecked());
  start_->setText(c.Tr(msg::kStationStart));
  // Enabled again: UpdateStatus disabled it while the run was finishing.
  start_->setEnabled(true);
  // A close asked for during the run happens now.
  if (closeWhenDone_) QDialog::reject();
}

void CStationWindow::UpdateStatus() {
  const AppContext& c = services_.Context();
  // Counted by the rows: one per finished radio, done or failed.
  counters_->setText(ToQString(FormatText(c.texts.Text(msg::kStationCounters),
                                          {std::to_string(rows_->Done()), std::to_string(rows_->Failed())})));
  QString text;
  if (!station_) {
    text = c.Tr(msg::kStationIdle);
  } else if (station_->Taking()) {
    const std::string where = watchFolder_.empty() ? c.texts.Text(msg::kStationUsbPorts) : watchFolder_;
    text = ToQString(FormatText(c.texts.Text(msg::kStationWatching), {where}));
  } else {
    text = ToQString(FormatText(c.texts.Text(msg::kStationFinishing), {std::to_string(station_->Running())}));
    start_->setEnabled(false);
  }
  status_->setText(text);
}

void CStationWindow::reject() {
  if (!station_) {
    QDialog::reject();
    return;
  }
  // No radio in flight: stop, finish and close without asking.
  if (station_->Running() == 0) {
    station_->StopTaking();
    Finish();
    QDialog::reject();
    return;
  }
  if (closeWhenDone_) return;  // asked already; it closes once the radios are done
  const LangText& t = services_.Context().texts;
  MessageBox ask = WarningBox(t, msg::kStationCloseQuestion, Buttons::kYesNo,
                              FormatText(t.Text(msg::kStationCloseQuestion), {std::to_string(station_->Running())}));
  ask.icon = Icon::kQuestion;
  ask.defaultAnswer = Answer::kNo;
  // The radios go on while the question is open, so the station may have finished meanwhile and
  // station_ be gone.
  if (prompt_.Show(ask) != Answer::kYes || !station_) return;
  closeWhenDone_ = true;
  station_->StopTaking();
  // Done already: Finish closes the window, closeWhenDone_ being set.
  if (station_->Done()) {
    Finish();
    return;
  }
  // Otherwise the window stays, showing that it is finishing, and Finish closes it once the last
  // radio is reaped.
  UpdateStatus();
}

void RunStationWindow(MainServices& services, QWidget* parent) {
  // Unset, the variable gives an empty folder, and so the system's USB adapters; exec keeps the
  // window modal until it closes.
  CStationWindow window(services, qEnvironmentVariable(kStationWatchVariable).toStdString(), parent);
  window.exec();
}

}  // namespace qrt
