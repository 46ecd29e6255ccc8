/*
 * Builds and drives the adjustment dialog. The constructor sorts the model's items into one list
 * per group, lays out the tabs, the track bar, the audio controls and, for `firmware140`, the
 * automatic box, then wires each control to an exchange with the radio. Every exchange goes
 * through Run, which allows one at a time, pauses the poll timer while it runs, and on failure
 * marks the dialog as given up and closes it later. SelectItem stops the old item, starts the new
 * one and reads its value into `applied_`, which holds the radio's value plus one (0 while none is
 * read). Poll reads current values on the timer; StopAll, reached from done and from the
 * destructor, switches off whatever the dialog turned on.
 */
#include "tools/adjust_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_service.h"
#include "tools/test_exchange.h"
#include "ui/help_key.h"

namespace qrt {
namespace {

// The item's translated name, with " - " and its point label only when `pointLabel` is nonzero;
// used for the list rows and for the track bar's accessible description.
QString ItemText(const AppContext& c, const AdjustItem& item) {
  QString text = c.Tr(item.name);
  if (item.pointLabel != 0) text += QStringLiteral(" - ") + c.Tr(item.pointLabel);
  return text;
}

}  // namespace

CAdjustDialog::CAdjustDialog(MainServices& services, const AdjustModel& model, const TestModeState& state, int group,
                             int receiveVolume, QWidget* parent)
    : QDialog(parent),
      services_(services),
      model_(model),
      state_(state),
      automatic_(state.firmware140),
      volumeValue_(std::clamp(receiveVolume, 0, kReceiveVolumeMax)) {
  const AppContext& c = services_.Context();
  setObjectName(automatic_ ? QStringLiteral("adjustDialog337") : QStringLiteral("adjustDialog242"));
  setWindowTitle(c.Tr(automatic_ ? msg::kAdjustAutoTitle : msg::kAdjustTitle));

  // Each item's `group` must be an index into `model_.groups`. The lists keep pointers into
  // `model_.items`, so the model must outlive the dialog.
  groupItems_.resize(model_.groups.size());
  for (const AdjustItem& item : model_.items) groupItems_[static_cast<std::size_t>(item.group)].push_back(&item);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("groupTabs"));
  tabs_->setUsesScrollButtons(false);  // every group's tab in sight
  tabs_->setDocumentMode(true);
  for (std::size_t g = 0; g < model_.groups.size(); ++g) {
    auto* list = new QListWidget(tabs_);
    list->setObjectName(QStringLiteral("itemList%1").arg(g));
    for (const AdjustItem* item : groupItems_[g]) list->addItem(ItemText(c, *item));
    tabs_->addTab(list, c.Tr(model_.groups[g].label));
    // The row indexes the group of the current tab, as SelectItem looks it up through
    // `tabs_->currentIndex()`; -1, sent when a list loses its current row, is ignored.
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
      if (row >= 0) SelectItem(row);
    });
  }

  referenceLabel_ = new QLabel(this);
  referenceLabel_->setObjectName(QStringLiteral("referenceValue"));
  track_ = new QSlider(Qt::Horizontal, this);
  track_->setObjectName(QStringLiteral("trackBar"));
  // 1-255 is the shown scale, one above the value the radio holds, which is why `applied_` 0 can
  // mean "nothing read".
  track_->setRange(1, 255);
  track_->setPageStep(10);
  track_->setTickPosition(QSlider::TicksBelow);
  track_->setTickInterval(16);
  // A slider has no label of its own: a screen reader names it by the value it sets, and
  // tells which item that is (ShowItem).
  track_->setAccessibleName(c.Tr(msg::kAdjustApplied));
  appliedLabel_ = new QLabel(this);
  appliedLabel_->setObjectName(QStringLiteral("appliedValue"));
  currentLabel_ = new QLabel(this);
  currentLabel_->setObjectName(QStringLiteral("currentValue"));
  apply_ = new QPushButton(c.Tr(msg::kAdjustApply), this);
  apply_->setObjectName(QStringLiteral("applyButton"));
  tx_ = new QPushButton(c.Tr(msg::kAdjustTx), this);
  tx_->setObjectName(QStringLiteral("txButton"));
  tx_->setCheckable(true);
  store_ = new QPushButton(c.Tr(msg::kAdjustStore), this);
  store_->setObjectName(QStringLiteral("storeButton"));
  auto* valueBox = new QGroupBox(this);
  auto* vg = new QGridLayout(valueBox);
  vg->addWidget(track_, 0, 0, 1, 3);
  vg->addWidget(appliedLabel_, 1, 0);
  vg->addWidget(currentLabel_, 1, 1);
  vg->addWidget(referenceLabel_, 1, 2);
  auto* valueButtons = new QHBoxLayout;
  valueButtons->addWidget(apply_);
  valueButtons->addWidget(tx_);
  valueButtons->addWidget(store_);
  valueButtons->addStretch(1);
  vg->addLayout(valueButtons, 2, 0, 1, 3);

  volume_ = new QSlider(Qt::Horizontal, this);
  volume_->setObjectName(QStringLiteral("volumeBar"));
  volume_->setRange(0, kReceiveVolumeMax);
  volume_->setValue(volumeValue_);
  volumeLabel_ = new QLabel(c.Tr(msg::kAdjustVolume), this);
  volumeLabel_->setBuddy(volume_);
  bandPass_ = new QPushButton(c.Tr(msg::kAdjustBandPassTone), this);
  bandPass_->setObjectName(QStringLiteral("bandPassButton"));
  bandPass_->setCheckable(true);
  sine_ = new QPushButton(c.Tr(msg::kAdjustSineTone), this);
  sine_->setObjectName(QStringLiteral("sineButton"));
  sine_->setCheckable(true);
  auto* audio = new QGridLayout;
  audio->addWidget(volumeLabel_, 0, 0);
  audio->addWidget(volume_, 0, 1, 1, 2);
  audio->addWidget(bandPass_, 1, 1);
  audio->addWidget(sine_, 1, 2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(valueBox);
  layout->addLayout(audio);

  if (automatic_) {
    auto* autoBox = new QGroupBox(c.Tr(msg::kAdjustAuto), this);
    autoStart_ = new QPushButton(c.Tr(msg::kAdjustStart), autoBox);
    autoStart_->setObjectName(QStringLiteral("autoStartButton"));
    autoStop_ = new QPushButton(c.Tr(msg::kAdjustStop), autoBox);
    autoStop_->setObjectName(QStringLiteral("autoStopButton"));
    vco_ = new QProgressBar(autoBox);
    vco_->setObjectName(QStringLiteral("vcoBar"));
    // The bar counts in units of 10 mV; Poll writes the text in volts, e.g. 250 shows as "2.50 V".
    vco_->setRange(0, kVcoFullScaleTenMv);
    vco_->setValue(0);
    vco_->setFormat(QStringLiteral("0.00 V"));
    // Styles that draw a bar's text beside it keep a centred text inside the bar.
    vco_->setAlignment(Qt::AlignCenter);
    auto* ag = new QGridLayout(autoBox);
    ag->addWidget(autoStart_, 0, 0);
    ag->addWidget(autoStop_, 0, 1);
    ag->addWidget(new QLabel(c.Tr(msg::kAdjustVco), autoBox), 1, 0);
    ag->addWidget(vco_, 1, 1, 1, 2);
    layout->addWidget(autoBox);
    connect(autoStart_, &QPushButton::clicked, this, [this] {
      // Automatic srgurn starts only with an item running; the status line is cleared so an
      // earlier "found" message does not stay.
      if (item_ != nullptr && Run([this] { return Session().AdjustStart(kAutoSrgurnCode); })) {
        SetAuto(true);
        statusLine_->clear();
      }
    });
    connect(autoStop_, &QPushButton::clicked, this, [this] {
      if (Run([this] { return Session().AdjustStop(kAutoSrgurnCode); })) SetAuto(false);
    });
  }

  statusLine_ = new QLabel(this);
  statusLine_->setObjectName(QStringLiteral("statusLine"));
  layout->addWidget(statusLine_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(c.Tr(msg::kButtonClose), QDialogButtonBox::RejectRole);
  QPushButton* help = buttons->addButton(c.Tr(msg::kButtonHelp), QDialogButtonBox::HelpRole);
  // With auto-default off, a focused button does not become the default, so Return does not send a
  // command to the radio.
  for (QPushButton* b : {apply_, tx_, store_, bandPass_, sine_, close, help}) b->setAutoDefault(false);
  if (autoStart_ != nullptr)
    for (QPushButton* b : {autoStart_, autoStop_}) b->setAutoDefault(false);
  layout->addWidget(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    // `std::max` keeps the index valid when `currentIndex()` is -1.
    services_.ShowHelp(model_.groups[static_cast<std::size_t>(std::max(0, tabs_->currentIndex()))].helpTopic);
  });
  BindHelpKey(this, help);

  connect(apply_, &QPushButton::clicked, this, &CAdjustDialog::Apply);
  connect(store_, &QPushButton::clicked, this, &CAdjustDialog::Store);
  connect(track_, &QSlider::actionTriggered, this, &CAdjustDialog::TrackAction);
  // After each toggle the button is set back to the recorded state, so a refused exchange leaves
  // it showing what the radio is actually doing; the band-pass and sine buttons below follow the
  // same rule.
  connect(tx_, &QPushButton::clicked, this, [this](bool on) {
    if (item_ != nullptr && Run([this, on] { return Session().TransmitTest(item_->code, on); })) txTest_ = on;
    tx_->setChecked(txTest_);
  });
  connect(bandPass_, &QPushButton::clicked, this, [this](bool on) {
    if (Run([this, on] {
          return on ? Session().AdjustStart(kBandPassFilterCode) : Session().AdjustStop(kBandPassFilterCode);
        }))
      bandPassOn_ = on;
    bandPass_->setChecked(bandPassOn_);
  });
  connect(sine_, &QPushButton::clicked, this, [this](bool on) {
    if (Run([this, on] { return Session().TestTone(on); })) sineOn_ = on;
    sine_->setChecked(sineOn_);
  });
  connect(volume_, &QSlider::valueChanged, this, &CAdjustDialog::VolumeChanged);
  // A tab change starts the tab's first item. When row 0 is already current, `currentRowChanged`
  // would not fire, so SelectItem is called directly.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    QListWidget* list = ItemList(tab);
    if (list == nullptr || list->count() == 0) return;
    if (list->currentRow() == 0)
      SelectItem(0);
    else
      list->setCurrentRow(0);
  });

  // The timer only starts in SelectItem, once an item has started and its value has been read.
  timer_.setInterval(kAdjustPollMs);
  connect(&timer_, &QTimer::timeout, this, &CAdjustDialog::Poll);

  // With no item yet, this disables the item controls and the automatic buttons.
  ShowItem();
  SetAuto(false);
  // The first item of the chosen group starts at once; its value is read from the radio.
  const int tab = std::clamp(group, 0, static_cast<int>(model_.groups.size()) - 1);
  // Signals are blocked so the tab and row handlers do not start an item inside the constructor.
  // The first item is started by a queued call once the event loop runs.
  tabs_->blockSignals(true);
  tabs_->setCurrentIndex(tab);
  tabs_->blockSignals(false);
  if (QListWidget* list = ItemList(tab); list != nullptr && list->count() > 0) {
    list->blockSignals(true);
    list->setCurrentRow(0);
    list->blockSignals(false);
    QMetaObject::invokeMethod(
        this, [this] { SelectItem(0); }, Qt::QueuedConnection);
  }
}

