// Programming mode: entry handshake, identification, passwords, block transfers and the
// end of the connection. The shared exchange helpers live here too.
#include "comm/program_session.h"

#include <algorithm>
#include <chrono>

namespace qrt {

using Clock = std::chrono::steady_clock;

bool StepBytes(int steps, bool wide, std::vector<std::uint8_t>& out) {
  out.clear();
  if (steps == 0) return true;
  if (steps == 1) {
    out.push_back(0x0A);
    return true;
  }
  if (steps == -1) {
    out.push_back(0x0B);
    return true;
  }
  const long count = steps < 0 ? -static_cast<long>(steps) : steps;
  if (count > (wide ? 0xFFFF : 0xFF)) return false;
  out.push_back(steps > 0 ? 0x1A : 0x1B);
  if (wide) out.push_back(static_cast<std::uint8_t>(count >> 8));
  out.push_back(static_cast<std::uint8_t>(count & 0xFF));
  return true;
}

// ---- exchange helpers ----

int ProgramSession::ExpectAck() {
  std::uint8_t b = 0;
  if (!Read(&b, 1)) return 1;
  return b == ACK ? 0 : 1;
}

int ProgramSession::ExpectAckOrNak() {
  std::uint8_t b = 0;
  if (!Read(&b, 1)) return 1;
  return (b == ACK || b == NAK) ? 0 : 1;
}

int ProgramSession::ExpectAckWithin(unsigned ms) {
  const unsigned previous = GetReadTimeout();
  SetReadTimeout(ms);
  const int r = ExpectAck();
  SetReadTimeout(previous);
  return r;
}

int ProgramSession::ReadUntilAck(unsigned windowMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(windowMs);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return 1;
    // No single read may run past the window, however slowly the noise trickles in.
    SetReadTimeout(static_cast<unsigned>(left));
    std::uint8_t b = 0;
    if (!Read(&b, 1)) return 1;
    if (b == ACK) return 0;
  }
}

int ProgramSession::Send(std::initializer_list<std::uint8_t> bytes) { return Write(bytes.begin(), bytes.size()); }

int ProgramSession::SendAndExpectAck(std::initializer_list<std::uint8_t> bytes) {
  if (!Send(bytes)) return 1;
  return ExpectAck();
}

int ProgramSession::SendAndExpectAckWithin(std::initializer_list<std::uint8_t> bytes, unsigned ms) {
  if (!Send(bytes)) return 1;
  return ExpectAckWithin(ms);
}

int ProgramSession::Query(std::initializer_list<std::uint8_t> command, unsigned waitBeforeMs, std::uint8_t* out,
                          std::size_t n, unsigned waitAfterMs, bool nakEnds) {
  if (n == 0 || !Send(command)) return 1;
  if (waitBeforeMs) Delay(waitBeforeMs);
  std::vector<std::uint8_t> reply(n);
  if (!Read(reply.data(), n)) return 1;
  if (waitAfterMs) Delay(waitAfterMs);
  if (!WriteByte(ACK)) return 1;
  if (nakEnds ? ExpectAckOrNak() : ExpectAck()) return 1;
  std::copy(reply.begin(), reply.end(), out);
  return 0;
}

// ---- mode entry ----

int ProgramSession::EnterMode(const EntryStyle& style) {
  ResetKey();
  const unsigned savedTimeout = GetReadTimeout();
  const std::string tail = GetModeTail();
  const std::string sessionMode = std::to_string(style.sessionBaud) + tail;
  auto failureExit = [&] {
    PumpOneMessage();
    SetMode(sessionMode);
    SetReadTimeout(savedTimeout);
    return 1;
  };

  bool answered = false;
  for (const EntryRate& rate : kEntryRates) {
    PumpOneMessage();
    SetMode(std::to_string(rate.baud) + tail);
    if (!LineIsClean()) return failureExit();
    if (!WriteString(style.text)) {
      PumpOneMessage();
      SetReadTimeout(savedTimeout);
      return 1;
    }
    SetReadTimeout(rate.waitMs + style.extraWaitMs);
    PumpOneMessage();
    std::uint8_t b = 0;
    if (Read(&b, 1) && b == SYN) {
      answered = true;
      break;
    }
  }
  if (!answered) return failureExit();

  if (style.settleMs) Delay(style.settleMs);
  SetMode(sessionMode);
  SetReadTimeout(3000);
  PumpOneMessage();
  const int acked = style.skipNoise ? ReadUntilAck(3000) : ExpectAck();
  if (acked != 0) return failureExit();
  SetReadTimeout(style.sessionTimeoutMs);
  return 0;
}

int ProgramSession::EnterProgramMode() { return EnterMode({"PROGRAM", 100, 0, 19200, true, 1100}); }

// ---- programming mode ----

