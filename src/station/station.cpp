#include "station/station.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_station.h"

namespace qrt {

// The passwords typed for the station. A password is offered to each radio once without
// asking; a radio that refuses it marks it refused, and the next radio that wants one (or
// the same radio, up to the tries the password step allows) asks the front end again
// rather than send a password known to be wrong. A radio refused over a password is taken
// again once a later password was accepted by another radio.
struct Station::SharedAnswers {
  struct Known {
    std::optional<std::string> password;
    int generation = 0;    // 0: none yet; each new password typed counts one up
    bool refused = false;  // the last radio that tried it refused it
  };
  SharedAnswers() = default;
  ~SharedAnswers() {
    for (Known& k : known)
      if (k.password) std::fill(k.password->begin(), k.password->end(), '\0');
  }
  SharedAnswers(const SharedAnswers&) = delete;
  SharedAnswers& operator=(const SharedAnswers&) = delete;

  std::mutex prompt;              // held through the front end's prompt: the others wait for its answer
  std::mutex mu;                  // the state below; never held through a prompt
  std::array<Known, 2> known;     // read, overwrite
  std::array<int, 2> accepted{};  // the newest generation a radio took
  int generations = 0;
};

// What the station puts between a radio's operations and the front end's answers.
class Station::RadioUi final : public OperationUi {
 public:
  RadioUi(OperationUi& inner, Station& station) : inner_(inner), station_(station) {}

  Answer Show(const MessageBox& box) override {
    if (box.number == msg::kPasswordWriteIntro && station_.options_.passwordsConfirmed) return Answer::kOk;
    if (box.number == msg::kWrongPassword && awaiting_) Verdict(false);
    return inner_.Show(box);
  }
  void Progress(int done, int total) override {
    // The operation went on past its password step: the radio took the password.
    if (awaiting_) Verdict(true);
    inner_.Progress(done, total);
  }
  std::optional<std::string> AskPassword(int title, const std::string& line1, const std::string& line2) override {
    SharedAnswers& shared = *station_.answers_;
    which_ = title == msg::kReadPasswordLabel ? 0 : 1;
    const std::lock_guard prompt(shared.prompt);
    {
      const std::lock_guard lock(shared.mu);
      const SharedAnswers::Known& k = shared.known[which_];
      if (k.password && !k.refused && offered_[which_] != k.generation) {
        offered_[which_] = k.generation;
        awaiting_ = true;
        inner_.PasswordFollows();  // a trace hides the digits as it does for a typed one
        return k.password;
      }
    }
    std::optional<std::string> typed = inner_.AskPassword(title, line1, line2);
    if (!typed) return std::nullopt;
    const std::lock_guard lock(shared.mu);
    SharedAnswers::Known& k = shared.known[which_];
    // The same digits again are no new password: radios refused for them stay refused.
    if (k.password != typed) {
      if (k.password) std::fill(k.password->begin(), k.password->end(), '\0');
      k.password = typed;
      k.generation = ++shared.generations;
    }
    k.refused = false;
    offered_[which_] = k.generation;
    awaiting_ = true;
    return typed;
  }
  // Only the station stops a radio: a first Ctrl+C at the terminal lets it finish.
  bool Interrupted() override { return station_.breakOff_.load(); }
  void PasswordFollows() override { inner_.PasswordFollows(); }
  bool CanAskPassword(int title) override {
    SharedAnswers& shared = *station_.answers_;
    const std::size_t which = title == msg::kReadPasswordLabel ? 0 : 1;
    {
      const std::lock_guard lock(shared.mu);
      const SharedAnswers::Known& k = shared.known[which];
      if (k.password && !k.refused) return true;
    }
    return inner_.CanAskPassword(title);
  }

  // The password last asked for (0 read, 1 overwrite) and the generation offered of it.
  [[nodiscard]] int Which() const { return static_cast<int>(which_); }
  [[nodiscard]] int Offered() const { return offered_[which_]; }

