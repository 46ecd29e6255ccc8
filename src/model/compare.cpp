#include "model/compare.h"

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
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

// The model as the report names it, with its band where the bands differ.
std::string ModelText(const ModelRecord& record, bool withBand, const LangText& t) {
  std::string text = ModelNameIndex(record) >= 0
                         ? ModelDisplayName(record)
                         : FormatText(t.Text(msg::kReportUnknownModel), {RecordNameText(record)});
  if (withBand) {
    const std::string band = BandText(TypeCode(record));
    if (!band.empty()) text += ", " + band;
  }
  return text;
}

}  // namespace

std::vector<ItemDifference> CompareItems(const RadioImage& a, const RadioImage& b, const LangText& t) {
  std::vector<ItemDifference> out;
  // The model decides the band and the fixed channels: data sets of two models differ even
  // where every value reads the same.
  const ModelRecord modelA = a.Model(), modelB = b.Model();
  const bool otherType = TypeCode(modelA) != TypeCode(modelB);
  if (otherType || ModelNameIndex(modelA) != ModelNameIndex(modelB))
    out.push_back({"model", ModelValue(modelA, otherType), ModelValue(modelB, otherType),
                   PlainLabel(t.Text(msg::kModelTypeLabel)), ModelText(modelA, otherType, t),
                   ModelText(modelB, otherType, t)});
  for (const ItemRef& ref : AllItems()) {
    std::string textA = GetItemValue(a, ref);
    std::string textB = GetItemValue(b, ref);
    bool overwrite = false;
    const bool secret = textA == textB && IsPasswordKey(ref.key, overwrite) &&
                        PasswordDigits(a, overwrite) != PasswordDigits(b, overwrite);
    if (textA != textB || secret)
      out.push_back({ref.key, std::move(textA), std::move(textB), ItemLabel(ref, t), GetItemText(a, ref, t),
                     GetItemText(b, ref, t), secret});
  }
  return out;
}

std::string DifferenceLine(const ItemDifference& d) {
  return d.secret ? d.key + ": changed" : d.key + ": " + d.a + " -> " + d.b;
}

}  // namespace qrt
