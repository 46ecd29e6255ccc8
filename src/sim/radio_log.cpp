/*
 * Gives each violation kind its short hyphenated name for reports, and tells whether a log holds a
 * violation of a given kind.
 */
#include "sim/radio_log.h"

#include <algorithm>

namespace qrt {

const char* ViolationName(Violation v) {
  switch (v) {
    case Violation::kWrongBaud: return "wrong-baud";
    case Violation::kOneStopBit: return "one-stop-bit";
    case Violation::kBadFraming: return "bad-framing";
    case Violation::kNoLineSwitch: return "no-line-switch";
    case Violation::kUnexpectedByte: return "unexpected-byte";
    case Violation::kIncompleteCommand: return "incomplete-command";
    case Violation::kMissingAck: return "missing-ack";
    case Violation::kRefused: return "refused";
    case Violation::kTooEarly: return "too-early";
  }
  // Only a value outside the listed kinds gets here.
  return "?";
}

bool RadioLog::Has(Violation v) const {
  // A linear scan over every entry; false on an empty log.
  return std::any_of(violations.begin(), violations.end(), [v](const ViolationEntry& e) { return e.kind == v; });
}

}  // namespace qrt
