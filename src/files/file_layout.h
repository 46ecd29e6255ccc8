#pragma once
// Byte layouts of the data file (.dat) and the srgurn data file (.tun), described once.
// Both begin with the same 16 bytes; the marker at offset 32 tells them apart.
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/layout.h"

namespace qrt {

namespace filehdr {
// "QRT506M" followed by three 0xFF bytes: the ten bytes a reader compares.
inline constexpr std::array<std::uint8_t, 10> kSignature{'Q', 'R', 'T', '5', '0', '6', 'M', 0xFF, 0xFF, 0xFF};
inline constexpr std::array<std::uint8_t, 5> kVersion{'V', '2', '.', '0', '0'};
inline constexpr Area Signature{0, 10};
inline constexpr Area Version{10, 5};
inline constexpr std::uint16_t kMarker = 32;
inline constexpr std::uint8_t kDataMarker = 0x44;    // "D"
inline constexpr std::uint8_t kTuningMarker = 0x54;  // "T"
inline constexpr char kFamilyPrefix[] = "QRT";
}  // namespace filehdr

// Data file: a 64-byte header, then the 2048-byte image with the key byte wedged in after
// its first 50 bytes.
namespace datafile {
inline constexpr Area Header{0, 64};
inline constexpr Area ModelCopy{16, 16};
inline constexpr Area ImageLow{64, 50};  // image 0x000-0x031
inline constexpr std::uint16_t kKey = 114;
inline constexpr Area ImageHigh{115, 1998};  // image 0x032-0x7FF
inline constexpr std::size_t kSize = 2113;
inline constexpr std::uint16_t kImageSplit = ImageLow.size;  // image offset where ImageHigh starts
}  // namespace datafile

// Srgurn data file: a 64-byte header, the radio identity and the 64 srgurn bytes.
namespace tunfile {
inline constexpr Area Header{0, 64};
inline constexpr Area Identity{64, 32};
inline constexpr Area Values{96, 64};
inline constexpr std::size_t kSize = 160;
}  // namespace tunfile

static_assert(filehdr::Signature.end() == filehdr::Version.offset);
static_assert(filehdr::Version.end() < datafile::ModelCopy.offset);
static_assert(datafile::ModelCopy.end() == filehdr::kMarker);
static_assert(datafile::ModelCopy.size == area::ModelRecord.size);
static_assert(datafile::Header.end() == datafile::ImageLow.offset);
static_assert(datafile::ImageLow.end() == datafile::kKey);
static_assert(datafile::kKey + 1 == datafile::ImageHigh.offset);
static_assert(datafile::ImageLow.size + datafile::ImageHigh.size == kImageSize);
static_assert(datafile::ImageHigh.end() == datafile::kSize && datafile::kSize == 2113);
static_assert(tunfile::Header.end() == tunfile::Identity.offset);
static_assert(tunfile::Identity.end() == tunfile::Values.offset);
static_assert(tunfile::Values.size == area::Srgurn.size);
static_assert(tunfile::Values.end() == tunfile::kSize && tunfile::kSize == 160);

}  // namespace qrt