int ProgramSession::Identify(std::uint8_t out[16]) {
  Delay(50);
  if (!WriteByte(STX)) return 1;
  if (!Read(id_.data(), id_.size())) return 1;
  std::copy(id_.begin(), id_.begin() + 16, out);
  std::uint8_t sum = 0;
  for (int i = 32; i <= 43; ++i) sum = static_cast<std::uint8_t>(sum + id_[i]);
  const std::uint8_t challenge = sum;
  if (!WriteByte(challenge)) return 1;
  if (!WriteByte(ACK)) return 1;
  if (ExpectAck()) return 1;
  SetKey(static_cast<std::uint8_t>(sum ^ challenge));
  return 0;
}

int ProgramSession::SendPassword(std::uint8_t command, const std::string& digits) {
  // Only up to six digits can travel; anything else would be sent as a different password.
  if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 2;
  const auto bcd = PackPassword(digits);
  if (!Send({command, bcd[0], bcd[1], bcd[2]})) return 1;
  std::uint8_t b = 0;
  if (!Read(&b, 1)) return 1;
  return b == ACK ? 0 : 2;
}

int ProgramSession::SendReadPassword(const std::string& digits) { return SendPassword(0x04, digits); }
int ProgramSession::SendWritePassword(const std::string& digits) { return SendPassword(0x03, digits); }

int ProgramSession::ReadProductInfo(std::uint8_t out[14]) { return Query({0x50}, 0, out, 14, 200, false); }

int ProgramSession::ReadSerialNumber(std::uint8_t out[32]) {
  std::uint8_t reply[34];
  if (Query({'U', 'R', 'K'}, 0, reply, sizeof reply, 0, false)) return 1;
  std::uint8_t sum = 0;
  for (int i = 1; i <= 32; ++i) sum = static_cast<std::uint8_t>(sum + reply[i]);
  if (reply[0] != 0x55 || reply[33] != sum) return 1;
  std::copy(reply + 1, reply + 33, out);
  return 0;
}

int ProgramSession::ReadBlock(std::uint8_t* buffer, std::uint16_t address, int length) {
  if (length < 1 || length > 256) return 1;
  std::vector<std::uint8_t> reply(static_cast<std::size_t>(length) + 4);
  if (Query({0x53, static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
             static_cast<std::uint8_t>(length & 0xFF)},
            0, reply.data(), reply.size(), 0, false))
    return 1;
  std::copy(reply.begin() + 4, reply.end(), buffer);
  return 0;
}

int ProgramSession::WriteBlock(const std::uint8_t* buffer, std::uint16_t address, int length) {
  if (length < 1 || length > 256) return 1;
  std::vector<std::uint8_t> msg{0x58, static_cast<std::uint8_t>(address >> 8),
                                static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(length & 0xFF)};
  msg.insert(msg.end(), buffer, buffer + length);
  if (!Write(msg.data(), msg.size())) return 1;
  return ExpectAckWithin(3000);
}

int ProgramSession::ReadChecksum(std::uint8_t out[2]) {
  if (!WriteByte(0x7C)) return 1;
  const unsigned previous = GetReadTimeout();
  SetReadTimeout(4000);
  std::uint8_t sum[2];
  const int ok = Read(sum, 2);
  SetReadTimeout(previous);
  if (!ok || !WriteByte(ACK)) return 1;
  out[0] = sum[0];
  out[1] = sum[1];
  return 0;
}

int ProgramSession::EndSession() {
  if (WriteByte('E') && ExpectAck() == 0) return 0;
  // A radio that dropped back to its idle rate still takes the end command there.
  SetMode("9600" + GetModeTail());
  return SendAndExpectAck({'E'});
}

int ProgramSession::AbortWrite() { return SendAndExpectAck({0xE7}); }

// ---- the srgurn block in programming mode ----

int ProgramSession::ReadSrgurn(std::uint8_t out[64]) { return ReadBlock(out, 0x7C0, 64); }

int ProgramSession::WriteSrgurn(const std::uint8_t in[64], const std::function<void(int done)>& progress) {
  for (int i = 0; i < 4; ++i) {
    PumpOneMessage();
    if (WriteBlock(in + std::ptrdiff_t{16} * i, static_cast<std::uint16_t>(0x7C0 + 16 * i), 16)) return 1;
    if (progress) progress(i + 1);
  }
  return 0;
}

int ProgramSession::RestoreSrgurn() {
  std::uint8_t unused[64];
  if (ReadBlock(unused, 0x120, 64)) return 1;
  PumpOneMessage();
  if (!WriteString("+FSY")) return 1;
  const unsigned previous = GetReadTimeout();
  const int r = ReadUntilAck(3000);
  SetReadTimeout(previous);
  return r;
}

}  // namespace qrt
