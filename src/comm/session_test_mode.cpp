// Test mode: entry with "SRGURN ", the test-dialog commands and the adjustment commands.
#include "comm/program_session.h"

namespace qrt {
namespace {
// The switch bytes shared by every on/off command here; AdjustStart and AdjustStop send the same
// bytes to start and stop an adjustment item.
constexpr std::uint8_t kOn = 0x0D, kOff = 0x0E;
std::uint8_t OnOff(bool on) { return on ? kOn : kOff; }
bool Ok(CommResult r) { return r == CommResult::kOk; }
}  // namespace

// Channels 0 to 15 go over the line as 1 to 16, so channel 0 sends {0x10, 0x01}; the reply's 8
// bytes land in freqs.
CommResult ProgramSession::SelectTestChannel(int channel, std::uint8_t freqs[8]) {
  if (channel < 0 || channel > 15) return CommResult::kFailed;
  return Query({0x10, static_cast<std::uint8_t>(channel + 1)}, 0, freqs, 8, 0, true);
}

// The +1 shift keeps the value in one byte: 0 sends 1 and 254 sends 255, while 255 would wrap to
// 0, hence the upper bound.
CommResult ProgramSession::SelectSignalling(int signalling) {
  if (signalling < 0 || signalling > 254) return CommResult::kFailed;
  return SendAndExpectAck({0x11, static_cast<std::uint8_t>(signalling + 1)});
}

CommResult ProgramSession::Transmit(bool on) {
  // Keying up is quick; dropping the carrier takes the radio longer.
  return on ? SendAndExpectAckWithin({0x08, kOn}, 800) : SendAndExpectAckWithin({0x08, kOff}, 2600);
}

// The item indexes kCodes, so item 1 sends the single byte 0x4C; an index out of range fails
// without sending anything.
CommResult ProgramSession::SetChannelSpacing(int item) {
  static constexpr std::uint8_t kCodes[] = {0x47, 0x4C, 0x46};
  if (item < 0 || item > 2) return CommResult::kFailed;
  return SendAndExpectAck({kCodes[item]});
}

CommResult ProgramSession::SetMskRate(bool set) {
  return SendAndExpectAck({static_cast<std::uint8_t>(set ? 0x86 : 0x85)});
}
CommResult ProgramSession::SetBeatShift(bool on) { return SendAndExpectAck({0x0B, OnOff(on)}); }
CommResult ProgramSession::SetCompander(bool on) { return SendAndExpectAck({0xA2, OnOff(on)}); }
CommResult ProgramSession::SetTransmitPower(bool nonZero) { return SendAndExpectAck({0x75, OnOff(nonZero)}); }

// Unlike the other setters, the answer is taken by ExpectAckOrNak rather than requiring an
// acknowledgement.
CommResult ProgramSession::SetSquelchLevel(int level) {
  if (level < 0 || level > 255) return CommResult::kFailed;
  if (!Ok(Send({0x0C, static_cast<std::uint8_t>(level)}))) return CommResult::kFailed;
  return ExpectAckOrNak();
}

CommResult ProgramSession::ReadReferenceSrgurn(std::uint8_t out[21]) { return Query({0x05}, 200, out, 21, 0, false); }
CommResult ProgramSession::ReadBandLimits(std::uint8_t out[24]) { return Query({0x42}, 200, out, 24, 0, true); }

// The year travels as its offset from 2000 in one byte, hence 2000 to 2255: 2024-03-05 sends
// {0x2F, 24, 3, 5, modelByte}. Each field is range-checked on its own.
CommResult ProgramSession::SendDateStamp(int year, int month, int day, std::uint8_t modelByte) {
  if (year < 2000 || year > 2255 || month < 1 || month > 12 || day < 1 || day > 31) return CommResult::kFailed;
  return SendAndExpectAck({0x2F, static_cast<std::uint8_t>(year - 2000), static_cast<std::uint8_t>(month),
                           static_cast<std::uint8_t>(day), modelByte});
}

// The flag is cleared and the line watch stepped before 'E' goes out, so the session leaves test
// mode even when the acknowledgement never comes.
CommResult ProgramSession::EndTestMode() {
  testMode_ = false;
  port_.Watch().Step(LineStep::kEnd);
  return SendAndExpectAck({'E'});
}

// Swapping each pair turns the reply bytes 0x12 0x34 into 0x34 0x12, which reads as 0x1234
// little-endian; with an odd n the last byte stays as received.
CommResult ProgramSession::ReadAdjustValues(std::uint8_t* out, std::size_t n) {
  if (!Ok(Query({0x07}, 0, out, n, 0, false))) return CommResult::kFailed;
  // The radio sends each value high byte first; the program keeps them little-endian.
  for (std::size_t i = 0; i + 1 < n; i += 2) std::swap(out[i], out[i + 1]);
  return CommResult::kOk;
}

CommResult ProgramSession::AdjustStart(std::uint8_t item) { return SendAndExpectAck({item, kOn}); }
CommResult ProgramSession::AdjustStop(std::uint8_t item) { return SendAndExpectAck({item, kOff}); }

// An empty result from StepBytes means there is nothing to send, so kOk is returned without
// touching the port; otherwise the item byte is put in front of the step bytes.
CommResult ProgramSession::AdjustStep(std::uint8_t item, int steps, bool wide) {
  std::vector<std::uint8_t> code;
  if (!Ok(StepBytes(steps, wide, code))) return CommResult::kFailed;
  if (code.empty()) return CommResult::kOk;
  code.insert(code.begin(), item);
  TestStep(item);
  if (!Ok(port_.Write(code.data(), code.size()))) return Missed();
  return ExpectAck();
}

// A wide value goes high byte first after 0x1C, so 0x1234 sends {item, 0x1C, 0x12, 0x34} and gets
// 3000 ms for its acknowledgement; a narrow one sends a single byte.
CommResult ProgramSession::AdjustSet(std::uint8_t item, int value, bool wide) {
  if (wide) {
    if (value < 0 || value > 0xFFFF) return CommResult::kFailed;
    return SendAndExpectAckWithin(
        {item, 0x1C, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)}, 3000);
  }
  if (value < 0 || value > 0xFF) return CommResult::kFailed;
  return SendAndExpectAck({item, 0x1C, static_cast<std::uint8_t>(value)});
}

