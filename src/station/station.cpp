#include "station/station.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "lang/messages.h"

namespace qrt {

// The passwords typed for the station: asked of the front end once, by the first radio that
// wants one, and offered once to every other radio (a radio with another password is
// refused rather than asked again and again).
struct Station::SharedAnswers {
  SharedAnswers() = default;
  ~SharedAnswers() {
    for (auto& p : typed)
      if (p) std::fill(p->begin(), p->end(), '\0');
  }
  SharedAnswers(const SharedAnswers&) = delete;
  SharedAnswers& operator=(const SharedAnswers&) = delete;

  std::mutex mu;  // held through the front end's prompt: the others wait for its answer
  std::array<bool, 2> asked{};
  std::array<std::optional<std::string>, 2> typed;  // read, overwrite
};

// What the station puts between a radio's operations and the front end's answers.
class Station::RadioUi final : public OperationUi {
 public:
  RadioUi(OperationUi& inner, Station& station) : inner_(inner), station_(station) {}

  Answer Show(const MessageBox& box) override {
    if (box.number == msg::kPasswordWriteIntro && station_.options_.passwordsConfirmed) return Answer::Ok;
    return inner_.Show(box);
  }
  void Progress(int done, int total) override { inner_.Progress(done, total); }
  std::optional<std::string> AskPassword(int title, const std::string& line1, const std::string& line2) override {
    SharedAnswers& shared = *station_.answers_;
    const std::size_t which = title == msg::kReadPasswordLabel ? 0 : 1;
    const std::lock_guard lock(shared.mu);
    if (offered_[which]) return std::nullopt;
    offered_[which] = true;
    if (!shared.asked[which]) {
      shared.asked[which] = true;
      shared.typed[which] = inner_.AskPassword(title, line1, line2);
      return shared.typed[which];
    }
    if (!shared.typed[which]) return std::nullopt;
    inner_.PasswordFollows();  // a trace hides the digits as it does for a typed one
    return shared.typed[which];
  }
  // Only the station stops a radio: a first Ctrl+C at the terminal lets it finish.
  bool Interrupted() override { return station_.breakOff_.load(); }
  void PasswordFollows() override { inner_.PasswordFollows(); }
  bool CanAskPassword(int title) override {
    SharedAnswers& shared = *station_.answers_;
    const std::size_t which = title == msg::kReadPasswordLabel ? 0 : 1;
    const std::lock_guard lock(shared.mu);
    // Typed once for all radios: once asked, the answer (or its absence) is what there is.
    if (shared.asked[which]) return shared.typed[which].has_value();
    return inner_.CanAskPassword(title);
  }

 private:
  OperationUi& inner_;
  Station& station_;
  std::array<bool, 2> offered_{};
};

Station::Station(const RadioImage& data, const LangText& t, StationOptions options, StationFrontEnd& frontEnd,
                 StationLog* log)
    : data_(data),
      t_(t),
      options_(std::move(options)),
      frontEnd_(frontEnd),
      log_(log),
      answers_(std::make_unique<SharedAnswers>()),
      wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Station::~Station() {
  for (auto& [id, job] : jobs_)
    if (job->thread.joinable()) job->thread.join();
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool Station::Taking() const { return !stopping_ && (options_.count <= 0 || started_ < options_.count); }

void Station::Apply(const std::vector<PortChange>& changes) {
  for (const PortChange& change : changes) {
    Port& port = ports_[change.path];
    if (change.kind == PortChange::Kind::kGone) {
      port.present = false;
      port.again = false;
      continue;
    }
    if (port.present) continue;  // told twice: still the same radio
    port.present = true;
    if (port.running)
      port.again = true;
    else if (Taking())
      Start(change.path);
  }
}

void Station::Start(const std::string& portName) {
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
  if (log_ != nullptr && log_->Append(row) != LogResult::kOk) logError_ = errno != 0 ? errno : EIO;
  status.finished = true;
  const bool good = row.result == StationResult::kWritten || row.result == StationResult::kVerified;
  status.stage = good ? RadioStage::kDone : RadioStage::kFailed;
  status.row = std::move(row);
  report(status);
  job.finished = true;
  const std::uint64_t one = 1;
  // The counter cannot overflow from a handful of radios, and a failed write would mean a
  // closed descriptor: the destructor joins the thread all the same.
  if (::write(wakeFd_, &one, sizeof one) < 0) return;
}

void Station::Reap() {
  std::uint64_t count = 0;
  if (::read(wakeFd_, &count, sizeof count) < 0 && errno != EAGAIN) return;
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
    it = jobs_.erase(it);
  }
  for (const std::string& port : again)
    if (Taking()) Start(port);
}

}  // namespace qrt
