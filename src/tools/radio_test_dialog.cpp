#include "tools/radio_test_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "lang/msg_service.h"
#include "model/encoding.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "tools/adjust_dialog.h"
#include "tools/busy_guard.h"
#include "tools/test_exchange.h"
#include "tools/wait_cursor_ui.h"

namespace qrt {
namespace {

constexpr int kSpacingTexts[] = {msg::kTestSpacing12k5, msg::kTestSpacing25k, msg::kTestSpacing20k};

void Lamp(QLabel* lamp, bool lit) {
  lamp->setProperty("lit", lit);
  lamp->setStyleSheet(lit ? QStringLiteral("QLabel { background: #d02020; color: white; font-weight: bold; }")
                          : QStringLiteral("QLabel { background: palette(button); color: palette(mid); }"));
}

// The test channel's arrows, wheel and Page keys step over the channels that the data
// holds no frequencies for, onto one the radio can be set to.
class TestChannelBox : public QSpinBox {
 public:
  TestChannelBox(std::function<bool(int channel)> holds, QWidget* parent)
      : QSpinBox(parent), holds_(std::move(holds)) {}
  void stepBy(int steps) override {
    const int direction = steps > 0 ? 1 : -1;
    int at = value();
    for (int n = std::abs(steps); n > 0; --n) {
      int next = at + direction;
      while (next >= minimum() && next <= maximum() && !holds_(next)) next += direction;
      if (next < minimum() || next > maximum()) break;
      at = next;
    }
    setValue(at);
    selectAll();
  }

