#pragma once
// The QT/DQT table editor: 38 numbered tone codes that channels refer to by number
// ("tones.1" ... "tones.38"). A channel that refers to an entry follows its code.
#include <cstdint>
#include <string_view>

#include "model/table_item.h"
#include "model/tone_entries.h"

namespace qrt {

const TablePage& ToneTablePage();

// Choosing a list entry while the list is still open: the text's code is stored in entry
// `position`, the channels are left for the commit.
void StoreToneEntry(RadioImage& image, int position, std::string_view text, const LangText& t);
// The commit of a typed or chosen text: stored as above, then every channel referring to
// the entry takes its code. Returns the set of channels changed (bit n = channel n + 1).
std::uint16_t CommitToneEntry(RadioImage& image, int position, std::string_view text, const LangText& t);

}  // namespace qrt
