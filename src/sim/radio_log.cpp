#include "sim/radio_log.h"

#include <algorithm>

namespace qrt {

const char* ViolationName(Violation v) {
  switch (v) {
    case Violation::WrongBaud: return "wrong-baud";
    case Violation::OneStopBit: return "one-stop-bit";
    case Violation::BadFraming: return "bad-framing";
    case Violation::NoLineSwitch: return "no-line-switch";
    case Violation::UnexpectedByte: return "unexpected-byte";
    case Violation::IncompleteCommand: return "incomplete-command";
    case Violation::MissingAck: return "missing-ack";
    case Violation::Refused: return "refused";
    case Violation::TooEarly: return "too-early";
  }
  return "?";
}

bool RadioLog::Has(Violation v) const {
  return std::any_of(violations.begin(), violations.end(), [v](const ViolationEntry& e) { return e.kind == v; });
}

}  // namespace qrt
