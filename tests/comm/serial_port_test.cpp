/*
 * Checks SerialPort and KeyedSerialPort against a real pseudo-terminal, with a scripted peer on
 * the master side reading and answering what the port sends. The cases cover parsing mode text,
 * mapping a port setting to a device path, refusing transfers while closed, and the termios
 * settings an open applies. They also cover the errno kept when an open fails, reads that time out
 * or hang up, and purging stale input before a write. The rest are XOR keying in both directions,
 * the wire trace, and how CheckLineCounters judges break and framing counters.
 */
#include "comm/serial_port.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "comm/line_mode.h"
#include "pty_peer.h"

namespace qrt {
namespace {
using test::B;
using test::Bytes;
using test::Pty;
using test::RunPeer;

// Spaces anywhere are dropped; GetModeTail is everything from the first comma, and Baud comes from
// the stored mode while closed.
TEST(SerialPortMode, SpacesAreRemovedAndTheTailKeepsFraming) {
  SerialPort port;
  EXPECT_EQ(CommResult::kOk, port.SetMode(" 19200 , N, 8 ,2 "));  // closed: stored for the next open
  EXPECT_EQ("19200,N,8,2", port.Mode());
  EXPECT_EQ(",N,8,2", port.GetModeTail());
  EXPECT_EQ(19200, port.Baud());
}

// Parity is accepted in either case ('e' is stored as 'E'). A missing field, parity X, 9 data
// bits, 1.5 stop bits or a letter O among the rate digits all fail.
TEST(SerialPortMode, ParseAcceptsOnlyWhatTheLineCanDo) {
  struct Case {
    const char* mode;
    bool ok;
    LineMode want;
  };
  const Case cases[] = {
      {"9600,N,8,2", true, {9600, 'N', 8, 2}},
      {"4800,e,7,1", true, {4800, 'E', 7, 1}},
      {"1200,O,8,1", true, {1200, 'O', 8, 1}},
      {"9600,N,8", false, {}},
      {"9600,X,8,2", false, {}},
      {"9600,N,9,2", false, {}},
      {"9600,N,8,1.5", false, {}},
      {"96OO,N,8,2", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    LineMode m;
    EXPECT_EQ(c.ok, ParseMode(c.mode, m) == CommResult::kOk) << c.mode;
    if (c.ok) {
      EXPECT_EQ(c.want.baud, m.baud) << c.mode;
      EXPECT_EQ(c.want.parity, m.parity) << c.mode;
      EXPECT_EQ(c.want.dataBits, m.dataBits) << c.mode;
      EXPECT_EQ(c.want.stopBits, m.stopBits) << c.mode;
    }
  }
}

// A number n from 1 to 256 names /dev/ttyS(n-1), so "10" gives ttyS9. Zero, 257, a number too big
// for any integer and empty text fall back to ttyS0; other text is trimmed and used as a path.
TEST(SerialPortSetting, NumberMeansTtySAndPathStandsAsItIs) {
  EXPECT_EQ("/dev/ttyS0", PortPathFromSetting("1"));
  EXPECT_EQ("/dev/ttyS9", PortPathFromSetting("10"));
  EXPECT_EQ("/dev/ttyS255", PortPathFromSetting("256"));
  EXPECT_EQ("/dev/ttyS0", PortPathFromSetting("0"));
  EXPECT_EQ("/dev/ttyS0", PortPathFromSetting("257"));
  EXPECT_EQ("/dev/ttyS0", PortPathFromSetting("99999999999999999999"));
  EXPECT_EQ("/dev/ttyS0", PortPathFromSetting(""));
  EXPECT_EQ("/dev/ttyUSB0", PortPathFromSetting(" /dev/ttyUSB0 "));
  EXPECT_EQ("virtual", PortPathFromSetting("virtual"));
}

// While closed, LineIsClean is false; Open with no path is kNotOpen, while a path that does not
// exist is kOpenFailed.
TEST(SerialPortClosed, EveryTransferFails) {
  SerialPort port;
  std::uint8_t b = 0x55;
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(CommResult::kNotOpen, port.Write(&b, 1));
  EXPECT_EQ(CommResult::kNotOpen, port.WriteByte(1));
  EXPECT_EQ(CommResult::kNotOpen, port.WriteString("E"));
  EXPECT_EQ(CommResult::kNotOpen, port.Read(&b, 1));
  EXPECT_FALSE(port.LineIsClean());
  EXPECT_EQ(CommResult::kNotOpen, port.Open()) << "no path set";
  port.SetPort("/nonexistent/ttyX");
  EXPECT_EQ(CommResult::kOpenFailed, port.Open());
  EXPECT_FALSE(port.IsOpen());
}

// A directory and /dev/null exist but are no terminals, so Open fails and the port stays closed.
TEST(SerialPortOpen, RefusesAFileThatIsNoTerminal) {
  SerialPort port;
  port.SetPort(QRT_TEST_DATA_DIR);
  EXPECT_EQ(CommResult::kOpenFailed, port.Open());
  port.SetPort("/dev/null");
  EXPECT_EQ(CommResult::kOpenFailed, port.Open());
  EXPECT_FALSE(port.IsOpen());
}

// The pty's termios shows raw input with no canonical mode or echo, no flow control of either
// kind, the receiver on and modem lines ignored.
TEST(SerialPortOpen, RawEightBitsTwoStopBitsNoFlowControl) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  SerialPort port;
  ASSERT_EQ(CommResult::kOk, port.SetMode("1200,N,8,2"));  // closed: takes effect at the open
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.Open());
  termios t = pty.Settings();
  EXPECT_EQ(1200, test::BaudOf(cfgetospeed(&t)));
  EXPECT_EQ(CS8, t.c_cflag & CSIZE);
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_FALSE(t.c_cflag & PARENB);
  EXPECT_FALSE(t.c_cflag & CRTSCTS);
  EXPECT_TRUE(t.c_cflag & CLOCAL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF));
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO));

  // (A pseudo-terminal always keeps 8 bits without parity, so only rate and stop bits show.)
  EXPECT_EQ(CommResult::kOk, port.SetMode("57600,E,7,1"));
  t = pty.Settings();
  EXPECT_EQ(57600, test::BaudOf(cfgetospeed(&t)));
  EXPECT_FALSE(t.c_cflag & CSTOPB);

  // A refused mode leaves the port open at its last mode.
  EXPECT_EQ(CommResult::kModeRefused, port.SetMode("12345,N,8,2")) << "a rate the line cannot take";
  EXPECT_EQ(CommResult::kModeRefused, port.SetMode("9600,N,8"));
  EXPECT_TRUE(port.IsOpen());
  // A pseudo-terminal has no modem lines and keeps no error counters: both are fine.
  EXPECT_EQ(CommResult::kOk, port.SetMode("9600,N,8,2"));
  EXPECT_TRUE(port.LineIsClean());
}

