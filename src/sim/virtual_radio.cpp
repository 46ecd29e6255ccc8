// The virtual radio's life cycle, its memory file and the thread-safe views. Its parts are
// in radio_line.cpp, memory_file.cpp, faults.cpp and radio_state.cpp; the protocols it
// speaks are in program_protocol.cpp and test_mode_protocol.cpp, and its thread in
// radio_serve.cpp.
#include "sim/virtual_radio.h"

#include <algorithm>

#include "model/data_password.h"
#include "model/model_info.h"
#include "sim/radio_wire.h"
#include "util/sys.h"

namespace qrt {

using namespace sim_wire;

namespace {
// How long a start or a save waits for another process's use of the memory file.
constexpr std::chrono::milliseconds kMemoryWait{5000};

constexpr const char* kDefaultSerial = "2204060157";

bool ValidDigits(const std::string& s, std::size_t maxLen) {
  return s.size() <= maxLen && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- Life cycle ----------------------------------------------------------------------

VirtualRadio::VirtualRadio(VirtualRadioConfig config)
    : config_(std::move(config)),
      state_(config_.onEvent),
      line_(config_.entryBaud, config_.adapterLatencyMs,
            [this](Violation v, std::string detail) { state_.Violate(v, std::move(detail)); }),
      program_(config_, line_, state_, [this] { return KeepMemory(); }),
      testMode_(line_, state_, program_),
      memoryFile_(config_.memoryFile) {
  line_.SetPacing(config_.pace);
  SetFaults(config_.faults);
}

VirtualRadio::~VirtualRadio() { (void)Stop(); }

SimResult VirtualRadio::Start() {
  if (Running()) return SimResult::kAlreadyRunning;
  startError_.clear();
  if (config_.entryBaud <= 0 || (config_.serialDigits && !ValidDigits(*config_.serialDigits, 12)) ||
      (config_.readPassword && !ValidDigits(*config_.readPassword, 6)) ||
      (config_.overwritePassword && !ValidDigits(*config_.overwritePassword, 6)) || config_.firmware.size() > 7 ||
      config_.entryAckDelayMs < 0 || config_.adapterLatencyMs < 0 || config_.adapterLatencyMs > 1000) {
    startError_ = "bad configuration";
    return SimResult::kBadConfig;
  }
  std::unique_lock fileLock(fileMu_, std::defer_lock);
  if (!config_.memoryFile.empty()) {
    // Another process may be writing the memory this moment: wait for it as for a port.
    fileLock.lock();
    const SimResult locked = memoryFile_.Lock(kMemoryWait, &startError_);
    if (locked != SimResult::kOk) return locked;
  }
  bool fromFile = false;
  if (const SimResult loaded = LoadOrCreateMemory(fromFile); loaded != SimResult::kOk) {
    memoryFile_.Unlock();
    return loaded;
  }
  const ImageBytes loaded = Memory();
  ApplyConfigToMemory();
  if (const SimResult opened = line_.Open(startError_); opened != SimResult::kOk) {
    memoryFile_.Unlock();
    return opened;
  }
  line_.ClearStop();
  (void)state_.TakeChanged();
  if (!config_.memoryFile.empty()) {
    // Only what this start changed is written: saving an unchanged copy could undo what
    // another process wrote since.
    if (!fromFile || Memory() != loaded) (void)SaveLocked();
    if (!config_.claimWhileRunning) memoryFile_.Unlock();
    fileLock.unlock();
  }
  thread_ = std::thread([this] {
    // Paced bytes leave at their wire times: a coarse timer would make every paced reply
    // late (Linux's default 50 us slack: about 1 % of a read's 16-byte blocks at 19200 baud).
    sys::UseFineTimers();
    Serve();
  });
  return SimResult::kOk;
}

SimResult VirtualRadio::Stop() {
  if (!thread_.joinable()) return SimResult::kOk;
  line_.RequestStop();
  thread_.join();
  line_.Close();
  if (config_.memoryFile.empty()) return SimResult::kOk;
  SimResult saved = SimResult::kOk;
  if (state_.TakeChanged()) saved = SaveMemory();
  std::lock_guard lk(fileMu_);
  memoryFile_.Unlock();
  return saved;
}

SimResult VirtualRadio::Claim(std::chrono::milliseconds wait) {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return SimResult::kOk;
  std::lock_guard lk(fileMu_);
  const SimResult locked = memoryFile_.Lock(wait, &startError_);
  if (locked != SimResult::kOk) return locked;
  ImageBytes m{};
  bool exists = false;
  if (const SimResult loaded = memoryFile_.Load(m, exists, &startError_); loaded != SimResult::kOk) {
    memoryFile_.Unlock();
    return loaded;
  }
  if (exists) state_.SetMemory(m);
  return SimResult::kOk;
}

void VirtualRadio::Release() {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return;
  std::lock_guard lk(fileMu_);
  if (state_.TakeChanged() && SaveLocked() != SimResult::kOk) state_.MarkChanged();
  memoryFile_.Unlock();
}

SimResult VirtualRadio::LoadOrCreateMemory(bool& fromFile) {
  const ModelRecord model = config_.model.value_or(DefaultModelRecord());
  const std::string serial = config_.serialDigits.value_or(kDefaultSerial);
  ImageBytes m{};
  fromFile = false;
  if (memoryFile_.Configured()) {
    if (const SimResult loaded = memoryFile_.Load(m, fromFile, &startError_); loaded != SimResult::kOk) return loaded;
  }
  state_.SetMemory(fromFile ? m : MakeFactoryMemory(model, serial));
  return SimResult::kOk;
}

void VirtualRadio::ApplyConfigToMemory() {
  const auto held = state_.Hold();
  auto* m = held->memory.data();
  if (config_.model) std::copy(config_.model->begin(), config_.model->end(), m + area::ModelRecord.offset);
  if (config_.serialDigits) {
    ModelRecord model;
    std::copy(m + area::ModelRecord.offset, m + area::ModelRecord.end(), model.begin());
    const auto s = MakeSerialBlock(model, *config_.serialDigits);
    std::copy(s.begin(), s.end(), m + kSerialBlock.offset);
  }
  if (config_.readPassword) {
    const auto p = PackPassword(*config_.readPassword);
    std::copy(p.begin(), p.end(), m + area::ReadPassword.offset);
  }
  if (config_.overwritePassword) {
    const auto p = PackPassword(*config_.overwritePassword);
    std::copy(p.begin(), p.end(), m + area::OverwritePassword.offset);
  }
  std::uint8_t* rec = m + area::ModelRecord.offset;
  SetBits(rec, model::NoReadPassword, AllFF(m + area::ReadPassword.offset, 3) ? 1 : 0);
  SetBits(rec, model::NoOverwritePassword, AllFF(m + area::OverwritePassword.offset, 3) ? 1 : 0);
}

// ---- Thread-safe views ---------------------------------------------------------------

void VirtualRadio::SetMemory(const ImageBytes& m) {
  state_.SetMemory(m);
  // The memory file is the radio's memory for every process: what is set here must be
  // there, or the next connection's claim would load the old contents again.
  if (!config_.memoryFile.empty()) (void)SaveMemory();
}

SimResult VirtualRadio::SaveMemory() {
  if (config_.memoryFile.empty()) return SimResult::kNoMemoryFile;
  std::lock_guard lk(fileMu_);
  const bool held = memoryFile_.Held();
  if (!held) {
    if (const SimResult locked = memoryFile_.Lock(kMemoryWait, nullptr); locked != SimResult::kOk) return locked;
  }
  const SimResult saved = SaveLocked();
  if (!held) memoryFile_.Unlock();
  return saved;
}

SimResult VirtualRadio::SaveLocked() {
  const ImageBytes m = Memory();
  if (const SimResult saved = memoryFile_.Save(m); saved != SimResult::kOk) return saved;
  ++state_.Hold()->log.saves;
  return SimResult::kOk;
}

std::array<std::uint8_t, 14> VirtualRadio::ProductInfo() const {
  return MakeProductInfo(config_.firmware, config_.productFlags, state_.Model());
}

}  // namespace qrt
