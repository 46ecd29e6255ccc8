#pragma once
// A check of the file a radio verb will save, made before it talks to the radio: a read
// that cannot be saved should not run for minutes first.
#include <string>

namespace qrt::cli {

// The output name that means standard output.
inline constexpr const char* kStandardOutput = "-";

// 0 when a save to `path` can go ahead as far as can be seen now; otherwise what the save
// would fail with, for WriteFailureBox: kNotRegularFile for a folder, device or pipe, or
// an errno value (a missing or read-only folder, a read-only file). Standard output is
// always fine.
int OutputTargetError(const std::string& path);

}  // namespace qrt::cli
