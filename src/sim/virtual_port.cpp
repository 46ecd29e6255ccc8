/*
 * Makes the port name kVirtualPort reach a single in-process virtual radio. VirtualRadioHost owns
 * that radio under mu_ and starts it lazily, with the stored config, on the first SlavePath call.
 * A VirtualPortDevice opens in a fixed order: it gets the slave path, claims the radio's memory
 * file, then connects and opens the inner device. Close gives the claim back. VirtualAwareFactory
 * hands out this device only for kVirtualPort and the system serial device for any other path.
 */
#include "sim/virtual_port.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "util/user_folders.h"

namespace qrt {

namespace {

// A device that opens the in-process radio's line whatever name it is given.
// The radio's memory is taken for as long as the port is open, as a cable is, so that two
// programs on "virtual" take turns instead of each undoing what the other wrote.
constexpr std::chrono::milliseconds kClaimWait{5000};

// Every call is forwarded to inner_; without one, each returns its failure value: kModeRefused,
// kWriteFailed, 0, an empty vector, false or -1.
class VirtualPortDevice final : public SerialDevice {
 public:
  VirtualPortDevice() = default;
  ~VirtualPortDevice() override { Close(); }
  VirtualPortDevice(const VirtualPortDevice&) = delete;
  VirtualPortDevice& operator=(const VirtualPortDevice&) = delete;
  // The path argument is ignored; the host's slave path is opened instead. Failures map
  // kMemoryInUse to EBUSY and everything else to EIO.
  CommResult Open(const std::string&, OpenFailure& why) override {
    // Closing first means a reopen releases any claim the previous open still holds.
    Close();
    VirtualRadioHost& host = VirtualRadioHost::Instance();
    const std::string slave = host.SlavePath();
    if (slave.empty()) {
      why.error = host.ErrorCode() == SimResult::kMemoryInUse ? EBUSY : EIO;
      why.text = host.Error();
      return CommResult::kOpenFailed;
    }
    std::string claimError;
    if (const SimResult r = host.Claim(kClaimWait, &claimError); r != SimResult::kOk) {
      why.error = r == SimResult::kMemoryInUse ? EBUSY : EIO;
      why.text = claimError;
      return CommResult::kOpenFailed;
    }
    claimed_ = true;
    inner_ = host.Connect();
    // A null device means no radio is running; why.text is left as the caller passed it.
    if (!inner_) why.error = EIO;
    if (!inner_ || inner_->Open(slave, why) != CommResult::kOk) {
      // Close undoes the claim taken above, so a failed open never keeps the memory file.
      Close();
      return CommResult::kOpenFailed;
    }
    return CommResult::kOk;
  }
  void Close() override {
    if (inner_) inner_->Close();
    // claimed_ makes Release follow only a successful Claim, and a second Close, as from the
    // destructor, does nothing more.
    if (claimed_) VirtualRadioHost::Instance().Release();
    claimed_ = false;
  }
  CommResult SetLine(int baud, char parity, int dataBits, int stopBits) override {
    return inner_ ? inner_->SetLine(baud, parity, dataBits, stopBits) : CommResult::kModeRefused;
  }
  CommResult Write(const std::uint8_t* data, std::size_t n) override {
    return inner_ ? inner_->Write(data, n) : CommResult::kWriteFailed;
  }
  std::size_t ReadUntil(std::uint8_t* data, std::size_t n, std::chrono::steady_clock::time_point deadline) override {
    return inner_ ? inner_->ReadUntil(data, n, deadline) : 0;
  }
  std::vector<std::uint8_t> PurgeInput() override {
    return inner_ ? inner_->PurgeInput() : std::vector<std::uint8_t>{};
  }
  bool LineIsClean() override { return inner_ && inner_->LineIsClean(); }
  int fd() const override { return inner_ ? inner_->fd() : -1; }

 private:
  std::unique_ptr<SerialDevice> inner_;
  bool claimed_ = false;
};

}  // namespace

VirtualRadioHost& VirtualRadioHost::Instance() {
  static VirtualRadioHost host;
  return host;
}

VirtualRadioHost::~VirtualRadioHost() { Shutdown(); }

std::string VirtualRadioHost::DefaultMemoryFile() { return UserDataFolder() + "/virtual-radio.bin"; }

SimResult VirtualRadioHost::Configure(VirtualRadioConfig config) {
  std::lock_guard lk(mu_);
  if (radio_) return SimResult::kAlreadyRunning;
  config_ = std::move(config);
  return SimResult::kOk;
}

std::string VirtualRadioHost::SlavePath() {
  std::lock_guard lk(mu_);
  if (!radio_) {
    VirtualRadioConfig c = config_;
    if (c.memoryFile.empty()) c.memoryFile = DefaultMemoryFile();
    // The memory is taken around each connection (Claim), not for the program's life.
    c.claimWhileRunning = false;
    auto radio = std::make_unique<VirtualRadio>(std::move(c));
    // On failure the new radio is destroyed and radio_ stays null, so the next SlavePath tries a
    // fresh start while Error and ErrorCode report this one.
    if (const SimResult r = radio->Start(); r != SimResult::kOk) {
      error_ = radio->StartError();
      errorCode_ = r;
      return {};
    }
    error_.clear();
    errorCode_ = SimResult::kOk;
    radio_ = std::move(radio);
  }
  return radio_->SlavePath();
}

SimResult VirtualRadioHost::ErrorCode() const {
  std::lock_guard lk(mu_);
  return errorCode_;
}

std::string VirtualRadioHost::Error() const {
  std::lock_guard lk(mu_);
  return error_;
}

std::unique_ptr<SerialDevice> VirtualRadioHost::Connect() {
  std::lock_guard lk(mu_);
  return radio_ ? radio_->Connect() : nullptr;
}

VirtualRadio* VirtualRadioHost::Radio() {
  std::lock_guard lk(mu_);
  return radio_.get();
}

SimResult VirtualRadioHost::Claim(std::chrono::milliseconds wait, std::string* why) {
  // mu_ stays held while radio_->Claim waits, up to 5000 ms from a port open, so other host calls
  // block meanwhile.
  std::lock_guard lk(mu_);
  if (!radio_) return SimResult::kBadConfig;
  const SimResult r = radio_->Claim(wait);
  if (r != SimResult::kOk && why != nullptr) *why = radio_->StartError();
  return r;
}

void VirtualRadioHost::Release() {
  std::lock_guard lk(mu_);
  if (radio_) radio_->Release();
}

void VirtualRadioHost::Shutdown() {
  // radio_ is emptied under the lock, so the next SlavePath starts a new radio; the thread join
  // and save in Stop then run without mu_ held.
  std::unique_ptr<VirtualRadio> r;
  {
    std::lock_guard lk(mu_);
    r = std::move(radio_);
  }
  // Nobody is left to tell of a memory that could not be saved: the file keeps what it had.
  if (r) (void)r->Stop();
}

std::function<std::unique_ptr<SerialDevice>(const std::string&)> VirtualAwareFactory() {
  return [](const std::string& path) -> std::unique_ptr<SerialDevice> {
    // Only the exact name matches; any other path goes to the system device.
    if (path == kVirtualPort) return std::make_unique<VirtualPortDevice>();
    return MakeSerialDevice();
  };
}

}  // namespace qrt
