#include "model/table_item.h"

#include <array>
#include <charconv>

#include "model/channels.h"
#include "model/key_assignment.h"
#include "model/test_frequencies.h"
#include "model/tone_table.h"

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

// The grid offers the fixed-channel list beside typing for the frequency, so the choices
// are those of each column.
constexpr TableColumn kChannelColumns[] = {
    {"rx-frequency", 10305001, 0, kChRxFrequency, ChannelText, ChannelSet, ChannelChoices, ChannelEditable},
    {"qt-dqt", 10305002, 0, kChTone, ChannelText, ChannelSet, ChannelChoices, ChannelEditable},
    {"busy-channel-lockout", 10305003, 0, kChBusyLockout, ChannelText, ChannelSet, ChannelChoices, ChannelEditable},
    {"scan-add", 10305004, 0, kChScanAdd, ChannelText, ChannelSet, ChannelChoices, ChannelEditable},
    {"vox", 10305005, 0, kChVox, ChannelText, ChannelSet, ChannelChoices, ChannelEditable},
};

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
