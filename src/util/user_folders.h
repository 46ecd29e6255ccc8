#pragma once
// Where the program keeps the user's own data that no dialog asks for: the virtual radio's
// memory and the history of every radio. One function per platform (user_folders_*.cpp),
// chosen at build time.
#include <string>

namespace qrt {

// The program's folder in the user's data folder, without a trailing "/": on Linux
// $XDG_DATA_HOME/qrt506m (an absolute $XDG_DATA_HOME only), else ~/.local/share/qrt506m.
// Not created here.
std::string UserDataFolder();
// The program's folder for state that is worth keeping but not worth backing up (the
// traces of the last exchanges, the last port check): on Linux $XDG_STATE_HOME/qrt506m
// (an absolute $XDG_STATE_HOME only), else ~/.local/state/qrt506m; on Windows the data
// folder's "state". Not created here.
std::string UserStateFolder();

}  // namespace qrt
