#pragma once
// What a virtual radio is when it leaves the factory: its model record, serial-number block,
// factory memory and product information.
#include <array>
#include <cstdint>
#include <string>

#include "model/radio_image.h"

namespace qrt {

// The model record of name index 0 ("LMV-5130") or 1 ("LMV 5130"), variant 3, band 0x11.
ModelRecord ModelRecordForIndex(int nameIndex);
// The radio's 32-byte serial-number block: model name (12, 0xFF padded), variant text (4),
// serial digits (12), 0xFF.
std::array<std::uint8_t, 32> MakeSerialBlock(const ModelRecord& model, const std::string& digits);
// A factory-fresh memory for the model: a new data set of the core's defaults, the radio's
// identity, serial number and alignment data in place.
ImageBytes MakeFactoryMemory(const ModelRecord& model, const std::string& serialDigits);
// The 14 bytes of product information: the firmware text (empty: the model's own, "1.40"
// or "2.00") and the product flags in byte 10.
std::array<std::uint8_t, 14> MakeProductInfo(const std::string& firmware, std::uint8_t productFlags,
                                             const ModelRecord& model);

}  // namespace qrt
