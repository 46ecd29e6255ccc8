/*
 * Joins the radio's end and the program's end of an in-memory line through one mutex and two
 * queues. The program's end, reached through InProcessDevice, attaches, sends bytes into toRadio_
 * stamped with the current settings, and reads from toProgram_. The radio's Receive takes toRadio_
 * whole, and its Send appends to toProgram_ only while the line is open and a device is attached.
 * Each queue has its own condition variable, which wakes the side waiting on it.
 */
#include "sim/in_process_line.h"

#include <algorithm>
#include <cerrno>

#include "comm/serial_port.h"

namespace qrt {
namespace {

// The program's end as a serial device: what the port opens for "virtual".
class InProcessDevice final : public SerialDevice {
 public:
  // The device shares ownership of the line, so the line lives as long as any device opened on it.
  explicit InProcessDevice(std::shared_ptr<InProcessLine> line) : line_(std::move(line)) {}
  // Closing in the destructor frees the program's end for the next device.
  ~InProcessDevice() override { Close(); }
  InProcessDevice(const InProcessDevice&) = delete;
  InProcessDevice& operator=(const InProcessDevice&) = delete;

  CommResult Open(const std::string&, OpenFailure& why) override {
    // Releasing any earlier attachment of this same device first keeps a reopen from finding the
    // line busy because of itself.
    Close();
    // One program at a time on the line, as on a cable.
    if (line_->Attach() != SimResult::kOk) {
      why.error = EBUSY;
      return CommResult::kOpenFailed;
    }
    attached_ = true;
    return CommResult::kOk;
  }
  void Close() override {
    if (attached_) line_->Detach();
    attached_ = false;
  }
  // Refused while not attached, or for settings SetLine rejects; in both cases the line keeps its
  // old settings.
  CommResult SetLine(int baud, char parity, int dataBits, int stopBits) override {
    if (!attached_ || line_->SetLine(baud, parity, dataBits, stopBits) != SimResult::kOk)
      return CommResult::kModeRefused;
    return CommResult::kOk;
  }
  // Never waits: the queue to the radio has no bound.
  CommResult Write(const std::uint8_t* data, std::size_t n) override {
    if (!attached_) return CommResult::kWriteFailed;
    line_->ProgramSend(data, n);
    return CommResult::kOk;
  }
  // Returns fewer than `n` bytes when the deadline passes, and 0 when not attached.
  std::size_t ReadUntil(std::uint8_t* data, std::size_t n, std::chrono::steady_clock::time_point deadline) override {
    return attached_ ? line_->ProgramReceive(data, n, deadline) : 0;
  }
  std::vector<std::uint8_t> PurgeInput() override {
    return attached_ ? line_->ProgramPurge() : std::vector<std::uint8_t>{};
  }
  // No break or framing counters: such a line counts as clean, as a pseudo-terminal does.
  bool LineIsClean() override { return attached_; }

