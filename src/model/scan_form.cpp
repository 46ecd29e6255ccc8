// The scan information editor's rows: the first ten bytes of the 16-byte scan area. Which
// priority modes and revert channels may be chosen depends on the key's S-Selector (Scan)
// switch and on the priority mode; which channels, on the channels that exist.
#include <iterator>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_forms.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/channels.h"
#include "model/forms.h"

namespace qrt {
namespace {

// Every item on this page lives in the scan area; each `byte` argument below is an offset into it.
constexpr Area S = area::Scan;

// Byte and Word differ only in width, 8 against 16 bits. The seconds items use Word because their
// range of 0 to 300 does not fit in one byte.
constexpr ItemStore Byte(std::uint8_t byte) { return {S, byte, 0, 8, false}; }
constexpr ItemStore Word(std::uint8_t byte) { return {S, byte, 0, 16, false}; }

// Returns the raw stored byte, including values that no option offers.
int ScanByte(const RadioImage& image, std::uint8_t byte) { return image.At(S.offset)[byte]; }
int Priority(const RadioImage& image) { return ScanByte(image, scan::kPriority); }
int Revert(const RadioImage& image) { return ScanByte(image, scan::kRevertChannel); }
void SetRevert(RadioImage& image, int value) {
  image.At(S.offset)[scan::kRevertChannel] = static_cast<std::uint8_t>(value);
}

// The S-Selector (Scan) switch is stored inverted: 0 = checked.
bool ScanSelectorChecked(const RadioImage& image) {
  // Reads the key area, not the scan area, so these rules follow a switch set on the key page.
  return GetBits(image.At(area::Key.offset), key::ScanSelectorOff) == 0;
}

// The priority modes that watch a priority channel; a stored 3, which no option offers,
// counts as one of them.
bool WatchesPriorityChannel(int priority) { return priority == scan_option::kPriorityFixed || priority == 3; }
bool IsPriorityRevert(int revert) {
  return revert == scan_option::kRevertPriority || revert == scan_option::kRevertPriorityTalkback;
}

// Only Selected is ever withheld, and only while the switch is checked; None and Fixed are always
// offered.
bool PriorityOffered(const RadioImage& image, int value) {
  // With the selector knob scanning, the knob selects the channel: no priority on the selected one.
  return !(value == scan_option::kPrioritySelected && ScanSelectorChecked(image));
}

// Priority and Priority + Talkback need priority Fixed or a stored 3. With the switch checked,
// Selected, Selected + Talkback and Last Used are withheld, and Fixed Channel is offered unless
// priority is Selected. With the switch clear, every option but Fixed Channel is offered.
bool RevertOffered(const RadioImage& image, int value) {
  const int priority = Priority(image);
  if (IsPriorityRevert(value) && !WatchesPriorityChannel(priority)) return false;
  if (ScanSelectorChecked(image)) {
    if (value == scan_option::kRevertSelected || value == scan_option::kRevertSelectedTalkback ||
        value == scan_option::kRevertLastUsed)
      return false;
    if (value == scan_option::kRevertFixedChannel) return priority != scan_option::kPrioritySelected;
    return true;
  }
  return value != scan_option::kRevertFixedChannel;
}

// A revert channel that named the priority channel cannot stay when no priority channel is
// watched; nor can a fixed revert channel with priority on the selected channel.
void PriorityChanged(RadioImage& image) {
  const int priority = Priority(image);
  // The fallback is an option RevertOffered accepts for that switch state: Fixed Channel under a
  // checked switch, Last Used otherwise.
  if (!WatchesPriorityChannel(priority) && IsPriorityRevert(Revert(image)))
    SetRevert(image, ScanSelectorChecked(image) ? scan_option::kRevertFixedChannel : scan_option::kRevertLastUsed);
  // This runs after the first check, so a Fixed Channel just set there is also undone when
  // priority is Selected.
  if (priority == scan_option::kPrioritySelected && Revert(image) == scan_option::kRevertFixedChannel)
    SetRevert(image, scan_option::kRevertLastUsed);
}

bool ChannelOffered(const RadioImage& image, int value) {
  // Option values number channels from 1, while ChannelExists takes an index from 0, so option 3
  // asks about index 2. None is always accepted.
  return value == scan::kNone || ChannelExists(image, value - 1);
}

bool PriorityChannelEnabled(const RadioImage& image) {
  const int priority = Priority(image);
  // The priority channel row is disabled when priority is None or Selected, and enabled for Fixed
  // or any other stored value.
  return priority != scan_option::kPriorityNone && priority != scan_option::kPrioritySelected;
}
bool FixedChannelEnabled(const RadioImage& image) {
  const int first = FirstChannel(image);
  return Revert(image) == scan_option::kRevertFixedChannel && first >= 1 && first <= kLastFixedChannel;
}
bool LookBackEnabled(const RadioImage& image) { return Priority(image) != scan_option::kPriorityNone; }

constexpr ItemOption kPriorityOptions[] = {{msg::kNone, "None", scan_option::kPriorityNone},
                                           {msg::kPriorityFixed, "Fixed", scan_option::kPriorityFixed},
                                           {msg::kPrioritySelected, "Selected", scan_option::kPrioritySelected}};
constexpr ItemOption kRevertOptions[] = {
    {msg::kPrioritySelected, "Selected", scan_option::kRevertSelected},
    {msg::kRevertSelectedTalkback, "Selected + Talkback", scan_option::kRevertSelectedTalkback},
    {msg::kScanPriorityLabel, "Priority", scan_option::kRevertPriority},
    {msg::kRevertPriorityTalkback, "Priority + Talkback", scan_option::kRevertPriorityTalkback},
    {msg::kPriorityLastUsed, "Last Used", scan_option::kRevertLastUsed},
    {msg::kRevertFixedChannel, "Fixed Channel", scan_option::kRevertFixedChannel}};
// None, then channels 1-16; the fixed channel's list stops at 15.
constexpr ItemOption kChannelOptions[] = {{msg::kNone, "None", scan::kNone},
                                          {0, "1", 1},
                                          {0, "2", 2},
                                          {0, "3", 3},
                                          {0, "4", 4},
                                          {0, "5", 5},
                                          {0, "6", 6},
                                          {0, "7", 7},
                                          {0, "8", 8},
                                          {0, "9", 9},
                                          {0, "10", 10},
                                          {0, "11", 11},
                                          {0, "12", 12},
                                          {0, "13", 13},
                                          {0, "14", 14},
                                          {0, "15", 15},
                                          {0, "16", 16}};
// The table holds None plus one option per channel, which makes 17 entries. Channel() shows only
// the first `last` + 1 of them.
static_assert(std::size(kChannelOptions) == kChannelCount + 1);

FormItem Row(const char* label, int labelMsg, int help, ItemKind kind, ItemStore store) {
  return MakeRow(label, labelMsg, help, kind, store);
}

FormItem Channel(const char* label, int labelMsg, int help, std::uint8_t byte, int last,
                 bool (*enabled)(const RadioImage&)) {
  return WithChange(Row(label, labelMsg, help, ItemKind::kListOrText, Byte(byte)), [=](FormItem& i) {
    i.min = 1;
    i.max = last;
    // The list is cut to None plus channels 1 to `last`, so the priority channel, with
    // kChannelCount, gets all 17 entries.
    i.options = std::span<const ItemOption>(kChannelOptions, static_cast<std::size_t>(last) + 1);
    i.offered = ChannelOffered;
    // This message is shown when a typed or chosen channel fails ChannelOffered.
    i.refusedMessage = msg::kChannelNotProgrammed;
    // Two characters are enough to type any channel number up to 16.
    i.maxLength = 2;
    i.enabled = enabled;
  });
}
FormItem Seconds(const char* label, int labelMsg, int help, std::uint8_t byte) {
  return WithChange(Row(label, labelMsg, help, ItemKind::kNumber, Word(byte)), [](FormItem& i) {
    i.min = 0;
    i.max = 300;
  });
}
// Stored as the time in 50 ms units less 9 (1 = 0.50 s, 91 = 5.00 s); shown in hundredths.
FormItem LookBack(const char* label, int labelMsg, int help, std::uint8_t byte) {
  return WithChange(Row(label, labelMsg, help, ItemKind::kNumber, Byte(byte)), [](FormItem& i) {
    // Shown in hundredths of a second from 0.50 s to 5.00 s in steps of 0.05 s. Shown 50 stores 1
    // and shown 500 stores 91, as the encoding above gives.
    i.min = 50;
    i.max = 500;
    i.step = 5;
    i.unit = 5;
    i.bias = -9;
    i.decimals = 2;
    i.enabled = LookBackEnabled;
  });
}

const FormItem kItems[] = {
    WithChange(Row("Priority", msg::kScanPriorityLabel, msg::kHintPriorityChannel, ItemKind::kSelection,
                   Byte(scan::kPriority)),
               [](FormItem& i) {
                 i.options = kPriorityOptions;
                 i.offered = PriorityOffered;
                 // After each change of priority, PriorityChanged moves the revert channel off any
                 // value that RevertOffered would now refuse.
                 i.afterChange = PriorityChanged;
               }),
    Channel("Priority Channel", msg::kScanPriorityItem, msg::kHintScanPriorityChannel, scan::kPriorityChannel,
            static_cast<int>(kChannelCount), PriorityChannelEnabled),
    WithChange(Row("Revert Channel", msg::kScanRevertItem, msg::kHintRevertChannel, ItemKind::kSelection,
                   Byte(scan::kRevertChannel)),
               [](FormItem& i) {
                 i.options = kRevertOptions;
                 i.offered = RevertOffered;
               }),
    Channel("Fixed Channel", msg::kScanFixedItem, msg::kHintFixedChannel, scan::kFixedChannel, kLastFixedChannel,
            FixedChannelEnabled),
    Seconds("Dropout Delay Time [s]", msg::kScanDropoutItem, msg::kHintDropoutDelay, scan::kDropoutDelay),
    Seconds("Dwell Time [s]", msg::kScanDwellItem, msg::kHintDwellTime, scan::kDwellTime),
    LookBack("Lookback Time A [s]", msg::kScanLookBackAItem, msg::kHintLookBackA, scan::kLookBackA),
    LookBack("Lookback Time B [s]", msg::kScanLookBackBItem, msg::kHintLookBackB, scan::kLookBackB),
};

const FormPage kScan{"scan", msg::kPageScan, kItems};

}  // namespace

const FormPage& ScanPage() { return kScan; }

// Brings the scan bytes into line when the S-Selector (Scan) switch changes, using the rules
// PriorityOffered and RevertOffered apply. Checking the switch drops priority Selected to None and
// moves revert modes that follow the selected channel to Fixed Channel. Clearing it moves Fixed
// Channel to Last Used.
void ApplyScanSelector(RadioImage& image, bool checked) {
  if (checked) {
    // Priority is corrected first, so the Fixed Channel revert set below never sits beside
    // priority Selected, a pairing RevertOffered refuses.
    if (Priority(image) == scan_option::kPrioritySelected)
      image.At(S.offset)[scan::kPriority] = scan_option::kPriorityNone;
    const int revert = Revert(image);
    if (revert == scan_option::kRevertSelected || revert == scan_option::kRevertSelectedTalkback ||
        revert == scan_option::kRevertLastUsed)
      SetRevert(image, scan_option::kRevertFixedChannel);
  } else if (Revert(image) == scan_option::kRevertFixedChannel) {
    SetRevert(image, scan_option::kRevertLastUsed);
  }
}

// Refuses data where a mode needs a channel that is left at None: Fixed priority with no priority
// channel, or a Fixed Channel revert with no fixed channel. `text` names each such item in quotes
// on its own line under the kScanSettings message, and is empty on kOk.
ModelResult CheckScanSettings(const RadioImage& image, const LangText& t, std::string& text) {
  text.clear();
  const auto scanBlock = image.Area(area::Scan);
  std::string items;
  if (scanBlock[scan::kPriority] == scan_option::kPriorityFixed && scanBlock[scan::kPriorityChannel] == scan::kNone)
    items += "\n\"" + t.Text(msg::kScanPriorityItem) + "\"";
  if (scanBlock[scan::kRevertChannel] == scan_option::kRevertFixedChannel &&
      scanBlock[scan::kFixedChannel] == scan::kNone)
    items += "\n\"" + t.Text(msg::kScanFixedItem) + "\"";
  if (items.empty()) return ModelResult::kOk;
  text = t.Text(msg::kScanSettings) + "\n" + items;
  return ModelResult::kRefused;
}

}  // namespace qrt
