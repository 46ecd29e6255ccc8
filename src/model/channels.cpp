// Channel operations. A channel exists exactly when its bit in the channel map is set;
// creating and deleting keep the scan block's channel references valid, and a change of
// the receive tone keeps the squelch mode in step with it.
#include "model/channels.h"

#include <algorithm>
#include <cstring>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/encoding.h"
#include "util/text.h"

namespace qrt {

namespace {

using Choice = ItemOption;
constexpr Choice kBusyChoices[] = {{msg::kNo, "No", 0},
                                   {msg::kBusyLockoutCarrier, "Carrier", 1},
                                   {msg::kBusyLockoutTone, "QT/DQT", 2},
                                   {msg::kBusyLockoutSignalling, "Optional Signalling", 3}};
constexpr Choice kScanChoices[] = {{msg::kYes, "Yes", 1}, {msg::kNo, "No", 0}};
constexpr Choice kVoxChoices[] = {{msg::kEnabled, "Enabled", 1}, {msg::kDisabled, "Disabled", 0}};

// Default channels of a new data set: the eight 446 MHz frequencies twice, with tones.
constexpr const char* kDefaultChannelFrequencies[8] = {"446.00625", "446.09375", "446.03125", "446.06875",
                                                       "446.04375", "446.01875", "446.08125", "446.05625"};
constexpr const char* kDefaultChannelTones[kChannelCount] = {"94.8",  "88.5",  "103.5", "79.7",  "118.8", "123.0",
                                                             "127.3", "85.4",  "107.2", "110.9", "114.8", "82.5",
                                                             "D132N", "D155N", "D134N", "D243N"};

bool ValidIndex(int ch) { return ch >= 0 && ch < static_cast<int>(kChannelCount); }

std::uint16_t MapOf(const RadioImage& image, Area a) { return GetU16(image.At(a.offset)); }

int MatchChoice(std::string_view text, std::span<const Choice> choices, const LangText& texts) {
  text = Trim(text);
  for (const Choice& c : choices) {
    const std::string t = texts.Text(c.textMessage);
    if (!t.empty() && text == Trim(t)) return c.value;
  }
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
    const int v = text[0] - '0';
    for (const Choice& c : choices)
      if (c.value == v) return v;
  }
  return -1;
}

bool VoxFeatureOn(const RadioImage& image) {
  return GetBits(image.At(area::Features.offset), feature::VoxFunction) != 0;
}

bool HasTransmitFrequency(const std::uint8_t* rec) { return !IsNoFrequency(rec + chan::TxFrequency.offset); }

const std::uint8_t* FixedChannelEntry(const RadioImage& image, int n) {
  return image.At(fixedch::Entry(static_cast<std::size_t>(n)).offset);
}

}  // namespace

bool MapBit(const RadioImage& image, Area map, int ch) { return (MapOf(image, map) >> ch & 1u) != 0; }

void SetMapBit(RadioImage& image, Area map, int ch, bool on) {
  std::uint16_t m = MapOf(image, map);
  m = on ? static_cast<std::uint16_t>(m | (1u << ch)) : static_cast<std::uint16_t>(m & ~(1u << ch));
  SetU16(image.At(map.offset), m);
}

bool ChannelExists(const RadioImage& image, int ch) {
  return ValidIndex(ch) && (MapOf(image, area::ChannelMap) & (1u << ch)) != 0;
}

int ChannelCount(const RadioImage& image) {
  int n = 0;
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) n += ChannelExists(image, ch) ? 1 : 0;
  return n;
}

int FirstChannel(const RadioImage& image) {
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch)
    if (ChannelExists(image, ch)) return ch + 1;
  return 0;
}

std::uint8_t* ChannelRecord(RadioImage& image, int ch) {
  return ValidIndex(ch) ? image.At(area::ChannelRecords.offset + ch * kChannelRecordSize) : nullptr;
}
const std::uint8_t* ChannelRecord(const RadioImage& image, int ch) {
  return ValidIndex(ch) ? image.At(area::ChannelRecords.offset + ch * kChannelRecordSize) : nullptr;
}

// The index's high bits are in one byte and its low bits in another.
int ToneIndex(const std::uint8_t* record) {
  return GetBits(record, chan::ToneIndexHigh) << chan::ToneIndexLow.bits | GetBits(record, chan::ToneIndexLow);
}

