#pragma once
// The QT/DQT table's codes as the image holds them: what a channel's tone refers to. The
// generic table code and the channel and tone table pages all read them.
#include <cstdint>

#include "model/radio_image.h"

namespace qrt {

// The tone code of entry `position` (1-38); kNoTone outside the table.
std::uint16_t ToneEntry(const RadioImage& image, int position);
// 1-based position of the first QT/DQT table entry holding `code`, 0 if none (or no tone).
int ToneTablePosition(const RadioImage& image, std::uint16_t code);

}  // namespace qrt