 private:
  void Verdict(bool accepted) {
    awaiting_ = false;
    SharedAnswers& shared = *station_.answers_;
    bool newer = false;
    {
      const std::lock_guard lock(shared.mu);
      SharedAnswers::Known& k = shared.known[which_];
      if (k.generation == offered_[which_]) k.refused = !accepted;
      if (accepted && offered_[which_] > shared.accepted[which_]) {
        shared.accepted[which_] = offered_[which_];
        newer = true;
      }
    }
    // Radios refused before may be waiting for this password: the front end's thread
    // takes them again.
    if (newer) station_.Wake();
  }

  OperationUi& inner_;
  Station& station_;
  std::size_t which_ = 1;
  std::array<int, 2> offered_{};
  bool awaiting_ = false;  // a password was handed over and the radio's verdict is to come
};

namespace {

// How a port is reached: the device number of a serial device (the same for every link
// to it), else the file's identity. None when the name leads nowhere.
std::optional<std::pair<unsigned long long, unsigned long long>> DeviceOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  if (S_ISCHR(st.st_mode)) return std::make_pair(0ULL, static_cast<unsigned long long>(st.st_rdev));
  return std::make_pair(static_cast<unsigned long long>(st.st_dev) + 1, static_cast<unsigned long long>(st.st_ino));
}

bool RefusedOverPassword(const StationRow& row) {
  return row.result == StationOutcome::kRefused &&
         (row.message == msg::kWrongPassword || row.message == msg::kNoOverwritePassword ||
          row.message == msg::kNoReadPassword);
}

}  // namespace

Station::Station(const RadioImage& data, const LangText& t, StationOptions options, StationFrontEnd& frontEnd,
                 StationLog* log)
    : data_(data),
      t_(t),
      options_(std::move(options)),
      frontEnd_(frontEnd),
      log_(log),
      answers_(std::make_unique<SharedAnswers>()) {}

Station::~Station() {
  for (auto& [id, job] : jobs_)
    if (job->thread.joinable()) job->thread.join();
}

bool Station::Taking() const {
  return !stopping_ && !LogFailed() && (options_.count <= 0 || started_ < options_.count);
}

MessageBox Station::LogFailureBox() const {
  const std::string path = log_ != nullptr ? log_->Path() : std::string();
  if (logFailure_.load() == static_cast<int>(StationResult::kReplaced))
    return ErrorBox(t_, msg::kStationLogReplaced, FormatText(t_.Text(msg::kStationLogReplaced), {path}));
  return ErrorBox(t_, msg::kStationLogStopped,
                  FormatText(t_.Text(msg::kStationLogStopped), {path, SystemErrorText(logErrno_.load())}));
}

void Station::CheckLog(StationResult r, int err) {
  if (r == StationResult::kOk) return;
  int none = 0;
  if (logFailure_.compare_exchange_strong(none, static_cast<int>(r))) logErrno_ = err != 0 ? err : EIO;
}

void Station::Wake() const { wake_.Raise(); }

void Station::Apply(const std::vector<PortChange>& changes) {
  for (const PortChange& change : changes) {
    Port& port = ports_[change.path];
    if (change.kind == PortChange::Kind::kGone) {
      port.present = false;
      port.again = false;
      port.device.reset();
      port.firstName.clear();
      port.passwordRefused = 0;
      continue;
    }
    if (port.present) continue;  // told twice: still the same radio
    port.present = true;
    port.device = DeviceOf(change.path);
    // Another name of a port whose radio is handled already (a link beside the device, two
    // links to one device): opening it would only find the port busy with that radio.
    for (const auto& [name, other] : ports_) {
      if (name != change.path && other.present && other.firstName.empty() && port.device &&
          other.device == port.device) {
        port.firstName = name;
        break;
      }
    }
    if (!port.firstName.empty()) {
      LogSecondName(change.path, port.firstName);
      continue;
    }
    if (port.running)
      port.again = true;
    else if (Taking())
      Start(change.path);
  }
}

