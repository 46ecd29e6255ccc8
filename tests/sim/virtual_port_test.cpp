// The in-process radio behind the port name "virtual", driven by the program's own protocol
// engine: through a pseudo-terminal on Linux, through the in-process line on Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "comm/program_session.h"
#include "model/adjust_items.h"
#include "model/layout.h"
#include "portable.h"
#include "sim/memory_file.h"
#include "sim/virtual_port.h"
#include "sim/virtual_radio.h"

namespace qrt::test {
namespace {

using enum CommResult;

// ---- The protocol engine against the radio ---------------------------------------------

class VirtualPortTest : public ::testing::Test {
 protected:
  // The host is a single shared instance, so it is shut down first to drop any radio left by an
  // earlier test, then configured with this test's memory file. The device factory that knows
  // kVirtualPort is set before SetPort and Open, which connect to the host's radio.
  void SetUp() override {
    dir_ = MakeTempDir("qrt_vport_");
    ASSERT_FALSE(dir_.empty());
    memoryFile_ = dir_ + "/radio.bin";
    VirtualRadioConfig c;
    c.memoryFile = memoryFile_;
    VirtualRadioHost::Instance().Shutdown();
    ASSERT_EQ(VirtualRadioHost::Instance().Configure(c), SimResult::kOk);
    session_.Port().SetDeviceFactory(VirtualAwareFactory());
    session_.Port().SetPort(kVirtualPort);
    ASSERT_EQ(session_.Port().Open(), CommResult::kOk) << VirtualRadioHost::Instance().Error();
  }
  // The port is closed before the host shuts down its radio.
  void TearDown() override {
    session_.Port().Close();
    VirtualRadioHost::Instance().Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream f(std::filesystem::path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::string dir_, memoryFile_;
  ProgramSession session_;
};

// A whole programming session through ProgramSession. The identify data is compared by its first 8
// characters, a 16-byte block at 0x5E0 reads back as written, and the 256-byte read and the
// checksum succeed. After EndSession, the radio's log holds no violations and the memory file
// already holds 0xA0 at 0x5E0.
TEST_F(VirtualPortTest, ProgramSessionReadsAndWritesTheInProcessRadio) {
  ASSERT_EQ(session_.EnterProgramMode(), kOk);
  std::uint8_t model[16];
  ASSERT_EQ(session_.Identify(model), kOk);
  EXPECT_EQ(std::string(model, model + 8), "LMV 5130");
  std::uint8_t product[14];
  ASSERT_EQ(session_.ReadProductInfo(product), kOk);
  std::uint8_t serial[32];
  ASSERT_EQ(session_.ReadSerialNumber(serial), kOk);

  std::uint8_t block[16];
  for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(0xA0 + i);
  ASSERT_EQ(session_.WriteBlock(block, 0x5E0, 16), kOk);
  std::uint8_t back[16] = {};
  ASSERT_EQ(session_.ReadBlock(back, 0x5E0, 16), kOk);
  EXPECT_TRUE(std::equal(block, block + 16, back));
  std::uint8_t big[256];
  EXPECT_EQ(session_.ReadBlock(big, 0x000, 256), kOk);
  std::uint8_t sum[2];
  EXPECT_EQ(session_.ReadChecksum(sum), kOk);
  ASSERT_EQ(session_.EndSession(), kOk);

  VirtualRadio* radio = VirtualRadioHost::Instance().Radio();
  ASSERT_NE(radio, nullptr);
  const RadioLog log = radio->Log();
  // gtest builds the streamed message only when the check fails, that is when violations is not
  // empty, so front() is only reached with an element present.
  EXPECT_TRUE(log.violations.empty()) << ViolationName(log.violations.front().kind) << ": "
                                      << log.violations.front().detail;
  EXPECT_EQ(ReadFileBytes(memoryFile_)[0x5E0], 0xA0);
}

// `mem` is taken before any write, so the test pairs, band limits and factory srgurn copy are
// compared with the memory as it was. An item set to 0x56 and stepped by -3 reads back 0x53.
TEST_F(VirtualPortTest, TestModeAndSrgurnThroughTheProtocolEngine) {
  ASSERT_EQ(session_.EnterTestMode(), kOk);
  const ImageBytes mem = VirtualRadioHost::Instance().Radio()->Memory();
  std::uint8_t pair[8];
  ASSERT_EQ(session_.SelectTestChannel(0, pair), kOk);
  EXPECT_TRUE(std::equal(pair, pair + 8, mem.begin() + area::TestPairs.offset));
  std::uint8_t limits[24];
  ASSERT_EQ(session_.ReadBandLimits(limits), kOk);
  EXPECT_TRUE(std::equal(limits, limits + 24, mem.begin() + area::Alignment.offset));
  const AdjustItem& item = AdjustModelFor(ModelRecordForIndex(1))->items[0];
  EXPECT_EQ(session_.AdjustStart(item.code), kOk);
  EXPECT_EQ(session_.AdjustSet(item.code, 0x56, false), kOk);
  EXPECT_EQ(session_.AdjustStep(item.code, -3, false), kOk);
  int value = 0;
  ASSERT_EQ(session_.AdjustRead(item.code, value, false), kOk);
  EXPECT_EQ(value, 0x53);
  EXPECT_EQ(session_.AdjustStop(item.code), kOk);
  EXPECT_EQ(session_.Transmit(true), kOk);
  EXPECT_EQ(session_.Transmit(false), kOk);
  EXPECT_EQ(session_.EndTestMode(), kOk);

  // Test mode has ended, so the port is closed and reopened before entering programming mode on
  // the same radio.
  session_.Port().Close();
  ASSERT_EQ(session_.Port().Open(), CommResult::kOk);
  ASSERT_EQ(session_.EnterProgramMode(), kOk);
  std::uint8_t model[16];
  ASSERT_EQ(session_.Identify(model), kOk);
  std::uint8_t srgurn[64];
  for (int i = 0; i < 64; ++i) srgurn[i] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(session_.WriteSrgurn(srgurn), kOk);
  std::uint8_t back[64] = {};
  ASSERT_EQ(session_.ReadSrgurn(back), kOk);
  EXPECT_TRUE(std::equal(srgurn, srgurn + 64, back));
  ASSERT_EQ(session_.RestoreSrgurn(), kOk);
  ASSERT_EQ(session_.ReadSrgurn(back), kOk);
  // RestoreSrgurn must return the 64 bytes to the factory copy, undoing the 0..63 pattern written
  // just before.
  EXPECT_TRUE(std::equal(back, back + 64, mem.begin() + kFactorySrgurnCopy.offset)) << "the factory copy came back";
  EXPECT_EQ(session_.EndSession(), kOk);
  EXPECT_TRUE(VirtualRadioHost::Instance().Radio()->Log().violations.empty());
}

// While session_ holds the port, a second session's Open fails with EBUSY. Once the first closes
// it, the second runs a whole session.
TEST_F(VirtualPortTest, ASecondProgramFindsThePortInUseUntilTheFirstClosesIt) {
  ProgramSession other;
  other.Port().SetDeviceFactory(VirtualAwareFactory());
  other.Port().SetPort(kVirtualPort);
  EXPECT_EQ(other.Port().Open(), CommResult::kOpenFailed);
  EXPECT_EQ(other.Port().OpenError(), EBUSY) << "shown as a port in use by another program";
  session_.Port().Close();
  ASSERT_EQ(other.Port().Open(), CommResult::kOk);
  ASSERT_EQ(other.EnterProgramMode(), kOk);
  std::uint8_t model[16];
  EXPECT_EQ(other.Identify(model), kOk);
  EXPECT_EQ(other.EndSession(), kOk);
}

}  // namespace
}  // namespace qrt::test
