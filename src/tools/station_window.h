#pragma once
// Programming Station: the data set in force is written to every radio plugged in, each on
// a connection of its own, with a row per radio and a log of them all. The window stays
// usable while radios are programmed; closing it while one is written waits for that
// radio (never a half-written radio without its message).
#include <QDialog>
#include <memory>
#include <optional>
#include <string>

#include "model/radio_image.h"
#include "station/station.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSocketNotifier;
class QSpinBox;
class QTableView;

namespace qrt {

class CStationFrontEnd;
class CStationRows;

// Names a folder to watch for ports instead of the system's USB adapters (a folder of
// udev-made links such as /dev/serial/by-id, or of virtual radios).
inline constexpr const char* kStationWatchVariable = "QRT506M_STATION_WATCH";

class CStationWindow : public QDialog {
  Q_OBJECT
 public:
  // `watchFolder` empty: the USB serial adapters of the system.
  CStationWindow(MainServices& services, std::string watchFolder, QWidget* parent);
  ~CStationWindow() override;
  CStationWindow(const CStationWindow&) = delete;
  CStationWindow& operator=(const CStationWindow&) = delete;

  // The Start/Stop button: starts waiting for radios, or takes no more.
  void StartOrStop();
  bool Running() const { return station_ != nullptr; }

  QPushButton* StartButton() const { return start_; }
  QCheckBox* VerifyBox() const { return verify_; }
  QCheckBox* BackupBox() const { return backup_; }
  QLineEdit* BackupField() const { return backupDir_; }
  QCheckBox* CountBox() const { return stopAfter_; }
  QSpinBox* CountField() const { return count_; }
  QLineEdit* LogField() const { return logPath_; }
  QTableView* Table() const { return table_; }
  CStationRows* Rows() const { return rows_; }
  QLabel* Counters() const { return counters_; }

 public slots:
  void reject() override;

 private:
  void BuildLayout();
  void Start();
  bool ChooseLog();
  bool ChooseBackupFolder();
  bool OpenLog(StationLog& log, const std::string& path);
  bool CheckBackupFolder(const std::string& dir);
  std::unique_ptr<PortWatcher> OpenWatcher();
  void OnPortsChanged();
  void OnRadiosFinished();
  void OnUpdate(const RadioStatus& status, const QString& message);
  // The station ended (count reached, stopped): back to the state before Start.
  void Finish();
  void UpdateStatus();
  // After the station took port changes or finished radios: the end, the status line,
  // and a log that failed (which stops the taking of radios), said once as it happens.
  void AfterStationCall();
  void ReportLogFailure();
  void ShowError(int number, const std::string& text = {});

  MainServices& services_;
  ServicesPrompt prompt_;
  std::string watchFolder_;
  RadioImage data_;  // the data set in force when the window opened
  std::unique_ptr<CStationFrontEnd> front_;
  std::unique_ptr<StationLog> log_;
  std::unique_ptr<PortWatcher> watcher_;
  // The radio history the station keeps its copies in; outlives the station.
  std::unique_ptr<HistoryStore> history_;
  std::unique_ptr<Station> station_;
  QSocketNotifier* portNotifier_ = nullptr;
  QSocketNotifier* wakeNotifier_ = nullptr;
  bool closeWhenDone_ = false;
  std::optional<MessageBox> logFailure_;
  bool logReported_ = false;
  // A copy the history could not keep is said once a run (the disk is full for every radio
  // alike); each radio's row names it too.
  bool historyWarned_ = false;

  QLabel* dataName_ = nullptr;
  QLineEdit* logPath_ = nullptr;
  QPushButton* chooseLog_ = nullptr;
  QCheckBox* verify_ = nullptr;
  QCheckBox* backup_ = nullptr;
  QLineEdit* backupDir_ = nullptr;
  QPushButton* chooseBackup_ = nullptr;
  QCheckBox* stopAfter_ = nullptr;
  QSpinBox* count_ = nullptr;
  QTableView* table_ = nullptr;
  CStationRows* rows_ = nullptr;
  QLabel* counters_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* close_ = nullptr;
};

// Program > Programming Station, modal: the data set cannot change under the radios.
// The folder of QRT506M_STATION_WATCH, when set, is watched instead of the USB adapters.
void RunStationWindow(MainServices& services, QWidget* parent);

}  // namespace qrt
