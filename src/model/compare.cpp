#include "model/compare.h"

#include "model/data_password.h"
#include "model/item_access.h"
#include "model/model_info.h"

namespace qrt {
namespace {

// True for the key of a data password; `overwrite` tells which.
bool IsPasswordKey(const std::string& key, bool& overwrite) {
  overwrite = key == "passwords.overwrite";
  return overwrite || key == "passwords.read";
}

// The model as `new --model` names it; a record of another band or variant adds its type
// code, so that two records that differ never read the same.
std::string ModelValue(const ModelRecord& record, bool withType) {
  std::string value = std::to_string(ModelNameIndex(record));
  if (withType) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const unsigned type = TypeCode(record);
    value += " (type ";
    for (int shift = 12; shift >= 0; shift -= 4) value += kHex[(type >> shift) & 0xF];
    value += ")";
  }
  return value;
}

}  // namespace

std::vector<ItemDifference> CompareItems(const RadioImage& a, const RadioImage& b, [[maybe_unused]] const LangText& t) {
  std::vector<ItemDifference> out;
  // The model decides the band and the fixed channels: data sets of two models differ even
  // where every value reads the same.
  const ModelRecord modelA = a.Model(), modelB = b.Model();
  const bool otherType = TypeCode(modelA) != TypeCode(modelB);
  if (otherType || ModelNameIndex(modelA) != ModelNameIndex(modelB))
    out.push_back({"model", ModelValue(modelA, otherType), ModelValue(modelB, otherType)});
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
