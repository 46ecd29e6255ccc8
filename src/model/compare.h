#pragma once
// The values in which two data sets differ, by the keys and value forms of get: what a
// user would see differ in the editors, not raw bytes, the same under every language. Each
// difference carries the editors' label and texts too, for a window in the language in force.
#include <string>
#include <vector>

#include "model/radio_image.h"

namespace qrt {

class LangText;

struct ItemDifference {
  std::string key;
  std::string a, b;  // the value forms in the first and in the second data set
  // What the editors show: the value's label and its texts in the language in force.
  std::string label;
  std::string shownA, shownB;
  // A password whose digits differ while both texts say only that it is set: the digits
  // are never shown.
  bool secret = false;
};

// The model first ("model", as `new --model` names it), then the values in the order of the
// editors' tree; empty when the models match and every value reads the same.
std::vector<ItemDifference> CompareItems(const RadioImage& a, const RadioImage& b, const LangText& t);

// "KEY: a -> b", or "KEY: changed" for a secret
std::string DifferenceLine(const ItemDifference& d);

}  // namespace qrt
