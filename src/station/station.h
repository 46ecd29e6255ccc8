#pragma once
// The programming station: radios are programmed as their ports appear. Each radio runs on
// a thread and a connection of its own, so that a box of radios takes the time of one; a
// radio that stays plugged in is handled once, and again only after it was unplugged and
// plugged back. The front end (the command-line tool's poll loop, the desktop window's
// socket notifiers) feeds port changes in and waits on WakeFd for radios that finished;
// every call below is made on that one thread.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comm/operations.h"
#include "comm/port_watcher.h"
#include "model/radio_image.h"
#include "station/station_log.h"
#include "station/station_radio.h"
#include "util/wake_signal.h"

namespace qrt {

class LangText;

// A session and a front end's answers for one radio. The radio's operations run on its own
// thread, so the front end's OperationUi must be usable from there.
class StationLink {
 public:
  StationLink() = default;
  virtual ~StationLink() = default;
  StationLink(const StationLink&) = delete;
  StationLink& operator=(const StationLink&) = delete;
  virtual ProgramSession& Session() = 0;
  virtual OperationUi& Ui() = 0;
};

class StationFrontEnd {
 public:
  StationFrontEnd() = default;
  virtual ~StationFrontEnd() = default;
  StationFrontEnd(const StationFrontEnd&) = delete;
  StationFrontEnd& operator=(const StationFrontEnd&) = delete;
  // The session for a radio on `port` (called on the front end's thread).
  virtual std::unique_ptr<StationLink> Connect(const std::string& port) = 0;
  // A radio's stage, progress or end changed; called on the radio's thread. Its row is in
  // the log before the update that says finished.
  virtual void Update(const RadioStatus& status) = 0;
};

struct StationOptions {
  bool verify = false;
  std::string backupDir;  // empty: no backups
  int count = 0;          // stop after this many radios; 0: no limit
  // The data carries passwords and the user agreed to write them (the question of every
  // write, asked once for the station).
  bool passwordsConfirmed = false;
  // The radio history (must outlive the station); null: none.
  HistoryStore* history = nullptr;
};

class Station {
 public:
  // `data` and `log` (which may be null) must outlive the station.
  Station(const RadioImage& data, const LangText& t, StationOptions options, StationFrontEnd& frontEnd,
          StationLog* log);
  // Waits for every radio in progress.
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // Ports that appeared or went (a watcher's Present() at the start, then its changes).
  void Apply(const std::vector<PortChange>& changes);
  // Raised when a radio has finished; Reap then takes it in. WakeFd is its descriptor on
  // Linux.
  [[nodiscard]] const WakeSignal& FinishedSignal() const { return wake_; }
  [[nodiscard]] int WakeFd() const { return wake_.Fd(); }
  void Reap();
  // No radio more is started; those in progress finish.
  void StopTaking() { stopping_ = true; }
  // Radios in progress are broken off as a failure would end them (the write's message
  // says what a half-written radio holds).
  void BreakOff() { breakOff_ = true; }

  [[nodiscard]] int Running() const { return static_cast<int>(jobs_.size()); }
  // New radios are taken: not stopped, the count not reached, the log not failed.
  [[nodiscard]] bool Taking() const;
  // Nothing in progress, and nothing more will be started.
  [[nodiscard]] bool Done() const { return jobs_.empty() && !Taking(); }
  // A log row could not be written, or the log was deleted or replaced: from then on no
  // radio is taken. LogFailureBox says so, for the front end to show at once.
  [[nodiscard]] bool LogFailed() const { return logFailure_.load() != 0; }
  [[nodiscard]] MessageBox LogFailureBox() const;

 private:
  // A device reached under a name: its device number (a serial port), else its inode.
  using DeviceId = std::pair<unsigned long long, unsigned long long>;
  struct Port {
    bool present = false;
    bool running = false;
    bool again = false;  // unplugged and plugged back while its radio was in progress
    std::optional<DeviceId> device;
    std::string firstName;  // set: a second name of the radio handled under this port
    // Refused over the read (1) or overwrite (2) password, which had this generation (0:
    // none was given); taken again once a later password is accepted.
    int passwordRefused = 0;
    int refusedGeneration = 0;
  };
  struct Job {
    std::string port;
    std::unique_ptr<StationLink> link;
    std::thread thread;
    std::atomic<bool> finished{false};
    int passwordRefused = 0, refusedGeneration = 0;  // as Port, once finished
  };
  class RadioUi;
  struct SharedAnswers;

  void Start(const std::string& port);
  void Run(Job& job, RadioStatus status);
  // The row of a second name of a radio that is handled under `firstName`.
  void LogSecondName(const std::string& port, const std::string& firstName);
  void CheckLog(StationResult r, int err);
  void RetakeRefused();
  void Wake() const;

  const RadioImage& data_;
  const LangText& t_;
  StationOptions options_;
  StationFrontEnd& frontEnd_;
  StationLog* log_;
  std::unique_ptr<SharedAnswers> answers_;
  mutable WakeSignal wake_;  // raised from const paths too: a raise changes no state of the station
  std::map<std::string, Port> ports_;
  std::map<int, std::unique_ptr<Job>> jobs_;
  int nextId_ = 1;
  int started_ = 0;
  bool stopping_ = false;
  std::atomic<bool> breakOff_{false};
  // 0, or kReplaced / kCannotWrite with its errno value.
  std::atomic<int> logFailure_{0};
  std::atomic<int> logErrno_{0};
};

}  // namespace qrt
