// The virtual radio's factory memory, life cycle and thread-safe views. Its parts are in
// radio_line.cpp, memory_file.cpp and faults.cpp; the protocol it speaks is in
// radio_protocol.cpp and radio_test_mode.cpp.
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

int StartResultOf(MemoryClaim claim) {
  switch (claim) {
    case MemoryClaim::kClaimed: return VirtualRadio::kStarted;
    case MemoryClaim::kInUse: return VirtualRadio::kMemoryInUse;
    case MemoryClaim::kBad: return VirtualRadio::kBadMemoryFile;
  }
  return VirtualRadio::kBadMemoryFile;
}

}  // namespace

// ---- Memory contents -----------------------------------------------------------------

ModelRecord ModelRecordForIndex(int nameIndex) {
  ModelRecord r = DefaultModelRecord();
  const char* name = ModelName(nameIndex == 0 ? 0 : 1);
  for (std::size_t i = 0; i < model::Name.size && name && name[i]; ++i) r[i] = static_cast<std::uint8_t>(name[i]);
  return r;
}

std::array<std::uint8_t, 32> MakeSerialBlock(const ModelRecord& model, const std::string& digits) {
  std::array<std::uint8_t, 32> s{};
  s.fill(0xFF);
  for (std::size_t i = 0; i < model::Name.size; ++i) s[i] = model[i];
  const char* variant = ModelNameIndex(model) == 0 ? "V1" : "V2";
  for (std::size_t i = 0; variant[i]; ++i) s[12 + i] = static_cast<std::uint8_t>(variant[i]);
  for (std::size_t i = 0; i < digits.size() && i < 12; ++i) s[16 + i] = static_cast<std::uint8_t>(digits[i]);
  return s;
}

