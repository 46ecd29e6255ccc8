#include "sim/virtual_port.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace qrt {

namespace {

// A termios device that opens the in-process radio's slave whatever name it is given.
class VirtualPortDevice : public SerialDevice {
 public:
  int Open(const std::string&) override {
    const std::string slave = VirtualRadioHost::Instance().SlavePath();
    if (slave.empty()) return 0;
    return inner_->Open(slave);
  }
  void Close() override { inner_->Close(); }
  int SetLine(int baud, char parity, int dataBits, int stopBits) override {
    return inner_->SetLine(baud, parity, dataBits, stopBits);
  }
  int Write(const std::uint8_t* data, std::size_t n) override { return inner_->Write(data, n); }
  std::size_t ReadUntil(std::uint8_t* data, std::size_t n, std::chrono::steady_clock::time_point deadline) override {
    return inner_->ReadUntil(data, n, deadline);
  }
  void PurgeInput() override { inner_->PurgeInput(); }
  int LineIsClean() override { return inner_->LineIsClean(); }
  int fd() const override { return inner_->fd(); }

 private:
  std::unique_ptr<SerialDevice> inner_ = MakeTermiosDevice();
};

}  // namespace

VirtualRadioHost& VirtualRadioHost::Instance() {
  static VirtualRadioHost host;
  return host;
}

VirtualRadioHost::~VirtualRadioHost() { Shutdown(); }

std::string VirtualRadioHost::DefaultMemoryFile() {
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') {
    base = x;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    base = std::string(home ? home : ".") + "/.local/share";
  }
  return base + "/qrt506m/virtual-radio.bin";
}

bool VirtualRadioHost::Configure(VirtualRadioConfig config) {
  std::lock_guard lk(mu_);
  if (radio_) return false;
  config_ = std::move(config);
  return true;
}

std::string VirtualRadioHost::SlavePath() {
  std::lock_guard lk(mu_);
  if (!radio_) {
    VirtualRadioConfig c = config_;
    if (c.memoryFile.empty()) c.memoryFile = DefaultMemoryFile();
    auto radio = std::make_unique<VirtualRadio>(std::move(c));
    if (radio->Start() != VirtualRadio::kStarted) {
      error_ = radio->StartError();
      return {};
    }
    error_.clear();
    radio_ = std::move(radio);
  }
  return radio_->SlavePath();
}

std::string VirtualRadioHost::Error() const {
  std::lock_guard lk(mu_);
  return error_;
}

VirtualRadio* VirtualRadioHost::Radio() {
  std::lock_guard lk(mu_);
  return radio_.get();
}

void VirtualRadioHost::Shutdown() {
  std::unique_ptr<VirtualRadio> r;
  {
    std::lock_guard lk(mu_);
    r = std::move(radio_);
  }
  if (r) r->Stop();
}

std::function<std::unique_ptr<SerialDevice>(const std::string&)> VirtualAwareFactory() {
  return [](const std::string& path) -> std::unique_ptr<SerialDevice> {
    if (path == kVirtualPort) return std::make_unique<VirtualPortDevice>();
    return MakeTermiosDevice();
  };
}

}  // namespace qrt
