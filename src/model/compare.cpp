#include "model/compare.h"

#include "model/item_access.h"

namespace qrt {

std::vector<ItemDifference> CompareItems(const RadioImage& a, const RadioImage& b, const LangText& t) {
  std::vector<ItemDifference> out;
  for (const ItemRef& ref : AllItems()) {
    std::string textA = GetItemText(a, ref, t);
    std::string textB = GetItemText(b, ref, t);
    if (textA != textB) out.push_back({ref.key, std::move(textA), std::move(textB)});
  }
  return out;
}

std::string DifferenceLine(const ItemDifference& d) { return d.key + ": " + d.a + " -> " + d.b; }

}  // namespace qrt
