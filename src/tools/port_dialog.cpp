/*
 * Builds the Communication Port dialog: a combo box of listed ports and a path field kept in step
 * with each other, a Check button that probes the typed port off the UI thread, and a label for
 * findings. Each combo entry carries its port's path as item data. Choosing an entry copies that
 * path into the field, and typing in the field selects the matching entry, or none. The session's
 * port changes only in accept, after IsUsablePortPath passes, and Check puts back the port it
 * found. Watch is optional: once given a watcher, it refreshes the list whenever the watcher's
 * descriptor becomes readable.
 */
#include "tools/port_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include "comm/port_doctor.h"
#include "comm/support_report.h"
#include "lang/format.h"
#include "lang/msg_common.h"
#include "lang/msg_doctor.h"
#include "lang/msg_help.h"
#include "lang/msg_tools.h"
#include "tools/off_thread.h"
#include "tools/radio_dialogs.h"
#include "ui/help_key.h"

namespace qrt {

// The virtual radio is shown by its description alone when it has one. Other ports show the path,
// an en dash and the description, or the bare path when the description is empty; a path
// /dev/ttyUSB0 with description D gives "/dev/ttyUSB0  –  D".
QString PortEntryText(const PortInfo& port, const LangText& t) {
  QString path = QString::fromStdString(port.path);
  const QString description = QString::fromStdString(PortDescription(port, t));
  if (port.path == kVirtualPort) return description.isEmpty() ? path : description;
  if (description.isEmpty()) return path;
  return path + QStringLiteral("  \u2013  ") + description;
}

// Apart from the virtual port name, a path must start with '/', have at least one character after
// it and hold no control character (below 0x20, or 0x7F). So "/" fails, "/dev/ttyS0" passes, and
// spaces are allowed.
bool IsUsablePortPath(const QString& path) {
  if (path == QLatin1String(kVirtualPort)) return true;
  if (!path.startsWith('/') || path.size() < 2) return false;
  for (const QChar ch : path) {
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return false;
  }
  return true;
}

CPortDialog::CPortDialog(MainServices& services, const std::vector<PortInfo>& ports, QWidget* parent)
    : QDialog(parent), services_(services), prompt_(services, this) {
  const AppContext& c = services_.Context();
  setObjectName(QStringLiteral("portDialog"));
  setWindowTitle(c.Tr(msg::kPortTitle));

  list_ = new QComboBox(this);
  list_->setObjectName(QStringLiteral("portList"));
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("portPath"));
  path_->setMinimumWidth(260);
  // The port in use is shown even when the system does not list it now (unplugged).
  const QString current = QString::fromStdString(c.session.Port().Port());
  // The field is filled before SetPorts so that SetPorts, which reads Path(), selects the current
  // port's entry when the list holds it.
  path_->setText(current);
  SetPorts(ports);
  // With no port in the session the first entry is taken. With an empty port list that is the None
  // entry, whose data is empty, so the field stays empty.
  if (current.isEmpty()) {
    list_->setCurrentIndex(0);
    path_->setText(list_->currentData().toString());
  }

