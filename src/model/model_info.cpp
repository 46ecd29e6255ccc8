// The model table: the two accepted model names, the type table of band and variant codes,
// band limits and the small per-model facts other layers ask for.
#include "model/model_info.h"

#include "model/text_bytes.h"

#include <algorithm>
#include <cstring>

namespace qrt {

namespace {

struct ModelEntry {
  const char* name;      // eight characters, compared over eight bytes
  std::uint8_t variant;  // variant code the name requires
  int fixedChannels;
  int firstAllowedRow;  // rows of the type table this name allows: [first, end)
  int endAllowedRow;
  const char* displayName;
  const char* kindText;
  const char* suffix1;
  const char* suffix2;
  char firmwareGeneration;  // first character of the radio's firmware version
};

constexpr ModelEntry kModelNames[kModelNameCount] = {
    {"LMV-5130", 0x03, 8, 8, 9, "MV-5130", "UHF", " E/T", " V1", '1'},
    {"LMV 5130", 0x03, 16, 8, 9, "MV-5130", "UHF", " E/T", " V2", '2'},
};

constexpr TypeRow kTypeTable[] = {
    {0x01, 0x00, "136-174 MHz"}, {0x01, 0x01, "136-174 MHz"}, {0x01, 0x03, "136-174 MHz"}, {0x11, 0x00, "440-480 MHz"},
    {0x12, 0x00, "400-430 MHz"}, {0x11, 0x01, "440-480 MHz"}, {0x12, 0x01, "400-430 MHz"}, {0x13, 0x01, "350-390 MHz"},
    {0x11, 0x03, "446 MHz"},     {0x13, 0x02, "350-390 MHz"}, {0x11, 0x02, "440-480 MHz"}, {0x01, 0x02, "136-174 MHz"},
    {0x11, 0x02, "440-480 MHz"}, {0x12, 0x02, "400-430 MHz"},
};
static_assert(std::size(kTypeTable) == 14);

// A type code that is in the table but names no radio of the family.
constexpr std::uint16_t kUnusedType = 0x1200;

int TypeRowIndex(std::uint8_t band, std::uint8_t variant) {
  for (std::size_t i = 0; i < std::size(kTypeTable); ++i)
    if (kTypeTable[i].band == band && kTypeTable[i].variant == variant) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::uint16_t TypeCode(const ModelRecord& r) {
  return static_cast<std::uint16_t>(r[model::kBand] << 8 | r[model::kVariant]);
}

int ModelNameIndex(const ModelRecord& r) {
  for (int i = 0; i < kModelNameCount; ++i)
    if (std::memcmp(r.data() + model::Name.offset, kModelNames[i].name, model::kNameSize) == 0 &&
        r[model::kVariant] == kModelNames[i].variant)
      return i;
  return -1;
}

bool IsKnownModel(const ModelRecord& r) {
  const int idx = ModelNameIndex(r);
  if (idx < 0) return false;
  const int row = TypeRowIndex(r[model::kBand], r[model::kVariant]);
  return row >= kModelNames[idx].firstAllowedRow && row < kModelNames[idx].endAllowedRow;
}

bool IsKnownType(const ModelRecord& r) {
  return TypeRowIndex(r[model::kBand], r[model::kVariant]) >= 0 && TypeCode(r) != kUnusedType;
}

bool IsAcceptedModel(const ModelRecord& r) { return IsKnownModel(r) && IsKnownType(r); }

int BandKind(const ModelRecord& r) {
  if (TypeRowIndex(r[model::kBand], r[model::kVariant]) < 0) return -1;
  return r[model::kBand] == 0x01 ? 0 : 1;
}

BandState BandLimits(const ModelRecord& r) {
  BandState b;
  const std::uint8_t band = r[model::kBand];
  if (band == 0x11 && r[model::kVariant] == 0x03) {
    b.min = 445.60625;
    b.max = 446.60625;
  } else if (band == 0x11) {
    b.min = 440.0;
    b.max = 480.0;
  } else if (band == 0x12) {
    b.min = 400.0;
    b.max = 430.0;
  } else if (band == 0x13) {
    b.min = 350.0;
    b.max = 390.0;
  } else {
    b.min = 136.0;
    b.max = 174.0;
  }
  // Codes outside the type table have no kind of their own; they check as VHF.
  b.kind = std::max(0, BandKind(r));
  return b;
}

void UpdateBandFromModel(RadioImage& image) { image.band = BandLimits(image.Model()); }

void RadioImage::SetModel(const ModelRecord& record) {
  std::copy(record.begin(), record.end(), working.begin() + area::ModelRecord.offset);
  // The band follows the model record so that frequency checks never use a stale band.
  band = BandLimits(record);
}

int FixedChannelCount(const ModelRecord& r) {
  const int idx = ModelNameIndex(r);
  return idx >= 0 ? kModelNames[idx].fixedChannels : 16;
}

int FrequencyGroup(std::uint16_t typeCode) {
  if (typeCode >= 0x0100 && typeCode <= 0x0103) return 0;
  if (typeCode >= 0x1100 && typeCode <= 0x1102) return 1;
  if (typeCode >= 0x1200 && typeCode <= 0x1202) return 2;
  if (typeCode == 0x1301) return 3;
  if (typeCode == 0x1103) return 4;
  return -1;
}

int VariantClass(std::uint8_t variantCode) {
  switch (variantCode) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 1;
    default: return 2;
  }
}

ModelRecord DefaultModelRecord() {
  ModelRecord r;
  r.fill(0xFF);
  std::memcpy(r.data() + model::Name.offset, kModelNames[1].name, model::kNameSize);
  r[model::kVariant] = 0x03;
  r[model::kBand] = 0x11;
  return r;
}

const char* ModelName(int nameIndex) {
  return (nameIndex >= 0 && nameIndex < kModelNameCount) ? kModelNames[nameIndex].name : "";
}

std::string ModelDisplayName(int nameIndex) {
  // An unknown name shows as the model most data sets are made for.
  const ModelEntry& m = kModelNames[(nameIndex >= 0 && nameIndex < kModelNameCount) ? nameIndex : 1];
  return std::string(m.displayName) + " [" + m.kindText + "]:" + m.suffix1 + m.suffix2;
}

std::string ModelDisplayName(const ModelRecord& r) { return ModelDisplayName(ModelNameIndex(r)); }

std::string RecordNameText(const ModelRecord& r) {
  return PrintableText(r.data() + model::Name.offset, model::kNameSize, FfByte::kEnds);
}

std::string BandText(std::uint16_t typeCode) {
  const int row = TypeRowIndex(static_cast<std::uint8_t>(typeCode >> 8), static_cast<std::uint8_t>(typeCode & 0xFF));
  return row >= 0 ? kTypeTable[row].text : "";
}

std::vector<TypeRow> AllowedTypes(int nameIndex) {
  if (nameIndex < 0 || nameIndex >= kModelNameCount) return {};
  const ModelEntry& m = kModelNames[nameIndex];
  return std::vector<TypeRow>(kTypeTable + m.firstAllowedRow, kTypeTable + m.endAllowedRow);
}

char RequiredFirmwareGeneration(const ModelRecord& r) {
  const int idx = ModelNameIndex(r);
  return idx >= 0 ? kModelNames[idx].firmwareGeneration : '\0';
}

SquelchRange SquelchRangeOf(const ModelRecord&) { return SquelchRange{0, 9}; }

std::uint8_t DateStampByte(const ModelRecord& r) { return r[model::kVariant]; }

}  // namespace qrt
