/*
 * Drives ProgramSession against a scripted radio on the far side of a pseudo-terminal. Each
 * Exchange pairs a radio script, which checks the exact bytes the session sends and answers them,
 * with a call on the session whose CommResult the test checks. Besides the wire bytes, the tests
 * pin down what each call leaves on the port: line mode, baud rate, read timeout and key. The
 * cases cover entry by trying line rates in turn, the identify handshake, passwords, block reads
 * and writes, serial number, product info, checksum, ending a session and the Srgurn block group.
 */
#include "comm/program_session.h"

#include <gtest/gtest.h>

#include <atomic>

#include "session_fixture.h"

namespace qrt {
namespace {

using enum CommResult;
using test::B;
using test::Bytes;
using test::Peer;
using Clock = std::chrono::steady_clock;

class ProgramSessionTest : public test::SessionTest {};

// The script records the rate of each PROGRAM request and stays silent until the one at 4800, so
// the session must get past 9600 and 19200 first. After the SYN it must switch the line to 19200
// before the radio sends its ACK, which WaitForBaud checks from the radio's side.
TEST_F(ProgramSessionTest, EntryAnsweredAt4800IsReachedOnTheThirdTryThenRunsAt19200) {
  std::vector<int> bauds;
  const CommResult result = Exchange(
      [&bauds](Peer& p) {
        for (int attempt = 0; attempt < 7; ++attempt) {
          if (!p.Expect(B("PROGRAM"))) return;
          bauds.push_back(p.pty().Baud());
          if (bauds.back() == 4800) break;
        }
        p.Reply({SYN});
        if (!p.pty().WaitForBaud(19200, 1000)) p.Fail("no switch to 19200");
        p.Reply({0x00, 0xFF, NAK, 0x16, ACK});  // noise before the ACK is skipped
      },
      [&] {
        // Set before the entry so the check below shows the entry replaces it: a successful entry
        // leaves 1100 ms, not 1234.
        session_.Port().SetReadTimeout(1234);
        return session_.EnterProgramMode();
      });
  EXPECT_EQ(kOk, result);
  EXPECT_EQ((std::vector<int>{9600, 19200, 4800}), bauds);
  EXPECT_EQ(19200, session_.Port().Baud());
  EXPECT_EQ("19200,N,8,2", session_.Port().Mode());
  EXPECT_EQ(1100u, session_.Port().GetReadTimeout());
  // The pty's termios shows what the radio hears: 19200 baud, eight data bits, two stop bits, no
  // parity and no hardware flow control.
  const termios t = pty_.Settings();
  EXPECT_EQ(19200, test::BaudOf(cfgetospeed(&t)));
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_EQ(CS8, t.c_cflag & CSIZE);
  EXPECT_FALSE(t.c_cflag & (PARENB | CRTSCTS));
}

// With no SYN at any rate, each of the seven rates in kEntryRates is tried once, and ExpectSilence
// checks that no eighth request follows.
TEST_F(ProgramSessionTest, NoAnswerTriesEveryRateThenLeaves19200AndThePreviousTimeout) {
  std::vector<int> bauds;
  session_.Port().SetReadTimeout(777);
  // Taken before Exchange so the elapsed time covers every rate: seven margins of 100 ms make 700,
  // and the rates' W values add up to the other 154.
  const auto start = Clock::now();
  const CommResult result = Exchange(
      [&bauds](Peer& p) {
        for (int attempt = 0; attempt < 7; ++attempt) {
          if (!p.Expect(B("PROGRAM"))) return;
          bauds.push_back(p.pty().Baud());
        }
        p.ExpectSilence(50);
      },
      [&] { return session_.EnterProgramMode(); });
  EXPECT_EQ(kFailed, result);
  std::vector<int> order;
  for (const auto& r : kEntryRates) order.push_back(r.baud);
  EXPECT_EQ(order, bauds);
  // Even after a failed entry, the port and the pty both end at 19200, while the 777 ms timeout
  // set beforehand is put back.
  EXPECT_EQ(19200, session_.Port().Baud());
  EXPECT_EQ(19200, pty_.Baud());
  EXPECT_EQ(777u, session_.Port().GetReadTimeout());
  // Each rate waits W + 100 ms for the SYN.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(154 + 700));
}

// Without an open port the entry fails before any transfer and keeps the timeout it found.
TEST(ProgramSessionEntry, ClosedPortFailsAtOnceAndKeepsTheTimeout) {
  ProgramSession s;
  s.Port().SetReadTimeout(321);
  EXPECT_EQ(kFailed, s.EnterProgramMode());
  EXPECT_EQ(321u, s.Port().GetReadTimeout());
}

// A device whose line reports errors: the entry must not send anything.
class NoisyLine : public SerialDevice {
 public:
  explicit NoisyLine(std::atomic<int>& writes) : writes_(writes) {}
  CommResult Open(const std::string&, OpenFailure&) override { return CommResult::kOk; }
  void Close() override {}
  CommResult SetLine(int, char, int, int) override { return CommResult::kOk; }
  CommResult Write(const std::uint8_t*, std::size_t) override {
    ++writes_;
    return CommResult::kOk;
  }
  std::size_t ReadUntil(std::uint8_t*, std::size_t, Clock::time_point) override { return 0; }
  std::vector<std::uint8_t> PurgeInput() override { return {}; }
  // Every other call succeeds, so only this dirty-line report can stop the entry.
  bool LineIsClean() override { return false; }

