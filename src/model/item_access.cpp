#include "model/item_access.h"

#include <algorithm>
#include <array>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_desktop.h"
#include "model/forms.h"
#include "model/pages.h"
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

std::string ItemLabel(const ItemRef& ref, const LangText& t) {
  if (ref.item != nullptr) {
    const std::string label = ref.item->labelMessage != 0 ? t.Text(ref.item->labelMessage) : ref.item->label;
    return FormatText(t.Text(msg::kCompareFormItem), {PlainLabel(t.Text(ref.page->titleMessage)), PlainLabel(label)});
  }
  if (ref.column == nullptr) return ref.key;
  const std::string title = PlainLabel(t.Text(ref.table->titleMessage));
  const std::string heading = PlainLabel(t.Text(ref.column->headerMessage));
  if (ref.table->keys == TableKeys::kSingleRow) return FormatText(t.Text(msg::kCompareFormItem), {title, heading});
  return FormatText(t.Text(msg::kCompareTableCell), {title, std::to_string(ref.row + 1), heading});
}

namespace {

const LangText& NoTexts() {
  // The value forms need no language: options match by their slugs, numbers by digits.
  static const LangText kNoTexts;
  return kNoTexts;
}

// Rows that keep a number in the image have a raw form (value_form.h): numbers, options
// and check boxes of a form, and the cells whose description gives one.
bool HasRaw(const ItemRef& ref) {
  if (ref.item != nullptr)
    return ref.item->store.bits != 0 && ref.item->kind != ItemKind::kText && ItemHasValue(*ref.item);
  return ref.column != nullptr && ref.column->rawValue != nullptr && ref.column->storeRaw != nullptr;
}

std::uint32_t ReadRaw(const RadioImage& image, const ItemRef& ref) {
  if (ref.item != nullptr) return static_cast<std::uint32_t>(StoredValue(image, *ref.item));
  return ref.column->rawValue(image, ref.row, ref.column->code);
}

int RawDigits(const ItemRef& ref) {
  if (ref.item != nullptr) return ref.item->store.bits > 8 ? 4 : 2;
  return ref.column->rawDigits;
}

ModelResult StoreRaw(RadioImage& image, const ItemRef& ref, std::uint32_t value) {
  if (ref.item != nullptr) {
    if (ref.item->store.bits < 32 && value >= (1U << ref.item->store.bits)) return ModelResult::kRefused;
    Store(image, *ref.item, static_cast<int>(value));
    return ModelResult::kOk;
  }
  return ref.column->storeRaw(image, ref.row, ref.column->code, value);
}

// A text row that keeps its bytes in an area of its own (a message line, not a password).
bool HasRawText(const ItemRef& ref) {
  return ref.item != nullptr && ref.item->kind == ItemKind::kText && ref.item->secret == nullptr &&
         ref.item->store.area.size != 0;
}

// The value form without the raw check below.
std::string PlainValue(const RadioImage& image, const ItemRef& ref, bool showSecrets) {
  if (ref.item != nullptr) return ItemValue(image, *ref.item, showSecrets);
  if (ref.column != nullptr) return CellValue(image, ref.row, *ref.column);
  return {};
}

// Typing or choosing `text`, or a raw value; no guard for a value held already. `value` is
// `text` trimmed (TrimValue), which every form but a form row's text is read from. With
// `ignoreGreying` a value greyed or not offered because of another setting is stored as
// given: a listing brings back what was set before that setting changed.
StoreResult StoreValue(RadioImage& image, const ItemRef& ref, std::string_view text, std::string_view value,
                       const LangText& t, bool ignoreGreying) {
  if (HasRawText(ref)) {
    const Area area = ref.item->store.area;
    std::vector<std::uint8_t> bytes(area.size);
    if (ParseRawBytes(value, area.size, bytes.data())) {
      std::copy(bytes.begin(), bytes.end(), image.At(area.offset));
      return Stored();
    }
  }
  std::uint32_t raw = 0;
  if (ParseRawValue(value, raw))
    return HasRaw(ref) && StoreRaw(image, ref, raw) == ModelResult::kOk ? Stored() : Refused(msg::kItemBadValue);
  if (ref.item != nullptr) {
    FormItem item = *ref.item;
    if (ignoreGreying) {
      item.enabled = nullptr;
      item.offered = nullptr;
    }
    const StoreResult r = SetItemFromValue(image, item, text, t);
    return r.code == ModelResult::kNotEditable ? Refused(msg::kItemGreyed) : r;
  }
  if (ref.column == nullptr) return Refused(msg::kItemBadValue);
  const TableColumn& column = *ref.column;
  const bool editable = column.editable == nullptr || column.editable(image, ref.row, column.code);
  StoreResult r = Refused(msg::kItemGreyed);
  if (editable || ignoreGreying) {
    // A greyed cell of a listing stores its value alone where its description says how.
    TableColumn cell = column;
    if (!editable && column.setGreyed != nullptr) cell.set = column.setGreyed;
    r = SetCellFromValue(image, ref.row, cell, value, t);
  }
  if (r.Stored() || !ignoreGreying || column.kind != CellKind::kOption || column.storeRaw == nullptr) return r;
  for (const ItemOption& o : column.options)
    if (OptionMatches(o, value) &&
        column.storeRaw(image, ref.row, column.code, static_cast<std::uint32_t>(o.value)) == ModelResult::kOk)
      return Stored();
  return r;
}

bool SameBytes(const RadioImage& a, const RadioImage& b, Area area) {
  return std::equal(a.At(area.offset), a.At(area.offset) + area.size, b.At(area.offset));
}

}  // namespace

