/*
 * Tells whether a file name has the form of a temporary save file, so that a save can find such
 * files left behind and delete them.
 */
#include <string_view>

#include "files/atomic_file.h"

namespace qrt {

bool IsSaveTempName(const std::string& name) {
  // ".NAME.XXXXXX.qrtsave": see WriteFileAtomically.
  const std::string_view suffix = kTempSuffix;
  // The shortest match is a dot, one name character, a dot, the random letters and the suffix.
  if (name.size() < 1 + 1 + 1 + kTempRandom + suffix.size() || name[0] != '.') return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  const std::size_t dot = name.size() - suffix.size() - kTempRandom - 1;
  return name[dot] == '.';
}

}  // namespace qrt
