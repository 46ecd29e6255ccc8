#include "station/station_radio.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "files/atomic_file.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "files/file_names.h"
#include "history/history_flows.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "lang/msg_station.h"
#include "model/data_password.h"
#include "model/model_info.h"
#include "util/sys.h"

namespace qrt {
namespace {

// The rows of Radio Information without their two leading spaces, and without the spaces
// that pad a firmware text in its seven bytes.
std::string InfoValue(const std::string& row) {
  std::string value = row.size() >= 2 ? row.substr(2) : row;
  while (!value.empty() && value.back() == ' ') value.pop_back();
  return value;
}

std::string ChecksumText(const std::array<std::uint8_t, 2>& sum) {
  RadioInfo info;
  info.checksum = sum;
  return InfoValue(FormatRadioInfo(info).checksum);
}

// What a write refuses: a radio that is not for this data, or that keeps its data from
// this user. Other failures are faults of the link or the radio.
bool IsRefusal(int message) {
  return message == msg::kModelMismatch || message == msg::kStationOtherModel || message == msg::kAccessoryModel ||
         message == msg::kWrongPassword || message == msg::kNoOverwritePassword || message == msg::kNoReadPassword ||
         message == msg::kRestrictedChannels || message == msg::kRestrictedTestFreqs ||
         message == msg::kStationSameRadio;
}

// Why a radio the data does not fit was refused, naming both: "LMV 5130:V2" alone says
// nothing when the data is for the other variant.
MessageBox OtherModelBox(const LangText& t, const RadioInfo& radio, const ModelRecord& data) {
  RadioInfo dataInfo;
  dataInfo.model = data;
  const char generation = RequiredFirmwareGeneration(data);
  const std::string dataFirmware = generation != '\0' ? std::string(1, generation) + ".xx" : std::string("?");
  return ErrorBox(t, msg::kStationOtherModel,
                  FormatText(t.Text(msg::kStationOtherModel),
                             {ModelDisplayName(radio.model), InfoValue(FormatRadioInfo(radio).frequency),
                              InfoValue(FormatRadioInfo(radio).firmware), ModelDisplayName(data),
                              InfoValue(FormatRadioInfo(dataInfo).frequency), dataFirmware}));
}

// Between the operations and the front end: progress becomes the radio's stage, and the
// number of the last failure or question shown is kept for the log.
class StageUi final : public OperationUi {
 public:
  StageUi(OperationUi& inner, const LangText& t, RadioStatus& status,
          const std::function<void(const RadioStatus&)>& report)
      : inner_(inner), t_(t), status_(status), report_(report) {}

  void Stage(RadioStage stage) {
    status_.stage = stage;
    status_.done = 0;
    status_.total = 0;
    report_(status_);
  }
  int LastShown() const { return lastShown_; }
  // The number a failure was shown under at the station (see Show).
  int ShownAs(int number) const { return number == shownFrom_ ? shownAs_ : number; }
  // The password the operation asked for and did not get (0: it got every one it asked).
  int NotGiven() const { return notGiven_; }

  Answer Show(const MessageBox& box) override {
    // A completion box would only stop the station; the row says it instead.
    if (box.buttons == Buttons::kOk && box.icon == Icon::kInformation) return Answer::kOk;
    const MessageBox shown = AtTheStation(box);
    const Answer a = inner_.Show(shown);
    if (box.icon == Icon::kError || a == Answer::kCancel || a == Answer::kNo) lastShown_ = shown.number;
    return a;
  }
  void Progress(int done, int total) override {
    inner_.Progress(done, total);  // the station learns from it that a password was taken
    if (done == status_.done && total == status_.total) return;
    status_.done = done;
    status_.total = total;
    report_(status_);
  }
  std::optional<std::string> AskPassword(int title, const std::string& line1, const std::string& line2) override {
    std::optional<std::string> given = inner_.AskPassword(title, line1, line2);
    if (!given && !inner_.Interrupted())
      notGiven_ = title == msg::kReadPasswordLabel ? msg::kNoReadPassword : msg::kNoOverwritePassword;
    return given;
  }
  bool Interrupted() override { return inner_.Interrupted(); }
  void PasswordFollows() override { inner_.PasswordFollows(); }
  bool CanAskPassword(int title) override { return inner_.CanAskPassword(title); }