 private:
  std::function<bool(int channel)> holds_;
};

}  // namespace

CTestModeDialog::CTestModeDialog(MainServices& services, const TestModeState& state, QWidget* parent)
    : QDialog(parent), services_(services), state_(state), model_(AdjustModelFor(state.model)) {
  const AppContext& c = services_.Context();
  setObjectName(QStringLiteral("testModeDialog"));
  setWindowTitle(c.Tr(msg::kTestModeTitle));
  channel_ = state_.channel;

  auto label = [&](int number, QWidget* buddy) {
    auto* l = new QLabel(c.Tr(number), this);
    l->setBuddy(buddy);
    return l;
  };
  auto combo = [&](const char* name, std::initializer_list<std::pair<int, int>> entries) {
    auto* box = new QComboBox(this);
    box->setObjectName(QLatin1String(name));
    for (const auto& [text, value] : entries) box->addItem(c.Tr(text), value);
    return box;
  };

  // Test channel and signalling, with the channel's frequencies.
  channelField_ = new TestChannelBox([this](int channel) { return HoldsTestChannel(channel - 1); }, this);
  channelField_->setObjectName(QStringLiteral("channelField"));
  channelField_->setRange(1, static_cast<int>(kTestChannelCount));
  channelField_->setValue(channel_ + 1);
  signallingField_ = new QSpinBox(this);
  signallingField_->setObjectName(QStringLiteral("signallingField"));
  signallingField_->setRange(1, model_ ? model_->testSignallingCount : 1);
  rxFreq_ = new QLabel(this);
  rxFreq_->setObjectName(QStringLiteral("rxFrequency"));
  txFreq_ = new QLabel(this);
  txFreq_->setObjectName(QStringLiteral("txFrequency"));
  for (QLabel* f : {rxFreq_, txFreq_}) {
    f->setFrameShape(QFrame::StyledPanel);
    f->setMinimumWidth(110);
    f->setTextFormat(Qt::PlainText);
  }
  auto* channelBox = new QGroupBox(this);
  auto* cg = new QGridLayout(channelBox);
  cg->addWidget(label(msg::kTestChannelLabel, channelField_), 0, 0);
  cg->addWidget(channelField_, 0, 1);
  cg->addWidget(label(msg::kTestRxFrequencyLabel, nullptr), 0, 2);
  cg->addWidget(rxFreq_, 0, 3);
  cg->addWidget(label(msg::kTestSignallingLabel, signallingField_), 1, 0);
  cg->addWidget(signallingField_, 1, 1);
  cg->addWidget(label(msg::kTestTxFrequencyLabel, nullptr), 1, 2);
  cg->addWidget(txFreq_, 1, 3);

  // Transmit with its two indicators.
  transmit_ = new QPushButton(c.Tr(msg::kTestTransmit), this);
  transmit_->setObjectName(QStringLiteral("transmitButton"));
  transmit_->setCheckable(true);
  transmit_->setAutoDefault(false);
  rxLamp_ = new QLabel(c.Tr(msg::kTestRxLamp), this);
  rxLamp_->setObjectName(QStringLiteral("rxIndicator"));
  txLamp_ = new QLabel(c.Tr(msg::kTestTxLamp), this);
  txLamp_->setObjectName(QStringLiteral("txIndicator"));
  for (QLabel* l : {rxLamp_, txLamp_}) {
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(40);
  }
  auto* tx = new QHBoxLayout;
  tx->addWidget(transmit_);
  tx->addWidget(rxLamp_);
  tx->addWidget(txLamp_);
  tx->addStretch(1);

  // The switches.
  spacing_ = combo("spacingList", {{kSpacingTexts[0], 0}, {kSpacingTexts[1], 1}, {kSpacingTexts[2], 2}});
  msk_ = combo("mskList", {{msg::kTestMsk1200, 0}, {msg::kTestMsk2400, 1}});
  beat_ = combo("beatShiftList", {{msg::kTestOff, 0}, {msg::kTestOn, 1}});
  compander_ = combo("companderList", {{msg::kTestOff, 0}, {msg::kTestOn, 1}});
  power_ = combo("powerList", {{msg::kTestPowerHigh, 1}, {msg::kTestPowerLow, 0}});
  squelchField_ = new QSpinBox(this);
  squelchField_->setObjectName(QStringLiteral("squelchField"));
  const SquelchRange sq = SquelchRangeOf(state_.model);
  squelchField_->setRange(sq.min, sq.max);
  // The radio starts from the level of its data.
  const int dataLevel = *services_.Context().image.At(area::Features.offset + feature::kSquelchLevel);
  squelchField_->setValue(std::clamp(dataLevel, sq.min, sq.max));
  squelchField_->setKeyboardTracking(false);
  auto* switches = new QGroupBox(this);
  auto* sg = new QGridLayout(switches);
  int row = 0;
  for (auto [text, w] : {std::pair<int, QWidget*>{msg::kTestSpacingLabel, spacing_},
                         {msg::kTestMskLabel, msk_},
                         {msg::kTestBeatShiftLabel, beat_},
                         {msg::kTestCompanderLabel, compander_},
                         {msg::kTestPowerLabel, power_},
                         {msg::kTestSquelchLabel, squelchField_}}) {
    sg->addWidget(label(text, w), row, 0);
    sg->addWidget(w, row++, 1);
  }

  // The adjustment groups of the model.
  adjustList_ = new QListWidget(this);
  adjustList_->setObjectName(QStringLiteral("adjustList"));
  if (model_ != nullptr)
    for (const AdjustGroup& g : model_->groups) adjustList_->addItem(c.Tr(g.label));
  adjustList_->setEnabled(model_ != nullptr);
  if (adjustList_->count() > 0) adjustList_->setCurrentRow(0);
  auto* adjustBox = new QVBoxLayout;
  adjustBox->addWidget(label(msg::kTestAdjustLabel, adjustList_));
  adjustList_->setAccessibleName(
      c.Tr(msg::kTestAdjustLabel).remove(QLatin1Char('&')));  // a list takes no name from its label
  adjustBox->addWidget(adjustList_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* close = buttons->addButton(c.Tr(msg::kButtonClose), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("closeButton"));
  QPushButton* help = buttons->addButton(c.Tr(msg::kButtonHelp), QDialogButtonBox::HelpRole);
  help->setObjectName(QStringLiteral("helpButton"));
  for (QPushButton* b : {close, help}) b->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] { services_.ShowHelp(HelpTopicForFocus()); });

  auto* left = new QVBoxLayout;
  left->addWidget(channelBox);
  left->addLayout(tx);
  left->addWidget(switches);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(adjustBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);

  // The radio already holds the defaults of the start-up: channel, signalling 1, spacing 0.
  std::uint8_t freqs[8];
  std::copy_n(services_.Context().image.At(area::TestPairs.offset + 8 * channel_), 8, freqs);
  ShowFrequencies(freqs);
  ShowTransmitState();

