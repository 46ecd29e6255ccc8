#pragma once
// The programming and test-mode protocol over the keyed serial port it holds. Every exchange
// returns a CommResult (kOk, kFailed or kRefused); nothing here shows a message (the operations do,
// src/comm/operations.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "comm/serial_port.h"
#include "model/data_password.h"

namespace qrt {

inline constexpr std::uint8_t STX = 0x02, ACK = 0x06, NAK = 0x15, SYN = 0x16;

// Step coding of the adjustment commands: +1 = 0x0A, -1 = 0x0B, more = 0x1A/0x1B with the
// count (one byte, or high and low byte for wide items). Empty for 0 steps. kOk, or kFailed
// when the count does not fit (nothing can be sent).
CommResult StepBytes(int steps, bool wide, std::vector<std::uint8_t>& out);

// Baud rates tried at mode entry, in order, with the answer wait W of each.
struct EntryRate {
  int baud;
  unsigned waitMs;
};
inline constexpr std::array<EntryRate, 7> kEntryRates{
    {{9600, 15}, {19200, 5}, {4800, 23}, {2400, 38}, {1200, 70}, {38400, 2}, {57600, 1}}};

class ProgramSession {
 public:
  // The line the session speaks over: its name, opening and closing, mode and time-out,
  // the pump, the trace and what the line showed. The session sets the link key on it.
  KeyedSerialPort& Port() { return port_; }
  const KeyedSerialPort& Port() const { return port_; }

  // Programming mode
  CommResult EnterProgramMode();
  CommResult Identify(std::uint8_t out[16]);
  const std::array<std::uint8_t, 48>& IdBlock() const { return id_; }
  CommResult SendReadPassword(const std::string& digits);
  CommResult SendWritePassword(const std::string& digits);
  CommResult ReadProductInfo(std::uint8_t out[14]);
  CommResult ReadSerialNumber(std::uint8_t out[32]);
  CommResult ReadBlock(std::uint8_t* buffer, std::uint16_t address, int length);  // length 1-256
  CommResult WriteBlock(const std::uint8_t* buffer, std::uint16_t address, int length);
  CommResult ReadChecksum(std::uint8_t out[2]);
  CommResult EndSession();
  CommResult AbortWrite();

  // Test mode
  CommResult EnterTestMode();
  CommResult SelectTestChannel(int channel, std::uint8_t freqs[8]);  // channel 0-15
  CommResult SelectSignalling(int signalling);                       // 0-based
  CommResult Transmit(bool on);
  CommResult SetChannelSpacing(int item);  // 0, 1, 2
  CommResult SetMskRate(bool set);
  CommResult SetBeatShift(bool on);
  CommResult SetCompander(bool on);
  CommResult SetTransmitPower(bool nonZero);
  CommResult SetSquelchLevel(int level);
  CommResult ReadReferenceSrgurn(std::uint8_t out[21]);
  CommResult ReadBandLimits(std::uint8_t out[24]);
  CommResult SendDateStamp(int year, int month, int day, std::uint8_t modelByte);
  CommResult EndTestMode();
  // Adjustment commands
  CommResult ReadAdjustValues(std::uint8_t* out, std::size_t n);  // 16-bit values, bytes swapped in place
  CommResult AdjustStart(std::uint8_t item);
  CommResult AdjustStop(std::uint8_t item);
  CommResult AdjustStep(std::uint8_t item, int steps, bool wide);  // step coding; 0 sends nothing
  CommResult AdjustSet(std::uint8_t item, int value, bool wide);
  CommResult AdjustRead(std::uint8_t item, int& value, bool wide);
  CommResult ReadStatusByte(std::uint8_t& value);
  CommResult TransmitTest(std::uint8_t item, bool on);
  CommResult ReceiveVolumeStep(int steps);
  CommResult TestTone(bool on);
  CommResult ReadMeasurement(std::uint8_t out[2]);
  CommResult StoreAdjustments();
  // Srgurn block in programming mode
  CommResult ReadSrgurn(std::uint8_t out[64]);
  CommResult WriteSrgurn(const std::uint8_t in[64], const std::function<void(int done)>& progress = {});
  CommResult RestoreSrgurn();

 private:
  // How the two mode entries differ.
  struct EntryStyle {
    const char* text;           // the 7 bytes sent at each rate
    unsigned extraWaitMs;       // added to each rate's answer wait
    unsigned settleMs;          // pause after the SYN before the switch
    int sessionBaud;            // rate of the session, and of the line after a failure
    bool skipNoise;             // bytes before the ACK are skipped (else exactly one byte)
    unsigned sessionTimeoutMs;  // read time-out once entered
  };
  CommResult EnterMode(const EntryStyle& style);
  // Failure marks for the line watch: a reply that did not come, a byte that is no
  // acknowledgement. Both return kFailed.
  CommResult Missed();
  CommResult WrongReply(std::uint8_t b);
  // In test mode every command is a step of its own, named by its first byte.
  void TestStep(std::uint8_t command);
  CommResult ExpectAck();
  CommResult ExpectAckOrNak();
  CommResult ExpectAckWithin(unsigned ms);
  CommResult ReadUntilAck(unsigned windowMs);                  // single bytes, others skipped; kOk once ACK came
  CommResult Send(std::initializer_list<std::uint8_t> bytes);  // the port's kOk, kNotOpen or kWriteFailed
  CommResult SendAndExpectAck(std::initializer_list<std::uint8_t> bytes);
  CommResult SendAndExpectAckWithin(std::initializer_list<std::uint8_t> bytes, unsigned ms);
  // Command, optional pause, n reply bytes, optional pause, PC's ACK, radio's ACK (or NAK
  // when nakEnds). `out` is written only when the whole exchange succeeded.
  CommResult Query(std::initializer_list<std::uint8_t> command, unsigned waitBeforeMs, std::uint8_t* out, std::size_t n,
                   unsigned waitAfterMs, bool nakEnds);
  CommResult SendPassword(std::uint8_t command, const std::string& digits);
  KeyedSerialPort port_;
  std::array<std::uint8_t, 48> id_{};
  bool testMode_ = false;
};

}  // namespace qrt
