// The optional-features editor's rows: every value of the 16-byte features area.
#include <iterator>

#include "model/channels.h"
#include "model/forms.h"

namespace qrt {
namespace {

constexpr Area F = area::Features;

constexpr ItemStore Byte(std::uint8_t byte) { return {F, byte, 0, 8, false}; }
constexpr ItemStore Bit(BitField b) { return {F, b.byte, b.shift, b.bits, false}; }
constexpr ItemStore Word(std::uint8_t byte) { return {F, byte, 0, 16, false}; }

bool On(const RadioImage& image, BitField b) { return GetBits(image.At(F.offset), b) != 0; }

bool AllResetAllowed(const RadioImage& image) {
  return On(image, feature::SelfProgramming) || On(image, feature::VoxFunction);
}
bool BatteryWarningOn(const RadioImage& image) {
  return image.At(F.offset)[feature::kBatteryWarning] != feature::kBatteryWarningOff;
}
bool VoxOn(const RadioImage& image) { return On(image, feature::VoxFunction); }
bool PttProceedToneOn(const RadioImage& image) { return On(image, feature::PttProceedTone); }

// All reset mode has no meaning without self programming or VOX: it is cleared with them.
void ClearAllResetWhenUnused(RadioImage& image) {
  if (!AllResetAllowed(image)) SetBits(image.At(F.offset), feature::AllResetMode, 0);
}

// The radio switches VOX per channel too: the channels follow the radio-wide switch.
void VoxChanged(RadioImage& image) {
  ClearAllResetWhenUnused(image);
  const unsigned vox = On(image, feature::VoxFunction) ? 1 : 0;
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) SetBits(ChannelRecord(image, ch), chan::Vox, vox);
}

constexpr ItemOption kMicSense[] = {{10306502, "Normal", 149}, {10306501, "High", 179}, {10306500, "Low", 129}};
constexpr ItemOption kDeviation[] = {{10306501, "High", 2}, {10305611, "Medium", 1}, {10306500, "Low", 0}};
constexpr ItemOption kBatteryWarning[] = {
    {10300003, "Off", 255}, {10306504, "Level 1", 48}, {10306505, "Level 2", 49}, {10306506, "Level 3", 50}};
// The delay list is kept in milliseconds (300 ... 3000); the byte stores the entry's index.
constexpr ItemOption kVoxDelay[] = {{0, "0.3", 0}, {0, "0.5", 1}, {0, "1.0", 2},
                                    {0, "1.5", 3}, {0, "2.0", 4}, {0, "3.0", 5}};

FormItem Number(const char* label, int labelMsg, int help, ItemStore store, int min, int max, int step, bool off) {
  return WithChange(MakeRow(label, labelMsg, help, ItemKind::kNumber, store), [=](FormItem& i) {
    i.min = min;
    i.max = max;
    i.step = step;
    i.offAllowed = off;
  });
}
FormItem Select(const char* label, int labelMsg, int help, ItemStore store, std::span<const ItemOption> options) {
  return WithChange(MakeRow(label, labelMsg, help, ItemKind::kSelection, store),
                    [=](FormItem& i) { i.options = options; });
}
FormItem Check(const char* label, int labelMsg, int help, BitField bit) {
  return MakeRow(label, labelMsg, help, ItemKind::kCheck, Bit(bit));
}
FormItem Plain(const char* label, int labelMsg, int help, ItemKind kind) {
  return MakeRow(label, labelMsg, help, kind);
}

const FormItem kItems[] = {
    WithChange(Number("Time-out Timer (TOT) [s]", 10306101, 14020002, Byte(feature::kTimeOutTimer), 15, 180, 15, false),
               [](FormItem& i) { i.unit = 15; }),
    Number("TOT Pre-alert [s]", 10306102, 14020003, Byte(feature::kTotPreAlert), 1, 10, 1, true),
    Number("TOT Rekey Time [s]", 10306103, 14020004, Byte(feature::kTotRekey), 1, 60, 1, true),
    Number("TOT Reset Time [s]", 10306104, 14020005, Byte(feature::kTotReset), 1, 15, 1, true),
    Number("Squelch Level", 10306105, 14020006, Byte(feature::kSquelchLevel), 0, 9, 1, false),
    Select("Mic Sense", 10306107, 14020007, Byte(feature::kMicSense), kMicSense),
    Number("Calling Alert Tone", 10306106, 14020008, Byte(feature::kCallingAlertTone), 1, 10, 1, false),
    Select("Transmit Tone Deviation", 10306108, 14020009, Byte(feature::kToneDeviation), kDeviation),
    Check("PTT Release Tone", 10306111, 14020010, feature::PttReleaseTone),
    Check("Beep", 10306110, 14020011, feature::Beep),
    Plain("Data Password...", 10306109, 14021001, ItemKind::kButton),
    Plain("Mode", 10306112, 0, ItemKind::kGroup),
    WithChange(Check("Self Programming", 10306113, 14020012, feature::SelfProgramming),
               [](FormItem& i) { i.afterChange = ClearAllResetWhenUnused; }),
    WithChange(Check("All Reset Mode", 10306114, 14020013, feature::AllResetMode),
               [](FormItem& i) { i.enabled = AllResetAllowed; }),
    Plain("Battery", 10306115, 0, ItemKind::kGroup),
    WithChange(Check("Battery Saver", 10306116, 14020014, feature::BatterySaver),
               [](FormItem& i) {
                 i.reportOn = 10300002;
                 i.reportOff = 10300003;
               }),
    Select("Battery Warning", 10306117, 14020015, Byte(feature::kBatteryWarning), kBatteryWarning),
    WithChange(Check("Battery Warning Tone", 10306118, 14020016, feature::BatteryWarningTone),
               [](FormItem& i) { i.enabled = BatteryWarningOn; }),
    Plain("VOX", 10306119, 0, ItemKind::kGroup),
    WithChange(Check("VOX Function", 10306120, 14020017, feature::VoxFunction),
               [](FormItem& i) {
                 i.reportOn = 10300002;
                 i.reportOff = 10300003;
                 i.afterChange = VoxChanged;
               }),
    WithChange(Number("VOX Gain Level", 10306121, 14020018, Byte(feature::kVoxGain), 1, 10, 1, true),
               [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(Select("VOX Delay Time [s]", 10306122, 14020019, Byte(feature::kVoxDelay), kVoxDelay),
               [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(Check("Cancel Operation", 10306123, 14020020, feature::CancelOperation),
               [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(Check("VOX Proceed Tone", 10306124, 14020021, feature::VoxProceedTone),
               [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(Check("Transmit Inhibit while Receive", 10306125, 14020022, feature::TxInhibitWhileReceive),
               [](FormItem& i) { i.enabled = VoxOn; }),
    Plain("PTT Proceed Tone", 10306126, 0, ItemKind::kGroup),
    Check("PTT Proceed Tone", 10306126, 14020023, feature::PttProceedTone),
    WithChange(
        Number("Proceed Tone Delay Time [ms]", 10306127, 14020024, Word(feature::kProceedToneDelay), 0, 6000, 1, false),
        [](FormItem& i) { i.enabled = PttProceedToneOn; }),
    Plain("", 0, 0, ItemKind::kStatic),
};
static_assert(std::size(kItems) == 29, "the features page has 29 rows");

const FormPage kFeatures{"features", 10306000, kItems};

}  // namespace

const FormPage& FeaturesPage() { return kFeatures; }

}  // namespace qrt