 private:
  std::shared_ptr<InProcessLine> line_;
  bool attached_ = false;
};

}  // namespace

// The constructor is private and the object must be owned by a shared_ptr, because Connect calls
// shared_from_this.
std::shared_ptr<InProcessLine> InProcessLine::Make() { return std::shared_ptr<InProcessLine>(new InProcessLine()); }

// Always succeeds; `error` is left untouched.
SimResult InProcessLine::Open(std::string&) {
  const std::lock_guard lock(mu_);
  open_ = true;
  return SimResult::kOk;
}

void InProcessLine::Close() {
  {
    const std::lock_guard lock(mu_);
    open_ = false;
    toRadio_.clear();
    toProgram_.clear();
  }
  // Both sides are woken after the lock is released, so a waiter does not wake only to block on
  // the mutex.
  toRadioCv_.notify_all();
  toProgramCv_.notify_all();
}

// Reports the settings as they are now; bytes already queued keep the settings they were sent
// with.
SimResult InProcessLine::Settings(int& baud, bool& twoStop, bool& framingOk) const {
  const std::lock_guard lock(mu_);
  baud = baud_;
  twoStop = twoStop_;
  framingOk = framingOk_;
  return SimResult::kOk;
}

SimResult InProcessLine::Receive(std::deque<LineByte>& in, Clock::time_point deadline, const std::atomic<bool>& stop) {
  std::unique_lock lock(mu_);
  // Stop is checked before the queue, so a stop wins even over bytes that are waiting.
  toRadioCv_.wait_until(lock, deadline, [&] { return stop.load() || !toRadio_.empty(); });
  if (stop.load()) return SimResult::kStopped;
  if (toRadio_.empty()) return SimResult::kTimeout;
  in.insert(in.end(), toRadio_.begin(), toRadio_.end());
  toRadio_.clear();
  return SimResult::kOk;
}

// The deadline is ignored: the queue has no bound, so Send never times out.
SimResult InProcessLine::Send(const std::uint8_t* data, std::size_t n, Clock::time_point,
                              const std::atomic<bool>& stop) {
  {
    const std::lock_guard lock(mu_);
    if (stop.load()) return SimResult::kStopped;
    if (!open_) return SimResult::kLineFailed;
    // Bytes sent while no program has the port open are lost, as on a cable.
    if (attached_) toProgram_.insert(toProgram_.end(), data, data + n);
  }
  toProgramCv_.notify_all();
  return SimResult::kOk;
}

void InProcessLine::Wake() {
  // Taking the lock orders the stop flag before the waiter's check of it.
  { const std::lock_guard lock(mu_); }
  toRadioCv_.notify_all();
}

std::unique_ptr<SerialDevice> InProcessLine::Connect() { return std::make_unique<InProcessDevice>(shared_from_this()); }

SimResult InProcessLine::Attach() {
  const std::lock_guard lock(mu_);
  // A second device is refused while the first stays attached.
  if (attached_) return SimResult::kLineBusy;
  attached_ = true;
  // Whatever the radio sent to nobody is gone.
  toProgram_.clear();
  return SimResult::kOk;
}

void InProcessLine::Detach() {
  const std::lock_guard lock(mu_);
  attached_ = false;
  toProgram_.clear();
}

SimResult InProcessLine::SetLine(int baud, char parity, int dataBits, int stopBits) {
  // Values are checked before the lock is taken; a rejected call changes nothing.
  if (baud <= 0 || dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2)) return SimResult::kBadLineSettings;
  if (parity != 'N' && parity != 'E' && parity != 'O' && parity != 'M' && parity != 'S')
    return SimResult::kBadLineSettings;
  const std::lock_guard lock(mu_);
  baud_ = baud;
  twoStop_ = stopBits == 2;
  // Only 8 data bits with no parity counts as good framing: SetLine(9600, 'E', 8, 1) is accepted,
  // but framingOk becomes false.
  framingOk_ = dataBits == 8 && parity == 'N';
  return SimResult::kOk;
}

void InProcessLine::ProgramSend(const std::uint8_t* data, std::size_t n) {
  {
    const std::lock_guard lock(mu_);
    // Each byte carries the settings at the moment it was sent, so a change of speed affects only
    // the bytes sent after it.
    for (std::size_t i = 0; i < n; ++i) toRadio_.push_back({data[i], baud_, twoStop_, framingOk_});
  }
  toRadioCv_.notify_all();
}

std::size_t InProcessLine::ProgramReceive(std::uint8_t* data, std::size_t n, Clock::time_point deadline) {
  std::unique_lock lock(mu_);
  // Waits for all `n` bytes; at the deadline it hands over whatever part has arrived.
  toProgramCv_.wait_until(lock, deadline, [&] { return toProgram_.size() >= n; });
  const std::size_t got = std::min(n, toProgram_.size());
  std::copy_n(toProgram_.begin(), got, data);
  toProgram_.erase(toProgram_.begin(), toProgram_.begin() + static_cast<std::ptrdiff_t>(got));
  return got;
}

std::vector<std::uint8_t> InProcessLine::ProgramPurge() {
  const std::lock_guard lock(mu_);
  // The purged bytes are returned so the caller can see what was lost.
  std::vector<std::uint8_t> dropped(toProgram_.begin(), toProgram_.end());
  toProgram_.clear();
  return dropped;
}

}  // namespace qrt