namespace {

constexpr const char* kDefaultSerial = "2204060157";

bool ValidDigits(const std::string& s, std::size_t maxLen) {
  return s.size() <= maxLen && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ImageBytes MakeFactoryMemory(const ModelRecord& model, const std::string& serialDigits) {
  RadioImage image;
  image.ClearImage();
  image.SetModel(model);
  image.InitDefaults(false);
  ImageBytes m = image.working;

  static constexpr char kIdentity[] = "QRT-506M";
  std::copy(kIdentity, kIdentity + 8, m.begin() + area::Identity.offset);

  // Alignment values of a radio fresh from the factory: near mid-scale, each a little off.
  std::array<std::uint8_t, 64> srgurn{};
  for (std::size_t i = 0; i < srgurn.size(); ++i) srgurn[i] = static_cast<std::uint8_t>(0x68 + (i * 37) % 61);
  std::copy(srgurn.begin(), srgurn.end(), m.begin() + area::Srgurn.offset);
  std::copy(srgurn.begin(), srgurn.end(), m.begin() + kFactorySrgurnCopy.offset);

  const auto serial = MakeSerialBlock(model, serialDigits);
  std::copy(serial.begin(), serial.end(), m.begin() + kSerialBlock.offset);
  return m;
}

// ---- Life cycle ----------------------------------------------------------------------

VirtualRadio::VirtualRadio(VirtualRadioConfig config)
    : config_(std::move(config)),
      line_(config_.entryBaud, config_.adapterLatencyMs,
            [this](Violation v, std::string detail) { Violate(v, std::move(detail)); }),
      memoryFile_(config_.memoryFile) {
  line_.SetPacing(config_.pace);
  SetFaults(config_.faults);
  // Challenge bytes differ between radios and runs.
  seed_ ^= static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
}

VirtualRadio::~VirtualRadio() { Stop(); }

int VirtualRadio::Start() {
  if (Running()) return kAlreadyRunning;
  startError_.clear();
  if (config_.entryBaud <= 0 || (config_.serialDigits && !ValidDigits(*config_.serialDigits, 12)) ||
      (config_.readPassword && !ValidDigits(*config_.readPassword, 6)) ||
      (config_.overwritePassword && !ValidDigits(*config_.overwritePassword, 6)) || config_.firmware.size() > 7 ||
      config_.entryAckDelayMs < 0 || config_.adapterLatencyMs < 0 || config_.adapterLatencyMs > 1000) {
    startError_ = "bad configuration";
    return kBadConfig;
  }
  std::unique_lock fileLock(fileMu_, std::defer_lock);
  if (!config_.memoryFile.empty()) {
    // Another process may be writing the memory this moment: wait for it as for a port.
    fileLock.lock();
    const int locked = StartResultOf(memoryFile_.Lock(kMemoryWait, &startError_));
    if (locked != kStarted) return locked;
  }
  bool fromFile = false;
  if (!LoadOrCreateMemory(fromFile)) {
    memoryFile_.Unlock();
    return kBadMemoryFile;
  }
  const ImageBytes loaded = Memory();
  ApplyConfigToMemory();
  if (!line_.Open(startError_)) {
    memoryFile_.Unlock();
    return kNoPty;
  }
  line_.ClearStop();
  dirty_.store(false);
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
  return kStarted;
}

bool VirtualRadio::Stop() {
  if (!thread_.joinable()) return true;
  line_.RequestStop();
  thread_.join();
  line_.Close();
  if (config_.memoryFile.empty()) return true;
  bool saved = true;
  if (dirty_.exchange(false)) saved = SaveMemory();
  std::lock_guard lk(fileMu_);
  memoryFile_.Unlock();
  return saved;
}

int VirtualRadio::Claim(std::chrono::milliseconds wait) {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return kStarted;
  std::lock_guard lk(fileMu_);
  const int locked = StartResultOf(memoryFile_.Lock(wait, &startError_));
  if (locked != kStarted) return locked;
  ImageBytes m{};
  bool exists = false;
  if (!memoryFile_.Load(m, exists, &startError_)) {
    memoryFile_.Unlock();
    return kBadMemoryFile;
  }
  if (exists) {
    std::lock_guard mk(mu_);
    memory_ = m;
  }
  return kStarted;
}

void VirtualRadio::Release() {
  if (config_.memoryFile.empty() || config_.claimWhileRunning) return;
  std::lock_guard lk(fileMu_);
  if (dirty_.exchange(false) && !SaveLocked()) dirty_.store(true);
  memoryFile_.Unlock();
}

bool VirtualRadio::LoadOrCreateMemory(bool& fromFile) {
  const ModelRecord model = config_.model.value_or(DefaultModelRecord());
  const std::string serial = config_.serialDigits.value_or(kDefaultSerial);
  ImageBytes m{};
  fromFile = false;
  if (memoryFile_.Configured() && !memoryFile_.Load(m, fromFile, &startError_)) return false;
  std::lock_guard lk(mu_);
  memory_ = fromFile ? m : MakeFactoryMemory(model, serial);
  return true;
}

void VirtualRadio::ApplyConfigToMemory() {
  std::lock_guard lk(mu_);
  auto* m = memory_.data();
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

ImageBytes VirtualRadio::Memory() const {
  std::lock_guard lk(mu_);
  return memory_;
}

void VirtualRadio::SetMemory(const ImageBytes& m) {
  {
    std::lock_guard lk(mu_);
    memory_ = m;
  }
  // The memory file is the radio's memory for every process: what is set here must be
  // there, or the next connection's claim would load the old contents again.
  if (!config_.memoryFile.empty()) SaveMemory();
}

RadioLog VirtualRadio::Log() const {
  std::lock_guard lk(mu_);
  return log_;
}

void VirtualRadio::ClearLog() {
  std::lock_guard lk(mu_);
  log_ = RadioLog{};
}

void VirtualRadio::SetFaults(const std::vector<Fault>& faults) { faults_.Set(faults); }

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
  std::lock_guard lk(mu_);
  ++log_.saves;
  return true;
}

std::array<std::uint8_t, 14> VirtualRadio::ProductInfo() const {
  std::array<std::uint8_t, 14> p{};
  p.fill(0xFF);
  std::string fw = config_.firmware;
  if (fw.empty()) {
    ModelRecord model;
    {
      std::lock_guard lk(mu_);
      std::copy(memory_.begin() + area::ModelRecord.offset, memory_.begin() + area::ModelRecord.end(), model.begin());
    }
    fw = ModelNameIndex(model) == 0 ? "1.40" : "2.00";
  }
  for (std::size_t i = 0; i < 7; ++i) p[i] = i < fw.size() ? static_cast<std::uint8_t>(fw[i]) : 0x20;
  p[10] = config_.productFlags;
  return p;
}

// ---- Recording -----------------------------------------------------------------------

void VirtualRadio::Violate(Violation v, std::string detail) {
  if (config_.onEvent) config_.onEvent(std::string("violation ") + ViolationName(v) + ": " + detail);
  std::lock_guard lk(mu_);
  log_.violations.push_back({v, std::move(detail)});
}

void VirtualRadio::Served(std::string what) {
  if (config_.onEvent) config_.onEvent(what);
  std::lock_guard lk(mu_);
  log_.commands.push_back(std::move(what));
}

}  // namespace qrt
