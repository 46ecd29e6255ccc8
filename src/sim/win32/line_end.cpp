// Windows has no pseudo-terminal: the virtual radio serves an in-process line, which the
// port name "virtual" reaches.
#include "sim/in_process_line.h"

namespace qrt {

std::shared_ptr<RadioLineEnd> MakeRadioLineEnd() { return InProcessLine::Make(); }

}  // namespace qrt
