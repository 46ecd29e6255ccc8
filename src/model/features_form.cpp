// The optional-features editor's rows: every value of the 16-byte features area.
#include <iterator>

#include "lang/msg_common.h"
#include "lang/msg_forms.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/channels.h"
#include "model/forms.h"

namespace qrt {
namespace {

// Describes every row of the features page as data and publishes it for the shared row code in
// form_item.cpp to show, edit, report and set. Each row is a FormItem storing into the features
// area. The small builders place a value and give the row its kind, range or options. Rows that
// depend on another switch get an `enabled` predicate that reads the image. Rows whose change
// reaches other data get an `afterChange` hook, which runs after each store of that row.
// FeaturesRow finds a row by key rather than by position.
constexpr Area F = area::Features;

// Every row here stores in F and none is inverted. Byte takes the whole byte, and Bit copies a
// named field's byte, shift and width. Word's 16 bits make StoredValue and Store treat two bytes
// as one number instead of a bit field.
constexpr ItemStore Byte(std::uint8_t byte) { return {F, byte, 0, 8, false}; }
constexpr ItemStore Bit(BitField b) { return {F, b.byte, b.shift, b.bits, false}; }
constexpr ItemStore Word(std::uint8_t byte) { return {F, byte, 0, 16, false}; }

// Reads the image as it stands after the last store, so a predicate called right after a change
// already sees it.
bool On(const RadioImage& image, BitField b) { return GetBits(image.At(F.offset), b) != 0; }

bool AllResetAllowed(const RadioImage& image) {
  return On(image, feature::SelfProgramming) || On(image, feature::VoxFunction);
}
// Any byte other than kBatteryWarningOff counts as on, including a value no kBatteryWarning entry
// has, and the tone row stays enabled for it.
bool BatteryWarningOn(const RadioImage& image) {
  return image.At(F.offset)[feature::kBatteryWarning] != feature::kBatteryWarningOff;
}
bool VoxOn(const RadioImage& image) { return On(image, feature::VoxFunction); }
bool PttProceedToneOn(const RadioImage& image) { return On(image, feature::PttProceedTone); }

// All reset mode has no meaning without self programming or VOX: it is cleared with them.
void ClearAllResetWhenUnused(RadioImage& image) {
  // Only ever clears the bit: turning self programming or VOX back on leaves All Reset Mode off
  // until it is ticked again.
  if (!AllResetAllowed(image)) SetBits(image.At(F.offset), feature::AllResetMode, 0);
}

// The radio switches VOX per channel too: the channels follow the radio-wide switch.
void VoxChanged(RadioImage& image) {
  // Runs first, so switching VOX off also clears All Reset Mode when self programming is already
  // off.
  ClearAllResetWhenUnused(image);
  const unsigned vox = On(image, feature::VoxFunction) ? 1 : 0;
  // Writes the new state into every channel record, on and off alike, overwriting any channel set
  // differently before.
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) SetBits(ChannelRecord(image, ch), chan::Vox, vox);
}

// Options are in list order and `value` is the stored byte, so the list need not follow the
// numbers: Normal (149) comes before High (179) and Low (129).
constexpr ItemOption kMicSense[] = {
    {msg::kLevelNormal, "Normal", 149}, {msg::kLevelHigh, "High", 179}, {msg::kLevelLow, "Low", 129}};
constexpr ItemOption kDeviation[] = {
    {msg::kLevelHigh, "High", 2}, {msg::kLevelMedium, "Medium", 1}, {msg::kLevelLow, "Low", 0}};
constexpr ItemOption kBatteryWarning[] = {{msg::kOff, "Off", 255},
                                          {msg::kVoxLevel1, "Level 1", 48},
                                          {msg::kVoxLevel2, "Level 2", 49},
                                          {msg::kVoxLevel3, "Level 3", 50}};
// The delay list is kept in milliseconds (300 ... 3000); the byte stores the entry's index.
constexpr ItemOption kVoxDelay[] = {{0, "0.3", 0}, {0, "0.5", 1}, {0, "1.0", 2},
                                    {0, "1.5", 3}, {0, "2.0", 4}, {0, "3.0", 5}};

// min, max and step are in shown units; `off` also lets 0 be taken, shown as Off.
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

// Rows are in display order. The time-out timer shows 15 to 180 seconds in steps of 15, while unit
// 15 makes its byte hold the shown value divided by 15: 180 s is stored as 12.
const FormItem kItems[] = {
    WithChange(Number("Time-out Timer (TOT) [s]", msg::kFeatureTimeOutTimer, msg::kHintTimeOutTimer,
                      Byte(feature::kTimeOutTimer), 15, 180, 15, false),
               [](FormItem& i) { i.unit = 15; }),
    Number("TOT Pre-alert [s]", msg::kFeatureTotPreAlert, msg::kHintTimeOutWarning, Byte(feature::kTotPreAlert), 1, 10,
           1, true),
    Number("TOT Rekey Time [s]", msg::kFeatureTotRekey, msg::kHintTotRekey, Byte(feature::kTotRekey), 1, 60, 1, true),
    Number("TOT Reset Time [s]", msg::kFeatureTotReset, msg::kHintTotReset, Byte(feature::kTotReset), 1, 15, 1, true),
    Number("Squelch Level", msg::kFeatureSquelchLevel, msg::kHintSquelchLevel, Byte(feature::kSquelchLevel), 0, 9, 1,
           false),
    Select("Mic Sense", msg::kFeatureMicSense, msg::kHintMicSense, Byte(feature::kMicSense), kMicSense),
    Number("Calling Alert Tone", msg::kFeatureCallingAlertTone, msg::kHintCallingAlert,
           Byte(feature::kCallingAlertTone), 1, 10, 1, false),
    Select("Transmit Tone Deviation", msg::kFeatureToneDeviation, msg::kHintToneDeviation,
           Byte(feature::kToneDeviation), kDeviation),
    Check("PTT Release Tone", msg::kFeaturePttReleaseTone, msg::kHintPttReleaseTone, feature::PttReleaseTone),
    Check("Beep", msg::kFeatureBeep, msg::kHintBeep, feature::Beep),
    Plain("Data Password...", msg::kFeatureDataPassword, msg::kHintPasswords, ItemKind::kButton),
    Plain("Mode", msg::kFeatureModeGroup, 0, ItemKind::kGroup),
    WithChange(
        Check("Self Programming", msg::kFeatureSelfProgramming, msg::kHintSelfProgramming, feature::SelfProgramming),
        [](FormItem& i) { i.afterChange = ClearAllResetWhenUnused; }),
    WithChange(Check("All Reset Mode", msg::kFeatureAllReset, msg::kHintAllReset, feature::AllResetMode),
               [](FormItem& i) { i.enabled = AllResetAllowed; }),
    Plain("Battery", msg::kFeatureBatteryGroup, 0, ItemKind::kGroup),
    WithChange(Check("Battery Saver", msg::kFeatureBatterySaver, msg::kHintBatterySaver, feature::BatterySaver),
               [](FormItem& i) {
                 i.reportOn = msg::kOn;
                 i.reportOff = msg::kOff;
               }),
    Select("Battery Warning", msg::kFeatureBatteryWarning, msg::kHintBatteryWarning, Byte(feature::kBatteryWarning),
           kBatteryWarning),
    WithChange(Check("Battery Warning Tone", msg::kFeatureBatteryWarningTone, msg::kHintBatteryWarningTone,
                     feature::BatteryWarningTone),
               [](FormItem& i) { i.enabled = BatteryWarningOn; }),
    Plain("VOX", msg::kFeatureVoxGroup, 0, ItemKind::kGroup),
    WithChange(Check("VOX Function", msg::kFeatureVoxFunction, msg::kHintVoxFunction, feature::VoxFunction),
               [](FormItem& i) {
                 i.reportOn = msg::kOn;
                 i.reportOff = msg::kOff;
                 i.afterChange = VoxChanged;
               }),
    WithChange(
        Number("VOX Gain Level", msg::kFeatureVoxGain, msg::kHintVoxGain, Byte(feature::kVoxGain), 1, 10, 1, true),
        [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(
        Select("VOX Delay Time [s]", msg::kFeatureVoxDelay, msg::kHintVoxDelay, Byte(feature::kVoxDelay), kVoxDelay),
        [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(
        Check("Cancel Operation", msg::kFeatureCancelOperation, msg::kHintCancelOperation, feature::CancelOperation),
        [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(
        Check("VOX Proceed Tone", msg::kFeatureVoxProceedTone, msg::kHintVoxProceedTone, feature::VoxProceedTone),
        [](FormItem& i) { i.enabled = VoxOn; }),
    WithChange(Check("Transmit Inhibit while Receive", msg::kFeatureTxInhibit, msg::kHintTxInhibit,
                     feature::TxInhibitWhileReceive),
               [](FormItem& i) { i.enabled = VoxOn; }),
    Plain("PTT Proceed Tone", msg::kFeaturePttProceedTone, 0, ItemKind::kGroup),
    Check("PTT Proceed Tone", msg::kFeaturePttProceedTone, msg::kHintPttProceedTone, feature::PttProceedTone),
    WithChange(Number("Proceed Tone Delay Time [ms]", msg::kFeatureProceedToneDelay, msg::kHintProceedToneDelay,
                      Word(feature::kProceedToneDelay), 0, 6000, 1, false),
               [](FormItem& i) { i.enabled = PttProceedToneOn; }),
    Plain("", 0, 0, ItemKind::kStatic),
};
// Pins the row count, so adding or removing a row fails to compile until this number changes too.
static_assert(std::size(kItems) == 29, "the features page has 29 rows");

const FormPage kFeatures{"features", msg::kPageFeatures, kItems};

}  // namespace

// Returns the row count when no row, or more than one, has the key. The PTT Proceed Tone heading
// and check box both give "ptt-proceed-tone", so that name finds no row.
std::size_t FeaturesRow(std::string_view name) { return RowOfKey(kFeatures, name); }

const FormPage& FeaturesPage() { return kFeatures; }

}  // namespace qrt
