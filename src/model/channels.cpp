// Channel operations. A channel exists exactly when its bit in the channel map is set;
// creating and deleting keep the scan block's channel references valid, and a change of
// the receive tone keeps the squelch mode in step with it.
#include "model/channels.h"

#include <algorithm>
#include <cstring>

#include "lang/lang_text.h"
#include "model/encoding.h"
#include "util/text.h"

namespace qrt {

namespace {

constexpr int kMsgBadFrequency = 10007015;
constexpr int kMsgNoTone = 10300001;
constexpr int kMsgOn = 10300004;
constexpr int kMsgOff = 10300005;
constexpr int kMsgVoxOn = 10300006;
constexpr int kMsgVoxOff = 10300007;
constexpr int kMsgBusy1 = 10305601;
constexpr int kMsgBusy2 = 10305602;
constexpr int kMsgBusy3 = 10305603;

using Choice = ItemOption;
constexpr Choice kBusyChoices[] = {
    {kMsgOff, "No", 0}, {kMsgBusy1, "Carrier", 1}, {kMsgBusy2, "QT/DQT", 2}, {kMsgBusy3, "Optional Signalling", 3}};
constexpr Choice kScanChoices[] = {{kMsgOn, "Yes", 1}, {kMsgOff, "No", 0}};
constexpr Choice kVoxChoices[] = {{kMsgVoxOn, "Enabled", 1}, {kMsgVoxOff, "Disabled", 0}};

// Default channels of a new data set: the eight 446 MHz frequencies twice, with tones.
constexpr const char* kDefaultChannelFrequencies[8] = {"446.00625", "446.09375", "446.03125", "446.06875",
                                                       "446.04375", "446.01875", "446.08125", "446.05625"};
constexpr const char* kDefaultChannelTones[kChannelCount] = {"94.8",  "88.5",  "103.5", "79.7",  "118.8", "123.0",
                                                             "127.3", "85.4",  "107.2", "110.9", "114.8", "82.5",
                                                             "D132N", "D155N", "D134N", "D243N"};

bool ValidIndex(int ch) { return ch >= 0 && ch < static_cast<int>(kChannelCount); }

std::uint16_t MapOf(const RadioImage& image, Area a) { return GetU16(image.At(a.offset)); }
void SetMapBit(RadioImage& image, Area a, int ch, bool on) {
  std::uint16_t m = GetU16(image.At(a.offset));
  m = on ? static_cast<std::uint16_t>(m | (1u << ch)) : static_cast<std::uint16_t>(m & ~(1u << ch));
  SetU16(image.At(a.offset), m);
}

std::string TwoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}
std::string Numbered(int n, const std::string& text) { return "(" + TwoDigits(n) + ") " + text; }

// Splits a list entry "(nn) text" into its number and text; a text without the prefix
// gives number -1 and the whole text. "(--)" gives -1 as well.
int SplitNumbered(std::string_view text, std::string_view& rest) {
  text = Trim(text);
  rest = text;
  if (text.empty() || text.front() != '(') return -1;
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos) return -1;
  rest = Trim(text.substr(close + 1));
  const std::string_view inner = Trim(text.substr(1, close - 1));
  if (inner.empty() || inner.size() > 3) return -1;
  int n = 0;
  for (char c : inner) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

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

std::uint16_t ToneTableCode(const RadioImage& image, int position) {
  return GetU16(image.At(area::ToneTable.offset + 2 * (position - 1)));
}

}  // namespace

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

int ToneIndex(const std::uint8_t* record) {
  return GetBits(record, chan::ToneIndexHigh) << 4 | GetBits(record, chan::ToneIndexLow);
}

