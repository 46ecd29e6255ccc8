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

// The name of the data file a read of several radios saves one radio's data in: the port
// (without "/dev/") and the serial number the radio gave, as "ttyUSB0-31415926.dat". Both
// are reduced to letters, digits, '-', '_' and '.' (others become '_'), so that neither a
// port name nor bytes from the radio can lead the file out of the folder or hide in it.
std::string RadioFileName(const std::string& port, const std::string& serial);

}  // namespace qrt::cli
