// The QT/DQT table's cells. Any text becomes some code (the tone parser forces it into the
// valid forms), so nothing typed here is refused.
#include "model/tone_table.h"

#include "lang/lang_text.h"
#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/channels.h"
#include "model/encoding.h"

namespace qrt {
namespace {

// Typed text is cut to this many characters before the tone encoder sees it.
constexpr std::size_t kMaxTyped = 99;  // characters the cell's editor hands on

bool ValidPosition(int position) { return position >= 1 && position <= static_cast<int>(kToneTableEntries); }

std::uint8_t* Entry(RadioImage& image, int position) {
  return image.At(tone::Entry(static_cast<std::size_t>(position)).offset);
}

// Grid rows are 0-based and table entries 1-based, so row 0 shows entry 1; a row past the table
// has no text.
bool ToneText(const RadioImage& image, int row, int, const LangText& t, std::string& out) {
  if (!ValidPosition(row + 1)) return false;
  out = FormatTone(ToneEntry(image, row + 1), t.Text(msg::kNone));
  return true;
}

// Any text is accepted because the encoder forces it into some code; the commit also moves the
// channels that refer to the entry.
StoreResult ToneSet(RadioImage& image, int row, int, std::string_view text, const LangText& t) {
  if (!ValidPosition(row + 1)) return NotEditable();
  CommitToneEntry(image, row + 1, text, t);
  return Stored();
}

// Every row offers the same drop-down: each tone list entry as ToneListText writes it, using the
// none text of the language in force.
std::vector<std::string> ToneListChoices(const RadioImage&, int, int, const LangText& t) {
  const std::string noTone = t.Text(msg::kNone);
  std::vector<std::string> out;
  out.reserve(kToneListCount);
  for (int i = 0; i < kToneListCount; ++i) out.push_back(ToneListText(i, noTone));
  return out;
}

int StoredTone(const RadioImage& image, int row, int) {
  return ValidPosition(row + 1) ? ToneEntry(image, row + 1) : -1;
}

// Outside the table this gives kNoTone rather than -1, because the raw form is an unsigned value.
std::uint32_t RawTone(const RadioImage& image, int row, int) {
  return ValidPosition(row + 1) ? ToneEntry(image, row + 1) : kNoTone;
}

// The code as it stands, one the tone parser would never make included; the channels keep
// their own codes (a listing brings them back itself).
ModelResult StoreRawTone(RadioImage& image, int row, int, std::uint32_t value) {
  if (!ValidPosition(row + 1)) return ModelResult::kNotEditable;
  // An entry holds two bytes, so a larger value is refused and nothing is written.
  if (value > 0xFFFF) return ModelResult::kRefused;
  SetU16(Entry(image, row + 1), static_cast<std::uint16_t>(value));
  return ModelResult::kOk;
}

// A single column without a key, so with kPerRow its cells are keyed "tones.N" for entry N; four
// raw digits cover the 16-bit code.
constexpr TableColumn kColumns[] = {{.key = "",
                                     .headerMessage = msg::kToneHeading,
                                     .helpMessage = msg::kHintToneTable,
                                     .code = 0,
                                     .text = ToneText,
                                     .set = ToneSet,
                                     .choices = ToneListChoices,
                                     .kind = CellKind::kTone,
                                     .stored = StoredTone,
                                     .rawValue = RawTone,
                                     .storeRaw = StoreRawTone,
                                     .rawDigits = 4}};

const TablePage kTones{"tones", msg::kPageToneTable, static_cast<int>(kToneTableEntries), TableKeys::kPerRow, kColumns};

}  // namespace

const TablePage& ToneTablePage() { return kTones; }

void StoreToneEntry(RadioImage& image, int position, std::string_view text, const LangText& t) {
  if (!ValidPosition(position)) return;
  // An invalid position writes nothing; otherwise the text, cut to kMaxTyped characters, is
  // encoded and stored in the entry's two bytes.
  SetU16(Entry(image, position), EncodeTone(std::string(text.substr(0, kMaxTyped)), t.Text(msg::kNone)));
}

std::uint16_t CommitToneEntry(RadioImage& image, int position, std::string_view text, const LangText& t) {
  // An invalid position reports no changed channel; otherwise the entry is written before the
  // channels are updated, so they take its new code.
  if (!ValidPosition(position)) return 0;
  StoreToneEntry(image, position, text, t);
  return UpdateChannelsReferringTo(image, position);
}

}  // namespace qrt
