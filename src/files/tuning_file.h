#pragma once
// The srgurn data file (.tun): the radio's 64 srgurn bytes (memory 0x7C0-0x7FF) and the
// 32-byte identity of the radio they came from. Layout in files/file_layout.h.
#include <array>
#include <cstdint>
#include <string>

#include "files/data_file.h"

namespace qrt {

struct TuningData {
  std::array<std::uint8_t, 64> values{};
  std::array<std::uint8_t, 32> identity{};  // zero until a radio read or a file fills it
};

std::array<std::uint8_t, 160> BuildTuningFile(const TuningData& data);

// Writes the file (crash-safe): kFileOk, or kFileCannotOpen with the errno value.
FileWriteResult WriteTuningFile(const TuningData& data, const std::string& path);

// Reads a srgurn data file. `data` is changed only on kFileOk, after the whole file was
// read and checked. Results: kFileOk, kFileCannotOpen, kFileForeign (first ten bytes in
// *signature), kFileMarkerMissing (for instance a data file), kFileTruncated.
FileResult ReadTuningFile(TuningData& data, const std::string& path, FileSignature* signature = nullptr);

FileResult ParseTuningFile(const std::uint8_t* bytes, std::size_t size, TuningData& out, FileSignature* signature);

}  // namespace qrt
