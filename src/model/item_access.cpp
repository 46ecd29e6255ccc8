#include "model/item_access.h"

#include <array>

#include "lang/messages.h"
#include "model/forms.h"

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

int SetItemText(RadioImage& image, const ItemRef& ref, std::string_view text, const LangText& t, int* warning) {
  const ImageBytes before = image.working;
  int message = 0;
  if (warning != nullptr) *warning = 0;
  if (ref.item != nullptr) {
    switch (SetItemFromText(image, *ref.item, text, t)) {
      case kItemStored: break;
      case kItemNotEditable: message = msg::kItemGreyed; break;
      case kItemNotOffered:
        message = ref.item->refusedMessage != 0 ? ref.item->refusedMessage : msg::kItemNotOffered;
        break;
      default: message = msg::kItemBadValue; break;
    }
  } else if (ref.column != nullptr) {
    if (ref.column->editable != nullptr && !ref.column->editable(image, ref.row, ref.column->code)) {
      message = msg::kItemGreyed;
    } else {
      const int r = ref.column->set(image, ref.row, ref.column->code, text, t);
      if (CellStored(r)) {
        if (warning != nullptr) *warning = CellMessage(r);
      } else {
        message = CellMessage(r) != 0 ? CellMessage(r) : msg::kItemBadValue;
      }
    }
  } else {
    message = msg::kItemBadValue;
  }
  // A refused value changes nothing, whatever a description did on its way to refusing.
  if (message != 0) image.working = before;
  return message;
}

}  // namespace qrt
