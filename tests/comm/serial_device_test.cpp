// The system's serial device (termios on Linux, a COM port on Windows) as the connection
// layer sees it: why a port did not open, and, given a radio on a port
// (QRT_TEST_RADIO_PORT, which scripts/windows-test sets to a Wine COM port on a Linux
// virtual radio), the protocol engine over it and a read that waits out its deadline.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "comm/op_connection.h"
#include "comm/program_session.h"
#include "comm/serial_port.h"
#include "lang/messages.h"
#include "portable.h"

namespace qrt {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SerialDevice, APortThatIsNotThereOrIsNoSerialLineIsNamedSo) {
  SerialPort port;
  port.SetPort(SerialPortOfNumber(250));
  EXPECT_EQ(port.Open(), CommResult::kOpenFailed);
  EXPECT_EQ(detail::PortOpenCause(port.OpenError()), msg::kPortMissing) << port.OpenError();

  const std::string dir = test::MakeTempDir("qrt_port_");
  ASSERT_FALSE(dir.empty());
  const std::string file = dir + "/not-a-port.dat";
  std::ofstream(file) << "plain file";
  port.SetPort(file);
  EXPECT_EQ(port.Open(), CommResult::kOpenFailed);
  EXPECT_EQ(detail::PortOpenCause(port.OpenError()), msg::kPortNotSerial) << port.OpenError();
  EXPECT_FALSE(port.IsOpen());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

class RadioOnAPort : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* port = std::getenv("QRT_TEST_RADIO_PORT");
    if (port == nullptr || *port == '\0') GTEST_SKIP() << "QRT_TEST_RADIO_PORT names no port with a radio";
    session_.Port().SetPort(port);
    ASSERT_EQ(session_.Port().Open(), CommResult::kOk) << "error " << session_.Port().OpenError();
  }
  ProgramSession session_;
};

TEST_F(RadioOnAPort, TheProtocolEngineReadsAndWritesThroughTheDevice) {
  ASSERT_EQ(session_.EnterProgramMode(), CommResult::kOk);
  std::uint8_t model[16];
  ASSERT_EQ(session_.Identify(model), CommResult::kOk);
  std::uint8_t block[16];
  for (int i = 0; i < 16; ++i) block[i] = static_cast<std::uint8_t>(0x30 + i);
  ASSERT_EQ(session_.WriteBlock(block, 0x5E0, 16), CommResult::kOk);
  std::uint8_t back[16] = {};
  ASSERT_EQ(session_.ReadBlock(back, 0x5E0, 16), CommResult::kOk);
  EXPECT_TRUE(std::equal(block, block + 16, back));
  EXPECT_EQ(session_.EndSession(), CommResult::kOk);
}

TEST_F(RadioOnAPort, AReadNobodyAnswersEndsAtItsDeadlineNotBefore) {
  // An idle radio says nothing to a stray byte outside a session.
  session_.Port().SetReadTimeout(300);
  ASSERT_EQ(session_.Port().WriteByte(0x00), CommResult::kOk);
  std::uint8_t b = 0;
  const auto asked = Clock::now();
  EXPECT_EQ(session_.Port().Read(&b, 1), CommResult::kTimeout);
  const auto waited = Clock::now() - asked;
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_LT(waited, std::chrono::seconds(5)) << "bounded by the deadline, not the system's default";
}

}  // namespace
}  // namespace qrt
