#pragma once
// Passwords held in memory are overwritten once they have served, in a way the optimiser
// may not drop as a store to memory nobody reads again.
#include <string>

namespace qrt {

// Zeroes every byte the string's buffer holds (its whole capacity: a longer secret held
// there before leaves nothing behind either), then empties it.
void WipeSecret(std::string& secret);

}  // namespace qrt
