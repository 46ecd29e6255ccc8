// The COM device keeps its handle to itself: the modem lines of a loopback plug are not
// checked on Windows, and the report says so.
#include "comm/modem_lines.h"

namespace qrt {

ModemLineAccess ModemLinesOf(SerialDevice&) { return {}; }

}  // namespace qrt