 private:
  std::atomic<int>& writes_;
};

TEST(ProgramSessionEntry, DirtyLineStopsTheEntryWithoutSending) {
  std::atomic<int> writes{0};
  ProgramSession s;
  // The factory returns a NoisyLine for any path, so the entry runs on an open device whose writes
  // are counted.
  s.Port().SetDeviceFactory([&writes](const std::string&) { return std::make_unique<NoisyLine>(writes); });
  s.Port().SetPort("noisy");
  ASSERT_EQ(CommResult::kOk, s.Port().Open());
  s.Port().SetReadTimeout(400);
  int pumps = 0;
  s.Port().SetPump([&pumps] { ++pumps; });
  // The entry fails with no byte written, yet it has already set the 19200,N,8,2 mode, called the
  // pump and put back the 400 ms timeout.
  EXPECT_EQ(kFailed, s.EnterProgramMode());
  EXPECT_EQ(0, writes.load());
  EXPECT_EQ("19200,N,8,2", s.Port().Mode());
  EXPECT_EQ(400u, s.Port().GetReadTimeout());
  EXPECT_GE(pumps, 1);
  EXPECT_EQ(kFailed, s.EnterTestMode());
  EXPECT_EQ("9600,N,8,2", s.Port().Mode());
}

// The radio sends a 48-byte id block and expects the sum that test::Sum(id, 32, 43) gives, then
// ACK; it confirms with its own ACK.
TEST_F(ProgramSessionTest, IdentifyAnswersTheChallengeAndLeavesTheKeyZero) {
  Bytes id(48);
  for (std::size_t i = 0; i < id.size(); ++i) id[i] = static_cast<std::uint8_t>(i * 37 + 11);
  const std::uint8_t sum = test::Sum(id, 32, 43);
  Clock::time_point called, stxSeen;
  std::uint8_t model[16] = {};
  const CommResult result = Exchange(
      [&](Peer& p) {
        if (!p.Expect({STX})) return;
        stxSeen = Clock::now();
        p.Reply(id);
        if (p.Expect({sum, ACK})) p.Reply({ACK});
      },
      [&] {
        // Stamped before Identify starts, so the gap to stxSeen measures the pause the session
        // keeps before STX.
        called = Clock::now();
        return session_.Identify(model);
      });
  EXPECT_EQ(kOk, result);
  EXPECT_GE(stxSeen - called, std::chrono::milliseconds(50)) << "the radio needs a pause before STX";
  // All 48 bytes are kept in IdBlock and the first 16 go to model; the handshake leaves the port
  // key at 0.
  EXPECT_TRUE(std::equal(id.begin(), id.end(), session_.IdBlock().begin()));
  EXPECT_TRUE(std::equal(model, model + 16, id.begin()));
  EXPECT_EQ(0, session_.Port().Key());
}

TEST_F(ProgramSessionTest, IdentifyFailsWithoutTheFinalAck) {
  session_.Port().SetReadTimeout(200);
  std::uint8_t model[16];
  const CommResult result = Exchange(
      [](Peer& p) {
        if (!p.Expect({STX})) return;
        p.Reply(Bytes(48, 0x01));
        // The sum of twelve 0x01 bytes is 12; the radio answers it with NAK instead of ACK, which
        // alone fails Identify.
        if (p.Expect({12, ACK})) p.Reply({NAK});
      },
      [&] { return session_.Identify(model); });
  EXPECT_EQ(kFailed, result);
}

// After a leading byte that differs between the write and read passwords, digits go two to a byte,
// padded with F nibbles: "12345" becomes 12 34 5F. NAK gives kRefused and ACK gives kOk.
TEST_F(ProgramSessionTest, PasswordsTravelAsBcdAndOnlyAckAccepts) {
  session_.Port().SetReadTimeout(150);
  EXPECT_EQ(kRefused, Exchange(
                          [](Peer& p) {
                            if (p.Expect({0x03, 0x12, 0x34, 0x5F})) p.Reply({NAK});
                          },
                          [&] { return session_.SendWritePassword("12345"); }));
  EXPECT_EQ(kOk, Exchange(
                     [](Peer& p) {
                       if (p.Expect({0x04, 0x98, 0x76, 0xFF})) p.Reply({ACK});
                     },
                     [&] { return session_.SendReadPassword("9876"); }));
  // An empty password is three FF bytes; with no answer the call gives kFailed once the 150 ms
  // timeout passes.
  EXPECT_EQ(kFailed, Exchange(
                         [](Peer& p) {
                           p.Expect({0x04, 0xFF, 0xFF, 0xFF});
                         },
                         [&] { return session_.SendReadPassword(""); }))
      << "no answer is a communication failure";
  // Text that cannot travel as BCD is refused here, never sent as another password.
  EXPECT_EQ(kRefused,
            Exchange([](Peer& p) { p.ExpectSilence(50); }, [&] { return session_.SendReadPassword("12a4"); }));
  EXPECT_EQ(kRefused,
            Exchange([](Peer& p) { p.ExpectSilence(50); }, [&] { return session_.SendWritePassword("1234567"); }));
}

// The request is the command byte, then the address high byte first, then the length; 256 does not
// fit in a byte and goes as 0x00. The session drops the reply's four header bytes, ACKs, and waits
// for the radio's ACK.
TEST_F(ProgramSessionTest, ReadBlockOf256SendsLengthZeroAndSkipsTheHeader) {
  Bytes reply{0xA1, 0xA2, 0xA3, 0xA4};
  for (int i = 0; i < 256; ++i) reply.push_back(static_cast<std::uint8_t>(255 - i));
  std::vector<std::uint8_t> buf(256, 0);
  const CommResult result = Exchange(
      [&](Peer& p) {
        if (!p.Expect({0x53, 0x05, 0x00, 0x00})) return;
        p.Reply(reply);
        if (p.Expect({ACK})) p.Reply({ACK});
      },
      [&] { return session_.ReadBlock(buf.data(), 0x0500, 256); });
  EXPECT_EQ(kOk, result);
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), reply.begin() + 4));
}