// The device is taken exclusively: a second open gets EBUSY until the first closes, and a later
// good open resets OpenError to 0.
TEST(SerialPortOpen, SecondOpenOfTheSameDeviceFails) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  SerialPort a, b;
  a.SetPort(pty.path());
  b.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, a.Open());
  EXPECT_EQ(CommResult::kOpenFailed, b.Open());
  EXPECT_FALSE(b.IsOpen());
  EXPECT_EQ(EBUSY, b.OpenError()) << "the user can learn the port is in use";
  a.Close();
  EXPECT_EQ(CommResult::kOk, b.Open());
  EXPECT_EQ(0, b.OpenError());
}

// OpenError keeps the errno of the failed open: ENOENT for a missing path, ENOTTY for a device
// that is no terminal.
TEST(SerialPortOpen, FailureKeepsTheSystemsReason) {
  SerialPort port;
  port.SetPort("/nonexistent/ttyUSB7");
  EXPECT_EQ(CommResult::kOpenFailed, port.Open());
  EXPECT_EQ(ENOENT, port.OpenError());
  port.SetPort("/dev/null");
  EXPECT_EQ(CommResult::kOpenFailed, port.Open());
  EXPECT_EQ(ENOTTY, port.OpenError());
}

// A new path on an open port closes it and opens the new device, while empty text changes nothing.
// If the reopen fails, the port ends closed with the reason in OpenError.
TEST(SerialPortOpen, SetPortReopensAnOpenPortAndEmptyKeepsThePath) {
  Pty one, two;
  ASSERT_TRUE(one.ok() && two.ok());
  SerialPort port;
  port.SetPort(one.path());  // closed: just stored
  EXPECT_FALSE(port.IsOpen());
  ASSERT_EQ(CommResult::kOk, port.Open());
  port.SetPort("");
  EXPECT_EQ(one.path(), port.Port());
  EXPECT_TRUE(port.IsOpen());
  port.SetPort(two.path());
  EXPECT_TRUE(port.IsOpen());
  // The reopened port talks on the new device.
  auto peer = RunPeer(two, [](test::Peer& p) { p.Expect({0x45}); });
  EXPECT_EQ(CommResult::kOk, port.WriteByte(0x45));
  EXPECT_EQ("", peer.get());
  port.SetPort("/nonexistent/ttyX");
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(ENOENT, port.OpenError());
}

