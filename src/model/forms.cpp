#include "model/forms.h"

#include <array>

#include "model/key_assignment.h"

namespace qrt {

std::span<const FormPage* const> FormPages() {
  static const std::array<const FormPage*, 5> pages{&FeaturesPage(), &KeyPage(), &ScanPage(), &MessagePage(),
                                                    &PasswordsPage()};
  return pages;
}

bool FindItem(std::string_view key, const FormPage*& page, const FormItem*& item) {
  for (const FormPage* p : FormPages())
    for (const FormItem& i : p->items)
      if (ItemHasValue(i) && ItemKey(*p, i) == key) {
        page = p;
        item = &i;
        return true;
      }
  return false;
}

}  // namespace qrt
