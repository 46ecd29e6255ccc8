/*
 * Holds the fixed lists of form and table pages and turns a text key into the form item or table
 * cell it names. FindItem builds a map of every valued item's key on its first call and answers
 * later calls from it. FindCell parses the key against each table page in turn.
 */
#include "model/pages.h"

#include <array>
#include <charconv>
#include <map>
#include <string>
#include <utility>

#include "model/bench_frequencies.h"
#include "model/channels.h"
#include "model/forms.h"
#include "model/key_assignment.h"
#include "model/tone_table.h"

namespace qrt {

std::span<const FormPage* const> FormPages() {
  static const std::array<const FormPage*, 5> pages{&FeaturesPage(), &KeyPage(), &ScanPage(), &MessagePage(),
                                                    &PasswordsPage()};
  return pages;
}

std::span<const TablePage* const> TablePages() {
  static const std::array<const TablePage*, 4> pages{&ChannelTable(), &KeyTable(), &TestFrequencyTable(),
                                                     &ToneTablePage()};
  return pages;
}

bool FindItem(std::string_view key, const FormPage*& page, const FormItem*& item) {
  // A key is made from its item's English label; a profile or a channel list looks up one
  // per line, so the keys are made once, not for every item at every look-up.
  using Found = std::pair<const FormPage*, const FormItem*>;
  // std::less<> lets find take the string_view without making a string. When two items share a
  // key, emplace keeps the first one found in page order.
  static const std::map<std::string, Found, std::less<>> kByKey = [] {
    std::map<std::string, Found, std::less<>> byKey;
    for (const FormPage* p : FormPages())
      for (const FormItem& i : p->items)
        if (ItemHasValue(i)) byKey.emplace(ItemKey(*p, i), Found{p, &i});
    return byKey;
  }();
  const auto found = kByKey.find(key);
  if (found == kByKey.end()) return false;
  page = found->second.first;
  item = found->second.second;
  return true;
}

bool FindCell(std::string_view key, const TablePage*& page, int& row, const TableColumn*& column) {
  for (const TablePage* p : TablePages()) {
    const std::string_view section = p->section;
    // The key needs the section, a dot, then more: "channels.3" passes for section "channels", but
    // "channels" alone does not.
    if (key.substr(0, section.size()) != section || key.size() <= section.size() || key[section.size()] != '.')
      continue;
    std::string_view rest = key.substr(section.size() + 1);
    int r = 0;
    if (p->keys == TableKeys::kPerRow) {
      const auto dot = rest.find('.');
      const std::string_view number = rest.substr(0, dot);
      auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), r);
      // Keys count rows from 1 and the result counts from 0, so "channels.3.vox" gives row 2. A
      // malformed or out-of-range number skips to the next page rather than failing at once.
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
