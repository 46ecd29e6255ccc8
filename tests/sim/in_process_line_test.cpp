// The in-process line the virtual radio serves where there is no pseudo-terminal: each
// byte carries the line settings it was sent at, the program's end is one device at a
// time, and every wait ends at its deadline or the radio's stop.
#include "sim/in_process_line.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace qrt {
namespace {

using Clock = std::chrono::steady_clock;

// Each test gets its own opened line. `stop` is the flag the radio side's Receive and Send watch
// so that their waits can end early.
struct Line {
  std::shared_ptr<InProcessLine> line = InProcessLine::Make();
  std::atomic<bool> stop{false};
  Line() {
    std::string error;
    EXPECT_EQ(line->Open(error), SimResult::kOk) << error;
  }
  // Returns whatever reached the radio end within `wait`, which may be nothing.
  std::deque<LineByte> Heard(std::chrono::milliseconds wait = std::chrono::milliseconds(200)) {
    std::deque<LineByte> in;
    (void)line->Receive(in, Clock::now() + wait, stop);  // nothing heard is an empty queue
    return in;
  }
};

// SetLine takes baud, parity, data bits and stop bits. Each byte keeps the settings in force when
// it was written: 'P' went at 9600 8N2 and 'Q' at 19200 8E1, whose framing is not 8N.
TEST(InProcessLine, EachByteCarriesTheSpeedAndFramingItWasSentAt) {
  Line l;
  OpenFailure why;
  std::unique_ptr<SerialDevice> pc = l.line->Connect();
  ASSERT_EQ(pc->Open(l.line->PortName(), why), CommResult::kOk);
  ASSERT_EQ(pc->SetLine(9600, 'N', 8, 2), CommResult::kOk);
  ASSERT_EQ(pc->Write(reinterpret_cast<const std::uint8_t*>("P"), 1), CommResult::kOk);
  ASSERT_EQ(pc->SetLine(19200, 'E', 8, 1), CommResult::kOk);
  ASSERT_EQ(pc->Write(reinterpret_cast<const std::uint8_t*>("Q"), 1), CommResult::kOk);
  const std::deque<LineByte> in = l.Heard();
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].raw, 'P');
  EXPECT_EQ(in[0].baud, 9600);
  EXPECT_TRUE(in[0].twoStop);
  EXPECT_TRUE(in[0].framingOk);
  EXPECT_EQ(in[1].baud, 19200);
  EXPECT_FALSE(in[1].twoStop);
  EXPECT_FALSE(in[1].framingOk) << "parity is no 8N framing";
  int baud = 0;
  bool twoStop = true, framingOk = true;
  // Settings gives the radio side the last accepted SetLine, here 19200.
  ASSERT_EQ(l.line->Settings(baud, twoStop, framingOk), SimResult::kOk);
  EXPECT_EQ(baud, 19200);
  EXPECT_EQ(pc->SetLine(9600, 'X', 8, 2), CommResult::kModeRefused);
  EXPECT_EQ(pc->SetLine(9600, 'N', 9, 2), CommResult::kModeRefused);
}

// Both devices come from one line, and the second Open fails with EBUSY while the first is open.
TEST(InProcessLine, OneProgramAtATimeAndNothingOfAnEarlierConnection) {
  Line l;
  OpenFailure why;
  std::unique_ptr<SerialDevice> first = l.line->Connect(), second = l.line->Connect();
  ASSERT_EQ(first->Open("virtual", why), CommResult::kOk);
  EXPECT_EQ(second->Open("virtual", why), CommResult::kOpenFailed);
  EXPECT_EQ(why.error, EBUSY) << "reported as a port in use";
  const std::uint8_t reply[] = {0x06, 0x02};
  // Two bytes wait for the first connection. After Close, a Send with nobody connected still
  // returns kOk.
  ASSERT_EQ(l.line->Send(reply, 2, Clock::now(), l.stop), SimResult::kOk);
  first->Close();
  // Sent to nobody: lost, as on a cable.
  ASSERT_EQ(l.line->Send(reply, 1, Clock::now(), l.stop), SimResult::kOk);
  ASSERT_EQ(second->Open("virtual", why), CommResult::kOk);
  // Purging input right after opening shows an empty queue, so neither the bytes left for the
  // first connection nor the byte sent to nobody reached the second.
  EXPECT_TRUE(second->PurgeInput().empty()) << "the first connection's reply is not the second's";
}

TEST(InProcessLine, AReadEndsAtItsDeadlineWithWhatCameAndAPurgeShowsWhatWaited) {
  Line l;
  OpenFailure why;
  std::unique_ptr<SerialDevice> pc = l.line->Connect();
  ASSERT_EQ(pc->Open("virtual", why), CommResult::kOk);
  const std::uint8_t reply[] = {1, 2, 3};
  ASSERT_EQ(l.line->Send(reply, 3, Clock::now(), l.stop), SimResult::kOk);
  std::uint8_t got[5] = {};
  const auto deadline = Clock::now() + std::chrono::milliseconds(50);
  // The read asks for 5 bytes and gets 3. It returns the count it got, but only once the deadline
  // has passed.
  EXPECT_EQ(pc->ReadUntil(got, 5, deadline), 3u);
  EXPECT_GE(Clock::now(), deadline) << "a short read waits out its deadline";
  EXPECT_EQ(got[2], 3);
  ASSERT_EQ(l.line->Send(reply, 2, Clock::now(), l.stop), SimResult::kOk);
  // PurgeInput hands back the waiting bytes and empties the input, so the following zero-deadline
  // read gets 0.
  EXPECT_EQ(pc->PurgeInput(), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(pc->ReadUntil(got, 1, Clock::now()), 0u);
}

TEST(InProcessLine, TheRadiosWaitEndsAtItsStopAndAClosedLineTakesNothing) {
  Line l;
  std::atomic<bool> returned{false};
  std::thread radio([&] {
    std::deque<LineByte> in;
    // Without the stop, this wait would last an hour.
    EXPECT_EQ(l.line->Receive(in, Clock::now() + std::chrono::hours(1), l.stop), SimResult::kStopped);
    returned = true;
  });
  // The stop flag is set before Wake so that the woken Receive sees it and returns kStopped.
  l.stop = true;
  l.line->Wake();
  radio.join();
  EXPECT_TRUE(returned);
  const std::uint8_t b = 0;
  EXPECT_EQ(l.line->Send(&b, 1, Clock::now(), l.stop), SimResult::kStopped) << "a stopping radio sends nothing";
  l.stop = false;
  std::deque<LineByte> in;
  // With the stop cleared, a Receive whose deadline is now and that finds no bytes ends with
  // kTimeout.
  EXPECT_EQ(l.line->Receive(in, Clock::now(), l.stop), SimResult::kTimeout);
  l.line->Close();
  EXPECT_EQ(l.line->Send(&b, 1, Clock::now(), l.stop), SimResult::kLineFailed) << "a closed line takes nothing";
}

}  // namespace
}  // namespace qrt
