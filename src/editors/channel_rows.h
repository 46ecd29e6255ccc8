#pragma once
// Copy, Paste and Delete of whole channel rows for the channel grid: the row buffer holds
// each channel's 16-byte record with its channel-map and scan-add bits. Pure logic over
// the radio image, without Qt.
#include <array>
#include <cstdint>
#include <vector>

#include "model/radio_image.h"

namespace qrt {

struct ChannelRow {
  std::array<std::uint8_t, 16> record{};
  bool exists = false;
  bool scanAdd = false;
};

struct ChannelRowBuffer {
  int first = -1;  // channel index the rows came from
  std::vector<ChannelRow> rows;
  bool Empty() const { return rows.empty(); }
};

// Copies channels first..last (0-based, clipped to 0-15) into the buffer.
void CopyChannelRows(const RadioImage& image, int first, int last, ChannelRowBuffer& buffer);

struct PasteResult {
  int first = -1, last = -1;  // channels written (last < first when none)
  int refused = 0;            // buffered channels whose frequency lies outside the band in force
};

// The channels a Paste writes to: the selected rows when more than one is selected,
// otherwise as many rows as the buffer holds from the current one; never past channel 16.
// Returns the count (0 for an empty buffer).
int PasteTargetCount(const ChannelRowBuffer& buffer, int selFirst, int selLast);

// Writes `count` buffered rows to the channels from `first` on, starting again at the
// buffer's first row when the targets outnumber it. A buffered channel is written whole
// (record, channel and scan-add bits); an empty buffered row leaves its target channel
// empty. A buffered channel whose frequencies lie outside the band of the model now in
// force is not written (counted in `refused`). Channel references of the scan block are
// brought up to date.
PasteResult PasteChannelRows(RadioImage& image, const ChannelRowBuffer& buffer, int first, int count);

// Deletes channels first..last (clipped to 0-15). Returns how many existed.
int DeleteChannelRows(RadioImage& image, int first, int last);

}  // namespace qrt
