#pragma once
// Program > Test Mode: the radio is put into its test mode before the dialog shows, and
// every control sends its command at once. Each exchange that fails asks Retry/Cancel;
// Cancel ends test mode. However the dialog ends, a keyed transmitter is dropped first,
// then "E" ends test mode and the port is closed.
#include <QDialog>
#include <QSet>
#include <functional>
#include <map>

#include "comm/operations.h"
#include "model/adjust_items.h"
#include "ui/app_context.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace qrt {

class CTestModeDialog : public QDialog {
  Q_OBJECT
 public:
  CTestModeDialog(MainServices& services, const TestModeState& state, QWidget* parent);
  ~CTestModeDialog() override;

  // Drops the transmitter when it is (or may be) keyed, sends "E" and closes the port.
  // Runs once; later calls do nothing.
  void Shutdown();
  // One exchange with the radio under Retry/Cancel. False when the user gave up; the
  // dialog is closing then.
  bool Run(const std::function<CommResult()>& action);
  // Opens the adjustment dialog on a group of items (index into the model's groups).
  void OpenAdjustment(int group);

  bool Transmitting() const { return transmitting_; }
  int Channel() const { return channel_; }
  const TestModeState& State() const { return state_; }
  // The help topic of the control that has (or last had) the focus.
  int HelpTopicForFocus() const;

  QSpinBox* ChannelField() const { return channelField_; }
  QSpinBox* SignallingField() const { return signallingField_; }
  QSpinBox* SquelchField() const { return squelchField_; }
  QPushButton* TransmitButton() const { return transmit_; }
  QLabel* RxFrequency() const { return rxFreq_; }
  QLabel* TxFrequency() const { return txFreq_; }
  QLabel* RxIndicator() const { return rxLamp_; }
  QLabel* TxIndicator() const { return txLamp_; }
  QComboBox* Spacing() const { return spacing_; }
  QComboBox* MskRate() const { return msk_; }
  QComboBox* BeatShift() const { return beat_; }
  QComboBox* Compander() const { return compander_; }
  QComboBox* Power() const { return power_; }
  QListWidget* AdjustList() const { return adjustList_; }

 signals:
  // An adjustment dialog is about to run (tests drive it from here).
  void AdjustmentOpening(QDialog* dialog);

 public slots:
  void done(int result) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Sends `send(entry)` for each choice made in `box`, once.
  void SendOnChoice(QComboBox* box, std::function<CommResult(int entry)> send);
  void SendUnsent();
  void ChannelChosen();
  // The data holds a frequency for test channel `channel` (0-based).
  bool HoldsTestChannel(int channel) const;
  void SignallingChosen();
  void ToggleTransmit();
  void ShowFrequencies(const std::uint8_t freqs[8]);
  void ShowTransmitState();
  void GiveUp();

  MainServices& services_;
  TestModeState state_;
  const AdjustModel* model_ = nullptr;
  int channel_ = 0;     // selected test channel, 0-15
  int signalling_ = 0;  // 0-based
  bool transmitting_ = false;
  int receiveVolume_ = kReceiveVolumeAtEntry;  // as the adjustment dialogs left it
  bool keyUncertain_ = false;                  // a key-up or key-down went unanswered
  bool shutDown_ = false;
  bool givingUp_ = false;
  bool exchanging_ = false;  // an exchange or its Retry box is under way
  QWidget* lastFocus_ = nullptr;

  QSpinBox* channelField_ = nullptr;
  QSpinBox* signallingField_ = nullptr;
  QSpinBox* squelchField_ = nullptr;
  QPushButton* transmit_ = nullptr;
  QLabel* rxFreq_ = nullptr;
  QLabel* txFreq_ = nullptr;
  QLabel* rxLamp_ = nullptr;
  QLabel* txLamp_ = nullptr;
  QComboBox* spacing_ = nullptr;
  QComboBox* msk_ = nullptr;
  QComboBox* beat_ = nullptr;
  QComboBox* compander_ = nullptr;
  QComboBox* power_ = nullptr;
  std::map<QComboBox*, std::function<CommResult(int entry)>> senders_;
  QSet<QComboBox*> unsent_;  // lists changed without a user's activation, to be sent
  QListWidget* adjustList_ = nullptr;
};

// Program > Test Mode: start-up against the data in the image, then the dialog. False when
// the start-up failed (its message has been shown).
bool RunTestModeDialog(MainServices& services, QWidget* parent);

}  // namespace qrt
