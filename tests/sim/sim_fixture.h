#pragma once
// A virtual radio with its memory file in a fresh temporary folder, and the program's half
// of the common exchanges written out byte by byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "pc_line.h"
#include "sim/virtual_radio.h"

namespace qrt::test {

inline constexpr std::uint8_t kAck = 0x06, kNak = 0x15, kSyn = 0x16;

inline std::string MakeTempDir() {
  std::string t = (std::filesystem::temp_directory_path() / "qrt-sim-XXXXXX").string();
  return mkdtemp(t.data()) ? t : std::string();
}

inline std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline std::uint8_t Sum8(const std::vector<std::uint8_t>& v, std::size_t from, std::size_t to) {
  return static_cast<std::uint8_t>(std::accumulate(v.begin() + from, v.begin() + to, 0u));
}

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    config_.memoryFile = dir_ + "/radio.bin";
  }
  void TearDown() override {
    radio_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  VirtualRadio& Start() {
    radio_ = std::make_unique<VirtualRadio>(config_);
    const SimResult rc = radio_->Start();
    EXPECT_EQ(rc, SimResult::kOk) << radio_->StartError();
    return *radio_;
  }
  std::unique_ptr<PcLine> Connect() {
    auto pc = std::make_unique<PcLine>(radio_->SlavePath());
    EXPECT_TRUE(pc->ok());
    return pc;
  }

  // The program's half of the exchanges (public: the fault table uses them).
 public:
  // "PROGRAM" (or "SRGURN ") at `baud`, SYN, the switch the program makes, ACK.
  static bool Enter(PcLine& pc, int baud = 9600, bool test = false) {
    pc.Set(baud);
    pc.Send(std::string(test ? "SRGURN " : "PROGRAM"));
    if (pc.Byte(300) != kSyn) return false;
    pc.Set(test ? 9600 : 19200);
    return pc.Byte(3000) == kAck;
  }
  // The pause the radio needs after its entry ACK, then STX, 48 bytes, the challenge (the
  // sum of bytes 32-43 XOR `keyWanted`) and ACK.
  static std::vector<std::uint8_t> Identify(PcLine& pc, std::uint8_t keyWanted = 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pc.Send({0x02});
    auto id = pc.Read(48);
    if (id.size() != 48) return {};
    pc.Send({static_cast<std::uint8_t>(Sum8(id, 32, 44) ^ keyWanted), kAck});
    if (pc.Byte() != kAck) return {};
    return id;
  }
  static bool EnterAndIdentify(PcLine& pc) { return Enter(pc) && Identify(pc).size() == 48; }

  // "S": the data (without the 4 header bytes) after the exchange ended with ACK.
  static std::vector<std::uint8_t> ReadBlock(PcLine& pc, std::uint16_t address, int length) {
    pc.Send({0x53, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
             static_cast<std::uint8_t>(length & 0xFF)});
    auto r = pc.Read(static_cast<std::size_t>(length) + 4);
    if (r.size() != static_cast<std::size_t>(length) + 4) return r.size() == 1 ? r : std::vector<std::uint8_t>{};
    pc.Send({kAck});
    if (pc.Byte() != kAck) return {};
    return {r.begin() + 4, r.end()};
  }
  // "X": the radio's one-byte answer, -1 for none.
  static int WriteBlock(PcLine& pc, std::uint16_t address, const std::vector<std::uint8_t>& data,
                        int timeoutMs = 1000) {
    std::vector<std::uint8_t> cmd(4 + data.size());
    cmd[0] = 0x58;
    cmd[1] = static_cast<std::uint8_t>(address >> 8);
    cmd[2] = static_cast<std::uint8_t>(address & 0xFF);
    cmd[3] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), cmd.begin() + 4);
    pc.Send(cmd);
    return pc.Byte(timeoutMs);
  }
  static int End(PcLine& pc) {
    pc.Send({0x45});
    return pc.Byte();
  }

 protected:
  // The radio's thread notices a session end just after its last byte.
  bool WaitForMode(VirtualRadio::Mode m) {
    for (int i = 0; i < 200; ++i) {
      if (radio_->CurrentMode() == m) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::string dir_;
  VirtualRadioConfig config_;
  std::unique_ptr<VirtualRadio> radio_;
};

}  // namespace qrt::test
