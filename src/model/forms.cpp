#include "model/forms.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "model/key_assignment.h"

namespace qrt {

std::span<const FormPage* const> FormPages() {
  static const std::array<const FormPage*, 5> pages{&FeaturesPage(), &KeyPage(), &ScanPage(), &MessagePage(),
                                                    &PasswordsPage()};
  return pages;
}

bool FindItem(std::string_view key, const FormPage*& page, const FormItem*& item) {
  // A key is made from its item's English label; a profile or a channel list looks up one
  // per line, so the keys are made once, not for every item at every look-up.
  using Found = std::pair<const FormPage*, const FormItem*>;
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

}  // namespace qrt
