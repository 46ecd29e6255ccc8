#pragma once
// The programming and test-mode protocol over the keyed serial port it holds. Every exchange
// returns a SessionResult; nothing here shows a message (the operations do,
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

// What an exchange with the radio did, in the manner of libserialport's sp_return: kOk is
// the one success, and each failure says what the caller does.
enum class [[nodiscard]] SessionResult{
    // The exchange went through: the command was acknowledged and the reply, if any, is in
    // the caller's buffer.
    kOk,
    // The exchange failed: a write failed, a reply did not come in time or was damaged, the
    // radio did not acknowledge, or the arguments cannot be sent (out of range). The
    // caller's buffer is as it was. The caller ends the connection and reports it (the
    // operations: Connection::Check; test mode: the Retry/Cancel question).
    kFailed,
    // The radio refused the password (or it was not six digits or fewer). The session goes
    // on; the caller asks for the password again or gives up.
    kRefused,
};

// Step coding of the adjustment commands: +1 = 0x0A, -1 = 0x0B, more = 0x1A/0x1B with the
// count (one byte, or high and low byte for wide items). Empty for 0 steps; false when the
// count does not fit.
bool StepBytes(int steps, bool wide, std::vector<std::uint8_t>& out);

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
  SessionResult EnterProgramMode();
  SessionResult Identify(std::uint8_t out[16]);
  const std::array<std::uint8_t, 48>& IdBlock() const { return id_; }
  SessionResult SendReadPassword(const std::string& digits);
  SessionResult SendWritePassword(const std::string& digits);
  SessionResult ReadProductInfo(std::uint8_t out[14]);
  SessionResult ReadSerialNumber(std::uint8_t out[32]);
  SessionResult ReadBlock(std::uint8_t* buffer, std::uint16_t address, int length);  // length 1-256
  SessionResult WriteBlock(const std::uint8_t* buffer, std::uint16_t address, int length);
  SessionResult ReadChecksum(std::uint8_t out[2]);
  SessionResult EndSession();
  SessionResult AbortWrite();

  // Test mode
  SessionResult EnterTestMode();
  SessionResult SelectTestChannel(int channel, std::uint8_t freqs[8]);  // channel 0-15
  SessionResult SelectSignalling(int signalling);                       // 0-based
  SessionResult Transmit(bool on);
  SessionResult SetChannelSpacing(int item);  // 0, 1, 2
  SessionResult SetMskRate(bool set);
  SessionResult SetBeatShift(bool on);
  SessionResult SetCompander(bool on);
  SessionResult SetTransmitPower(bool nonZero);
  SessionResult SetSquelchLevel(int level);
  SessionResult ReadReferenceSrgurn(std::uint8_t out[21]);
  SessionResult ReadBandLimits(std::uint8_t out[24]);
  SessionResult SendDateStamp(int year, int month, int day, std::uint8_t modelByte);
  SessionResult EndTestMode();
  // Adjustment commands
  SessionResult ReadAdjustValues(std::uint8_t* out, std::size_t n);  // 16-bit values, bytes swapped in place
  SessionResult AdjustStart(std::uint8_t item);
  SessionResult AdjustStop(std::uint8_t item);
  SessionResult AdjustStep(std::uint8_t item, int steps, bool wide);  // step coding; 0 sends nothing
  SessionResult AdjustSet(std::uint8_t item, int value, bool wide);
  SessionResult AdjustRead(std::uint8_t item, int& value, bool wide);
  SessionResult ReadStatusByte(std::uint8_t& value);
  SessionResult TransmitTest(std::uint8_t item, bool on);
  SessionResult ReceiveVolumeStep(int steps);
  SessionResult TestTone(bool on);
  SessionResult ReadMeasurement(std::uint8_t out[2]);
  SessionResult StoreAdjustments();
  // Srgurn block in programming mode
  SessionResult ReadSrgurn(std::uint8_t out[64]);
  SessionResult WriteSrgurn(const std::uint8_t in[64], const std::function<void(int done)>& progress = {});
  SessionResult RestoreSrgurn();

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
  SessionResult EnterMode(const EntryStyle& style);
  // Failure marks for the line watch: a reply that did not come, a byte that is no
  // acknowledgement. Both return kFailed.
  SessionResult Missed();
  SessionResult WrongReply(std::uint8_t b);
  // In test mode every command is a step of its own, named by its first byte.
  void TestStep(std::uint8_t command);
  SessionResult ExpectAck();
  SessionResult ExpectAckOrNak();
  SessionResult ExpectAckWithin(unsigned ms);
  SessionResult ReadUntilAck(unsigned windowMs);  // single bytes, others skipped; kOk once ACK came
  PortResult Send(std::initializer_list<std::uint8_t> bytes);
  SessionResult SendAndExpectAck(std::initializer_list<std::uint8_t> bytes);
  SessionResult SendAndExpectAckWithin(std::initializer_list<std::uint8_t> bytes, unsigned ms);
  // Command, optional pause, n reply bytes, optional pause, PC's ACK, radio's ACK (or NAK
  // when nakEnds). `out` is written only when the whole exchange succeeded.
  SessionResult Query(std::initializer_list<std::uint8_t> command, unsigned waitBeforeMs, std::uint8_t* out,
                      std::size_t n, unsigned waitAfterMs, bool nakEnds);
  SessionResult SendPassword(std::uint8_t command, const std::string& digits);
  KeyedSerialPort port_;
  std::array<std::uint8_t, 48> id_{};
  bool testMode_ = false;
};

}  // namespace qrt
