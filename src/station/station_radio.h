#pragma once
// One radio at the programming station, from the moment its port appeared to its row in
// the log: identify it, refuse it if the data does not fit, keep a backup of what it
// holds, write, verify. Runs on the radio's own thread with its own session.
#include <functional>
#include <optional>
#include <string>

#include "comm/operations.h"
#include "history/history_store.h"
#include "lang/message_box.h"
#include "model/radio_image.h"
#include "station/station_log.h"

namespace qrt {

class LangText;

enum class RadioStage { kWaiting, kReading, kWriting, kVerifying, kDone, kFailed };

// What a front end learns of a radio as it goes. `row` is filled once, at the end.
struct RadioStatus {
  int id = 0;  // one per appearance of a port, counting from 1
  std::string port;
  std::string serial;  // once the radio gave it
  RadioStage stage = RadioStage::kWaiting;
  int done = 0, total = 0;  // progress of the stage
  bool finished = false;
  StationRow row;  // valid when finished
  // A copy the radio history could not keep (the transfer went on): a warning for the end.
  std::optional<MessageBox> historyWarning;
};

struct StationJob {
  const RadioImage* data = nullptr;
  const LangText* texts = nullptr;
  bool verify = false;
  std::string backupDir;  // empty: no backup
  // The radio history: what each radio held before its write and holds after it. Null or
  // off: no copies, and no read before the write unless a backup wants one.
  HistoryStore* history = nullptr;
};

// Programs the radio on `session` (its port set) and returns its row. `ui` answers the
// operations; `report` hears every change of stage and progress.
StationRow ProgramStationRadio(ProgramSession& session, OperationUi& ui, const StationJob& job, RadioStatus& status,
                               const std::function<void(const RadioStatus&)>& report);

// Creates the backup's file in `dir`, empty, for the backup to replace: SERIAL-YYYYMMDD-
// HHMMSS.dat (the port's name stands in for a serial number the radio did not give), with
// -2, -3 ... added rather than taking a name that exists or that another radio took first.
// `ownerOnly`: readable by its owner only (the backup holds passwords). Returns kOk with its
// name in `path`, or kCannotOpen with the errno value of the failure in `sysError`.
StationResult ReserveBackupFile(const std::string& dir, const std::string& serial, const std::string& port,
                                bool ownerOnly, std::string& path, int& sysError);

// A row that names a second way to a radio handled under its first port: no radio of its
// own, neither done nor failed.
bool IsSecondName(const StationRow& row);

// Whether backups can go into `dir`: kOk, or kNoBackupFolder with the reason in `sysError`
// (an errno value: ENOENT, ENOTDIR, EACCES ...). Asked before the first radio, so that no
// radio is written without its backup.
StationResult ProbeBackupFolder(const std::string& dir, int& sysError);

}  // namespace qrt