CommResult ProgramSession::AdjustRead(std::uint8_t item, int& value, bool wide) {
  std::uint8_t reply[2] = {0, 0};
  if (!Ok(Query({item, 0x0C}, 0, reply, wide ? 2 : 1, 0, wide))) return CommResult::kFailed;
  // A wide reply is read high byte first: {0x01, 0x02} gives 258.
  value = wide ? (reply[0] << 8) | reply[1] : reply[0];
  return CommResult::kOk;
}

CommResult ProgramSession::ReadStatusByte(std::uint8_t& value) { return Query({0x1E, 0x0C}, 0, &value, 1, 0, false); }

CommResult ProgramSession::TransmitTest(std::uint8_t item, bool on) {
  return SendAndExpectAck({item, 0x54, OnOff(on)});
}

// Works like AdjustStep, with the item fixed at 0x21 and narrow steps.
CommResult ProgramSession::ReceiveVolumeStep(int steps) {
  std::vector<std::uint8_t> code;
  if (!Ok(StepBytes(steps, false, code))) return CommResult::kFailed;
  if (code.empty()) return CommResult::kOk;
  code.insert(code.begin(), 0x21);
  TestStep(0x21);
  if (!Ok(port_.Write(code.data(), code.size()))) return Missed();
  return ExpectAck();
}

CommResult ProgramSession::TestTone(bool on) { return SendAndExpectAck({0x6D, OnOff(on)}); }

CommResult ProgramSession::ReadMeasurement(std::uint8_t out[2]) { return Query({0x7D}, 0, out, 2, 0, false); }

CommResult ProgramSession::StoreAdjustments() {
  TestStep(0x1F);
  if (!Ok(port_.WriteByte(0x1F))) return Missed();
  // The read timeout in force is saved and put back afterwards, so whatever timeout ReadUntilAck
  // leaves behind does not carry over to later reads.
  const unsigned previous = port_.GetReadTimeout();
  const CommResult r = ReadUntilAck(2000);
  port_.SetReadTimeout(previous);
  return r;
}

}  // namespace qrt
