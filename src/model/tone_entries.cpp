/*
 * Reads the QT/DQT table's 16-bit codes from the image by 1-based position, and looks up the
 * position of a given code.
 */
#include "model/tone_entries.h"

#include "model/encoding.h"
#include "model/layout.h"

namespace qrt {

std::uint16_t ToneEntry(const RadioImage& image, int position) {
  if (position < 1 || position > static_cast<int>(kToneTableEntries)) return kNoTone;
  return GetU16(image.At(tone::Entry(static_cast<std::size_t>(position)).offset));
}

int ToneTablePosition(const RadioImage& image, std::uint16_t code) {
  if (code == kNoTone) return 0;
  // The scan goes upward and returns at the first hit, so a tone held twice resolves to its lowest
  // entry.
  for (int pos = 1; pos <= static_cast<int>(kToneTableEntries); ++pos)
    if (ToneEntry(image, pos) == code) return pos;
  return 0;
}

}  // namespace qrt