CAdjustDialog::~CAdjustDialog() { StopAll(); }

QListWidget* CAdjustDialog::ItemList(int tab) const { return qobject_cast<QListWidget*>(tabs_->widget(tab)); }

// Returns true only when the exchange completed. It returns false without any exchange once the
// dialog has given up, has stopped, or is already in an exchange.
bool CAdjustDialog::Run(const std::function<CommResult()>& action) {
  // One exchange at a time: the window goes on handling events while one runs.
  if (gaveUp_ || stopped_ || exchanging_) return false;
  // No reading of the timer may start while an exchange (or its Retry box) runs.
  const bool polling = timer_.isActive();
  timer_.stop();
  exchanging_ = true;
  const bool done = RunTestExchange(services_, this, action);
  exchanging_ = false;
  // The close is queued so the caller's lambda unwinds first. The timer stays stopped, and every
  // later Run refuses at once.
  if (!done) {
    gaveUp_ = true;
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
    return false;
  }
  if (polling) timer_.start();
  return true;
}

// The order is fixed: automatic srgurn off, then the transmit test off, then the old item stopped.
// If stopping fails, the dialog has given up and `item_` stays the old one.
void CAdjustDialog::SelectItem(int row) {
  const auto tab = static_cast<std::size_t>(std::max(0, tabs_->currentIndex()));
  if (row < 0 || row >= static_cast<int>(groupItems_[tab].size())) return;
  const AdjustItem* next = groupItems_[tab][static_cast<std::size_t>(row)];
  if (next == item_) return;
  timer_.stop();
  if (item_ != nullptr) {
    const std::uint8_t old = item_->code;
    if (autoRunning_ && Run([this] { return Session().AdjustStop(kAutoSrgurnCode); })) SetAuto(false);
    if (txTest_ && Run([this, old] { return Session().TransmitTest(old, false); })) txTest_ = false;
    if (!Run([this, old] { return Session().AdjustStop(old); })) return;
  }
  // Cleared before the start, so a failed start or read leaves no item and the controls disabled.
  // For example, a read of 127 makes `applied_` 128, and that is where the track bar stands.
  item_ = nullptr;
  applied_ = 0;
  int value = 0;
  if (Run([this, next] { return Session().AdjustStart(next->code); }) &&
      Run([this, next, &value] { return Session().AdjustRead(next->code, value, false); })) {
    item_ = next;
    applied_ = value + 1;
    timer_.start();
  }
  tx_->setChecked(txTest_);
  ShowItem();
}

