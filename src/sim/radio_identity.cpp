/*
 * Builds the radio's identity data from a model record: the record for a name index, the 32-byte
 * serial block, the 14-byte product information and a whole factory-fresh memory.
 * MakeFactoryMemory uses MakeSerialBlock. It puts the same alignment bytes in both the working
 * srgurn area and its factory copy, so a restore on a new radio changes nothing.
 */
#include "sim/radio_identity.h"

#include <algorithm>

#include "model/model_info.h"
#include "sim/memory_file.h"
#include "sim/radio_wire.h"

namespace qrt {

using sim_wire::kSerialBlock;

ModelRecord ModelRecordForIndex(int nameIndex) {
  ModelRecord r = DefaultModelRecord();
  // Index 0 picks name 0, and any other index picks name 1. The name's characters replace the
  // default record's first bytes up to its NUL or model::Name.size, and the rest stays default.
  const char* name = ModelName(nameIndex == 0 ? 0 : 1);
  for (std::size_t i = 0; i < model::Name.size && name && name[i]; ++i) r[i] = static_cast<std::uint8_t>(name[i]);
  return r;
}

std::array<std::uint8_t, 32> MakeSerialBlock(const ModelRecord& model, const std::string& digits) {
  // The block holds the model name at the start, "V1" or "V2" at bytes 12 and 13, and up to 12
  // serial digits from byte 16; digits beyond 12 are dropped. Every other byte is 0xFF.
  std::array<std::uint8_t, 32> s{};
  s.fill(0xFF);
  for (std::size_t i = 0; i < model::Name.size; ++i) s[i] = model[i];
  const char* variant = ModelNameIndex(model) == 0 ? "V1" : "V2";
  for (std::size_t i = 0; variant[i]; ++i) s[12 + i] = static_cast<std::uint8_t>(variant[i]);
  for (std::size_t i = 0; i < digits.size() && i < 12; ++i) s[16 + i] = static_cast<std::uint8_t>(digits[i]);
  return s;
}

ImageBytes MakeFactoryMemory(const ModelRecord& model, const std::string& serialDigits) {
  RadioImage image;
  image.ClearImage();
  image.SetModel(model);
  image.InitDefaults(false);
  ImageBytes m = image.working;

  static constexpr char kIdentity[] = "QRT-506M";
  std::copy(kIdentity, kIdentity + 8, m.begin() + area::Identity.offset);

  // Alignment values of a radio fresh from the factory: near mid-scale, each a little off.
  std::array<std::uint8_t, 64> srgurn{};
  // For example, i=0 gives 0x68, i=1 gives 0x8D and i=2 gives 0x68+13=0x75. Every value lies
  // between 0x68 and 0xA4.
  for (std::size_t i = 0; i < srgurn.size(); ++i) srgurn[i] = static_cast<std::uint8_t>(0x68 + (i * 37) % 61);
  std::copy(srgurn.begin(), srgurn.end(), m.begin() + area::Srgurn.offset);
  std::copy(srgurn.begin(), srgurn.end(), m.begin() + kFactorySrgurnCopy.offset);

  const auto serial = MakeSerialBlock(model, serialDigits);
  std::copy(serial.begin(), serial.end(), m.begin() + kSerialBlock.offset);
  return m;
}

std::array<std::uint8_t, 14> MakeProductInfo(const std::string& firmware, std::uint8_t productFlags,
                                             const ModelRecord& model) {
  std::array<std::uint8_t, 14> p{};
  p.fill(0xFF);
  std::string fw = firmware;
  if (fw.empty()) fw = ModelNameIndex(model) == 0 ? "1.40" : "2.00";
  // The firmware text fills bytes 0 to 6, padded with spaces and cut after 7 characters, so "1.40"
  // is followed by three spaces. Byte 10 carries the flags, and the other bytes stay 0xFF.
  for (std::size_t i = 0; i < 7; ++i) p[i] = i < fw.size() ? static_cast<std::uint8_t>(fw[i]) : 0x20;
  p[10] = productFlags;
  return p;
}

}  // namespace qrt
