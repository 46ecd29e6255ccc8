#pragma once
// Serial line speeds in baud and as termios speed constants, both ways, from one table.
#include <termios.h>

namespace qrt {

// The constant for `baud`; false for a speed termios has no constant for.
bool SpeedOfBaud(int baud, speed_t& out);
// The speed in baud of a termios constant; 0 for one not in the table.
int BaudOfSpeed(speed_t speed);

}  // namespace qrt