  // A value stepped (arrows, wheel, Page keys) goes to the radio at once, as a list's
  // choice does; a typed one when it is finished (Enter, leaving the field).
  for (QSpinBox* field : {channelField_, signallingField_}) field->setKeyboardTracking(false);
  connect(channelField_, &QSpinBox::valueChanged, this, &CTestModeDialog::ChannelChosen);
  connect(signallingField_, &QSpinBox::valueChanged, this, &CTestModeDialog::SignallingChosen);
  connect(transmit_, &QPushButton::clicked, this, &CTestModeDialog::ToggleTransmit);
  ProgramSession& session = services_.Context().session;
  SendOnChoice(spacing_,
               [this, &session](int entry) { return session.SetChannelSpacing(spacing_->itemData(entry).toInt()); });
  SendOnChoice(msk_, [&session](int entry) { return session.SetMskRate(entry != 0); });
  SendOnChoice(beat_, [&session](int entry) { return session.SetBeatShift(entry != 0); });
  SendOnChoice(compander_, [&session](int entry) { return session.SetCompander(entry != 0); });
  SendOnChoice(power_,
               [this, &session](int entry) { return session.SetTransmitPower(power_->itemData(entry).toInt() != 0); });
  connect(squelchField_, &QSpinBox::valueChanged, this, [this](int value) {
    const SquelchRange r = SquelchRangeOf(state_.model);
    const int level = std::clamp(value, r.min, r.max);
    Run([this, level] { return services_.Context().session.SetSquelchLevel(level); });
  });
  connect(adjustList_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { OpenAdjustment(adjustList_->row(item)); });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && isAncestorOf(now) && now->objectName() != QLatin1String("helpButton")) lastFocus_ = now;
  });
  // The program may end while the dialog is open: the radio is let go all the same.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &CTestModeDialog::Shutdown);
}

CTestModeDialog::~CTestModeDialog() { Shutdown(); }

void CTestModeDialog::SendOnChoice(QComboBox* box, std::function<CommResult(int entry)> send) {
  // A user's choice (a click, the arrow keys or typing on the closed list, the wheel) comes
  // as "activated", also for the entry already shown, which the radio need not hold. A
  // change that comes without it (a screen reader setting the entry) is sent once the
  // change is complete, and not as well as the activation that follows a user's change.
  senders_[box] = std::move(send);
  connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
    unsent_.insert(box);
    QMetaObject::invokeMethod(this, &CTestModeDialog::SendUnsent, Qt::QueuedConnection);
  });
  connect(box, &QComboBox::activated, this, [this, box](int entry) {
    unsent_.remove(box);
    const auto& sender = senders_[box];
    Run([&] { return sender(entry); });
  });
}

void CTestModeDialog::SendUnsent() {
  if (exchanging_) return;  // inside another exchange's wait: Run sends them after it
  while (!unsent_.isEmpty()) {
    QComboBox* box = *unsent_.begin();
    unsent_.erase(unsent_.begin());
    const int entry = box->currentIndex();
    const auto& send = senders_[box];
    if (entry >= 0 && !Run([&] { return send(entry); })) return;
  }
}

void CTestModeDialog::ShowFrequencies(const std::uint8_t freqs[8]) {
  rxFreq_->setText(QString::fromStdString(DecodeFrequency(freqs)));
  txFreq_->setText(QString::fromStdString(DecodeFrequency(freqs + 4)));
}

void CTestModeDialog::ShowTransmitState() {
  transmit_->setChecked(transmitting_);
  // The radio changes its test channel only with the carrier down.
  channelField_->setEnabled(!transmitting_);
  Lamp(rxLamp_, !transmitting_);
  Lamp(txLamp_, transmitting_);
}

bool CTestModeDialog::Run(const std::function<CommResult()>& action) {
  // A field that loses the focus to the Retry box of its own exchange finishes its editing
  // a second time; that second request is dropped rather than stacked as a second box.
  if (shutDown_ || givingUp_ || exchanging_) return false;
  exchanging_ = true;
  const bool done = RunTestExchange(services_, this, action);
  exchanging_ = false;
  if (done && !unsent_.isEmpty()) QMetaObject::invokeMethod(this, &CTestModeDialog::SendUnsent, Qt::QueuedConnection);
  if (done) return true;
  GiveUp();
  return false;
}

void CTestModeDialog::GiveUp() {
  if (givingUp_) return;
  givingUp_ = true;
  // Queued: the control whose exchange failed is still in its signal.
  QMetaObject::invokeMethod(
      this, [this] { reject(); }, Qt::QueuedConnection);
}

