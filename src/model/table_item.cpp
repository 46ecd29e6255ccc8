#include "model/table_item.h"

#include <array>
#include <charconv>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "model/bench_frequencies.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model/key_assignment.h"
#include "model/tone_table.h"
#include "model/value_form.h"

namespace qrt {
namespace {

bool ChannelText(const RadioImage& image, int row, int code, const LangText& t, std::string& out) {
  return GetChannelText(image, row, code, t, out);
}

int ChannelSet(RadioImage& image, int row, int code, std::string_view text, const LangText& t) {
  int message = 0;
  if (SetChannelValue(image, row, code, text, t, &message) == kStored) return 0;
  return message != 0 ? message : -1;
}

std::vector<std::string> ChannelChoices(const RadioImage& image, int, int code, const LangText& t) {
  if (code == kChRxFrequency) return FixedChannelChoices(image);
  if (code == kChTone) return ToneChoices(image, t);
  return OptionChoices(image, code, t);
}

// An empty row takes only a frequency: the other values belong to a channel.
bool ChannelEditable(const RadioImage& image, int row, int code) {
  return code == kChRxFrequency || ChannelExists(image, row);
}

int ChannelStored(const RadioImage& image, int row, int code) { return ChannelStoredValue(image, row, code); }

const std::uint8_t* ChannelFrequency(const RadioImage& image, int row, int) {
  return ChannelExists(image, row) ? ChannelRecord(image, row) + chan::RxFrequency.offset : nullptr;
}

// The grid offers the fixed-channel list beside typing for the frequency, so the choices
// are those of each column.
const TableColumn kChannelColumns[] = {
    {"rx-frequency",
     10305001,
     0,
     kChRxFrequency,
     ChannelText,
     ChannelSet,
     ChannelChoices,
     ChannelEditable,
     CellKind::kFrequency,
     {},
     nullptr,
     ChannelFrequency},
    {"qt-dqt",
     10305002,
     0,
     kChTone,
     ChannelText,
     ChannelSet,
     ChannelChoices,
     ChannelEditable,
     CellKind::kTableTone,
     {},
     ChannelStored,
     nullptr},
    {"busy-channel-lockout", 10305003, 0, kChBusyLockout, ChannelText, ChannelSet, ChannelChoices, ChannelEditable,
     CellKind::kOption, ChannelOptions(kChBusyLockout), ChannelStored, nullptr},
    {"scan-add", 10305004, 0, kChScanAdd, ChannelText, ChannelSet, ChannelChoices, ChannelEditable, CellKind::kOption,
     ChannelOptions(kChScanAdd), ChannelStored, nullptr},
    {"vox", 10305005, 0, kChVox, ChannelText, ChannelSet, ChannelChoices, ChannelEditable, CellKind::kOption,
     ChannelOptions(kChVox), ChannelStored, nullptr},
};

// The value form of a table tone as an entry the channel column takes: "(nn) tone". The
// entry the channel refers to already is kept when it holds the tone (a table may hold a
// tone twice); 0 when no entry holds it.
int TableTonePosition(const RadioImage& image, int row, const TableColumn& column, std::uint16_t code) {
  if (column.stored != nullptr && column.stored(image, row, column.code) == code && code != kNoTone) {
    const int held = ToneIndex(ChannelRecord(image, row));
    if (ToneEntry(image, held) == code) return held;
  }
  return ToneTablePosition(image, code);
}

int SetTableTone(RadioImage& image, int row, const TableColumn& column, std::string_view value, const LangText& t) {
  const std::string noTone = t.Text(10300001);
  std::uint16_t code = kNoTone;
  if (SameValue(value, noTone)) value = kOffValue;
  if (!value.empty() && value.front() == '(') return column.set(image, row, column.code, value, t);  // "(05) 94.8"
  if (!ParseToneValue(value, code)) return msg::kItemBadValue;
  if (code == kNoTone) return column.set(image, row, column.code, "(0) " + noTone, t);
  const int position = TableTonePosition(image, row, column, code);
  if (position == 0) return msg::kToneNotInTable;
  return column.set(image, row, column.code, "(" + std::to_string(position) + ") " + FormatTone(code, noTone), t);
}

const TablePage kChannels{"channels", 10305000, static_cast<int>(kChannelCount), TableKeys::kPerRow, kChannelColumns};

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
    case CellKind::kTone:
    case CellKind::kTableTone: {
      const int code = column.stored(image, row, column.code);
      return code >= 0 ? ToneValue(static_cast<std::uint16_t>(code)) : std::string();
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

int SetCellFromValue(RadioImage& image, int row, const TableColumn& column, std::string_view text, const LangText& t) {
  const std::string_view value = TrimValue(text);
  switch (column.kind) {
    case CellKind::kTableTone: return SetTableTone(image, row, column, value, t);
    case CellKind::kTone: {
      std::uint16_t code = kNoTone;
      const std::string noTone = t.Text(10300001);
      if (SameValue(value, noTone)) return column.set(image, row, column.code, noTone, t);
      if (!ParseToneValue(value, code)) return msg::kItemBadValue;
      return column.set(image, row, column.code, FormatTone(code, noTone), t);
    }
    case CellKind::kOption:
      for (const ItemOption& o : column.options)
        if (OptionMatches(o, value)) return column.set(image, row, column.code, OptionText(o, t), t);
      return column.set(image, row, column.code, value, t);
    case CellKind::kNumber:
      if (!IsNumberValue(value)) return msg::kItemBadValue;
      return column.set(image, row, column.code, value, t);
    case CellKind::kFrequency:
    case CellKind::kText: break;
  }
  return column.set(image, row, column.code, text, t);
}

const TablePage& ChannelTable() { return kChannels; }

std::span<const TablePage* const> TablePages() {
  static const std::array<const TablePage*, 4> pages{&kChannels, &KeyTable(), &TestFrequencyTable(), &ToneTablePage()};
  return pages;
}

bool FindCell(std::string_view key, const TablePage*& page, int& row, const TableColumn*& column) {
  for (const TablePage* p : TablePages()) {
    const std::string_view section = p->section;
    if (key.substr(0, section.size()) != section || key.size() <= section.size() || key[section.size()] != '.')
      continue;
    std::string_view rest = key.substr(section.size() + 1);
    int r = 0;
    if (p->keys == TableKeys::kPerRow) {
      const auto dot = rest.find('.');
      const std::string_view number = rest.substr(0, dot);
      auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), r);
      if (ec != std::errc() || end != number.data() + number.size() || r < 1 || r > p->rows) continue;
      --r;
      rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
    }
    for (const TableColumn& c : p->columns)
      if (rest == c.key) {
        page = p;
        row = r;
        column = &c;
        return true;
      }
  }
  return false;
}

}  // namespace qrt