void SetToneIndex(std::uint8_t* record, int index) {
  const auto v = static_cast<unsigned>(index);
  SetBits(record, chan::ToneIndexHigh, v >> chan::ToneIndexLow.bits);
  SetBits(record, chan::ToneIndexLow, v);
}

void UpdateSquelchMode(std::uint8_t* record) {
  const bool hasTone = GetU16(record + chan::RxTone.offset) != kNoTone;
  const std::uint8_t mode = GetBits(record, chan::SquelchMode);
  if (mode == chan::kSquelchCarrier && hasTone)
    SetBits(record, chan::SquelchMode, chan::kSquelchTone);
  else if (mode == chan::kSquelchTone && !hasTone)
    SetBits(record, chan::SquelchMode, chan::kSquelchCarrier);
}

void UpdateScanReferences(RadioImage& image) {
  auto scanBlock = image.Area(area::Scan);
  const int first = FirstChannel(image);
  std::uint8_t& fixed = scanBlock[scan::kFixedChannel];
  if (first == 0) {
    fixed = scan::kNone;
  } else if (fixed < scan::kNone && !ChannelExists(image, fixed - 1)) {
    // Channel 16 is never chosen as the fixed channel: the radio allows only 1-15 there.
    fixed = first == 16 ? scan::kNone : static_cast<std::uint8_t>(first);
  } else if (fixed == scan::kNone && first != 16) {
    fixed = static_cast<std::uint8_t>(first);
  }
  std::uint8_t& priority = scanBlock[scan::kPriorityChannel];
  if (priority < scan::kNone && !ChannelExists(image, priority - 1)) priority = scan::kNone;
}

ModelResult StoreReceiveFrequency(RadioImage& image, int ch, const std::uint8_t freq[4]) {
  std::uint8_t* rec = ChannelRecord(image, ch);
  if (!rec) return ModelResult::kNotEditable;
  if (ChannelExists(image, ch)) {
    // A simplex channel stays simplex; a duplex channel keeps its transmit frequency.
    if (std::memcmp(rec + chan::TxFrequency.offset, rec + chan::RxFrequency.offset, 4) == 0)
      std::memcpy(rec + chan::TxFrequency.offset, freq, 4);
    std::memcpy(rec + chan::RxFrequency.offset, freq, 4);
    return ModelResult::kOk;
  }
  // A new channel transmits on its receive frequency, so that it can be used at once.
  std::memcpy(rec + chan::RxFrequency.offset, freq, 4);
  std::memcpy(rec + chan::TxFrequency.offset, freq, 4);
  for (const chan::ByteMask& m : chan::kNewChannelCleared)
    rec[m.byte] = static_cast<std::uint8_t>(rec[m.byte] & ~m.mask);
  SetBits(rec, chan::Vox, VoxFeatureOn(image) ? 1 : 0);
  // A re-created channel keeps the tones of its old record; its squelch mode must match.
  UpdateSquelchMode(rec);
  SetMapBit(image, area::ScanAddMap, ch, true);
  SetMapBit(image, area::ChannelMap, ch, true);
  UpdateScanReferences(image);
  return ModelResult::kOk;
}

StoreResult SetToneCode(RadioImage& image, int ch, int which, std::uint16_t code, bool copyToTransmit) {
  if (!ChannelExists(image, ch)) return NotEditable();
  if (which != 0 && which != 1) return Refused();
  std::uint8_t* rec = ChannelRecord(image, ch);
  if (which == 1) {
    SetU16(rec + chan::TxTone.offset, code);
    return Stored();
  }
  SetU16(rec + chan::RxTone.offset, code);
  UpdateSquelchMode(rec);
  if (copyToTransmit && HasTransmitFrequency(rec)) SetU16(rec + chan::TxTone.offset, code);
  return Stored();
}

StoreResult SetTone(RadioImage& image, int ch, int which, std::string_view text, bool copyToTransmit,
                    const LangText& texts) {
  if (!ChannelExists(image, ch)) return NotEditable();
  return SetToneCode(image, ch, which, EncodeTone(std::string(text), texts.Text(msg::kNone)), copyToTransmit);
}

