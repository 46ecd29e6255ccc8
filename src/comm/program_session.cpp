// Programming mode: entry handshake, identification, passwords, block transfers and the
// end of the connection. The shared exchange helpers live here too.
#include "comm/program_session.h"

#include <algorithm>
#include <chrono>

namespace qrt {

using Clock = std::chrono::steady_clock;

namespace {
bool Ok(CommResult r) { return r == CommResult::kOk; }
}  // namespace

// Worked examples: 0 steps gives no bytes, +1 gives 0x0A and -1 gives 0x0B. -2 narrow gives 0x1B
// 0x02. 300 narrow is over 0xFF and fails, while 300 wide gives 0x1A 0x01 0x2C. In each case `out`
// is cleared first, so a failure leaves it empty.
CommResult StepBytes(int steps, bool wide, std::vector<std::uint8_t>& out) {
  out.clear();
  if (steps == 0) return CommResult::kOk;
  if (steps == 1) {
    out.push_back(0x0A);
    return CommResult::kOk;
  }
  if (steps == -1) {
    out.push_back(0x0B);
    return CommResult::kOk;
  }
  // The count is the magnitude of `steps`; the sign only picks the command byte.
  const long count = steps < 0 ? -static_cast<long>(steps) : steps;
  if (count > (wide ? 0xFFFF : 0xFF)) return CommResult::kFailed;
  out.push_back(steps > 0 ? 0x1A : 0x1B);
  if (wide) out.push_back(static_cast<std::uint8_t>(count >> 8));
  out.push_back(static_cast<std::uint8_t>(count & 0xFF));
  return CommResult::kOk;
}

// ---- exchange helpers ----

CommResult ProgramSession::Missed() {
  // Callers write `return Missed();`, so the line watch records the silence and the caller fails
  // in one step.
  port_.Watch().NoReply();
  return CommResult::kFailed;
}

CommResult ProgramSession::WrongReply(std::uint8_t b) {
  // A NAK is recorded as a refusal of its own; any other byte is recorded as unexpected data.
  if (b == NAK)
    port_.Watch().Nak();
  else
    port_.Watch().Unexpected(&b, 1);
  return CommResult::kFailed;
}

CommResult ProgramSession::ExpectAck() {
  std::uint8_t b = 0;
  // A failed or timed-out one-byte read counts as a reply that did not come.
  if (!Ok(port_.Read(&b, 1))) return Missed();
  return b == ACK ? CommResult::kOk : WrongReply(b);
}

CommResult ProgramSession::ExpectAckOrNak() {
  std::uint8_t b = 0;
  if (!Ok(port_.Read(&b, 1))) return Missed();
  // A NAK also counts as success here; Query uses this when its last reply may be either byte.
  return (b == ACK || b == NAK) ? CommResult::kOk : WrongReply(b);
}

CommResult ProgramSession::ExpectAckWithin(unsigned ms) {
  // The caller's time-out is put back whatever the result, since `r` is taken before the restore.
  const unsigned previous = port_.GetReadTimeout();
  port_.SetReadTimeout(ms);
  const CommResult r = ExpectAck();
  port_.SetReadTimeout(previous);
  return r;
}

CommResult ProgramSession::ReadUntilAck(unsigned windowMs) {
  // The deadline is fixed once, and bytes other than ACK are dropped. The read time-out is left at
  // the last value set; callers restore or replace it.
  const auto end = Clock::now() + std::chrono::milliseconds(windowMs);
  for (;;) {
    // Rounding up keeps a remainder under a millisecond from reading as zero: 0.4 ms left gives a
    // 1 ms read, not an early miss.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return Missed();
    // No single read may run past the window, however slowly the noise trickles in.
    port_.SetReadTimeout(static_cast<unsigned>(left));
    std::uint8_t b = 0;
    if (!Ok(port_.Read(&b, 1))) return Missed();
    if (b == ACK) return CommResult::kOk;
  }
}

void ProgramSession::TestStep(std::uint8_t command) {
  if (testMode_) port_.Watch().Step(LineStep::kTest, command);
}

CommResult ProgramSession::Send(std::initializer_list<std::uint8_t> bytes) {
  // The first byte names the test step, so an empty list writes nothing to the watch.
  if (bytes.size() > 0) TestStep(*bytes.begin());
  const CommResult r = port_.Write(bytes.begin(), bytes.size());
  // A write that fails is a cable gone from the line: the reply will not come.
  if (!Ok(r)) port_.Watch().NoReply();
  return r;
}

CommResult ProgramSession::SendAndExpectAck(std::initializer_list<std::uint8_t> bytes) {
  if (!Ok(Send(bytes))) return CommResult::kFailed;
  return ExpectAck();
}

CommResult ProgramSession::SendAndExpectAckWithin(std::initializer_list<std::uint8_t> bytes, unsigned ms) {
  if (!Ok(Send(bytes))) return CommResult::kFailed;
  return ExpectAckWithin(ms);
}

CommResult ProgramSession::Query(std::initializer_list<std::uint8_t> command, unsigned waitBeforeMs, std::uint8_t* out,
                                 std::size_t n, unsigned waitAfterMs, bool nakEnds) {
  // An empty reply is refused before anything is sent.
  if (n == 0 || !Ok(Send(command))) return CommResult::kFailed;
  if (waitBeforeMs) SerialPort::Delay(waitBeforeMs);
  // The reply is buffered so that `out` stays untouched unless both acknowledgements arrive.
  std::vector<std::uint8_t> reply(n);
  if (!Ok(port_.Read(reply.data(), n))) return Missed();
  if (waitAfterMs) SerialPort::Delay(waitAfterMs);
  // The PC acknowledges the reply, then the radio must confirm. For ReadProductInfo this is 0x50,
  // 14 bytes, a 200 ms pause, ACK, then ACK back.
  if (!Ok(port_.WriteByte(ACK))) return Missed();
  if (!Ok(nakEnds ? ExpectAckOrNak() : ExpectAck())) return CommResult::kFailed;
  std::copy(reply.begin(), reply.end(), out);
  return CommResult::kOk;
}

// ---- mode entry ----

CommResult ProgramSession::EnterMode(const EntryStyle& style) {
  // The key is reset and test mode cleared; EnterTestMode sets the flag again only after a
  // successful entry.
  port_.ResetKey();
  testMode_ = false;
  port_.Watch().Step(LineStep::kEntry);
  const unsigned savedTimeout = port_.GetReadTimeout();
  const std::string tail = port_.GetModeTail();
  // The session speed keeps the line's mode tail, for example "19200" followed by that tail.
  const std::string sessionMode = std::to_string(style.sessionBaud) + tail;
  auto failureExit = [&] {
    port_.PumpOneMessage();
    // A failed entry leaves the line at the session's speed, where a later "E" is heard;
    // a line that cannot take it fails that exchange in turn.
    (void)port_.SetMode(sessionMode);
    port_.SetReadTimeout(savedTimeout);
    return CommResult::kFailed;
  };

  bool answered = false;
  // Rates are tried in table order, each waiting its own wait plus the style's extra. Program mode
  // waits 115 ms at 9600, and test mode waits 1070 ms at 1200.
  for (const EntryRate& rate : kEntryRates) {
    port_.PumpOneMessage();
    // A rate the line cannot take sends the entry text at another speed: unanswered, it
    // moves on to the next rate as a radio that is not there would.
    (void)port_.SetMode(std::to_string(rate.baud) + tail);
    // A line that is not clean ends the whole entry at once, with no later rate tried.
    if (!port_.LineIsClean()) {
      port_.Watch().EntryUnanswered();
      return failureExit();
    }
    // A failed write restores only the time-out and leaves the line at the rate just set.
    if (!Ok(port_.WriteString(style.text))) {
      port_.Watch().NoReply();
      port_.PumpOneMessage();
      port_.SetReadTimeout(savedTimeout);
      return CommResult::kFailed;
    }
    port_.SetReadTimeout(rate.waitMs + style.extraWaitMs);
    port_.PumpOneMessage();
    std::uint8_t b = 0;
    // Only SYN is an answer; silence or any other byte moves on to the next rate.
    if (Ok(port_.Read(&b, 1)) && b == SYN) {
      answered = true;
      break;
    }
  }
  if (!answered) {
    port_.Watch().EntryUnanswered();
    return failureExit();
  }
  port_.Watch().Answered();

  if (style.settleMs) SerialPort::Delay(style.settleMs);
  if (!Ok(port_.SetMode(sessionMode))) {
    port_.Watch().NoReply();
    return failureExit();
  }
  // The ACK at the new speed gets 3 s, whatever the session time-out will be.
  port_.SetReadTimeout(3000);
  port_.PumpOneMessage();
  const CommResult acked = style.skipNoise ? ReadUntilAck(3000) : ExpectAck();
  if (!Ok(acked)) return failureExit();
  port_.SetReadTimeout(style.sessionTimeoutMs);
  return CommResult::kOk;
}

// Program mode sends "PROGRAM" with 100 ms extra wait and no settle pause. It runs the session at
// 19200, skips noise before the ACK and keeps a 1100 ms time-out.
CommResult ProgramSession::EnterProgramMode() { return EnterMode({"PROGRAM", 100, 0, 19200, true, 1100}); }

CommResult ProgramSession::EnterTestMode() {
  // Test mode sends "SRGURN " with 1000 ms extra wait and a 70 ms settle pause. It runs at 9600,
  // needs exactly one ACK byte and keeps a 550 ms time-out.
  const CommResult r = EnterMode({"SRGURN ", 1000, 70, 9600, false, 550});
  testMode_ = Ok(r);
  return r;
}

// ---- programming mode ----

CommResult ProgramSession::Identify(std::uint8_t out[16]) {
  port_.Watch().Step(LineStep::kIdentify);
  SerialPort::Delay(50);
  if (!Ok(port_.WriteByte(STX))) return Missed();
  // The whole 48-byte block lands in id_ and stays there for IdBlock, even if a later step fails.
  if (!Ok(port_.Read(id_.data(), id_.size()))) return Missed();
  std::copy(id_.begin(), id_.begin() + 16, out);
  std::uint8_t sum = 0;
  // The challenge is the byte sum of id_[32] to id_[43], twelve bytes, taken modulo 256.
  for (int i = 32; i <= 43; ++i) sum = static_cast<std::uint8_t>(sum + id_[i]);
  const std::uint8_t challenge = sum;
  if (!Ok(port_.WriteByte(challenge))) return Missed();
  if (!Ok(port_.WriteByte(ACK))) return Missed();
  if (!Ok(ExpectAck())) return CommResult::kFailed;
  port_.SetKey(static_cast<std::uint8_t>(sum ^ challenge));
  return CommResult::kOk;
}

CommResult ProgramSession::SendPassword(std::uint8_t command, const std::string& digits) {
  // Only up to six digits can travel; anything else would be sent as a different password.
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return CommResult::kRefused;
  port_.Watch().Step(LineStep::kPassword);
  // The digits travel packed into the three bytes after the command.
  const auto bcd = PackPassword(digits);
  if (!Ok(Send({command, bcd[0], bcd[1], bcd[2]}))) return CommResult::kFailed;
  std::uint8_t b = 0;
  if (!Ok(port_.Read(&b, 1))) return Missed();
  // Unlike ExpectAck, any byte but ACK is reported as a refusal, not a failure.
  return b == ACK ? CommResult::kOk : CommResult::kRefused;
}

// The read password uses command 0x04 and the write password 0x03.
CommResult ProgramSession::SendReadPassword(const std::string& digits) { return SendPassword(0x04, digits); }
CommResult ProgramSession::SendWritePassword(const std::string& digits) { return SendPassword(0x03, digits); }

CommResult ProgramSession::ReadProductInfo(std::uint8_t out[14]) {
  port_.Watch().Step(LineStep::kProduct);
  return Query({0x50}, 0, out, 14, 200, false);
}

CommResult ProgramSession::ReadSerialNumber(std::uint8_t out[32]) {
  port_.Watch().Step(LineStep::kSerial);
  std::uint8_t reply[34];
  // The reply is 0x55, 32 serial bytes and a check byte. Query has already acknowledged it before
  // the check below.
  if (!Ok(Query({'U', 'R', 'K'}, 0, reply, sizeof reply, 0, false))) return CommResult::kFailed;
  std::uint8_t sum = 0;
  // The check byte must equal the sum of reply[1] to reply[32], modulo 256.
  for (int i = 1; i <= 32; ++i) sum = static_cast<std::uint8_t>(sum + reply[i]);
  if (reply[0] != 0x55 || reply[33] != sum) {
    port_.Watch().Unexpected(reply, sizeof reply);
    return CommResult::kFailed;
  }
  std::copy(reply + 1, reply + 33, out);
  return CommResult::kOk;
}

CommResult ProgramSession::ReadBlock(std::uint8_t* buffer, std::uint16_t address, int length) {
  // The length travels as its low byte, so 256 goes out as 0x00.
  if (length < 1 || length > 256) return CommResult::kFailed;
  port_.Watch().Step(LineStep::kReadBlock, address);
  // Four leading reply bytes are dropped: a 64-byte read takes 68 bytes and copies the last 64.
  std::vector<std::uint8_t> reply(static_cast<std::size_t>(length) + 4);
  if (!Ok(Query({0x53, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
                 static_cast<std::uint8_t>(length & 0xFF)},
                0, reply.data(), reply.size(), 0, false)))
    return CommResult::kFailed;
  std::copy(reply.begin() + 4, reply.end(), buffer);
  return CommResult::kOk;
}

CommResult ProgramSession::WriteBlock(const std::uint8_t* buffer, std::uint16_t address, int length) {
  if (length < 1 || length > 256) return CommResult::kFailed;
  port_.Watch().Step(LineStep::kWriteBlock, address);
  std::vector<std::uint8_t> msg{0x58, static_cast<std::uint8_t>(address >> 8),
                                static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(length & 0xFF)};
  msg.insert(msg.end(), buffer, buffer + length);
  // This is a plain write, not Send, so block writes add no test step. The acknowledgement then
  // gets 3 s.
  if (!Ok(port_.Write(msg.data(), msg.size()))) return Missed();
  return ExpectAckWithin(3000);
}

CommResult ProgramSession::ReadChecksum(std::uint8_t out[2]) {
  port_.Watch().Step(LineStep::kChecksum);
  if (!Ok(port_.WriteByte(0x7C))) return Missed();
  const unsigned previous = port_.GetReadTimeout();
  // The radio gets 4 s to compute its checksum. The old time-out is restored before the result is
  // checked.
  port_.SetReadTimeout(4000);
  std::uint8_t sum[2];
  const CommResult got = port_.Read(sum, 2);
  port_.SetReadTimeout(previous);
  // The PC acknowledges the two bytes, and no reply to that ACK is read.
  if (!Ok(got) || !Ok(port_.WriteByte(ACK))) return Missed();
  out[0] = sum[0];
  out[1] = sum[1];
  return CommResult::kOk;
}

CommResult ProgramSession::EndSession() {
  port_.Watch().Step(LineStep::kEnd);
  testMode_ = false;
  // The first try is at the line's current speed; only if it fails does the session try again at
  // 9600.
  if (Ok(port_.WriteByte('E')) && Ok(ExpectAck())) return CommResult::kOk;
  // A radio that dropped back to its idle rate still takes the end command there.
  if (!Ok(port_.SetMode("9600" + port_.GetModeTail()))) return CommResult::kFailed;
  return SendAndExpectAck({'E'});
}

CommResult ProgramSession::AbortWrite() {
  port_.Watch().Step(LineStep::kEnd);
  return SendAndExpectAck({0xE7});
}

// ---- the srgurn block in programming mode ----

CommResult ProgramSession::ReadSrgurn(std::uint8_t out[64]) { return ReadBlock(out, 0x7C0, 64); }

CommResult ProgramSession::WriteSrgurn(const std::uint8_t in[64], const std::function<void(int done)>& progress) {
  for (int i = 0; i < 4; ++i) {
    port_.PumpOneMessage();
    // The four 16-byte blocks go to 0x7C0, 0x7D0, 0x7E0 and 0x7F0, and progress reports 1 to 4. A
    // failure stops the loop with the earlier blocks already written.
    if (!Ok(WriteBlock(in + std::ptrdiff_t{16} * i, static_cast<std::uint16_t>(0x7C0 + 16 * i), 16)))
      return CommResult::kFailed;
    if (progress) progress(i + 1);
  }
  return CommResult::kOk;
}

CommResult ProgramSession::RestoreSrgurn() {
  std::uint8_t unused[64];
  // The 64 bytes read at 0x120 are discarded; only the exchange's success matters.
  if (!Ok(ReadBlock(unused, 0x120, 64))) return CommResult::kFailed;
  port_.PumpOneMessage();
  port_.Watch().Step(LineStep::kWriteBlock, 0x7C0);
  if (!Ok(port_.WriteString("+FSY"))) return Missed();
  const unsigned previous = port_.GetReadTimeout();
  // ReadUntilAck changes the time-out, so the caller's value is put back afterwards.
  const CommResult r = ReadUntilAck(3000);
  port_.SetReadTimeout(previous);
  return r;
}

}  // namespace qrt