// The full 20-byte reply arrives but the radio ends with NAK, so the result is kFailed and buf
// keeps its 0xEE fill.
TEST_F(ProgramSessionTest, ReadBlockWithoutTheRadiosAckFailsAndLeavesTheBuffer) {
  std::vector<std::uint8_t> buf(16, 0xEE);
  const CommResult result = Exchange(
      [&](Peer& p) {
        if (!p.Expect({0x53, 0x07, 0x30, 0x10})) return;
        p.Reply(Bytes(20, 0x11));
        if (p.Expect({ACK})) p.Reply({NAK});
      },
      [&] { return session_.ReadBlock(buf.data(), 0x0730, 16); });
  EXPECT_EQ(kFailed, result);
  EXPECT_EQ(std::vector<std::uint8_t>(16, 0xEE), buf);
  // Lengths outside 1 to 256 fail with no radio script running.
  EXPECT_EQ(kFailed, session_.ReadBlock(buf.data(), 0, 0));
  EXPECT_EQ(kFailed, session_.ReadBlock(buf.data(), 0, 257));
}

// Each reply is a lead byte, the 32 serial bytes and their sum; only lead 0x55 with the exact sum
// gives kOk.
TEST_F(ProgramSessionTest, ReadSerialNumberNeedsLeadByteAndSum) {
  Bytes serial(32);
  for (int i = 0; i < 32; ++i) serial[i] = static_cast<std::uint8_t>('A' + i % 26);
  struct Case {
    const char* name;
    std::uint8_t lead;
    int sumDelta;
    CommResult want;
  };
  const Case cases[] = {{"good", 0x55, 0, kOk}, {"bad sum", 0x55, 1, kFailed}, {"bad lead byte", 0x54, 0, kFailed}};
  for (const Case& c : cases) {
    Bytes reply{c.lead};
    reply.insert(reply.end(), serial.begin(), serial.end());
    reply.push_back(static_cast<std::uint8_t>(test::Sum(serial, 0, 31) + c.sumDelta));
    std::uint8_t out[32] = {};
    const CommResult result = Exchange(
        [&](Peer& p) {
          if (!p.Expect(B("URK"))) return;
          p.Reply(reply);
          if (p.Expect({ACK})) p.Reply({ACK});  // the radio's ACK comes even for a bad sum
        },
        [&] { return session_.ReadSerialNumber(out); });
    EXPECT_EQ(c.want, result) << c.name;
    if (c.want == kOk) {
      EXPECT_TRUE(std::equal(out, out + 32, serial.begin())) << c.name;
    }
  }
}