std::uint16_t UpdateChannelsReferringTo(RadioImage& image, int position) {
  if (position < 1 || position > static_cast<int>(kToneTableEntries)) return 0;
  const std::uint16_t code = ToneEntry(image, position);
  std::uint16_t changed = 0;
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    std::uint8_t* rec = ChannelRecord(image, ch);
    if (ToneIndex(rec) != position) continue;
    SetU16(rec + chan::RxTone.offset, code);
    SetU16(rec + chan::TxTone.offset, code);
    UpdateSquelchMode(rec);
    changed = static_cast<std::uint16_t>(changed | (1u << ch));
  }
  return changed;
}

ModelResult SetChannelVox(RadioImage& image, int ch, bool on) {
  if (!ChannelExists(image, ch)) return ModelResult::kNotEditable;
  SetBits(ChannelRecord(image, ch), chan::Vox, on ? 1 : 0);
  return ModelResult::kOk;
}

void DeleteChannel(RadioImage& image, int ch) {
  if (!ChannelExists(image, ch)) return;
  std::uint8_t* rec = ChannelRecord(image, ch);
  std::memset(rec + chan::Frequencies.offset, 0xFF, chan::Frequencies.size);
  SetMapBit(image, area::ChannelMap, ch, false);
  UpdateScanReferences(image);
}

void CreateDefaultChannels(RadioImage& image) {
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    std::uint8_t freq[4];
    EncodeFrequency(kDefaultChannelFrequencies[ch % 8], freq);
    (void)StoreReceiveFrequency(image, ch, freq);  // every index is one of 0-15
  }
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    // Every channel exists now, so the tone is stored.
    (void)SetToneCode(image, ch, 0, EncodeTone(kDefaultChannelTones[ch], {}), true);
    for (std::size_t pos = 0; pos < kDefaultToneTable.size(); ++pos)
      if (std::strcmp(kDefaultToneTable[pos], kDefaultChannelTones[ch]) == 0) {
        SetToneIndex(ChannelRecord(image, ch), static_cast<int>(pos) + 1);
        break;
      }
  }
}

void ClearAllChannels(RadioImage& image) {
  auto records = image.Area(area::ChannelRecords);
  std::fill(records.begin(), records.end(), 0xFF);
  SetU16(image.At(area::ChannelMap.offset), 0);
  SetU16(image.At(area::ScanAddMap.offset), 0);
  CreateDefaultChannels(image);
  // The QT/DQT table may have been edited since the data set was made. An index into it
  // taken from the default table would show a tone the channel does not have, and a later
  // edit of that entry would overwrite the channel's tone; so each channel refers to the
  // entry that holds its tone now, or to none.
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    std::uint8_t* rec = ChannelRecord(image, ch);
    const int pos = ToneTablePosition(image, GetU16(rec + chan::RxTone.offset));
    SetToneIndex(rec, pos > 0 ? pos : chan::kNoToneIndex);
  }
}

std::vector<std::string> FixedChannelChoices(const RadioImage& image) {
  std::vector<std::string> out;
  for (int n = 0; n < static_cast<int>(kFixedChannelEntries); ++n) {
    const std::uint8_t* f = FixedChannelEntry(image, n);
    if (!IsNoFrequency(f)) out.push_back(Numbered(n + 1, DecodeFrequency(f)));
  }
  return out;
}

BandHint ReceiveBandHint(const RadioImage& image) {
  BandHint hint{FormatFixed(image.band.min, 5), FormatFixed(image.band.max, 5), {}};
  for (const std::string& entry : FixedChannelChoices(image)) {
    const std::size_t space = entry.find(' ');
    if (space == std::string::npos) continue;
    std::string text = entry.substr(space + 1);
    const std::string shown = text;
    if (CheckFrequency(text, image.band) == ModelResult::kOk) {
      hint.example = shown;
      return hint;
    }
  }
  hint.example = hint.min;
  return hint;
}

std::vector<std::string> ToneChoices(const RadioImage& image, const LangText& texts) {
  const std::string noTone = texts.Text(msg::kNone);
  std::vector<std::string> out{Numbered(0, noTone)};
  for (int pos = 1; pos <= static_cast<int>(kToneTableEntries); ++pos)
    out.push_back(Numbered(pos, FormatTone(ToneEntry(image, pos), noTone)));
  return out;
}