void CAdjustDialog::ShowItem() {
  const AppContext& c = services_.Context();
  const bool have = item_ != nullptr;
  track_->setEnabled(have);
  apply_->setEnabled(have);
  store_->setEnabled(have);
  tx_->setEnabled(have && item_->transmit);
  if (autoStart_ != nullptr) autoStart_->setEnabled(have && !autoRunning_);
  // A reference byte outside the item's range (an erased 0xFF) is no value to go back to.
  QString reference;
  // -1 when there is no item or the item has no reference slot; -1 falls outside any range that
  // starts at 0 or above, so no label is shown.
  const int stored = have && item_->reference >= 0 ? state_.reference[static_cast<std::size_t>(item_->reference)] : -1;
  if (have && stored >= item_->minimum && stored <= item_->maximum)
    reference = c.Tr(msg::kAdjustReferenceLabel) + QStringLiteral(": %1").arg(SrgurnDisplayValue(stored));
  referenceLabel_->setText(reference);
  track_->setAccessibleDescription(have ? ItemText(c, *item_) : QString());
  statusLine_->clear();  // what was stored or found was another item's
  currentLabel_->setText(c.Tr(msg::kAdjustCurrent) + QStringLiteral(": "));
  ShowApplied();
}

void CAdjustDialog::ShowApplied() {
  const AppContext& c = services_.Context();
  appliedLabel_->setText(c.Tr(msg::kAdjustApplied) + QStringLiteral(": ") +
                         (applied_ > 0 ? QString::number(applied_) : QString()));
  // With nothing read, the track bar stays where it was.
  if (applied_ > 0) {
    track_->blockSignals(true);
    track_->setValue(applied_);
    track_->blockSignals(false);
  }
}

