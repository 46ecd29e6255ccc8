#include "model/item_access.h"

#include <array>

#include "lang/messages.h"
#include "model/forms.h"
#include "model/value_form.h"

namespace qrt {
namespace {

void AddForm(std::vector<ItemRef>& out, const FormPage& page) {
  for (const FormItem& item : page.items) {
    if (!ItemHasValue(item)) continue;
    ItemRef r;
    r.key = ItemKey(page, item);
    r.page = &page;
    r.item = &item;
    out.push_back(std::move(r));
  }
}

void AddTable(std::vector<ItemRef>& out, const TablePage& table) {
  for (int row = 0; row < table.rows; ++row)
    for (const TableColumn& column : table.columns) {
      ItemRef r;
      r.key = CellKey(table, row, column);
      r.table = &table;
      r.row = row;
      r.column = &column;
      out.push_back(std::move(r));
    }
}

const FormPage* Form(std::string_view section) {
  for (const FormPage* p : FormPages())
    if (section == p->section) return p;
  return nullptr;
}

const TablePage* Table(std::string_view section) {
  for (const TablePage* p : TablePages())
    if (section == p->section) return p;
  return nullptr;
}

}  // namespace

std::vector<ItemRef> AllItems() {
  // The editors' tree: a section is listed with its form rows first, then its grid.
  static constexpr std::array<const char*, 8> kOrder{"channels", "features",         "passwords", "key",
                                                     "scan",     "test-frequencies", "message",   "tones"};
  std::vector<ItemRef> out;
  for (const char* section : kOrder) {
    if (const FormPage* f = Form(section)) AddForm(out, *f);
    if (const TablePage* t = Table(section)) AddTable(out, *t);
  }
  return out;
}

bool FindItemRef(std::string_view key, ItemRef& out) {
  const FormPage* page = nullptr;
  const FormItem* item = nullptr;
  if (FindItem(key, page, item)) {
    out = ItemRef{std::string(key), page, item, nullptr, -1, nullptr};
    return true;
  }
  const TablePage* table = nullptr;
  const TableColumn* column = nullptr;
  int row = -1;
  if (FindCell(key, table, row, column)) {
    out = ItemRef{std::string(key), nullptr, nullptr, table, row, column};
    return true;
  }
  return false;
}

std::string GetItemText(const RadioImage& image, const ItemRef& ref, const LangText& t) {
  if (ref.item != nullptr) return ItemReportText(image, *ref.item, t);
  if (ref.column != nullptr) return CellText(image, *ref.table, ref.row, *ref.column, t);
  return {};
}

std::string GetItemValue(const RadioImage& image, const ItemRef& ref, bool showSecrets) {
  if (ref.item != nullptr) return ItemValue(image, *ref.item, showSecrets);
  if (ref.column != nullptr) return CellValue(image, ref.row, *ref.column);
  return {};
}

StoreResult SetItemText(RadioImage& image, const ItemRef& ref, std::string_view text, const LangText& t,
                        bool ignoreGreying) {
  // A value held already is no change: an editor acts only on a change, and so the side
  // effects of one (the channels' VOX, the key's hold time) do not run again.
  const std::string heldValue = GetItemValue(image, ref, true);
  const std::string heldText = GetItemText(image, ref, t);
  const std::string_view wanted = TrimValue(text);
  if (!wanted.empty() && (wanted == heldValue || wanted == heldText)) return Stored();
  if (wanted.empty() && heldValue.empty() && heldText.empty()) return Stored();

  const ImageBytes before = image.working;
  StoreResult r = Refused(msg::kItemBadValue);
  if (ref.item != nullptr) {
    FormItem item = *ref.item;
    if (ignoreGreying) item.enabled = nullptr;
    r = SetItemFromValue(image, item, text, t);
    if (r.code == StoreCode::kNotEditable) r = Refused(msg::kItemGreyed);
  } else if (ref.column != nullptr) {
    if (!ignoreGreying && ref.column->editable != nullptr && !ref.column->editable(image, ref.row, ref.column->code))
      r = Refused(msg::kItemGreyed);
    else
      r = SetCellFromValue(image, ref.row, *ref.column, text, t);
  }
  if (!r.Stored() && r.message == 0) r = Refused(msg::kItemBadValue);
  // A refused value changes nothing, whatever a description did on its way to refusing;
  // nor does one that reads as the value held before (a number clamped back onto it).
  if (!r.Stored() || (GetItemValue(image, ref, true) == heldValue && GetItemText(image, ref, t) == heldText))
    image.working = before;
  return r;
}

}  // namespace qrt