// The radio's two stamps measure the pause of at least 200 ms that the session keeps after the 14
// info bytes before its ACK.
TEST_F(ProgramSessionTest, ProductInfoAcknowledgedAfterAPause) {
  Bytes info = B("1.52xxxxxxxxxx");
  Clock::time_point sent, acked;
  std::uint8_t out[14] = {};
  const CommResult result = Exchange(
      [&](Peer& p) {
        if (!p.Expect({0x50})) return;
        // Stamped before the write: after it, a radio thread that lost the processor would
        // stamp late and shorten the pause the program kept.
        sent = Clock::now();
        p.Reply(info);
        if (p.Expect({ACK})) p.Reply({ACK});
        acked = Clock::now();
      },
      [&] { return session_.ReadProductInfo(out); });
  EXPECT_EQ(kOk, result);
  EXPECT_TRUE(std::equal(out, out + 14, info.begin()));
  EXPECT_GE(acked - sent, std::chrono::milliseconds(200));
}

// Address 0x0120 goes as 0x01 0x20 and the length as 0x10, then the 16 data bytes; only ACK gives
// kOk, and the 333 ms timeout stays.
TEST_F(ProgramSessionTest, WriteBlockSendsAddressLengthAndDataAndKeepsTheTimeout) {
  session_.Port().SetReadTimeout(333);
  Bytes data(16);
  for (int i = 0; i < 16; ++i) data[i] = static_cast<std::uint8_t>(i * 3);
  Bytes wire{0x58, 0x01, 0x20, 0x10};
  wire.insert(wire.end(), data.begin(), data.end());
  EXPECT_EQ(kOk, Exchange(
                     [&](Peer& p) {
                       if (p.Expect(wire)) p.Reply({ACK});
                     },
                     [&] { return session_.WriteBlock(data.data(), 0x0120, 16); }));
  EXPECT_EQ(333u, session_.Port().GetReadTimeout());
  EXPECT_EQ(kFailed, Exchange(
                         [&](Peer& p) {
                           if (p.Expect(wire)) p.Reply({NAK});
                         },
                         [&] { return session_.WriteBlock(data.data(), 0x0120, 16); }));
}

// The two checksum bytes land in order in sum, and the session ACKs them without waiting for a
// reply.
TEST_F(ProgramSessionTest, ChecksumIsAcknowledgedAndTheTimeoutRestored) {
  session_.Port().SetReadTimeout(250);
  std::uint8_t sum[2] = {};
  EXPECT_EQ(kOk, Exchange(
                     [](Peer& p) {
                       if (!p.Expect({0x7C})) return;
                       p.Reply({0xBE, 0xEF});
                       p.Expect({ACK});
                     },
                     [&] { return session_.ReadChecksum(sum); }));
  EXPECT_EQ(0xBE, sum[0]);
  EXPECT_EQ(0xEF, sum[1]);
  EXPECT_EQ(250u, session_.Port().GetReadTimeout());
}

