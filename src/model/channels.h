#pragma once
// Channel operations over the image: existence through the channel map, creation and
// deletion with their side effects, the grid's cell texts and value stores.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/form_item.h"
#include "model/radio_image.h"

namespace qrt {

class LangText;

// Grid column codes passed to the channel operations.
enum ChannelCode : int {
  kChNumber = 2,
  kChRxFrequency = 3,
  kChTone = 4,
  kChBusyLockout = 5,
  kChScanAdd = 6,
  kChVox = 7,
};

// Status of SetChannelValue / SetTone.
inline constexpr int kStored = 1;
inline constexpr int kBadValue = -1;   // not a value of the column (message 10007015 for a frequency)
inline constexpr int kOutOfBand = -2;  // a frequency outside the band (message 10007015)
inline constexpr int kNoChannel = -3;  // channel index outside 0-15 or channel missing

bool ChannelExists(const RadioImage& image, int ch);
int ChannelCount(const RadioImage& image);
int FirstChannel(const RadioImage& image);               // 1-based, 0 if none
std::uint8_t* ChannelRecord(RadioImage& image, int ch);  // nullptr outside 0-15
const std::uint8_t* ChannelRecord(const RadioImage& image, int ch);
int ToneIndex(const std::uint8_t* record);
void SetToneIndex(std::uint8_t* record, int index);

// Stores a typed or chosen value; an empty receive frequency deletes the channel, a
// receive frequency on a missing channel creates it. Returns kStored or a failure status;
// `message` receives the message number to show on failure (0 when there is none).
// Texts taken: code 3 a frequency in MHz, also as a list entry "(nn) f" or cell text
// "(--) f"; code 4 a tone list entry "(nn) tone" (nn 0-38) or a tone text; codes 5-7 the
// choice texts of OptionChoices or the value as one digit.
int SetChannelValue(RadioImage& image, int ch, int code, std::string_view text, const LangText& texts,
                    int* message = nullptr);
// The cell text; returns false (text empty) when the channel is missing for codes >= 3.
bool GetChannelText(const RadioImage& image, int ch, int code, const LangText& texts, std::string& text);
int SetTone(RadioImage& image, int ch, int which, std::string_view text, bool copyToTransmit, const LangText& texts);
void DeleteChannel(RadioImage& image, int ch);
void ClearAllChannels(RadioImage& image);
void UpdateScanReferences(RadioImage& image);
void UpdateSquelchMode(std::uint8_t* record);

// The creation path without text: stores a receive frequency, creating the channel when it
// does not exist (its transmit frequency is then the same; bytes 12-15, map bits and scan
// references as for any new channel). On an existing channel the transmit frequency moves
// with the receive frequency when the two were equal. False for an index outside 0-15.
bool StoreReceiveFrequency(RadioImage& image, int ch, const std::uint8_t freq[4]);
// SetTone with a tone code instead of a text.
int SetToneCode(RadioImage& image, int ch, int which, std::uint16_t code, bool copyToTransmit);
// 1-based position of the first QT/DQT table entry holding `code`, 0 if none (or no tone).
int ToneTablePosition(const RadioImage& image, std::uint16_t code);
// After QT/DQT table entry `position` (1-38) changed: every channel referring to it gets the
// entry's code as receive and transmit tone. Returns the bit set of the channels changed.
std::uint16_t UpdateChannelsReferringTo(RadioImage& image, int position);
// Channels 1-16 of a new data set with their frequencies, tones and tone table indexes.
void CreateDefaultChannels(RadioImage& image);

// The options of the busy channel lockout, scan add and VOX columns, in list order.
std::span<const ItemOption> ChannelOptions(int code);
// The stored value behind a cell: the option value of codes 5-7, the tone code of the
// channel's QT/DQT table entry for code 4 (kNoTone without one); -1 for a missing channel.
int ChannelStoredValue(const RadioImage& image, int ch, int code);
// The channel's VOX bit as it stands, whatever the VOX function: for a channel list that
// brings it back as it was exported. False for a missing channel.
bool SetChannelVox(RadioImage& image, int ch, bool on);

// Choice lists of the channel grid (texts as the cells show them).
std::vector<std::string> FixedChannelChoices(const RadioImage& image);
std::vector<std::string> ToneChoices(const RadioImage& image, const LangText& texts);
std::vector<std::string> OptionChoices(const RadioImage& image, int code, const LangText& texts);

// What a refusal of a receive frequency outside the band tells the user: the band's
// limits in MHz, and a frequency that can be typed as it is (the first fixed channel
// inside the band, else the lower limit).
struct BandHint {
  std::string min, max, example;
};
BandHint ReceiveBandHint(const RadioImage& image);

}  // namespace qrt