  // Index -1 (no entry selected) and the None entry's empty data leave the field as it is.
  connect(list_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) {
      const QString p = list_->itemData(index).toString();
      if (!p.isEmpty()) path_->setText(p);
    }
  });
  // Only typing reaches here, not setText. The blocker stops the combo's handler from writing an
  // entry's path back into the field mid-typing; a text with no match sets index -1 and clears the
  // selection.
  connect(path_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int i = list_->findData(text.trimmed());
    const QSignalBlocker block(list_);
    list_->setCurrentIndex(i);
  });

  auto* form = new QFormLayout;
  auto* listLabel = new QLabel(c.Tr(msg::kPortListLabel), this);
  listLabel->setBuddy(list_);
  form->addRow(listLabel, list_);
  auto* pathLabel = new QLabel(c.Tr(msg::kPortPathLabel), this);
  pathLabel->setBuddy(path_);
  form->addRow(pathLabel, path_);

  check_ = new QPushButton(c.Tr(msg::kCheckPortButton), this);
  check_->setObjectName(QStringLiteral("portCheck"));
  connect(check_, &QPushButton::clicked, this, &CPortDialog::Check);
  finding_ = new QLabel(this);
  finding_->setObjectName(QStringLiteral("portFinding"));
  finding_->setWordWrap(true);
  finding_->setTextFormat(Qt::PlainText);
  finding_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  finding_->setMinimumWidth(420);
  finding_->hide();

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(c.Tr(msg::kButtonOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(c.Tr(msg::kButtonCancel), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(c.Tr(msg::kButtonHelp), QDialogButtonBox::HelpRole);
  // accepted goes to the overriding accept below, which checks the path before the dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &CPortDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { services_.ShowHelp(msg::kHelpPortTopic); });
  BindHelpKey(this, help);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(check_, 0, Qt::AlignLeft);
  layout->addWidget(finding_);
  layout->addWidget(buttons);
  list_->setFocus();
}

QString CPortDialog::Path() const { return path_->text().trimmed(); }

void CPortDialog::SetPorts(const std::vector<PortInfo>& ports) {
  // Blocked so that clearing and refilling the list does not fire the index handler and overwrite
  // the field.
  const QSignalBlocker block(list_);
  list_->clear();
  if (ports.empty()) list_->addItem(services_.Context().Tr(msg::kNone), QString());
  for (const PortInfo& p : ports)
    list_->addItem(PortEntryText(p, services_.Context().texts), QString::fromStdString(p.path));
  // An empty field selects nothing; otherwise the entry with the field's path is selected, or none
  // (-1) when the list lacks it.
  list_->setCurrentIndex(Path().isEmpty() ? -1 : list_->findData(Path()));
}

// The old notifier is deleted before the watcher whose descriptor it reads is replaced. A null
// watcher only stops the watching. The handler reads watcher_ and lister_, which the dialog keeps
// for as long as the notifier lives.
void CPortDialog::Watch(std::unique_ptr<PortWatcher> watcher, std::function<std::vector<PortInfo>()> list) {
  delete notifier_;
  notifier_ = nullptr;
  watcher_ = std::move(watcher);
  lister_ = std::move(list);
  if (!watcher_) return;
  notifier_ = new QSocketNotifier(watcher_->Fd(), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    // A cable plugged in or pulled out: the list follows at once. A port that appears
    // while the user looks is the cable just plugged in: it is chosen and named.
    const std::vector<PortChange> changes = watcher_->TakeChanges();
    if (changes.empty()) return;
    SetPorts(lister_());
    // Searched from the end, so when one batch holds several appearances, the last one is chosen.
    const auto appeared = std::find_if(changes.rbegin(), changes.rend(),
                                       [](const PortChange& c) { return c.kind == PortChange::Kind::kAppeared; });
    if (appeared == changes.rend()) return;
    const QString path = QString::fromStdString(appeared->path);
    path_->setText(path);
    // The field already holds the path, so the combo's handler is kept from running again for this
    // selection.
    const QSignalBlocker block(list_);
    list_->setCurrentIndex(list_->findData(path));
    finding_->setText(
        QString::fromStdString(FormatText(services_.Context().texts.Text(msg::kPortJustAppeared), {appeared->path})));
    finding_->show();
  });
}

void CPortDialog::Check() {
  const QString path = Path();
  AppContext& c = services_.Context();
  // A bad path is refused before any probe, and the field gets the focus for correction.
  if (!IsUsablePortPath(path)) {
    prompt_.Show(ErrorBox(c.texts, msg::kPortBadPath));
    path_->setFocus();
    return;
  }
  ProgramSession& session = c.session;
  const std::string before = session.Port().Port();
  DoctorReport report;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  check_->setEnabled(false);
  // The lambda captures by reference and RunOffUiThread returns only after it ends, so report is
  // filled when the next lines read it.
  RunOffUiThread([&] { report = ProbePort(session, path.toStdString(), c.texts); });
  check_->setEnabled(true);
  QApplication::restoreOverrideCursor();
  // The session's port is set back to the one held before the probe, whatever the probe left
  // there, so only OK changes it.
  session.Port().SetPort(before);
  KeepLastCheck(report, c.texts);
  QString text = QString::fromStdString(DoctorText(report, c.texts)).trimmed();
  finding_->setText(text);
  finding_->show();
}

void CPortDialog::accept() {
  const QString path = Path();
  // On a bad path the dialog stays open with the field focused and its text selected for retyping.
  if (!IsUsablePortPath(path)) {
    prompt_.Show(ErrorBox(services_.Context().texts, msg::kPortBadPath));
    path_->setFocus();
    path_->selectAll();
    return;
  }
  services_.Context().session.Port().SetPort(path.toStdString());
  QDialog::accept();
}

}  // namespace qrt