// At 19200 the first 'E' gets no answer, so a second goes at 9600; once that one is answered, the
// port stays at 9600.
TEST_F(ProgramSessionTest, EndSessionRetriesOnceAt9600) {
  ASSERT_EQ(CommResult::kOk, session_.Port().SetMode("19200,N,8,2"));
  session_.Port().SetReadTimeout(150);
  std::vector<int> bauds;
  EXPECT_EQ(kOk, Exchange(
                     [&](Peer& p) {
                       if (!p.Expect({'E'})) return;
                       bauds.push_back(p.pty().Baud());
                       if (!p.Expect({'E'})) return;
                       bauds.push_back(p.pty().Baud());
                       p.Reply({ACK});
                     },
                     [&] { return session_.EndSession(); }));
  EXPECT_EQ((std::vector<int>{19200, 9600}), bauds);
  EXPECT_EQ(9600, session_.Port().Baud());

  ASSERT_EQ(CommResult::kOk, session_.Port().SetMode("19200,N,8,2"));
  // Answered at once, EndSession sends nothing more and keeps the session rate.
  EXPECT_EQ(kOk, Exchange(
                     [](Peer& p) {
                       if (p.Expect({'E'})) p.Reply({ACK});
                       p.ExpectSilence(50);
                     },
                     [&] { return session_.EndSession(); }));
  EXPECT_EQ(19200, session_.Port().Baud()) << "an answered end stays at the session rate";

  // With no answer at either rate, the result is kFailed.
  EXPECT_EQ(kFailed, Exchange([](Peer& p) { p.Expect({'E', 'E'}); }, [&] { return session_.EndSession(); }));
  EXPECT_EQ(kOk, Exchange(
                     [](Peer& p) {
                       if (p.Expect({0xE7})) p.Reply({ACK});
                     },
                     [&] { return session_.AbortWrite(); }));
}

// Four 16-byte writes go to 0x07C0 through 0x07F0, each waiting for ACK; the callback gets 1 to 4,
// and the pump runs at least three times.
TEST_F(ProgramSessionTest, SrgurnWriteIsFourBlocksWithProgress) {
  Bytes block(64);
  for (int i = 0; i < 64; ++i) block[i] = static_cast<std::uint8_t>(0x80 + i);
  std::vector<int> progress;
  int pumps = 0;
  session_.Port().SetPump([&pumps] { ++pumps; });
  const CommResult result = Exchange(
      [&](Peer& p) {
        for (int i = 0; i < 4; ++i) {
          Bytes wire{0x58, 0x07, static_cast<std::uint8_t>(0xC0 + 16 * i), 0x10};
          wire.insert(wire.end(), block.begin() + 16 * i, block.begin() + 16 * (i + 1));
          if (!p.Expect(wire)) return;
          p.Reply({ACK});
        }
      },
      [&] { return session_.WriteSrgurn(block.data(), [&progress](int done) { progress.push_back(done); }); });
  EXPECT_EQ(kOk, result);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), progress);
  EXPECT_GE(pumps, 3);
}

// One request reads 64 bytes at 0x07C0, and the 4-byte header is dropped.
TEST_F(ProgramSessionTest, SrgurnReadAndRestore) {
  Bytes reply(68);
  for (int i = 0; i < 68; ++i) reply[i] = static_cast<std::uint8_t>(i);
  std::uint8_t out[64] = {};
  EXPECT_EQ(kOk, Exchange(
                     [&](Peer& p) {
                       if (!p.Expect({0x53, 0x07, 0xC0, 0x40})) return;
                       p.Reply(reply);
                       if (p.Expect({ACK})) p.Reply({ACK});
                     },
                     [&] { return session_.ReadSrgurn(out); }));
  EXPECT_TRUE(std::equal(out, out + 64, reply.begin() + 4));

  session_.Port().SetReadTimeout(444);
  // Restoring reads 64 bytes at 0x0120, then sends +FSY and needs 0x2B 0x00 ACK back; the 444 ms
  // timeout survives.
  EXPECT_EQ(kOk, Exchange(
                     [&](Peer& p) {
                       if (!p.Expect({0x53, 0x01, 0x20, 0x40})) return;
                       p.Reply(reply);
                       if (!p.Expect({ACK})) return;
                       p.Reply({ACK});
                       if (p.Expect(B("+FSY"))) p.Reply({0x2B, 0x00, ACK});
                     },
                     [&] { return session_.RestoreSrgurn(); }));
  EXPECT_EQ(444u, session_.Port().GetReadTimeout());
}

}  // namespace
}  // namespace qrt