bool CTestModeDialog::HoldsTestChannel(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(kTestChannelCount)) return false;
  const std::uint8_t* entry = services_.Context().image.At(area::TestPairs.offset + 8 * channel);
  return !(IsNoFrequency(entry) && IsNoFrequency(entry + 4));
}

void CTestModeDialog::ChannelChosen() {
  const int wanted = channelField_->value() - 1;
  // Only test channels that the data holds can be chosen, and none while transmitting; a
  // refused one, or one the radio did not take, shows the radio's channel again.
  if (wanted == channel_) return;
  std::uint8_t freqs[8];
  if (transmitting_ || !HoldsTestChannel(wanted) ||
      !Run([&] { return services_.Context().session.SelectTestChannel(wanted, freqs); })) {
    const QSignalBlocker block(channelField_);
    channelField_->setValue(channel_ + 1);
    return;
  }
  channel_ = wanted;
  ShowFrequencies(freqs);
}

void CTestModeDialog::SignallingChosen() {
  const int wanted = signallingField_->value() - 1;
  if (wanted == signalling_) return;
  if (Run([&] { return services_.Context().session.SelectSignalling(wanted); })) {
    signalling_ = wanted;
    return;
  }
  const QSignalBlocker block(signallingField_);
  signallingField_->setValue(signalling_ + 1);
}

void CTestModeDialog::ToggleTransmit() {
  if (exchanging_) return;
  const bool on = !transmitting_;
  keyUncertain_ = true;
  const bool done = Run([&] { return services_.Context().session.Transmit(on); });
  if (done) {
    transmitting_ = on;
    keyUncertain_ = false;
  }
  ShowTransmitState();
}

void CTestModeDialog::OpenAdjustment(int group) {
  if (model_ == nullptr || group < 0 || group >= static_cast<int>(model_->groups.size()) || givingUp_) return;
  // Alignment keys the radio item by item (its transmit test) and stores with the carrier
  // down, so the test transmitter goes off first.
  if (transmitting_) {
    keyUncertain_ = true;
    if (!Run([this] { return services_.Context().session.Transmit(false); })) return;
    transmitting_ = keyUncertain_ = false;
    ShowTransmitState();
  }
  CAdjustDialog dialog(services_, *model_, state_, group, receiveVolume_, this);
  emit AdjustmentOpening(&dialog);
  dialog.exec();
  receiveVolume_ = dialog.ReceiveVolume();
  if (dialog.GaveUp()) GiveUp();
}

int CTestModeDialog::HelpTopicForFocus() const {
  const QWidget* w = lastFocus_;
  if (w == channelField_ || (w && channelField_->isAncestorOf(w))) return msg::kHelpTestChannelTopic;
  if (w == signallingField_ || (w && signallingField_->isAncestorOf(w))) return msg::kHelpTestSignallingTopic;
  if (w == squelchField_ || (w && squelchField_->isAncestorOf(w))) return msg::kHelpTestSquelchTopic;
  if (w == transmit_) return msg::kHelpTestTransmitTopic;
  if (adjustList_ != nullptr && w == adjustList_ && model_ != nullptr && adjustList_->currentRow() >= 0)
    return model_->groups[static_cast<std::size_t>(adjustList_->currentRow())].helpTopic;
  return msg::kHelpTestModeTopic;
}

void CTestModeDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    lastFocus_ = focusWidget();
    services_.ShowHelp(HelpTopicForFocus());
    return;
  }
  QDialog::keyPressEvent(event);
}

void CTestModeDialog::done(int result) {
  Shutdown();
  QDialog::done(result);
}

void CTestModeDialog::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  ProgramSession& s = services_.Context().session;
  // The carrier goes down before test mode ends, whatever the state of the dialog.
  if (s.Port().IsOpen() && (transmitting_ || keyUncertain_)) (void)s.Transmit(false);
  transmitting_ = keyUncertain_ = false;
  EndTestModeConnection(s);
}

bool RunTestModeDialog(MainServices& services, QWidget* parent) {
  AppContext& c = services.Context();
  TestModeState state;
  const OpResult result = RunWithWaitCursor(
      services, parent, [&](OperationUi& ui) { return StartTestMode(c.session, c.image, c.texts, ui, state); });
  if (!result.ok()) return false;
  CTestModeDialog dialog(services, state, parent);
  dialog.exec();
  dialog.Shutdown();
  return true;
}

}  // namespace qrt
