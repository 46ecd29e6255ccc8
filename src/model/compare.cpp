#include "model/compare.h"

#include "model/data_password.h"
#include "model/item_access.h"

namespace qrt {
namespace {

// True for the key of a data password; `overwrite` tells which.
bool IsPasswordKey(const std::string& key, bool& overwrite) {
  overwrite = key == "passwords.overwrite";
  return overwrite || key == "passwords.read";
}

}  // namespace

std::vector<ItemDifference> CompareItems(const RadioImage& a, const RadioImage& b, [[maybe_unused]] const LangText& t) {
  std::vector<ItemDifference> out;
  for (const ItemRef& ref : AllItems()) {
    std::string textA = GetItemValue(a, ref);
    std::string textB = GetItemValue(b, ref);
    bool overwrite = false;
    if (textA != textB)
      out.push_back({ref.key, std::move(textA), std::move(textB)});
    else if (IsPasswordKey(ref.key, overwrite) && PasswordDigits(a, overwrite) != PasswordDigits(b, overwrite))
      out.push_back({ref.key, std::move(textA), std::move(textB), true});
  }
  return out;
}

std::string DifferenceLine(const ItemDifference& d) {
  return d.secret ? d.key + ": changed" : d.key + ": " + d.a + " -> " + d.b;
}

}  // namespace qrt