std::string GetItemValue(const RadioImage& image, const ItemRef& ref, bool showSecrets) {
  std::string value = PlainValue(image, ref, showSecrets);
  if (HasRawText(ref)) {
    const Area area = ref.item->store.area;
    RadioImage copy = image;
    if (StoreValue(copy, ref, value, TrimValue(value), NoTexts(), true).Stored() && SameBytes(copy, image, area))
      return value;
    return RawBytesValue(image.At(area.offset), area.size);
  }
  if (!HasRaw(ref)) return value;
  if (ref.column != nullptr) {
    const TableColumn& column = *ref.column;
    // An empty frequency is none, or a row without one (a deleted channel); an empty option
    // or tone is a row without the value, unless a value is stored that none of the cell's
    // forms names. An option cell's value is its stored option, so it stores it again.
    if (value.empty() && column.kind == CellKind::kFrequency) return value;
    if (value.empty() && column.stored != nullptr && column.stored(image, ref.row, column.code) < 0) return value;
    if (column.kind == CellKind::kOption && !value.empty()) return value;
  }
  // Any other value is printed in a form that stores it again: where its text would store
  // something else (a number off the step or outside the range, corrupt frequency digits, a
  // value greyed where the grid refuses it) or nothing at all, as the raw value.
  if (!value.empty()) {
    RadioImage copy = image;
    if (StoreValue(copy, ref, value, TrimValue(value), NoTexts(), true).Stored() &&
        ReadRaw(copy, ref) == ReadRaw(image, ref))
      return value;
  }
  return RawValue(ReadRaw(image, ref), RawDigits(ref));
}

StoreResult SetItemText(RadioImage& image, const ItemRef& ref, std::string_view text, const LangText& t,
                        bool ignoreGreying) {
  const std::string heldValue = GetItemValue(image, ref, true);
  const std::string heldText = GetItemText(image, ref, t);
  const std::string_view wanted = TrimValue(text);
  const bool held = wanted.empty() ? heldValue.empty() && heldText.empty() : wanted == heldValue || wanted == heldText;
  // A form row and a drop-down act only on a change of their value (the control reports
  // none when the value stays), so the side effects of a change (the channels' VOX, the
  // key's reset held press) do not run again. A typed grid cell takes every value typed and
  // runs its rules on it: clearing the last, empty, test frequency again still restores the
  // default table. What counts there is whether the data changed, not whether the cell
  // reads the same.
  const bool cellEditable = ref.column == nullptr || ref.column->editable == nullptr ||
                            ref.column->editable(image, ref.row, ref.column->code);
  const bool chosen = ref.item != nullptr || ref.column == nullptr || ref.column->choices != nullptr;
  if (held && (chosen || !cellEditable)) return Stored();

  const ImageBytes before = image.working;
  StoreResult r = StoreValue(image, ref, text, wanted, t, ignoreGreying);
  if (!r.Stored() && r.message == 0) r = Refused(msg::kItemBadValue);
  // A refused value changes nothing, whatever a description did on its way to refusing; nor
  // does a form row's value that reads as the one held before (a number clamped back onto
  // it), whose control would report no change.
  const bool rowUnchanged =
      ref.item != nullptr && GetItemValue(image, ref, true) == heldValue && GetItemText(image, ref, t) == heldText;
  if (!r.Stored() || rowUnchanged) image.working = before;
  return r;
}

}  // namespace qrt
