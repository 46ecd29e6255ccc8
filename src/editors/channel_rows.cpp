#include "editors/channel_rows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "model/channels.h"
#include "model/encoding.h"
#include "model/layout.h"
#include "model/tone_table.h"

namespace qrt {
namespace {

constexpr int kLast = static_cast<int>(kChannelCount) - 1;

// The tone a table index shows: the code of that QT/DQT entry, or no tone for "none".
std::uint16_t ToneShown(const RadioImage& image, int index) { return ToneEntry(image, index); }

// A row copied from another data set brings a tone index into a QT/DQT table that may
// differ: the index then points at the entry holding the row's tone here, or at none, so
// that the cell shows the tone the channel has and a later edit of the table entry does
// not overwrite a tone it never held.
void KeepToneIndexInStep(RadioImage& image, std::uint8_t* rec) {
  const std::uint16_t tone = GetU16(rec + chan::RxTone.offset);
  if (ToneShown(image, ToneIndex(rec)) == tone) return;
  const int pos = ToneTablePosition(image, tone);
  SetToneIndex(rec, pos > 0 ? pos : chan::kNoToneIndex);
}

bool InBand(const std::uint8_t freq[4], const BandState& band) {
  if (IsNoFrequency(freq)) return true;  // receive-only channel: no transmit frequency
  std::string text = DecodeFrequency(freq);
  return !text.empty() && CheckFrequency(text, band) == ModelResult::kOk;
}

}  // namespace

void CopyChannelRows(const RadioImage& image, int first, int last, ChannelRowBuffer& buffer) {
  first = std::max(first, 0);
  last = std::min(last, kLast);
  buffer = ChannelRowBuffer{};
  if (first > last) return;
  buffer.first = first;
  for (int ch = first; ch <= last; ++ch) {
    ChannelRow row;
    std::memcpy(row.record.data(), ChannelRecord(image, ch), row.record.size());
    row.exists = ChannelExists(image, ch);
    row.scanAdd = MapBit(image, area::ScanAddMap, ch);
    buffer.rows.push_back(row);
  }
}

int PasteTargetCount(const ChannelRowBuffer& buffer, int selFirst, int selLast) {
  if (buffer.Empty() || selFirst < 0 || selFirst > kLast) return 0;
  const int room = kLast - selFirst + 1;
  if (selLast > selFirst) return std::min(selLast - selFirst + 1, room);
  return std::min(static_cast<int>(buffer.rows.size()), room);
}

PasteResult PasteChannelRows(RadioImage& image, const ChannelRowBuffer& buffer, int first, int count) {
  PasteResult result;
  if (buffer.Empty() || first < 0 || first > kLast || count <= 0) return result;
  count = std::min(count, kLast - first + 1);  // never past channel 16
  for (int i = 0; i < count; ++i) {
    const int ch = first + i;
    const ChannelRow& row = buffer.rows[static_cast<std::size_t>(i) % buffer.rows.size()];
    if (!row.exists) {
      DeleteChannel(image, ch);
    } else {
      // The buffer may come from before a change of model: frequencies the band in force
      // does not allow are not brought into the data.
      const std::uint8_t* rec = row.record.data();
      if (!InBand(rec + chan::RxFrequency.offset, image.band) || IsNoFrequency(rec + chan::RxFrequency.offset) ||
          !InBand(rec + chan::TxFrequency.offset, image.band)) {
        ++result.refused;
        continue;
      }
      std::memcpy(ChannelRecord(image, ch), rec, row.record.size());
      KeepToneIndexInStep(image, ChannelRecord(image, ch));
      SetMapBit(image, area::ChannelMap, ch, true);
      SetMapBit(image, area::ScanAddMap, ch, row.scanAdd);
    }
    if (result.first < 0) result.first = ch;
    result.last = ch;
  }
  UpdateScanReferences(image);
  return result;
}

int DeleteChannelRows(RadioImage& image, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, kLast);
  int deleted = 0;
  for (int ch = first; ch <= last; ++ch) {
    if (!ChannelExists(image, ch)) continue;
    DeleteChannel(image, ch);
    ++deleted;
  }
  return deleted;
}

}  // namespace qrt