 private:
  // A failure as the station tells it: the advice of a lost connection names the cable,
  // not the port setting the station does not use; and a radio left half-written is told
  // under the number its log row carries, so that the screen and the log name one number.
  MessageBox AtTheStation(const MessageBox& box) {
    MessageBox shown = box;
    const std::string lost = t_.Text(msg::kCommunication);
    if (box.number == msg::kCommunication && box.text.starts_with(lost)) {
      shown.number = msg::kStationNoAnswer;
      shown.text = t_.Text(msg::kStationNoAnswer) + box.text.substr(lost.size());
    }
    const std::string half = "\n\n" + t_.Text(msg::kPartlyWritten);
    if (box.icon == Icon::kError && shown.text.ends_with(half)) shown.number = msg::kPartlyWritten;
    if (shown.number != box.number) {
      shownFrom_ = box.number;
      shownAs_ = shown.number;
    }
    return shown;
  }

  OperationUi& inner_;
  const LangText& t_;
  RadioStatus& status_;
  const std::function<void(const RadioStatus&)>& report_;
  int lastShown_ = 0;
  int shownFrom_ = 0, shownAs_ = 0;
  int notGiven_ = 0;
};

// What the log names a run broken off with nothing shown for it (no message number).
constexpr int kCancelledRow = 1;

// The message of a failed operation for the log: the one shown (a cancelled question, a
// refused password, a password nobody gave), or the result itself.
int MessageOf(const OpResult& r, const StageUi& ui) {
  if (r.partlyWritten) return msg::kPartlyWritten;
  if (r.cancelled()) {
    if (ui.LastShown() != 0) return ui.LastShown();
    return ui.NotGiven() != 0 ? ui.NotGiven() : kCancelledRow;
  }
  return ui.ShownAs(r.message);
}

StationRow& Finish(StationRow& row, int message) {
  row.message = message;
  row.result = IsRefusal(message) ? StationOutcome::kRefused : StationOutcome::kFailed;
  return row;
}

}  // namespace

StationResult ReserveBackupFile(const std::string& dir, const std::string& serial, const std::string& port,
                                bool ownerOnly, std::string& path, int& sysError) {
  std::string name = FileNamePart(serial);
  if (name.empty()) name = FileNamePart(FileNameOf(port));
  if (name.empty()) name = "radio";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  (void)sys::LocalTime(now, local);  // left all zero when the system cannot give it
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &local);
  const std::string base = JoinPath(dir, name + stamp);
  // Two radios with one serial number, saved in the same second, would otherwise pick one
  // name: the name is taken by creating the file, which only one of them can do.
  for (int n = 1;; ++n) {
    path = n == 1 ? base + ".dat" : base + "-" + std::to_string(n) + ".dat";
    const SysStatus made = sys::CreateNewFile(path, ownerOnly);
    if (made.status != SysResult::kExists) {
      sysError = made.error;
      return made.Ok() ? StationResult::kOk : StationResult::kCannotOpen;
    }
  }
}

