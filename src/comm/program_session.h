#pragma once
// The programming and test-mode protocol over the keyed serial port. Every operation
// returns 0 on success; 1 means the exchange failed (write failed, read timed out, or the
// acknowledgement was not ACK); 2 a refused password.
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

class ProgramSession : public KeyedSerialPort {
 public:
  // Programming mode
  int EnterProgramMode();
  int Identify(std::uint8_t out[16]);
  const std::array<std::uint8_t, 48>& IdBlock() const { return id_; }
  int SendReadPassword(const std::string& digits);
  int SendWritePassword(const std::string& digits);
  int ReadProductInfo(std::uint8_t out[14]);
  int ReadSerialNumber(std::uint8_t out[32]);
  int ReadBlock(std::uint8_t* buffer, std::uint16_t address, int length);  // length 1-256
  int WriteBlock(const std::uint8_t* buffer, std::uint16_t address, int length);
  int ReadChecksum(std::uint8_t out[2]);
  int EndSession();
  int AbortWrite();

  // Test mode
  int EnterTestMode();
  int SelectTestChannel(int channel, std::uint8_t freqs[8]);  // channel 0-15
  int SelectSignalling(int signalling);                       // 0-based
  int Transmit(bool on);
  int SetChannelSpacing(int item);  // 0, 1, 2
  int SetMskRate(bool set);
  int SetBeatShift(bool on);
  int SetCompander(bool on);
  int SetTransmitPower(bool nonZero);
  int SetSquelchLevel(int level);
  int ReadReferenceSrgurn(std::uint8_t out[21]);
  int ReadBandLimits(std::uint8_t out[24]);
  int SendDateStamp(int year, int month, int day, std::uint8_t modelByte);
  int EndTestMode();
  // Adjustment commands
  int ReadAdjustValues(std::uint8_t* out, std::size_t n);  // 16-bit values, bytes swapped in place
  int AdjustStart(std::uint8_t item);
  int AdjustStop(std::uint8_t item);
  int AdjustStep(std::uint8_t item, int steps, bool wide);  // step coding; 0 sends nothing
  int AdjustSet(std::uint8_t item, int value, bool wide);
  int AdjustRead(std::uint8_t item, int& value, bool wide);
  int ReadStatusByte(std::uint8_t& value);
  int TransmitTest(std::uint8_t item, bool on);
  int ReceiveVolumeStep(int steps);
  int TestTone(bool on);
  int ReadMeasurement(std::uint8_t out[2]);
  int StoreAdjustments();
  // Srgurn block in programming mode
  int ReadSrgurn(std::uint8_t out[64]);
  int WriteSrgurn(const std::uint8_t in[64], const std::function<void(int done)>& progress = {});
  int RestoreSrgurn();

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
  int EnterMode(const EntryStyle& style);
  int ExpectAck();
  int ExpectAckOrNak();
  int ExpectAckWithin(unsigned ms);
  int ReadUntilAck(unsigned windowMs);                  // single bytes, others skipped; 0 once ACK came
  int Send(std::initializer_list<std::uint8_t> bytes);  // 1 = written
  int SendAndExpectAck(std::initializer_list<std::uint8_t> bytes);
  int SendAndExpectAckWithin(std::initializer_list<std::uint8_t> bytes, unsigned ms);
  // Command, optional pause, n reply bytes, optional pause, PC's ACK, radio's ACK (or NAK
  // when nakEnds). `out` is written only when the whole exchange succeeded.
  int Query(std::initializer_list<std::uint8_t> command, unsigned waitBeforeMs, std::uint8_t* out, std::size_t n,
            unsigned waitAfterMs, bool nakEnds);
  int SendPassword(std::uint8_t command, const std::string& digits);
  std::array<std::uint8_t, 48> id_{};
};

}  // namespace qrt