namespace {

// The receive frequency: typed, or chosen from the fixed channels. It is the value that
// creates a channel on an empty row, and emptying it deletes the channel.
bool RxText(const RadioImage& image, int ch, int, const LangText&, std::string& text) {
  if (!ChannelExists(image, ch)) return false;
  const std::uint8_t* rx = ChannelRecord(image, ch) + chan::RxFrequency.offset;
  for (int n = 0; n < static_cast<int>(kFixedChannelEntries); ++n) {
    const std::uint8_t* f = FixedChannelEntry(image, n);
    if (!IsNoFrequency(f) && std::memcmp(f, rx, chan::RxFrequency.size) == 0) {
      text = Numbered(n + 1, DecodeFrequency(rx));
      return true;
    }
  }
  text = "(--) " + DecodeFrequency(rx);
  return true;
}

// The band judges what is stored, after the step rounding of the parse.
StoreResult RxSetFrequency(RadioImage& image, int ch, int, const Frequency& frequency) {
  if (!ValidIndex(ch)) return NotEditable();
  if (!FrequencyInBand(frequency, image.band)) return Refused(msg::kRxFrequencyOutOfBand);
  std::uint8_t freq[4];
  WriteFrequency(frequency, freq);
  (void)StoreReceiveFrequency(image, ch, freq);  // the index is checked above
  return Stored();
}

StoreResult RxSet(RadioImage& image, int ch, int code, std::string_view text, const LangText&) {
  if (!ValidIndex(ch)) return NotEditable();
  if (Trim(text).empty()) {
    DeleteChannel(image, ch);
    return Stored();
  }
  std::string_view freqText;
  SplitNumbered(text, freqText);  // a fixed-channel list entry "(nn) f" or a cell text "(--) f"
  Frequency frequency;
  if (ParseFrequency(freqText, frequency) != ModelResult::kOk) return Refused(msg::kRxFrequencyOutOfBand);
  return RxSetFrequency(image, ch, code, frequency);
}

std::uint32_t RxRaw(const RadioImage& image, int ch, int) {
  return ValidIndex(ch) ? FrequencyBytesValue(ChannelRecord(image, ch) + chan::RxFrequency.offset) : 0xFFFFFFFF;
}

// The bytes as they stand, digits or not; an empty row becomes a channel as typing creates one.
ModelResult RxStoreRaw(RadioImage& image, int ch, int, std::uint32_t value) {
  if (!ValidIndex(ch)) return ModelResult::kNotEditable;
  std::uint8_t freq[4];
  FrequencyBytesFromValue(value, freq);
  if (IsNoFrequency(freq)) return ModelResult::kRefused;  // "none" is the empty value, which deletes
  return StoreReceiveFrequency(image, ch, freq);
}

std::vector<std::string> RxChoices(const RadioImage& image, int, int, const LangText&) {
  return FixedChannelChoices(image);
}

const std::uint8_t* RxBytes(const RadioImage& image, int ch, int) {
  return ChannelExists(image, ch) ? ChannelRecord(image, ch) + chan::RxFrequency.offset : nullptr;
}

// The tone: the QT/DQT table entry the channel refers to, whose code it carries.
int ToneEntryOf(const RadioImage& image, int ch, int) {
  if (!ChannelExists(image, ch)) return 0;
  const int index = ToneIndex(ChannelRecord(image, ch));
  return index >= 1 && index <= static_cast<int>(kToneTableEntries) ? index : 0;
}

bool ToneText(const RadioImage& image, int ch, int code, const LangText& texts, std::string& text) {
  if (!ChannelExists(image, ch)) return false;
  const int entry = ToneEntryOf(image, ch, code);
  const std::string noTone = texts.Text(msg::kNone);
  text = Numbered(entry, entry != 0 ? FormatTone(ToneEntry(image, entry), noTone) : noTone);
  return true;
}

StoreResult ToneSet(RadioImage& image, int ch, int, std::string_view text, const LangText& texts) {
  if (!ChannelExists(image, ch)) return NotEditable();
  std::uint8_t* rec = ChannelRecord(image, ch);
  std::string_view toneText;
  const int number = SplitNumbered(text, toneText);
  if (number > static_cast<int>(kToneTableEntries)) return Refused();
  if (number >= 0) {
    const StoreResult r = SetToneCode(image, ch, 0, number == 0 ? kNoTone : ToneEntry(image, number), true);
    if (r.Stored()) SetToneIndex(rec, number == 0 ? chan::kNoToneIndex : number);
    return r;
  }
  const StoreResult r = SetTone(image, ch, 0, toneText, true, texts);
  const int pos = ToneTablePosition(image, GetU16(rec + chan::RxTone.offset));
  if (r.Stored()) SetToneIndex(rec, pos > 0 ? pos : chan::kNoToneIndex);
  return r;
}

// The tone as stored: the table index above the receive tone's code. A record from the
// field may hold an index that names no table entry, or one whose entry holds another code;
// neither text form stores those again, this one does.
constexpr int kToneRawIndexShift = 16;

std::uint32_t ToneRaw(const RadioImage& image, int ch, int) {
  if (!ChannelExists(image, ch)) return 0;
  const std::uint8_t* rec = ChannelRecord(image, ch);
  return static_cast<std::uint32_t>(ToneIndex(rec)) << kToneRawIndexShift | GetU16(rec + chan::RxTone.offset);
}

ModelResult ToneStoreRaw(RadioImage& image, int ch, int, std::uint32_t value) {
  if (!ChannelExists(image, ch)) return ModelResult::kNotEditable;
  const std::uint32_t index = value >> kToneRawIndexShift;
  if (index > chan::kNoToneIndex) return ModelResult::kRefused;
  if (const StoreResult r = SetToneCode(image, ch, 0, static_cast<std::uint16_t>(value & 0xFFFFU), true); !r.Stored())
    return r.code;
  SetToneIndex(ChannelRecord(image, ch), static_cast<int>(index));
  return ModelResult::kOk;
}

std::vector<std::string> ToneListChoices(const RadioImage& image, int, int, const LangText& texts) {
  return ToneChoices(image, texts);
}

int ToneStored(const RadioImage& image, int ch, int code) {
  if (!ChannelExists(image, ch)) return -1;
  const int entry = ToneEntryOf(image, ch, code);
  return entry != 0 ? ToneEntry(image, entry) : kNoTone;
}

// Where an option column keeps a channel's value: bits of the channel's record, or the
// channel's bit in a map of one bit per channel.
struct OptionStorage {
  BitField recordBits;
  Area channelMap;  // size 0: the value is in recordBits
  std::span<const Choice> options;
  // Whether `value` is offered in the present state; nullptr: always.
  bool (*offered)(const RadioImage& image, int value);
};

// With the radio's VOX function off only "off" is offered, so only "off" is taken.
bool VoxOffered(const RadioImage& image, int value) { return value == 0 || VoxFeatureOn(image); }

constexpr OptionStorage kBusyStorage{chan::BusyLockout, {}, kBusyChoices, nullptr};
constexpr OptionStorage kScanStorage{{}, area::ScanAddMap, kScanChoices, nullptr};
constexpr OptionStorage kVoxStorage{chan::Vox, {}, kVoxChoices, VoxOffered};

int ReadOption(const OptionStorage& s, const RadioImage& image, int ch) {
  if (s.channelMap.size != 0) return (MapOf(image, s.channelMap) >> ch) & 1;
  return GetBits(ChannelRecord(image, ch), s.recordBits);
}

bool Offered(const OptionStorage& s, const RadioImage& image, int value) {
  return s.offered == nullptr || s.offered(image, value);
}

template <const OptionStorage& S>
bool OptionText(const RadioImage& image, int ch, int, const LangText& texts, std::string& text) {
  if (!ChannelExists(image, ch)) return false;
  const int value = ReadOption(S, image, ch);
  for (const Choice& c : S.options)
    if (c.value == value) text = texts.Text(c.textMessage);
  return true;
}

template <const OptionStorage& S>
StoreResult OptionSet(RadioImage& image, int ch, int, std::string_view text, const LangText& texts) {
  if (!ChannelExists(image, ch)) return NotEditable();
  const int value = MatchChoice(text, S.options, texts);
  if (value < 0 || !Offered(S, image, value)) return Refused();
  if (S.channelMap.size != 0)
    SetMapBit(image, S.channelMap, ch, value != 0);
  else
    SetBits(ChannelRecord(image, ch), S.recordBits, static_cast<unsigned>(value));
  return Stored();
}

template <const OptionStorage& S>
std::vector<std::string> OptionChoices(const RadioImage& image, int, int, const LangText& texts) {
  std::vector<std::string> out;
  for (const Choice& c : S.options)
    if (Offered(S, image, c.value)) out.push_back(texts.Text(c.textMessage));
  return out;
}

template <const OptionStorage& S>
int OptionStored(const RadioImage& image, int ch, int) {
  return ChannelExists(image, ch) ? ReadOption(S, image, ch) : -1;
}

template <const OptionStorage& S>
std::uint32_t OptionRaw(const RadioImage& image, int ch, int) {
  return ValidIndex(ch) ? static_cast<std::uint32_t>(ReadOption(S, image, ch)) : 0;
}

// The value as it stands, offered now or not (a channel's VOX kept while the radio's VOX
// function is off).
template <const OptionStorage& S>
ModelResult OptionStoreRaw(RadioImage& image, int ch, int, std::uint32_t value) {
  const unsigned bits = S.channelMap.size != 0 ? 1U : S.recordBits.bits;
  if (!ChannelExists(image, ch)) return ModelResult::kNotEditable;
  if (value >= (1U << bits)) return ModelResult::kRefused;
  if (S.channelMap.size != 0)
    SetMapBit(image, S.channelMap, ch, value != 0);
  else
    SetBits(ChannelRecord(image, ch), S.recordBits, value);
  return ModelResult::kOk;
}

// Every value but the receive frequency belongs to a channel: an empty row takes none.
bool ChannelPresent(const RadioImage& image, int ch, int) { return ChannelExists(image, ch); }

// The longest text the frequency cell shows or its list offers: "(nn) " and a frequency of
// three digits, a point and five digits.
constexpr int kFrequencyTextMax = 14;

template <const OptionStorage& S>
constexpr TableColumn OptionColumn(const char* key, int header, int code) {
  return {.key = key,
          .headerMessage = header,
          .code = code,
          .text = OptionText<S>,
          .set = OptionSet<S>,
          .choices = OptionChoices<S>,
          .editable = ChannelPresent,
          .kind = CellKind::kOption,
          .options = S.options,
          .stored = OptionStored<S>,
          .rawValue = OptionRaw<S>,
          .storeRaw = OptionStoreRaw<S>,
          .rawDigits = 2};
}

const TableColumn kChannelColumns[] = {
    {.key = "rx-frequency",
     .headerMessage = msg::kRxFrequencyHeading,
     .code = kChRxFrequency,
     .text = RxText,
     .set = RxSet,
     .choices = RxChoices,
     .kind = CellKind::kFrequency,
     .frequency = RxBytes,
     .setFrequency = RxSetFrequency,
     .typedOrChosen = true,
     .chars = CellChars::kDecimal,
     .maxLength = kFrequencyTextMax,
     .rawValue = RxRaw,
     .storeRaw = RxStoreRaw,
     .rawDigits = 8},
    {.key = "qt-dqt",
     .headerMessage = msg::kToneHeading,
     .code = kChTone,
     .text = ToneText,
     .set = ToneSet,
     .choices = ToneListChoices,
     .editable = ChannelPresent,
     .kind = CellKind::kTableTone,
     .stored = ToneStored,
     .tableEntry = ToneEntryOf,
     .rawValue = ToneRaw,
     .storeRaw = ToneStoreRaw,
     .rawDigits = 6},
    OptionColumn<kBusyStorage>("busy-channel-lockout", msg::kBusyLockoutHeading, kChBusyLockout),
    OptionColumn<kScanStorage>("scan-add", msg::kScanAddHeading, kChScanAdd),
    OptionColumn<kVoxStorage>("vox", msg::kVoxHeading, kChVox),
};

const TablePage kChannels{"channels", msg::kPageChannels, static_cast<int>(kChannelCount), TableKeys::kPerRow,
                          kChannelColumns};

}  // namespace

const TablePage& ChannelTable() { return kChannels; }

const TableColumn* ChannelColumn(int code) {
  for (const TableColumn& c : kChannelColumns)
    if (c.code == code) return &c;
  return nullptr;
}

StoreResult SetChannelValue(RadioImage& image, int ch, int code, std::string_view text, const LangText& texts) {
  const TableColumn* column = ChannelColumn(code);
  if (column == nullptr) return Refused();
  return column->set(image, ch, code, text, texts);
}

bool GetChannelText(const RadioImage& image, int ch, int code, const LangText& texts, std::string& text) {
  text.clear();
  const TableColumn* column = ChannelColumn(code);
  return column != nullptr && column->text(image, ch, code, texts, text);
}

}  // namespace qrt