// The flag is always recorded; the controls exist only in the automatic dialog. While a run is on,
// the track bar and Apply are disabled so no manual value competes with it.
void CAdjustDialog::SetAuto(bool running) {
  autoRunning_ = running;
  if (autoStart_ == nullptr) return;
  autoStart_->setEnabled(item_ != nullptr && !running);
  autoStop_->setEnabled(running);
  track_->setEnabled(item_ != nullptr && !running);
  apply_->setEnabled(item_ != nullptr && !running);
}

// Each failed Run returns at once; a failure has already marked the dialog given up, so no later
// tick reads again.
void CAdjustDialog::Poll() {
  if (item_ == nullptr || stopped_) return;
  std::uint8_t raw[kAdjustValueBytes];
  if (!Run([this, &raw] { return Session().ReadAdjustValues(raw, sizeof raw); })) return;
  const AdjustValues v = DecodeAdjustValues(raw);
  const AppContext& c = services_.Context();
  currentLabel_->setText(c.Tr(msg::kAdjustCurrent) + QStringLiteral(": ") +
                         (v.activeCode == item_->code ? QString::number(SrgurnDisplayValue(v.current)) : QString()));
  if (automatic_) {
    std::uint8_t m[2];
    if (!Run([this, &m] { return Session().ReadMeasurement(m); })) return;
    const int tenMv = VcoTenMv(m);
    // The bar is held to its range, while the text shows the voltage as read.
    vco_->setValue(std::clamp(tenMv, 0, kVcoFullScaleTenMv));
    vco_->setFormat(QString::number(tenMv / 100.0, 'f', 2) + QStringLiteral(" V"));
    if (autoRunning_) {
      // Starts nonzero, so the run counts as finished only when the radio answers 0.
      std::uint8_t status = 1;
      if (!Run([this, &status] { return Session().ReadStatusByte(status); })) return;
      if (status == 0) {
        // The radio has found the value: it becomes the applied one.
        int value = 0;
        if (!Run([this, &value] { return Session().AdjustRead(item_->code, value, false); })) return;
        applied_ = value + 1;
        SetAuto(false);
        ShowApplied();
        statusLine_->setText(c.Tr(msg::kAdjustAutoDone));
      }
    }
  }
}