StationRow ProgramStationRadio(ProgramSession& session, OperationUi& frontUi, const StationJob& job,
                               RadioStatus& status, const std::function<void(const RadioStatus&)>& report) {
  const LangText& t = *job.texts;
  StageUi ui(frontUi, t, status, report);
  StationRow row;
  row.port = status.port;

  ui.Stage(RadioStage::kReading);
  RadioInfo info;
  const OpResult identified = ReadRadioInfo(session, t, ui, info);
  if (!identified.ok()) return Finish(row, MessageOf(identified, ui));
  const RadioInfoRows shown = FormatRadioInfo(info);
  row.serial = SerialNumberText(info.serial);
  row.model = InfoValue(shown.modelType);
  row.firmware = InfoValue(shown.firmware);
  // Until something is written, the radio holds what it held.
  row.checksum = InfoValue(shown.checksum);
  status.serial = row.serial;
  report(status);

  if (!CheckRadioForData(info.model, info.product, job.data->Model()).ok()) {
    ui.Show(OtherModelBox(t, info, job.data->Model()));
    return Finish(row, msg::kStationOtherModel);
  }

  // The read before the write: the history's copy and the backup both come from it.
  const bool keepHistory = job.history != nullptr && job.history->Enabled();
  std::optional<PreRead> before;
  if (keepHistory || !job.backupDir.empty()) {
    before = ReadBeforeWrite(session, t, ui, job.history);
    if (!before->result.ok() && before->readPasswordNotGiven && job.backupDir.empty()) {
      // No read password at hand: the radio is written as the overwrite password allows,
      // without its copy (a backup, though, is never left out).
      status.historyWarning = WarningBox(t, msg::kNotReadBeforeWrite, Buttons::kOk);
      before.reset();
    } else if (!before->result.ok() && before->readPasswordNotGiven) {
      ui.Show(ErrorBox(t, msg::kNoReadPassword));
      return Finish(row, msg::kNoReadPassword);
    } else if (!before->result.ok()) {
      return Finish(row, MessageOf(before->result, ui));
    } else if (auto warning = HistoryWarning(t, before->kept)) {
      status.historyWarning = std::move(warning);
    }
  }
  if (!job.backupDir.empty()) {
    const RadioImage backup = ImageOfMemory(before->memory);
    // What the radio keeps from other people is kept from them in its backup as well.
    const bool secret = HasPassword(backup, false) || HasPassword(backup, true);
    std::string path;
    int reserveError = 0;
    const bool reserved =
        ReserveBackupFile(job.backupDir, row.serial, row.port, secret, path, reserveError) == StationResult::kOk;
    // Without its backup a radio is not written: the backup is what makes the write safe.
    const FileWriteResult written =
        reserved ? WriteDataFile(backup, path) : FileWriteResult{kFileCannotOpen, reserveError};
    if (written != kFileOk) {
      if (reserved) ::unlink(path.c_str());
      const MessageBox box = WriteFailureBox(written.sysError, path, t);
      ui.Show(box);
      return Finish(row, box.number);
    }
  }

  ui.Stage(RadioStage::kWriting);
  RadioImage mine = *job.data;  // each radio's write fits the data to that radio
  std::optional<std::array<std::uint8_t, 2>> after;
  WriteOptions options;
  options.verify = job.verify;
  options.checksum = &after;
  options.verifying = [&] { ui.Stage(RadioStage::kVerifying); };
  HistoryOutcome keptAfter;
  const OpResult written = before ? WriteAfterRead(session, mine, t, ui, options, *before, job.history, keptAfter)
                                  : WriteRadio(session, mine, t, ui, options);
  if (auto warning = HistoryWarning(t, keptAfter)) status.historyWarning = std::move(warning);
  if (!written.ok()) {
    Finish(row, MessageOf(written, ui));
    // Unless it was refused, part of the data may have reached the radio: what it held
    // before is no longer known.
    if (row.result != StationOutcome::kRefused) row.checksum.clear();
    return row;
  }
  row.result = job.verify ? StationOutcome::kVerified : StationOutcome::kWritten;
  row.checksum = after ? ChecksumText(*after) : std::string();
  return row;
}

bool IsSecondName(const StationRow& row) { return row.message == msg::kStationSameRadio; }

StationResult ProbeBackupFolder(const std::string& dir, int& sysError) {
  sysError = sys::FolderWriteError(dir).error;
  return sysError == 0 ? StationResult::kOk : StationResult::kNoBackupFolder;
}

}  // namespace qrt
