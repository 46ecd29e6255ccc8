#pragma once
// Bytes from a file or a radio as text that is safe to show on a label, in a report or on
// a terminal: they may hold anything, and none of it may act as a control code.
#include <cstddef>
#include <cstdint>
#include <string>

namespace qrt {

// What a 0xFF byte (erased memory) means inside the bytes.
enum class FfByte { kEnds, kSpace };

// The bytes up to the first 0 (or `n`): printable ASCII as it is, 0xFF as `ff` says, every
// other byte as "?".
std::string PrintableText(const std::uint8_t* bytes, std::size_t n, FfByte ff);

// One 32-byte line of the embedded message: the one decoder that the password prompt of a
// read, the report and the editors share.
std::string EmbeddedLineText(const std::uint8_t* line);

}  // namespace qrt
