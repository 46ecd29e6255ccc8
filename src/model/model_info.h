#pragma once
// The model table: names, band and variant codes, band limits, fixed-channel count and
// the re-initialisation that follows a model change.
#include <cstdint>
#include <string>
#include <vector>

#include "model/radio_image.h"

namespace qrt {

class LangText;

inline constexpr int kModelChangeCancelled = 1;
inline constexpr int kModelChangeReset = 2;        // clear and re-initialise everything
inline constexpr int kModelChangeChannels = 4;     // default channels, fixed table, test, alignment
inline constexpr int kModelChangeFixedTable = 64;  // fixed channel table only

std::uint16_t TypeCode(const ModelRecord& r);  // band * 256 + variant
int ModelNameIndex(const ModelRecord& r);      // 0, 1 or -1
bool IsKnownModel(const ModelRecord& r);
bool IsKnownType(const ModelRecord& r);
bool IsAcceptedModel(const ModelRecord& r);   // both of the above
int BandKind(const ModelRecord& r);           // 0 VHF, 1 UHF, -1 unknown codes
BandState BandLimits(const ModelRecord& r);   // limits and kind (unknown kind -> 0)
int FixedChannelCount(const ModelRecord& r);  // 8 for name index 0, else 16
int FrequencyGroup(std::uint16_t typeCode);
int VariantClass(std::uint8_t variantCode);
ModelRecord DefaultModelRecord();

inline constexpr int kModelNameCount = 2;
const char* ModelName(int nameIndex);          // the 8-character name
std::string ModelDisplayName(int nameIndex);   // "MV-5130 [UHF]: E/T V2"; -1 gives the index-1 text
std::string ModelDisplayName(const ModelRecord& r);
std::string BandText(std::uint16_t typeCode);  // "446 MHz", empty if not in the table

struct TypeRow {
  std::uint8_t band;
  std::uint8_t variant;
  const char* text;
  std::uint16_t type() const { return static_cast<std::uint16_t>(band << 8 | variant); }
};
// Rows of the type table that a model name allows (for the Model Information dialog).
std::vector<TypeRow> AllowedTypes(int nameIndex);

// What the Model Information dialog asks before it changes the model.
struct ModelChangePlan {
  int flags = 0;             // 0, 2, 4, 64 or 4|64 ...
  bool needsConfirm = false;
  std::string text;          // the confirmation text, lines joined with "\n"
};
ModelChangePlan PlanModelChange(const RadioImage& image, int newNameIndex, std::uint16_t newType,
                                const LangText& texts);
// Applies a change; the caller resets the file name and refreshes the editors when flags != 0.
void ApplyModelChange(RadioImage& image, int nameIndex, std::uint16_t typeCode, int flags);
void PostLoadFixup(RadioImage& image);

// Parts of a new data set that a model change rebuilds on its own.
void WriteFixedChannelTable(RadioImage& image);
void WriteDefaultTestFrequencies(RadioImage& image);
void WriteDefaultAlignment(RadioImage& image);

}  // namespace qrt
