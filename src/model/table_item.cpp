#include "model/table_item.h"

#include <algorithm>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_values.h"
#include "model/encoding.h"
#include "model/numbered.h"
#include "model/tone_entries.h"
#include "model/value_form.h"

namespace qrt {
namespace {

// The table entry a tone named without its number goes to: the entry the channel refers to
// already when it holds the tone (a table may hold a tone twice), else the first holding
// it; 0 when none does.
int TableTonePosition(const RadioImage& image, int row, const TableColumn& column, std::uint16_t code) {
  if (column.tableEntry != nullptr && code != kNoTone) {
    const int held = column.tableEntry(image, row, column.code);
    if (held != 0 && ToneEntry(image, held) == code) return held;
  }
  return ToneTablePosition(image, code);
}

StoreResult SetTableTone(RadioImage& image, int row, const TableColumn& column, std::string_view value,
                         const LangText& t) {
  const std::string noTone = t.Text(msg::kNone);
  std::uint16_t code = kNoTone;
  int entry = 0;
  // The grid's texts for no tone in the language in force: "None", "(00) None".
  if (SameValue(value, noTone) || SameValue(value, Numbered(0, noTone))) value = kOffValue;
  if (!ParseTableToneValue(value, entry, code)) return Refused(msg::kItemBadValue);
  if (code == kNoTone) return column.set(image, row, column.code, Numbered(0, noTone), t);
  // A numbered entry must still hold the tone named with it: a listing applied to a data
  // set whose table differs must not quietly take another tone.
  if (entry != 0 && (entry > static_cast<int>(kToneTableEntries) || ToneEntry(image, entry) != code))
    return Refused(msg::kToneNotInTable);
  const int position = entry != 0 ? entry : TableTonePosition(image, row, column, code);
  if (position == 0) return Refused(msg::kToneNotInTable);
  return column.set(image, row, column.code, Numbered(position, FormatTone(code, noTone)), t);
}

// A frequency in MHz, empty or off for none, or an entry of the cell's drop-down as the
// grid shows it ("(05) 446.05625"), which must still hold the frequency named with it: a
// listing applied to a data set whose fixed channels differ must not quietly take another.
// Anything else is no value here; the cell's own rule (a typed text that is no frequency
// empties it) is the editor's, not the command line's. The frequency is parsed here once.
StoreResult SetFrequencyCell(RadioImage& image, int row, const TableColumn& column, std::string_view value,
                             const LangText& t) {
  if (value.empty() || SameValue(value, kOffValue)) return column.set(image, row, column.code, "", t);
  std::string_view text;
  const int number = SplitNumbered(value, text);
  Frequency frequency;
  if (!IsNumberValue(text) || ParseFrequency(text, frequency) != ModelResult::kOk) return Refused(msg::kItemBadValue);
  if (number >= 0) {
    if (column.choices == nullptr) return Refused(msg::kFrequencyNotEntry);
    const std::vector<std::string> choices = column.choices(image, row, column.code, t);
    const auto entry = std::find_if(choices.begin(), choices.end(), [&](const std::string& choice) {
      std::string_view held;
      Frequency heldFrequency;
      return SplitNumbered(choice, held) == number && ParseFrequency(held, heldFrequency) == ModelResult::kOk &&
             heldFrequency == frequency;
    });
    if (entry == choices.end()) return Refused(msg::kFrequencyNotEntry);
    if (column.setFrequency == nullptr) return column.set(image, row, column.code, *entry, t);
  } else if (column.setFrequency == nullptr) {
    return column.set(image, row, column.code, text, t);
  }
  return column.setFrequency(image, row, column.code, frequency);
}

}  // namespace

std::string CellKey(const TablePage& page, int row, const TableColumn& column) {
  std::string key = page.section;
  if (page.keys == TableKeys::kPerRow) key += "." + std::to_string(row + 1);
  if (column.key[0] != '\0') key += std::string(".") + column.key;
  return key;
}

std::string CellText(const RadioImage& image, const TablePage&, int row, const TableColumn& column, const LangText& t) {
  std::string text;
  if (!column.text(image, row, column.code, t, text)) text.clear();
  return text;
}

std::string CellValue(const RadioImage& image, int row, const TableColumn& column) {
  switch (column.kind) {
    case CellKind::kFrequency: {
      const std::uint8_t* bytes = column.frequency(image, row, column.code);
      return bytes != nullptr ? DecodeFrequency(bytes) : std::string();
    }
    case CellKind::kTone: {
      const int code = column.stored(image, row, column.code);
      return code >= 0 ? ToneValue(static_cast<std::uint16_t>(code)) : std::string();
    }
    case CellKind::kTableTone: {
      const int code = column.stored(image, row, column.code);
      if (code < 0) return {};
      const auto tone = static_cast<std::uint16_t>(code);
      const int entry = column.tableEntry != nullptr ? column.tableEntry(image, row, column.code) : 0;
      return TableToneValue(entry, tone, ToneTablePosition(image, tone) == entry);
    }
    case CellKind::kOption: {
      const int stored = column.stored(image, row, column.code);
      for (const ItemOption& o : column.options)
        if (o.value == stored) return OptionValue(o);
      return {};
    }
    case CellKind::kNumber:
    case CellKind::kText: {
      // These cells show no decoration and no language: their text is their value.
      static const LangText kNoTexts;
      std::string text;
      if (!column.text(image, row, column.code, kNoTexts, text)) text.clear();
      return text;
    }
  }
  return {};
}

StoreResult SetCellFromValue(RadioImage& image, int row, const TableColumn& column, std::string_view value,
                             const LangText& t) {
  switch (column.kind) {
    case CellKind::kTableTone: return SetTableTone(image, row, column, value, t);
    case CellKind::kTone: {
      std::uint16_t code = kNoTone;
      const std::string noTone = t.Text(msg::kNone);
      if (SameValue(value, noTone)) return column.set(image, row, column.code, noTone, t);
      if (!ParseToneValue(value, code)) return Refused(msg::kItemBadValue);
      return column.set(image, row, column.code, FormatTone(code, noTone), t);
    }
    case CellKind::kOption:
      for (const ItemOption& o : column.options)
        if (OptionMatches(o, value)) return column.set(image, row, column.code, OptionText(o, t), t);
      return column.set(image, row, column.code, value, t);
    case CellKind::kNumber:
      if (!IsNumberValue(value)) return Refused(msg::kItemBadValue);
      return column.set(image, row, column.code, value, t);
    case CellKind::kFrequency: return SetFrequencyCell(image, row, column, value, t);
    case CellKind::kText: break;
  }
  return column.set(image, row, column.code, value, t);
}

}  // namespace qrt
