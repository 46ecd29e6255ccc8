// Test mode: entry with "SRGURN ", the test-dialog commands and the adjustment commands.
#include "comm/program_session.h"

namespace qrt {
namespace {
constexpr std::uint8_t kOn = 0x0D, kOff = 0x0E;
std::uint8_t OnOff(bool on) { return on ? kOn : kOff; }
}  // namespace

int ProgramSession::EnterTestMode() { return EnterMode({"SRGURN ", 1000, 70, 9600, false, 550}); }

int ProgramSession::SelectTestChannel(int channel, std::uint8_t freqs[8]) {
  if (channel < 0 || channel > 15) return 1;
  return Query({0x10, static_cast<std::uint8_t>(channel + 1)}, 0, freqs, 8, 0, true);
}

int ProgramSession::SelectSignalling(int signalling) {
  if (signalling < 0 || signalling > 254) return 1;
  return SendAndExpectAck({0x11, static_cast<std::uint8_t>(signalling + 1)});
}

int ProgramSession::Transmit(bool on) {
  // Keying up is quick; dropping the carrier takes the radio longer.
  return on ? SendAndExpectAckWithin({0x08, kOn}, 800) : SendAndExpectAckWithin({0x08, kOff}, 2600);
}

int ProgramSession::SetChannelSpacing(int item) {
  static constexpr std::uint8_t kCodes[] = {0x47, 0x4C, 0x46};
  if (item < 0 || item > 2) return 1;
  return SendAndExpectAck({kCodes[item]});
}

int ProgramSession::SetMskRate(bool set) { return SendAndExpectAck({static_cast<std::uint8_t>(set ? 0x86 : 0x85)}); }
int ProgramSession::SetBeatShift(bool on) { return SendAndExpectAck({0x0B, OnOff(on)}); }
int ProgramSession::SetCompander(bool on) { return SendAndExpectAck({0xA2, OnOff(on)}); }
int ProgramSession::SetTransmitPower(bool nonZero) { return SendAndExpectAck({0x75, OnOff(nonZero)}); }

int ProgramSession::SetSquelchLevel(int level) {
  if (level < 0 || level > 255) return 1;
  if (!Send({0x0C, static_cast<std::uint8_t>(level)})) return 1;
  return ExpectAckOrNak();
}

int ProgramSession::ReadReferenceSrgurn(std::uint8_t out[21]) { return Query({0x05}, 200, out, 21, 0, false); }
int ProgramSession::ReadBandLimits(std::uint8_t out[24]) { return Query({0x42}, 200, out, 24, 0, true); }

int ProgramSession::SendDateStamp(int year, int month, int day, std::uint8_t modelByte) {
  if (year < 2000 || year > 2255 || month < 1 || month > 12 || day < 1 || day > 31) return 1;
  return SendAndExpectAck({0x2F, static_cast<std::uint8_t>(year - 2000), static_cast<std::uint8_t>(month),
                           static_cast<std::uint8_t>(day), modelByte});
}

int ProgramSession::EndTestMode() { return SendAndExpectAck({'E'}); }

int ProgramSession::ReadAdjustValues(std::uint8_t* out, std::size_t n) {
  if (Query({0x07}, 0, out, n, 0, false)) return 1;
  // The radio sends each value high byte first; the program keeps them little-endian.
  for (std::size_t i = 0; i + 1 < n; i += 2) std::swap(out[i], out[i + 1]);
  return 0;
}

int ProgramSession::AdjustStart(std::uint8_t item) { return SendAndExpectAck({item, kOn}); }
int ProgramSession::AdjustStop(std::uint8_t item) { return SendAndExpectAck({item, kOff}); }

int ProgramSession::AdjustStep(std::uint8_t item, int steps, bool wide) {
  std::vector<std::uint8_t> code;
  if (!StepBytes(steps, wide, code)) return 1;
  if (code.empty()) return 0;
  code.insert(code.begin(), item);
  if (!Write(code.data(), code.size())) return 1;
  return ExpectAck();
}

int ProgramSession::AdjustSet(std::uint8_t item, int value, bool wide) {
  if (wide) {
    if (value < 0 || value > 0xFFFF) return 1;
    return SendAndExpectAckWithin(
        {item, 0x1C, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)}, 3000);
  }
  if (value < 0 || value > 0xFF) return 1;
  return SendAndExpectAck({item, 0x1C, static_cast<std::uint8_t>(value)});
}

int ProgramSession::AdjustRead(std::uint8_t item, int& value, bool wide) {
  std::uint8_t reply[2] = {0, 0};
  if (Query({item, 0x0C}, 0, reply, wide ? 2 : 1, 0, wide)) return 1;
  value = wide ? (reply[0] << 8) | reply[1] : reply[0];
  return 0;
}

int ProgramSession::ReadStatusByte(std::uint8_t& value) { return Query({0x1E, 0x0C}, 0, &value, 1, 0, false); }

int ProgramSession::TransmitTest(std::uint8_t item, bool on) { return SendAndExpectAck({item, 0x54, OnOff(on)}); }

int ProgramSession::ReceiveVolumeStep(int steps) {
  std::vector<std::uint8_t> code;
  if (!StepBytes(steps, false, code)) return 1;
  if (code.empty()) return 0;
  code.insert(code.begin(), 0x21);
  if (!Write(code.data(), code.size())) return 1;
  return ExpectAck();
}

int ProgramSession::TestTone(bool on) { return SendAndExpectAck({0x6D, OnOff(on)}); }

int ProgramSession::ReadMeasurement(std::uint8_t out[2]) { return Query({0x7D}, 0, out, 2, 0, false); }

int ProgramSession::StoreAdjustments() {
  if (!WriteByte(0x1F)) return 1;
  const unsigned previous = GetReadTimeout();
  const int r = ReadUntilAck(2000);
  SetReadTimeout(previous);
  return r;
}

}  // namespace qrt
