#pragma once
// The model table: names, band and variant codes, band limits, fixed-channel count and
// the re-initialisation that follows a model change.
#include <array>
#include <cstdint>
#include <span>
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
// The mic sense of a new data set, and of one loaded without it, for the model's variant.
std::uint8_t DefaultMicSense(std::uint8_t variantCode);
ModelRecord DefaultModelRecord();
// Sets image.band from the image's model record (after a load or a read).
void UpdateBandFromModel(RadioImage& image);

inline constexpr int kModelNameCount = 2;
const char* ModelName(int nameIndex);         // the 8-character name
std::string ModelDisplayName(int nameIndex);  // "MV-5130 [UHF]: E/T V2"; -1 gives the index-1 text
std::string ModelDisplayName(const ModelRecord& r);
// The record's eight name bytes as text: 0xFF or 0 ends it, other unprintable bytes show
// as "?" (a name from a file or a radio may hold anything).
std::string RecordNameText(const ModelRecord& r);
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
  int flags = 0;  // 0, 2, 4, 64 or 4|64 ...
  bool needsConfirm = false;
  std::string text;  // the confirmation text, lines joined with "\n"
};
ModelChangePlan PlanModelChange(const RadioImage& image, int newNameIndex, std::uint16_t newType,
                                const LangText& texts);
// Applies a change; the caller resets the file name and refreshes the editors when flags != 0.
void ApplyModelChange(RadioImage& image, int nameIndex, std::uint16_t typeCode, int flags);
// Corrects two optional-feature bytes after a load and sets the band from the model.
void PostLoadFixup(RadioImage& image);

// Parts of a new data set that a model change rebuilds on its own.
void WriteFixedChannelTable(RadioImage& image);
void WriteDefaultTestFrequencies(RadioImage& image);
void WriteDefaultAlignment(RadioImage& image);
// As above; with `withStepCodes` the test-step area is set to match (15 = none), as the
// test frequency editor keeps it.
void WriteDefaultTestFrequencies(RadioImage& image, bool withStepCodes);
// Step code (2 or 1) of a frequency in 10 Hz units that is a multiple of 5 or 6.25 kHz.
int StepCodeOfUnits(std::uint32_t units);

// What a band brings with it, as data. Frequencies are in 10 Hz units.
struct FrequencyPair {
  std::uint32_t rx;
  std::uint32_t tx;
};
struct BandProfile {
  std::uint8_t bandCode;                             // 0x01 VHF (also any code not listed), 0x11, 0x12, 0x13
  bool restrictionExempt;                            // a restricted-range radio report does not apply
  std::span<const FrequencyPair> testFrequencies;    // default test channels, in order
  std::array<FrequencyPair, 3> alignment;            // default alignment points
  std::array<FrequencyPair, 3> restrictedAlignment;  // points for a restricted-range radio
};
const BandProfile& BandProfileOf(const ModelRecord& r);

// Restricted frequency range: a radio of the VHF band may report that it only works from
// 144.0 MHz up. The UHF bands (and so both 446 MHz models) are exempt.
inline constexpr std::uint32_t kRestrictedRangeMinUnits = 144'000'00;  // 144.0 MHz
bool IsRangeRestrictionExempt(const ModelRecord& r);
// Rebuilds the alignment table with the restricted points of the band (VHF: 144.05/144.10,
// 155.05/155.10, 173.95/173.90; an exempt band gets its normal points).
void WriteRestrictedAlignment(RadioImage& image);
// True when an existing channel has a receive or transmit frequency below 144.0 MHz.
bool AnyChannelBelowRestrictedRange(const RadioImage& image);
// True when a test channel has a receive or transmit frequency below 144.0 MHz.
bool AnyTestFrequencyBelowRestrictedRange(const RadioImage& image);
// Every test frequency below 144.0 MHz becomes 144.0 MHz (the lowest frequency the radio
// accepts); a step code recorded for it becomes that of 144.0 MHz. Empty entries stay empty.
void BringTestFrequenciesIntoRange(RadioImage& image);

// Squelch levels the test mode may set.
struct SquelchRange {
  int min;
  int max;
};
SquelchRange SquelchRangeOf(const ModelRecord& r);  // 0-9 for every model of the family
// The byte sent after the date in the test mode's date stamp: the variant code.
std::uint8_t DateStampByte(const ModelRecord& r);
// First character the radio's firmware version must have for the data's model ('1' for
// name index 0, '2' for index 1); '\0' when the name is not in the table.
char RequiredFirmwareGeneration(const ModelRecord& r);

}  // namespace qrt