void Station::LogSecondName(const std::string& portName, const std::string& firstName) {
  RadioStatus status;
  status.id = nextId_++;
  status.port = portName;
  status.finished = true;
  status.stage = RadioStage::kDone;
  StationRow& row = status.row;
  row.time = StationTimeNow();
  row.port = portName;
  row.result = StationOutcome::kRefused;
  row.message = msg::kStationSameRadio;
  const std::unique_ptr<StationLink> link = frontEnd_.Connect(portName);
  link->Ui().Show(
      ErrorBox(t_, msg::kStationSameRadio, FormatText(t_.Text(msg::kStationSameRadio), {portName, firstName})));
  if (log_ != nullptr) {
    const StationResult r = log_->Append(row);
    CheckLog(r, errno);
  }
  frontEnd_.Update(status);
}

void Station::Start(const std::string& portName) {
  // No radio is written without its row: a log deleted or replaced since the last row
  // stops the station before the radio is touched.
  if (log_ != nullptr) CheckLog(log_->Intact(), 0);
  if (LogFailed()) return;
  ports_[portName].running = true;
  ++started_;
  auto job = std::make_unique<Job>();
  job->port = portName;
  job->link = frontEnd_.Connect(portName);
  RadioStatus status;
  status.id = nextId_++;
  status.port = portName;
  Job& j = *job;
  jobs_.emplace(status.id, std::move(job));
  frontEnd_.Update(status);  // seen, waiting for its thread
  j.thread = std::thread([this, &j, status] { Run(j, status); });
}

void Station::Run(Job& job, RadioStatus status) {
  const auto report = [this](const RadioStatus& s) { frontEnd_.Update(s); };
  RadioUi ui(job.link->Ui(), *this);
  StationJob what;
  what.data = &data_;
  what.texts = &t_;
  what.verify = options_.verify;
  what.backupDir = options_.backupDir;
  what.history = options_.history;
  StationRow row = ProgramStationRadio(job.link->Session(), ui, what, status, report);
  row.time = StationTimeNow();
  if (log_ != nullptr) {
    const StationResult r = log_->Append(row);
    CheckLog(r, errno);
  }
  if (RefusedOverPassword(row)) {
    job.passwordRefused = ui.Which() + 1;
    job.refusedGeneration = ui.Offered();
  }
  status.finished = true;
  const bool good = row.result == StationOutcome::kWritten || row.result == StationOutcome::kVerified;
  status.stage = good ? RadioStage::kDone : RadioStage::kFailed;
  status.row = std::move(row);
  report(status);
  job.finished = true;
  Wake();
}

void Station::Reap() {
  wake_.Drain();
  std::vector<std::string> again;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& job = *it->second;
    if (!job.finished) {
      ++it;
      continue;
    }
    job.thread.join();
    Port& port = ports_[job.port];
    port.running = false;
    if (port.again && port.present) again.push_back(job.port);
    port.again = false;
    port.passwordRefused = port.present ? job.passwordRefused : 0;
    port.refusedGeneration = job.refusedGeneration;
    it = jobs_.erase(it);
  }
  for (const std::string& port : again)
    if (Taking()) Start(port);
  RetakeRefused();
}

void Station::RetakeRefused() {
  std::array<int, 2> accepted{};
  {
    const std::lock_guard lock(answers_->mu);
    accepted = answers_->accepted;
  }
  std::vector<std::string> retake;
  for (auto& [name, port] : ports_) {
    if (port.passwordRefused == 0 || !port.present || port.running) continue;
    if (port.refusedGeneration < accepted[static_cast<std::size_t>(port.passwordRefused - 1)]) {
      port.passwordRefused = 0;
      retake.push_back(name);
    }
  }
  for (const std::string& port : retake)
    if (Taking()) Start(port);
}

}  // namespace qrt
