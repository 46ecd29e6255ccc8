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

RadioStart StartOf(MemoryClaim claim) {
  switch (claim) {
    case MemoryClaim::kClaimed: return RadioStart::kStarted;
    case MemoryClaim::kInUse: return RadioStart::kMemoryInUse;
    case MemoryClaim::kBad: return RadioStart::kBadMemoryFile;
  }
  return RadioStart::kBadMemoryFile;
}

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

VirtualRadio::~VirtualRadio() { Stop(); }

RadioStart VirtualRadio::Start() {
  if (Running()) return RadioStart::kAlreadyRunning;
  startError_.clear();
  if (config_.entryBaud <= 0 || (config_.serialDigits && !ValidDigits(*config_.serialDigits, 12)) ||
      (config_.readPassword && !ValidDigits(*config_.readPassword, 6)) ||
      (config_.overwritePassword && !ValidDigits(*config_.overwritePassword, 6)) || config_.firmware.size() > 7 ||
      config_.entryAckDelayMs < 0 || config_.adapterLatencyMs < 0 || config_.adapterLatencyMs > 1000) {
    startError_ = "bad configuration";
    return RadioStart::kBadConfig;
  }
  std::unique_lock fileLock(fileMu_, std::defer_lock);
  if (!config_.memoryFile.empty()) {
    // Another process may be writing the memory this moment: wait for it as for a port.
    fileLock.lock();
    const RadioStart locked = StartOf(memoryFile_.Lock(kMemoryWait, &startError_));
    if (locked != RadioStart::kStarted) return locked;
  }
  bool fromFile = false;
  if (!LoadOrCreateMemory(fromFile)) {
    memoryFile_.Unlock();
    return RadioStart::kBadMemoryFile;
  }
  const ImageBytes loaded = Memory();
  ApplyConfigToMemory();
  if (!line_.Open(startError_)) {
    memoryFile_.Unlock();
    return RadioStart::kNoLine;
  }
  line_.ClearStop();
  (void)state_.TakeChanged();
  if (!config_.memoryFile.empty()) {
    // Only what this start changed is written: saving an unchanged copy could undo what
    // another process wrote since.
    if (!fromFile || Memory() != loaded) SaveLocked();
    if (!config_.claimWhileRunning) memoryFile_.Unlock();
    fileLock.unlock();
  }
  thread_ = std::thread([this] {
    // Paced bytes leave at their wire times: a coarse timer would make every paced reply
    // late (Linux's default 50 us slack: about 1 % of a read's 16-byte blocks at 19200 baud).
    sys::UseFineTimers();
    Serve();
  });
  return RadioStart::kStarted;
}

bool VirtualRadio::Stop() {
  if (!thread_.joinable()) return true;
  line_.RequestStop();
  thread_.join();
  line_.Close();
  if (config_.memoryFile.empty()) return true;
  bool saved = true;
  if (state_.TakeChanged()) saved = SaveMemory();
  std::lock_guard lk(fileMu_);
  memoryFile_.Unlock();
  return saved;
}

RadioStart VirtualRadio::Claim(std::chrono::milliseconds wait) {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return RadioStart::kStarted;
  std::lock_guard lk(fileMu_);
  const RadioStart locked = StartOf(memoryFile_.Lock(wait, &startError_));
  if (locked != RadioStart::kStarted) return locked;
  ImageBytes m{};
  bool exists = false;
  if (!memoryFile_.Load(m, exists, &startError_)) {
    memoryFile_.Unlock();
    return RadioStart::kBadMemoryFile;
  }
  if (exists) state_.SetMemory(m);
  return RadioStart::kStarted;
}

void VirtualRadio::Release() {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return;
  std::lock_guard lk(fileMu_);
  if (state_.TakeChanged() && !SaveLocked()) state_.MarkChanged();
  memoryFile_.Unlock();
}

bool VirtualRadio::LoadOrCreateMemory(bool& fromFile) {
  const ModelRecord model = config_.model.value_or(DefaultModelRecord());
  const std::string serial = config_.serialDigits.value_or(kDefaultSerial);
  ImageBytes m{};
  fromFile = false;
  if (memoryFile_.Configured() && !memoryFile_.Load(m, fromFile, &startError_)) return false;
  state_.SetMemory(fromFile ? m : MakeFactoryMemory(model, serial));
  return true;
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
  if (!config_.memoryFile.empty()) SaveMemory();
}

bool VirtualRadio::SaveMemory() {
  if (config_.memoryFile.empty()) return false;
  std::lock_guard lk(fileMu_);
  const bool held = memoryFile_.Held();
  if (!held && memoryFile_.Lock(kMemoryWait, nullptr) != MemoryClaim::kClaimed) return false;
  const bool saved = SaveLocked();
  if (!held) memoryFile_.Unlock();
  return saved;
}

bool VirtualRadio::SaveLocked() {
  const ImageBytes m = Memory();
  if (!memoryFile_.Save(m)) return false;
  ++state_.Hold()->log.saves;
  return true;
}

std::array<std::uint8_t, 14> VirtualRadio::ProductInfo() const {
  return MakeProductInfo(config_.firmware, config_.productFlags, state_.Model());
}

}  // namespace qrt