// Ten of 16 bytes arrive: after the full 150 ms the read gives kTimeout, PartialReads becomes 1,
// and buf keeps its 0xEE fill.
TEST(SerialPortRead, ShortReadFailsAndCountsAsPartial) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  KeyedSerialPort port;
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.Open());
  port.SetReadTimeout(150);
  std::uint8_t buf[16];
  std::fill(std::begin(buf), std::end(buf), 0xEE);
  pty.Write(Bytes(10, 0x31));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(CommResult::kTimeout, port.Read(buf, 16));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  EXPECT_EQ(1u, port.PartialReads());
  for (auto b : buf) EXPECT_EQ(0xEE, b) << "the keyed read leaves the buffer alone on failure";
  // Nothing at all is a time-out, not a partial read.
  EXPECT_EQ(CommResult::kTimeout, port.Read(buf, 1));
  EXPECT_EQ(1u, port.PartialReads());
}

// A line that hangs up in the middle of a read (adapter unplugged, the radio program gone)
// ends the read as a failure without burning the processor for the rest of the time-out.
TEST(SerialPortRead, HangUpFailsTheReadWithoutSpinning) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  SerialPort port;
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.Open());
  port.SetReadTimeout(1500);
  std::thread gone([&pty] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pty.CloseMaster();
  });
  timespec before{}, after{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
  std::uint8_t buf[4];
  EXPECT_EQ(CommResult::kTimeout, port.Read(buf, sizeof buf));
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
  gone.join();
  const long cpuMs = (after.tv_sec - before.tv_sec) * 1000 + (after.tv_nsec - before.tv_nsec) / 1000000;
  EXPECT_LT(cpuMs, 300) << "the read kept polling a hung-up line";
}

// Two bytes sit unread before the write; because the write purges them, the read returns the
// peer's 0x06 rather than 0x99.
TEST(SerialPortWrite, StaleInputIsDiscardedBeforeEachWrite) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  SerialPort port;
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.Open());
  port.SetReadTimeout(100);
  pty.Write({0x99, 0x98});
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  auto peer = RunPeer(pty, [](test::Peer& p) {
    if (p.Expect({0x02})) p.Reply({0x06});
  });
  ASSERT_EQ(CommResult::kOk, port.WriteByte(0x02));
  std::uint8_t b = 0;
  EXPECT_EQ(CommResult::kOk, port.Read(&b, 1));
  EXPECT_EQ(0x06, b);
  EXPECT_EQ("", peer.get());
}

// The peer starts reading after 50 ms, so Write must keep going through partial writes until all
// 64 KiB are out.
TEST(SerialPortWrite, LargeWriteCompletesWhileThePeerDrainsSlowly) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  SerialPort port;
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.Open());
  ASSERT_EQ(CommResult::kOk, port.SetMode("57600,N,8,2"));
  // Far more than a pseudo-terminal buffers, so the write must wait for room.
  Bytes big(64 * 1024);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  auto peer = RunPeer(pty, [&big](test::Peer& p) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    p.Expect(big, 5000);
  });
  EXPECT_EQ(CommResult::kOk, port.Write(big.data(), big.size()));
  EXPECT_EQ("", peer.get());
}

// With key 0x5A, bytes from WriteString, WriteByte and Write all leave XORed, and bytes read are
// XORed back, so 0x06^0x5A reads as 0x06.
TEST(KeyedSerialPort, EveryByteIsXoredWithTheKeyBothWays) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  KeyedSerialPort port;
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.Open());
  port.SetKey(0x5A);
  auto peer = RunPeer(pty, [](test::Peer& p) {
    if (p.Expect({0x41 ^ 0x5A, 0x42 ^ 0x5A, 0x02 ^ 0x5A, 0x10 ^ 0x5A, 0x20 ^ 0x5A}))
      p.Reply({0x06 ^ 0x5A, 0x00 ^ 0x5A});
  });
  EXPECT_EQ(CommResult::kOk, port.WriteString("AB"));
  EXPECT_EQ(CommResult::kOk, port.WriteByte(0x02));
  const std::uint8_t two[] = {0x10, 0x20};
  EXPECT_EQ(CommResult::kOk, port.Write(two, 2));
  std::uint8_t reply[2] = {};
  EXPECT_EQ(CommResult::kOk, port.Read(reply, 2));
  EXPECT_EQ(0x06, reply[0]);
  EXPECT_EQ(0x00, reply[1]);
  EXPECT_EQ("", peer.get());
  port.ResetKey();
  EXPECT_EQ(0, port.Key());
}

