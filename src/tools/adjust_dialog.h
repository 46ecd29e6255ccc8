#pragma once
// The adjustment dialogs opened from the test dialog: a tab per group of alignment items,
// the 1-255 track bar of the chosen item with its applied and current value, Apply, the
// transmit test, the receive volume, the band-pass filter and the 2000 Hz test tone. A
// radio with firmware 1.40 or later also offers automatic srgurn and shows the VCO lock
// voltage. A timer reads the current values while the dialog is open; each reading is a
// short exchange, so the window stays responsive between them.
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <vector>

#include "comm/operations.h"
#include "model/adjust_items.h"
#include "ui/app_context.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;
class QTabWidget;

namespace qrt {

inline constexpr int kAdjustPollMs = 300;

class CAdjustDialog : public QDialog {
  Q_OBJECT
 public:
  // `receiveVolume`: where the radio's receive volume stands (the test session counts it).
  CAdjustDialog(MainServices& services, const AdjustModel& model, const TestModeState& state, int group,
                int receiveVolume, QWidget* parent);
  ~CAdjustDialog() override;

  // Dialog 337 (automatic srgurn and the VCO voltage) rather than 242.
  bool Automatic() const { return automatic_; }
  // The user gave up after a failed exchange: the test dialog ends too.
  bool GaveUp() const { return gaveUp_; }
  const AdjustItem* CurrentItem() const { return item_; }
  int AppliedValue() const { return applied_; }       // as shown, 1-255; 0 before a value was read
  int ReceiveVolume() const { return volumeValue_; }  // as the radio has taken it

  // Chooses an item of the current tab (row of its list): the old one stops, the new one
  // starts and its value is read.
  void SelectItem(int row);
  // One reading of the timer (public for tests).
  void Poll();
  // Applies the track bar's value as a new value (item, 0x1C).
  void Apply();
  // Steps the item by `steps` from its applied value (the step commands).
  void Step(int steps);
  void Store();

  QTabWidget* Tabs() const { return tabs_; }
  QListWidget* ItemList(int tab) const;
  QSlider* TrackBar() const { return track_; }
  QSlider* VolumeBar() const { return volume_; }
  QLabel* AppliedLabel() const { return appliedLabel_; }
  QLabel* CurrentLabel() const { return currentLabel_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* TxButton() const { return tx_; }
  QPushButton* BandPassButton() const { return bandPass_; }
  QPushButton* SineButton() const { return sine_; }
  QPushButton* StoreButton() const { return store_; }
  QPushButton* AutoStartButton() const { return autoStart_; }
  QPushButton* AutoStopButton() const { return autoStop_; }
  QProgressBar* VcoBar() const { return vco_; }
  QTimer& PollTimer() { return timer_; }

 public slots:
  void done(int result) override;

 private:
  bool Run(const std::function<CommResult()>& action);
  ProgramSession& Session() { return services_.Context().session; }
  void ShowItem();
  void ShowApplied();
  void SetAuto(bool running);
  void TrackAction(int action);
  void VolumeChanged(int value);
  // Ends what the dialog switched on, and the item; errors are not asked about any more.
  void StopAll();

  MainServices& services_;
  const AdjustModel& model_;
  TestModeState state_;
  bool automatic_ = false;
  bool gaveUp_ = false;
  bool stopped_ = false;
  bool exchanging_ = false;
  std::vector<std::vector<const AdjustItem*>> groupItems_;
  const AdjustItem* item_ = nullptr;  // item being adjusted (started on the radio)
  int applied_ = 0;
  int volumeValue_ = kReceiveVolumeAtEntry;
  bool txTest_ = false, bandPassOn_ = false, sineOn_ = false, autoRunning_ = false;
  QTimer timer_;

  QTabWidget* tabs_ = nullptr;
  QSlider* track_ = nullptr;
  QSlider* volume_ = nullptr;
  QLabel* appliedLabel_ = nullptr;
  QLabel* currentLabel_ = nullptr;
  QLabel* referenceLabel_ = nullptr;
  QLabel* volumeLabel_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* tx_ = nullptr;
  QPushButton* bandPass_ = nullptr;
  QPushButton* sine_ = nullptr;
  QPushButton* store_ = nullptr;
  QPushButton* autoStart_ = nullptr;
  QPushButton* autoStop_ = nullptr;
  QProgressBar* vco_ = nullptr;
};

}  // namespace qrt