void CAdjustDialog::Step(int steps) {
  if (item_ == nullptr) return;
  // The bounds sit one above the item's range, as `applied_` does. With minimum 0, maximum 254,
  // `applied_` 250 and a step of +10, the target is 255 and 5 is sent; when the step changes
  // nothing, nothing is sent.
  const int target = std::clamp(applied_ + steps, item_->minimum + 1, item_->maximum + 1);
  const int d = target - applied_;
  if (d != 0 && Run([this, d] { return Session().AdjustStep(item_->code, d, false); })) {
    applied_ = target;
    statusLine_->clear();  // the value on the radio is no longer the stored one
  }
  ShowApplied();
}

void CAdjustDialog::Apply() {
  if (item_ == nullptr) return;
  // The radio gets one less than the shown value: track bar 1 sets 0.
  const int target = std::clamp(track_->value(), item_->minimum + 1, item_->maximum + 1);
  if (Run([this, target] { return Session().AdjustSet(item_->code, target - 1, false); })) {
    applied_ = target;
    statusLine_->clear();
  }
  ShowApplied();
}

void CAdjustDialog::TrackAction(int action) {
  // A key or a click beside the handle is one step or one page from the value the radio
  // holds, wherever a drag, Home/End or the wheel left the handle; those wait for Apply.
  int steps = 0;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: steps = track_->singleStep(); break;
    case QAbstractSlider::SliderSingleStepSub: steps = -track_->singleStep(); break;
    case QAbstractSlider::SliderPageStepAdd: steps = track_->pageStep(); break;
    case QAbstractSlider::SliderPageStepSub: steps = -track_->pageStep(); break;
    default: return;
  }
  // Before a value is read, no step is sent.
  if (applied_ > 0) Step(steps);
  // The slider moves to the action's position after this returns; it must show what the
  // radio took (the item's range, a refused step).
  QMetaObject::invokeMethod(
      this, [this] { ShowApplied(); }, Qt::QueuedConnection);
}

void CAdjustDialog::VolumeChanged(int value) {
  const int d = value - volumeValue_;
  // The change is sent as a difference, e.g. 5 to 8 sends a step of 3. On refusal the bar snaps
  // back with signals blocked, so no second step goes out.
  if (d != 0 && Run([this, d] { return Session().ReceiveVolumeStep(d); })) volumeValue_ = value;
  if (volume_->value() != volumeValue_) {
    volume_->blockSignals(true);
    volume_->setValue(volumeValue_);
    volume_->blockSignals(false);
  }
}

// The order is transmitter off, store, date stamp; the "stored" message appears only when all
// three succeeded.
void CAdjustDialog::Store() {
  if (item_ == nullptr) return;
  // The radio stores only with its transmitter down.
  if (txTest_) {
    if (!Run([this] { return Session().TransmitTest(item_->code, false); })) return;
    txTest_ = false;
    tx_->setChecked(false);
  }
  if (!Run([this] { return Session().StoreAdjustments(); })) return;
  // The radio notes the day of its alignment.
  if (!Run([this] { return SendTodayDateStamp(Session(), state_.model); })) return;
  statusLine_->setText(services_.Context().Tr(msg::kAdjustStored));
}

void CAdjustDialog::done(int result) {
  // The radio is switched off while its port is still open, including when the close came from Run
  // giving up.
  StopAll();
  QDialog::done(result);
}

void CAdjustDialog::StopAll() {
  // Runs once, whether reached from done or from the destructor. It calls the session directly
  // rather than through Run, so a failure opens no Retry box, and it works after giving up. With
  // the port closed, nothing is sent and the flags keep their values.
  if (stopped_) return;
  stopped_ = true;
  timer_.stop();
  ProgramSession& s = Session();
  if (!s.Port().IsOpen()) return;
  // The transmit test goes off first; the rest follows whether the radio answers or not.
  if (txTest_ && item_ != nullptr) (void)s.TransmitTest(item_->code, false);
  if (autoRunning_) (void)s.AdjustStop(kAutoSrgurnCode);
  if (sineOn_) (void)s.TestTone(false);
  if (bandPassOn_) (void)s.AdjustStop(kBandPassFilterCode);
  if (item_ != nullptr) (void)s.AdjustStop(item_->code);
  txTest_ = autoRunning_ = sineOn_ = bandPassOn_ = false;
}

}  // namespace qrt
