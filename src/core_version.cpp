// Version of the core library, shown by the CLI and the printed report.
#include "qrt_version.h"

namespace qrt {
const char* CoreVersion() { return kProgramVersion; }
}  // namespace qrt