// Inside this struct the member function Bytes hides the test::Bytes alias, hence the qualified
// name.
struct RecordingTrace : TraceSink {
  struct Entry {
    char dir;
    test::Bytes bytes;
    int baud;
  };
  std::vector<Entry> entries;
  void Bytes(char d, const std::uint8_t* data, std::size_t n, int baud) override {
    entries.push_back({d, test::Bytes(data, data + n), baud});
  }
};

// With key 0x01 the written 0x45 leaves as 0x44, and the trace records 0x44 with '>' at 19200. The
// two bytes that do arrive are recorded with '<' even though the three-byte read times out.
TEST(SerialPortTrace, SeesWireBytesWithDirectionAndBaud) {
  Pty pty;
  ASSERT_TRUE(pty.ok());
  KeyedSerialPort port;
  RecordingTrace trace;
  port.SetTrace(&trace);
  port.SetPort(pty.path());
  ASSERT_EQ(CommResult::kOk, port.SetMode("19200,N,8,2"));
  ASSERT_EQ(CommResult::kOk, port.Open());
  port.SetKey(0x01);
  port.SetReadTimeout(100);
  auto peer = RunPeer(pty, [](test::Peer& p) {
    if (p.Expect({0x44})) p.Reply({0x07, 0x08});
  });
  ASSERT_EQ(CommResult::kOk, port.WriteByte(0x45));
  std::uint8_t r[3];
  EXPECT_EQ(CommResult::kTimeout, port.Read(r, 3));  // two of three bytes come
  EXPECT_EQ("", peer.get());
  ASSERT_EQ(2u, trace.entries.size());
  EXPECT_EQ('>', trace.entries[0].dir);
  EXPECT_EQ(Bytes{0x44}, trace.entries[0].bytes) << "the trace shows the keyed bytes on the wire";
  EXPECT_EQ(19200, trace.entries[0].baud);
  EXPECT_EQ('<', trace.entries[1].dir);
  EXPECT_EQ((Bytes{0x07, 0x08}), trace.entries[1].bytes);
}

TEST(SerialPortDelay, SleepsAtLeastTheTime) {
  const auto start = std::chrono::steady_clock::now();
  SerialPort::Delay(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

// The break and framing counters of a real UART, scripted.
struct CounterScript {
  std::vector<LineCounters> values;
  std::size_t next = 0;
  bool supported = true;
  std::vector<unsigned> waits;
  // Values are served in order, with the last repeated once the list runs out; supported set to
  // false makes every read fail, and waits records each pause requested.
  int Check(LineCounters& last) {
    return CheckLineCounters(
        [this](LineCounters& c) {
          if (!supported) return false;
          c = values[std::min(next, values.size() - 1)];
          ++next;
          return true;
        },
        last, [this](unsigned ms) { waits.push_back(ms); });
  }
};

// Counters are {breaks, framing errors}. From a zero last, {0,0} passes, {0,1} is a new framing
// error and fails, and the same {0,1} again passes, all without any wait.
TEST(LineIsClean, FramingErrorFailsOnceAndShortBreakPasses) {
  CounterScript s;
  s.values = {{0, 0}, {0, 1}, {0, 1}};
  LineCounters last;
  EXPECT_EQ(1, s.Check(last));
  EXPECT_EQ(0, s.Check(last)) << "a new framing error";
  EXPECT_EQ(1, s.Check(last)) << "an old one no longer counts";
  EXPECT_TRUE(s.waits.empty());

  // A break count rising from 0 to 1 brings one 50 ms wait and a second read; still at 1, it
  // passes as a short break.
  CounterScript shortBreak;
  shortBreak.values = {{1, 0}, {1, 0}};
  LineCounters l2;
  EXPECT_EQ(1, shortBreak.Check(l2));
  EXPECT_EQ(std::vector<unsigned>{50}, shortBreak.waits);

  // Rising again to 2 during that wait fails the check.
  CounterScript longBreak;
  longBreak.values = {{1, 0}, {2, 0}};
  LineCounters l3;
  EXPECT_EQ(0, longBreak.Check(l3));

  CounterScript none;
  none.supported = false;
  LineCounters l4;
  EXPECT_EQ(1, none.Check(l4)) << "a device without counters counts as clean";
}

}  // namespace
}  // namespace qrt
