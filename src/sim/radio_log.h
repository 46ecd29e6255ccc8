#pragma once
// What the virtual radio records for the tests: the commands it served, the blocks it
// moved, and every protocol violation it noticed.
#include <cstdint>
#include <string>
#include <vector>

namespace qrt {

enum class Violation {
  WrongBaud,          // bytes at a speed other than the session's (ignored as garbage)
  OneStopBit,         // the line lacks the 2 stop bits
  BadFraming,         // not 8 data bits without parity
  NoLineSwitch,       // after SYN the line never reached the session's settings
  UnexpectedByte,     // a byte that is no command, or not the ACK the radio waited for
  IncompleteCommand,  // a command whose remaining bytes never came
  MissingAck,         // the program did not acknowledge a reply
  Refused,            // a block the radio refused (password not given, outside memory, factory data)
  TooEarly,           // the program did not keep a pause the radio needs
};
const char* ViolationName(Violation v);

struct ViolationEntry {
  Violation kind;
  std::string detail;
};

struct BlockAccess {
  std::uint16_t address;
  int length;
  bool operator==(const BlockAccess&) const = default;
};

struct RadioLog {
  std::vector<ViolationEntry> violations;
  std::vector<std::string> commands;  // served commands in order ("program", "identify", "S 0x010 16", ...)
  std::vector<BlockAccess> readBlocks;
  std::vector<BlockAccess> writtenBlocks;
  int programSessions = 0;  // entries into programming mode
  int testSessions = 0;     // entries into test mode
  int saves = 0;            // memory file writes
  bool Has(Violation v) const;
};

}  // namespace qrt
