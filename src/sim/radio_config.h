#pragma once
// How a virtual radio is set up: its memory file, its identity, its line and the faults and
// quirks it is told to show.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/radio_image.h"
#include "sim/faults.h"
#include "sim/loop_plug.h"

namespace qrt {

struct VirtualRadioConfig {
  // Memory file (2048 bytes, raw); empty keeps the memory in this process only.
  std::string memoryFile;
  // Speed at which "PROGRAM" and "SRGURN " are understood.
  int entryBaud = 9600;
  // Model record to present; unset keeps the one in memory (a new memory gets the default
  // model "LMV 5130").
  std::optional<ModelRecord> model;
  // Firmware text, product information bytes 0-6; empty: "1.40" for the 8-frequency
  // model "LMV-5130", "2.00" otherwise.
  std::string firmware;
  std::uint8_t productFlags = 0x00;  // product information byte 10 (bits 6+7: restricted range)
  // Serial-number digits (up to 12), written into the radio's information block.
  std::optional<std::string> serialDigits;
  // Passwords (up to 6 digits, empty = none); unset keeps what the memory holds.
  std::optional<std::string> readPassword;
  std::optional<std::string> overwritePassword;
  // Answer to 0x7C; unset: the 16-bit sum of the memory, high byte first.
  std::optional<std::array<std::uint8_t, 2>> checksum;
  std::vector<Fault> faults;
  // Deliver bytes no faster than the wire would: 11 bits a character at the line's speed.
  bool pace = false;
  // Memory cells that keep what they hold whatever is written to them, as a worn-out
  // EEPROM cell does: the block write is acknowledged all the same.
  std::set<std::uint16_t> stuckBytes;
  // Each served command and violation as a line of text (called on the radio's thread).
  std::function<void(const std::string&)> onEvent;
  // Time from SYN to the entry ACK: the radio switches its line then, ready or not.
  int entryAckDelayMs = 150;
  // Each reply is held this long before its first byte reaches the program, as a USB
  // adapter holds received bytes up to its latency timer (16 ms unless lowered).
  int adapterLatencyMs = 0;
  // One stray byte follows the checksum reply.
  bool strayByteAfterChecksum = false;
  // Hold the memory file's lock from Start to Stop. Off for a radio whose memory is taken
  // and given back around each use (Claim/Release), as a port is opened and closed.
  bool claimWhileRunning = true;
  // No radio on the line, only a cable: every byte comes back (a radio switched off behind
  // an adapter that echoes, or a plug with its lines bridged), through the fault when one
  // is given.
  bool loop = false;
  LoopFault loopFault;
};

}  // namespace qrt
