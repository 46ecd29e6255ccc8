#pragma once
// Channel operations over the image: existence through the channel map, creation and
// deletion with their side effects, and the channel grid's columns (ChannelTable(),
// table_item.h), each described with its storage, texts, choices and rules.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/form_item.h"
#include "model/numbered.h"
#include "model/radio_image.h"
#include "model/store_result.h"
#include "model/table_item.h"
#include "model/tone_entries.h"

namespace qrt {

class LangText;

// The channel grid's column codes (TableColumn::code); the grid shows the channel number
// in its first column, so a column's place in the grid is its code less kChNumber.
enum ChannelCode : int {
  kChNumber = 2,
  kChRxFrequency = 3,
  kChTone = 4,
  kChBusyLockout = 5,
  kChScanAdd = 6,
  kChVox = 7,
};

bool ChannelExists(const RadioImage& image, int ch);
// Channel `ch`'s (0-15) bit in a 16-bit channel map: area::ChannelMap, area::ScanAddMap.
// Setting the bit alone: no channel is created or deleted with it.
bool MapBit(const RadioImage& image, Area map, int ch);
void SetMapBit(RadioImage& image, Area map, int ch, bool on);
int ChannelCount(const RadioImage& image);
int FirstChannel(const RadioImage& image);               // 1-based, 0 if none
std::uint8_t* ChannelRecord(RadioImage& image, int ch);  // nullptr outside 0-15
const std::uint8_t* ChannelRecord(const RadioImage& image, int ch);
int ToneIndex(const std::uint8_t* record);
void SetToneIndex(std::uint8_t* record, int index);

// The channel grid.
const TablePage& ChannelTable();
// The channel grid's column with `code`; nullptr for none.
const TableColumn* ChannelColumn(int code);
// Stores a typed or chosen value through the column's description; an empty receive
// frequency deletes the channel, a receive frequency on a missing channel creates it.
// Texts taken: kChRxFrequency a frequency in MHz, also as a list entry "(nn) f" or cell text
// "(--) f" (refused with msg::kRxFrequencyOutOfBand when malformed or outside the band); kChTone a tone list
// entry "(nn) tone" (nn 0-38) or a tone text; the option columns their choice texts or the
// value as one digit. kNotEditable for a missing channel (but for its frequency) or a
// channel outside 0-15; kRefused for a code of no column.
StoreResult SetChannelValue(RadioImage& image, int ch, int code, std::string_view text, const LangText& texts);
// The cell text; returns false (text empty) when the channel is missing.
bool GetChannelText(const RadioImage& image, int ch, int code, const LangText& texts, std::string& text);
// Sets the receive (`which` 0) or transmit (1) tone from a tone text; kRefused for another
// `which`, kNotEditable for a missing channel.
StoreResult SetTone(RadioImage& image, int ch, int which, std::string_view text, bool copyToTransmit,
                    const LangText& texts);
void DeleteChannel(RadioImage& image, int ch);
void ClearAllChannels(RadioImage& image);
void UpdateScanReferences(RadioImage& image);
void UpdateSquelchMode(std::uint8_t* record);

// The creation path without text: stores a receive frequency, creating the channel when it
// does not exist (its transmit frequency is then the same; its settings, map bits and scan
// references as for any new channel). On an existing channel the transmit frequency moves
// with the receive frequency when the two were equal. kOk, or kNotEditable for an index
// outside 0-15.
ModelResult StoreReceiveFrequency(RadioImage& image, int ch, const std::uint8_t freq[4]);
// SetTone with a tone code instead of a text.
StoreResult SetToneCode(RadioImage& image, int ch, int which, std::uint16_t code, bool copyToTransmit);
// After QT/DQT table entry `position` (1-38) changed: every channel referring to it gets the
// entry's code as receive and transmit tone. Returns the bit set of the channels changed.
std::uint16_t UpdateChannelsReferringTo(RadioImage& image, int position);
// Channels 1-16 of a new data set with their frequencies, tones and tone table indexes.
void CreateDefaultChannels(RadioImage& image);

// The channel's VOX bit as it stands, whatever the VOX function: for a channel list that
// brings it back as it was exported. kOk, or kNotEditable for a missing channel.
ModelResult SetChannelVox(RadioImage& image, int ch, bool on);

// Choice lists of the channel grid (texts as the cells show them).
std::vector<std::string> FixedChannelChoices(const RadioImage& image);
std::vector<std::string> ToneChoices(const RadioImage& image, const LangText& texts);

// What a refusal of a receive frequency outside the band tells the user: the band's
// limits in MHz, and a frequency that can be typed as it is (the first fixed channel
// inside the band, else the lower limit).
struct BandHint {
  std::string min, max, example;
};
BandHint ReceiveBandHint(const RadioImage& image);

}  // namespace qrt
