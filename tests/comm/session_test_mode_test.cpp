/*
 * Tests ProgramSession's test-mode commands against a scripted radio on a pseudo-terminal. Each
 * test sets the port's read timeout, then calls Exchange with two things: a script for the radio's
 * side, which expects bytes, replies and may record failures, and a call into the session. The
 * script's errors are checked once the call has returned. Entry is checked for the rate of each
 * request, the delay before the switch and the timeout it leaves. A table drives each other
 * command through its request and reply steps, and StepBytes and AdjustStep are checked for how a
 * step count is coded.
 */
#include <gtest/gtest.h>

#include "comm/program_session.h"
#include "session_fixture.h"

namespace qrt {
namespace {

using enum CommResult;
using test::B;
using test::Bytes;
using test::Peer;
using Clock = std::chrono::steady_clock;

// Adds nothing to SessionTest: the fixture's open port and its Exchange helper are all these tests
// need.
class TestModeTest : public test::SessionTest {};

TEST_F(TestModeTest, EntryAnsweredAt19200SettlesThenRunsAt9600) {
  // Set by the script's side and read only after Exchange has returned.
  Clock::time_point synSent, switched;
  std::vector<int> bauds;
  // 1500 ms is the timeout before entry; a good entry leaves 550 ms, while the failed entry below
  // puts 1500 back.
  session_.Port().SetReadTimeout(1500);
  const CommResult result = Exchange(
      [&](Peer& p) {
        // Two entry requests are awaited, each recording the port rate it came at; the check below
        // wants the first at 9600 and the second at 19200.
        for (int attempt = 0; attempt < 2; ++attempt) {
          if (!p.Expect(B("SRGURN "), 3000)) return;
          bauds.push_back(p.pty().Baud());
        }
        synSent = Clock::now();  // before the write, never later than the program can hear it
        p.Reply({SYN});
        // The program must switch its port to 9600 within a second of hearing SYN, or the script
        // records a failure that Exchange reports.
        if (!p.pty().WaitForBaud(9600, 1000)) p.Fail("no switch to 9600");
        switched = Clock::now();
        p.Reply({ACK});
      },
      [&] { return session_.EnterTestMode(); });
  EXPECT_EQ(kOk, result);
  EXPECT_EQ((std::vector<int>{9600, 19200}), bauds);
  // switched is taken only after the 9600 rate was seen, so this gap bounds how soon after SYN the
  // program changed rate: no sooner than 70 ms.
  EXPECT_GE(switched - synSent, std::chrono::milliseconds(70)) << "the radio needs time to change its rate";
  EXPECT_EQ(9600, session_.Port().Baud());
  // The test-mode commands run with a 550 ms read timeout, replacing the 1500 set above.
  EXPECT_EQ(550u, session_.Port().GetReadTimeout());
}

TEST_F(TestModeTest, EntryWithAWrongAcknowledgementFallsBackTo9600) {
  session_.Port().SetReadTimeout(1500);
  const CommResult result = Exchange(
      [&](Peer& p) {
        // Both requests are read in one condition; if either is missing, the script stops without
        // sending SYN.
        if (!p.Expect(B("SRGURN "), 3000) || !p.Expect(B("SRGURN "), 3000)) return;
        p.Reply({SYN});
        // The wait's result is ignored here; this test is about what the program does with the
        // reply that follows.
        p.pty().WaitForBaud(9600, 1000);
        p.Reply({NAK, ACK});  // exactly one byte counts in test mode
      },
      [&] { return session_.EnterTestMode(); });
  // With NAK as the one byte read, entry fails, yet the port stays at 9600 and the timeout goes
  // back to 1500.
  EXPECT_EQ(kFailed, result);
  EXPECT_EQ(9600, session_.Port().Baud());
  EXPECT_EQ(1500u, session_.Port().GetReadTimeout());
}

// One test-mode command: what the radio must hear, what it answers, and the result.
struct Step {
  // Bytes the scripted radio must receive next, matched by Peer::Expect.
  Bytes expect;
  // Bytes sent back once expect matched; a data block and its closing byte can be several bytes.
  Bytes reply;
};
// One table row: the session call, the radio's request and reply steps, the result wanted, and an
// optional check of what the call stored.
struct CommandCase {
  const char* name;
  std::function<CommResult(ProgramSession&)> call;
  std::vector<Step> steps;
  CommResult want;
  // Empty by default; it runs only when set, after the result was compared.
  std::function<void()> check = {};
};

TEST_F(TestModeTest, CommandsSendTheirBytesAndAcceptTheirAnswers) {
  // Every case must leave the timeout at 200 ms, as checked after each exchange.
  session_.Port().SetReadTimeout(200);
  std::uint8_t freqs[8] = {};
  std::uint8_t ref[21] = {}, band[24] = {}, values[4] = {}, measure[2] = {}, status = 0;
  int value = -1;
  // Eight data bytes returned for a channel select, then compared with what the call stored in
  // freqs.
  const Bytes eight{1, 2, 3, 4, 5, 6, 7, 8};
  Bytes refData(21), bandData(24);
  // Values 100..120 and 200..223 differ from one another, so a copy that shifts or drops a byte
  // fails the std::equal checks.
  for (int i = 0; i < 21; ++i) refData[i] = static_cast<std::uint8_t>(100 + i);
  for (int i = 0; i < 24; ++i) bandData[i] = static_cast<std::uint8_t>(200 + i);

  // The rows show the channel number sent with one added: 0 goes as 0x01 and 15 as 0x10, and 16 is
  // refused with nothing sent. A row with no steps is refused before the port is used.
  const std::vector<CommandCase> cases = {
      {"test channel 0 travels as 1; NAK ends it too",
       [&](ProgramSession& s) { return s.SelectTestChannel(0, freqs); },
       {{{0x10, 0x01}, eight}, {{ACK}, {NAK}}},
       kOk,
       [&] { EXPECT_TRUE(std::equal(freqs, freqs + 8, eight.begin())); }},
      {"test channel 15",
       [](ProgramSession& s) {
         std::uint8_t f[8];
         return s.SelectTestChannel(15, f);
       },
       {{{0x10, 0x10}, eight}, {{ACK}, {ACK}}},
       kOk},
      {"test channel 16 is refused",
       [](ProgramSession& s) {
         // Never filled: the call fails before any exchange.
         std::uint8_t f[8];
         return s.SelectTestChannel(16, f);
       },
       {},
       kFailed},
      {"signalling", [](ProgramSession& s) { return s.SelectSignalling(2); }, {{{0x11, 0x03}, {ACK}}}, kOk},
      {"transmit on", [](ProgramSession& s) { return s.Transmit(true); }, {{{0x08, 0x0D}, {ACK}}}, kOk},
      {"transmit off", [](ProgramSession& s) { return s.Transmit(false); }, {{{0x08, 0x0E}, {ACK}}}, kOk},
      {"spacing 0", [](ProgramSession& s) { return s.SetChannelSpacing(0); }, {{{0x47}, {ACK}}}, kOk},
      {"spacing 1", [](ProgramSession& s) { return s.SetChannelSpacing(1); }, {{{0x4C}, {ACK}}}, kOk},
      {"spacing 2", [](ProgramSession& s) { return s.SetChannelSpacing(2); }, {{{0x46}, {ACK}}}, kOk},
      {"MSK set", [](ProgramSession& s) { return s.SetMskRate(true); }, {{{0x86}, {ACK}}}, kOk},
      {"MSK clear", [](ProgramSession& s) { return s.SetMskRate(false); }, {{{0x85}, {ACK}}}, kOk},
      {"beat shift on, NAK refused",
       [](ProgramSession& s) { return s.SetBeatShift(true); },
       {{{0x0B, 0x0D}, {NAK}}},
       kFailed},
      {"compander off", [](ProgramSession& s) { return s.SetCompander(false); }, {{{0xA2, 0x0E}, {ACK}}}, kOk},
      {"power non-zero", [](ProgramSession& s) { return s.SetTransmitPower(true); }, {{{0x75, 0x0D}, {ACK}}}, kOk},
      {"squelch, NAK accepted", [](ProgramSession& s) { return s.SetSquelchLevel(5); }, {{{0x0C, 0x05}, {NAK}}}, kOk},
      {"reference srgurn",
       [&](ProgramSession& s) { return s.ReadReferenceSrgurn(ref); },
       {{{0x05}, refData}, {{ACK}, {ACK}}},
       kOk,
       [&] { EXPECT_TRUE(std::equal(ref, ref + 21, refData.begin())); }},
      {"band limits, NAK accepted",
       [&](ProgramSession& s) { return s.ReadBandLimits(band); },
       {{{0x42}, bandData}, {{ACK}, {NAK}}},
       kOk,
       [&] { EXPECT_TRUE(std::equal(band, band + 24, bandData.begin())); }},
      {"date stamp",
       [](ProgramSession& s) { return s.SendDateStamp(2024, 3, 9, 0x21); },
       {{{0x2F, 24, 3, 9, 0x21}, {ACK}}},
       kOk},
      {"date before 2000 is refused", [](ProgramSession& s) { return s.SendDateStamp(1999, 3, 9, 0); }, {}, kFailed},
      {"end test mode", [](ProgramSession& s) { return s.EndTestMode(); }, {{{0x45}, {ACK}}}, kOk},
      {"adjust values swap to little-endian",
       [&](ProgramSession& s) { return s.ReadAdjustValues(values, 4); },
       {{{0x07}, {0x01, 0x02, 0x03, 0x04}}, {{ACK}, {ACK}}},
       kOk,
       [&] {
         // The reply 01 02 03 04 is stored with each pair swapped, giving 02 01 04 03.
         EXPECT_EQ((Bytes{0x02, 0x01, 0x04, 0x03}), Bytes(values, values + 4));
       }},
      {"adjust start", [](ProgramSession& s) { return s.AdjustStart(0x30); }, {{{0x30, 0x0D}, {ACK}}}, kOk},
      {"adjust stop", [](ProgramSession& s) { return s.AdjustStop(0x30); }, {{{0x30, 0x0E}, {ACK}}}, kOk},
      {"set 8-bit", [](ProgramSession& s) { return s.AdjustSet(0x30, 200, false); }, {{{0x30, 0x1C, 200}, {ACK}}}, kOk},
      {"set 16-bit",
       [](ProgramSession& s) { return s.AdjustSet(0x31, 0x1234, true); },
       {{{0x31, 0x1C, 0x12, 0x34}, {ACK}}},
       kOk},
      {"set 8-bit out of range", [](ProgramSession& s) { return s.AdjustSet(0x30, 256, false); }, {}, kFailed},
      {"read 8-bit",
       [&](ProgramSession& s) { return s.AdjustRead(0x30, value, false); },
       {{{0x30, 0x0C}, {0x7F}}, {{ACK}, {ACK}}},
       kOk,
       [&] { EXPECT_EQ(0x7F, value); }},
      {"read 16-bit high byte first, NAK accepted",
       [&](ProgramSession& s) { return s.AdjustRead(0x31, value, true); },
       {{{0x31, 0x0C}, {0x01, 0x02}}, {{ACK}, {NAK}}},
       kOk,
       [&] { EXPECT_EQ(0x0102, value); }},
      {"read 8-bit, NAK refused",
       [&](ProgramSession& s) { return s.AdjustRead(0x30, value, false); },
       {{{0x30, 0x0C}, {0x01}}, {{ACK}, {NAK}}},
       kFailed},
      {"status byte",
       [&](ProgramSession& s) { return s.ReadStatusByte(status); },
       {{{0x1E, 0x0C}, {0x5A}}, {{ACK}, {ACK}}},
       kOk,
       [&] { EXPECT_EQ(0x5A, status); }},
      {"transmit test",
       [](ProgramSession& s) { return s.TransmitTest(0x30, true); },
       {{{0x30, 0x54, 0x0D}, {ACK}}},
       kOk},
      {"volume down 4", [](ProgramSession& s) { return s.ReceiveVolumeStep(-4); }, {{{0x21, 0x1B, 0x04}, {ACK}}}, kOk},
      {"volume up 1", [](ProgramSession& s) { return s.ReceiveVolumeStep(1); }, {{{0x21, 0x0A}, {ACK}}}, kOk},
      {"test tone off", [](ProgramSession& s) { return s.TestTone(false); }, {{{0x6D, 0x0E}, {ACK}}}, kOk},
      {"measurement",
       [&](ProgramSession& s) { return s.ReadMeasurement(measure); },
       {{{0x7D}, {0x03, 0xE8}}, {{ACK}, {ACK}}},
       kOk,
       [&] {
         // The measurement keeps the order received, unlike the adjust values above.
         EXPECT_EQ((Bytes{0x03, 0xE8}), Bytes(measure, measure + 2));
       }},
      {"store skips other bytes until ACK",
       [](ProgramSession& s) { return s.StoreAdjustments(); },
       {{{0x1F}, {0x00, NAK, ACK}}},
       kOk},
  };
  for (const CommandCase& c : cases) {
    // Names the row in any failure reported during this pass.
    SCOPED_TRACE(c.name);
    const CommResult result = Exchange(
        [&c](Peer& p) {
          for (const Step& step : c.steps) {
            // On a mismatch the script stops, sends none of the later replies and leaves an error
            // for Exchange.
            if (!p.Expect(step.expect)) return;
            p.Reply(step.reply);
          }
          // Nothing more may arrive: 30 ms for refused rows, which must send nothing at all, and 5
          // ms after a finished exchange to catch trailing bytes.
          p.ExpectSilence(c.steps.empty() ? 30 : 5);
        },
        [&] { return c.call(session_); });
    EXPECT_EQ(c.want, result);
    // The output variables are shared by the rows, so each check reads only what its own call
    // wrote just before.
    if (c.check) c.check();
    EXPECT_EQ(200u, session_.Port().GetReadTimeout());
  }
}

// StepBytes replaces code. Zero gives no bytes and ±1 a single byte, 0x0A up or 0x0B down. Larger
// counts give 0x1A or 0x1B followed by the magnitude: one byte, or two bytes high first when wide.
// For example, 300 wide is 0x012C, giving 1A 01 2C. Magnitudes over 255 (narrow) or 65535 (wide)
// fail.
TEST(StepCoding, OneStepIsAByteMoreStepsCarryTheCount) {
  struct Case {
    int steps;
    bool wide;
    bool ok;
    Bytes code;
  };
  const Case cases[] = {
      {0, false, true, {}},
      {1, false, true, {0x0A}},
      {-1, false, true, {0x0B}},
      {2, false, true, {0x1A, 0x02}},
      {-3, false, true, {0x1B, 0x03}},
      {255, false, true, {0x1A, 0xFF}},
      {256, false, false, {}},
      {1, true, true, {0x0A}},
      {300, true, true, {0x1A, 0x01, 0x2C}},
      {-2, true, true, {0x1B, 0x00, 0x02}},
      {-65535, true, true, {0x1B, 0xFF, 0xFF}},
      {65536, true, false, {}},
  };
  for (const Case& c : cases) {
    // code starts with 0x99, which no expected vector holds, so a success must leave only the new
    // code.
    std::vector<std::uint8_t> code{0x99};
    EXPECT_EQ(c.ok, StepBytes(c.steps, c.wide, code) == CommResult::kOk) << c.steps << (c.wide ? " wide" : "");
    // On failure the contents of code are not checked.
    if (c.ok) {
      EXPECT_EQ(c.code, code) << c.steps << (c.wide ? " wide" : "");
    }
  }
}

// AdjustStep sends item 0x30 and then the StepBytes code, and waits for ACK. A zero count sends
// nothing and still succeeds. A count StepBytes refuses sends nothing and fails.
TEST_F(TestModeTest, AdjustStepSendsTheItemAndItsCodeAndZeroSendsNothing) {
  session_.Port().SetReadTimeout(200);
  struct Case {
    int steps;
    bool wide;
    Bytes wire;  // empty: nothing may be sent
    CommResult want;
  };
  const Case cases[] = {
      {1, false, {0x30, 0x0A}, kOk},
      {-1, false, {0x30, 0x0B}, kOk},
      {5, false, {0x30, 0x1A, 0x05}, kOk},
      {-3, false, {0x30, 0x1B, 0x03}, kOk},
      {300, true, {0x30, 0x1A, 0x01, 0x2C}, kOk},
      {0, false, {}, kOk},
      {300, false, {}, kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const CommResult result = Exchange(
        [&c](Peer& p) {
          // An empty wire means the call must stay silent, so the script only watches the line for
          // 30 ms.
          if (c.wire.empty()) {
            p.ExpectSilence(30);
          } else if (p.Expect(c.wire)) {
            // ACK is sent only when the bytes matched; after a mismatch the call gets no answer.
            p.Reply({ACK});
          }
        },
        [&] { return session_.AdjustStep(0x30, c.steps, c.wide); });
    EXPECT_EQ(c.want, result);
  }
}

}  // namespace
}  // namespace qrt
