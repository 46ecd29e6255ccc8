#pragma once
// What the virtual radio records for the tests: the commands it served, the blocks it
// moved, and every protocol violation it noticed.
#include <cstdint>
#include <string>
#include <vector>

namespace qrt {

enum class Violation {
  kWrongBaud,          // bytes at a speed other than the session's (ignored as garbage)
  kOneStopBit,         // the line lacks the 2 stop bits
  kBadFraming,         // not 8 data bits without parity
  kNoLineSwitch,       // after SYN the line never reached the session's settings
  kUnexpectedByte,     // a byte that is no command, or not the ACK the radio waited for
  kIncompleteCommand,  // a command whose remaining bytes never came
  kMissingAck,         // the program did not acknowledge a reply
  kRefused,            // a block the radio refused (password not given, outside memory, factory data)
  kTooEarly,           // the program did not keep a pause the radio needs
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