void SetToneIndex(std::uint8_t* record, int index) {
  const unsigned v = static_cast<unsigned>(index) & 0x7F;
  SetBits(record, chan::ToneIndexHigh, v >> 4);
  SetBits(record, chan::ToneIndexLow, v & 0x0F);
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

bool StoreReceiveFrequency(RadioImage& image, int ch, const std::uint8_t freq[4]) {
  std::uint8_t* rec = ChannelRecord(image, ch);
  if (!rec) return false;
  if (ChannelExists(image, ch)) {
    // A simplex channel stays simplex; a duplex channel keeps its transmit frequency.
    if (std::memcmp(rec + chan::TxFrequency.offset, rec + chan::RxFrequency.offset, 4) == 0)
      std::memcpy(rec + chan::TxFrequency.offset, freq, 4);
    std::memcpy(rec + chan::RxFrequency.offset, freq, 4);
    return true;
  }
  // A new channel transmits on its receive frequency, so that it can be used at once.
  std::memcpy(rec + chan::RxFrequency.offset, freq, 4);
  std::memcpy(rec + chan::TxFrequency.offset, freq, 4);
  rec[12] = 0;
  rec[13] = static_cast<std::uint8_t>(rec[13] & 0x87);
  rec[14] = static_cast<std::uint8_t>(rec[14] & 0xF0);
  rec[15] = static_cast<std::uint8_t>(rec[15] & 0x0F);
  SetBits(rec, chan::Vox, VoxFeatureOn(image) ? 1 : 0);
  // A re-created channel keeps the tones of its old record; its squelch mode must match.
  UpdateSquelchMode(rec);
  SetMapBit(image, area::ScanAddMap, ch, true);
  SetMapBit(image, area::ChannelMap, ch, true);
  UpdateScanReferences(image);
  return true;
}

int SetToneCode(RadioImage& image, int ch, int which, std::uint16_t code, bool copyToTransmit) {
  if (!ChannelExists(image, ch)) return kNoChannel;
  if (which != 0 && which != 1) return kBadValue;
  std::uint8_t* rec = ChannelRecord(image, ch);
  if (which == 1) {
    SetU16(rec + chan::TxTone.offset, code);
    return kStored;
  }
  SetU16(rec + chan::RxTone.offset, code);
  UpdateSquelchMode(rec);
  if (copyToTransmit && HasTransmitFrequency(rec)) SetU16(rec + chan::TxTone.offset, code);
  return kStored;
}

int SetTone(RadioImage& image, int ch, int which, std::string_view text, bool copyToTransmit, const LangText& texts) {
  if (!ChannelExists(image, ch)) return kNoChannel;
  return SetToneCode(image, ch, which, EncodeTone(std::string(text), texts.Text(kMsgNoTone)), copyToTransmit);
}

int ToneTablePosition(const RadioImage& image, std::uint16_t code) {
  if (code == kNoTone) return 0;
  for (int pos = 1; pos <= static_cast<int>(kToneTableEntries); ++pos)
    if (ToneTableCode(image, pos) == code) return pos;
  return 0;
}

std::uint16_t UpdateChannelsReferringTo(RadioImage& image, int position) {
  if (position < 1 || position > static_cast<int>(kToneTableEntries)) return 0;
  const std::uint16_t code = ToneTableCode(image, position);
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

int SetChannelValue(RadioImage& image, int ch, int code, std::string_view text, const LangText& texts, int* message) {
  if (message) *message = 0;
  if (!ValidIndex(ch)) return kNoChannel;

  if (code == kChRxFrequency) {
    if (Trim(text).empty()) {
      DeleteChannel(image, ch);
      return kStored;
    }
    std::string_view freqText;
    SplitNumbered(text, freqText);  // a fixed-channel list entry "(nn) f" or a cell text "(--) f
    std::uint8_t freq[4];
    const int step = EncodeFrequency(freqText, freq);
    if (step != kStep6250 && step != kStep5000) {
      if (message) *message = kMsgBadFrequency;
      return kBadValue;
    }
    // The band check judges what is stored, after the step rounding of the encoder.
    std::string stored = DecodeFrequency(freq);
    if (!CheckFrequency(stored, image.band)) {
      if (message) *message = kMsgBadFrequency;
      return kOutOfBand;
    }
    StoreReceiveFrequency(image, ch, freq);
    return kStored;
  }

  if (!ChannelExists(image, ch)) return kNoChannel;
  std::uint8_t* rec = ChannelRecord(image, ch);
  switch (code) {
    case kChTone: {
      std::string_view toneText;
      const int number = SplitNumbered(text, toneText);
      if (number > static_cast<int>(kToneTableEntries)) return kBadValue;
      if (number == 0) {
        SetToneCode(image, ch, 0, kNoTone, true);
        SetToneIndex(rec, chan::kNoToneIndex);
        return kStored;
      }
      if (number > 0) {
        SetToneCode(image, ch, 0, ToneTableCode(image, number), true);
        SetToneIndex(rec, number);
        return kStored;
      }
      SetTone(image, ch, 0, toneText, true, texts);
      const int pos = ToneTablePosition(image, GetU16(rec + chan::RxTone.offset));
      SetToneIndex(rec, pos > 0 ? pos : chan::kNoToneIndex);
      return kStored;
    }
    case kChBusyLockout: {
      const int v = MatchChoice(text, kBusyChoices, texts);
      if (v < 0) return kBadValue;
      SetBits(rec, chan::BusyLockout, static_cast<unsigned>(v));
      return kStored;
    }
    case kChScanAdd: {
      const int v = MatchChoice(text, kScanChoices, texts);
      if (v < 0) return kBadValue;
      SetMapBit(image, area::ScanAddMap, ch, v == 1);
      return kStored;
    }
    case kChVox: {
      const int v = MatchChoice(text, kVoxChoices, texts);
      // With the radio's VOX function off only "off" is offered, so only "off" is taken.
      if (v < 0 || (v == 1 && !VoxFeatureOn(image))) return kBadValue;
      SetBits(rec, chan::Vox, static_cast<unsigned>(v));
      return kStored;
    }
    default: return kBadValue;
  }
}

bool GetChannelText(const RadioImage& image, int ch, int code, const LangText& texts, std::string& text) {
  text.clear();
  if (!ValidIndex(ch)) return false;
  if (code == kChNumber) {
    text = std::to_string(ch + 1);
    return true;
  }
  if (!ChannelExists(image, ch)) return false;
  const std::uint8_t* rec = ChannelRecord(image, ch);
  switch (code) {
    case kChRxFrequency: {
      const std::uint8_t* rx = rec + chan::RxFrequency.offset;
      for (int n = 0; n < static_cast<int>(kFixedChannelEntries); ++n) {
        const std::uint8_t* f = image.At(area::FixedChannels.offset + 4 * n);
        if (!IsNoFrequency(f) && std::memcmp(f, rx, 4) == 0) {
          text = Numbered(n + 1, DecodeFrequency(rx));
          return true;
        }
      }
      text = "(--) " + DecodeFrequency(rx);
      return true;
    }
    case kChTone: {
      const int idx = ToneIndex(rec);
      if (idx >= 1 && idx <= static_cast<int>(kToneTableEntries))
        text = Numbered(idx, FormatTone(ToneTableCode(image, idx), texts.Text(kMsgNoTone)));
      else
        text = Numbered(0, texts.Text(kMsgNoTone));
      return true;
    }
    case kChBusyLockout: text = texts.Text(kBusyChoices[GetBits(rec, chan::BusyLockout)].textMessage); return true;
    case kChScanAdd: text = texts.Text((MapOf(image, area::ScanAddMap) & (1u << ch)) ? kMsgOn : kMsgOff); return true;
    case kChVox: text = texts.Text(GetBits(rec, chan::Vox) ? kMsgVoxOn : kMsgVoxOff); return true;
    default: return false;
  }
}

std::span<const ItemOption> ChannelOptions(int code) {
  switch (code) {
    case kChBusyLockout: return kBusyChoices;
    case kChScanAdd: return kScanChoices;
    case kChVox: return kVoxChoices;
    default: return {};
  }
}

int ChannelStoredValue(const RadioImage& image, int ch, int code) {
  if (!ChannelExists(image, ch)) return -1;
  const std::uint8_t* rec = ChannelRecord(image, ch);
  switch (code) {
    case kChTone: {
      const int idx = ToneIndex(rec);
      return idx >= 1 && idx <= static_cast<int>(kToneTableEntries) ? ToneTableCode(image, idx) : kNoTone;
    }
    case kChBusyLockout: return GetBits(rec, chan::BusyLockout);
    case kChScanAdd: return (MapOf(image, area::ScanAddMap) & (1u << ch)) != 0 ? 1 : 0;
    case kChVox: return GetBits(rec, chan::Vox);
    default: return -1;
  }
}

bool SetChannelVox(RadioImage& image, int ch, bool on) {
  if (!ChannelExists(image, ch)) return false;
  SetBits(ChannelRecord(image, ch), chan::Vox, on ? 1 : 0);
  return true;
}

void DeleteChannel(RadioImage& image, int ch) {
  if (!ChannelExists(image, ch)) return;
  std::uint8_t* rec = ChannelRecord(image, ch);
  std::memset(rec + chan::RxFrequency.offset, 0xFF, 8);
  SetMapBit(image, area::ChannelMap, ch, false);
  UpdateScanReferences(image);
}

void CreateDefaultChannels(RadioImage& image) {
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    std::uint8_t freq[4];
    EncodeFrequency(kDefaultChannelFrequencies[ch % 8], freq);
    StoreReceiveFrequency(image, ch, freq);
  }
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    SetToneCode(image, ch, 0, EncodeTone(kDefaultChannelTones[ch], {}), true);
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
    const std::uint8_t* f = image.At(area::FixedChannels.offset + 4 * n);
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
    if (CheckFrequency(text, image.band) == 1) {
      hint.example = shown;
      return hint;
    }
  }
  hint.example = hint.min;
  return hint;
}

std::vector<std::string> ToneChoices(const RadioImage& image, const LangText& texts) {
  const std::string noTone = texts.Text(kMsgNoTone);
  std::vector<std::string> out{Numbered(0, noTone)};
  for (int pos = 1; pos <= static_cast<int>(kToneTableEntries); ++pos)
    out.push_back(Numbered(pos, FormatTone(ToneTableCode(image, pos), noTone)));
  return out;
}

std::vector<std::string> OptionChoices(const RadioImage& image, int code, const LangText& texts) {
  std::vector<std::string> out;
  switch (code) {
    case kChRxFrequency: return FixedChannelChoices(image);
    case kChTone: return ToneChoices(image, texts);
    case kChBusyLockout:
      for (const Choice& c : kBusyChoices) out.push_back(texts.Text(c.textMessage));
      break;
    case kChScanAdd:
      for (const Choice& c : kScanChoices) out.push_back(texts.Text(c.textMessage));
      break;
    case kChVox:
      if (VoxFeatureOn(image)) out.push_back(texts.Text(kMsgVoxOn));
      out.push_back(texts.Text(kMsgVoxOff));
      break;
    default: break;
  }
  return out;
}

}  // namespace qrt
