#pragma once
// Every value of the editors by its key, for get, set and comparisons: form rows and grid
// cells alike, read and written through their descriptions (form_item.h, table_item.h)
// exactly as the editors do.
#include <string>
#include <string_view>
#include <vector>

#include "model/form_item.h"
#include "model/radio_image.h"
#include "model/table_item.h"

namespace qrt {

class LangText;

struct ItemRef {
  std::string key;
  const FormPage* page = nullptr;  // a form row ...
  const FormItem* item = nullptr;
  const TablePage* table = nullptr;  // ... or a grid cell
  int row = -1;
  const TableColumn* column = nullptr;
};

// Every key, in the order of the editors' tree (channels, features, data passwords, key,
// scan, test frequencies, message, QT/DQT table).
std::vector<ItemRef> AllItems();
bool FindItemRef(std::string_view key, ItemRef& out);

// The value as the editor shows it in the language in force; check boxes as their report
// texts (show and the printed report).
std::string GetItemText(const RadioImage& image, const ItemRef& ref, const LangText& t);
// What the editors call the value in the language in force: the page's title and the row's
// label, or the table's title, the row's number (none in a table of one row) and the column's
// heading ("Channel Information 3: RX Frequency").
std::string ItemLabel(const ItemRef& ref, const LangText& t);
// The language-free value form (value_form.h) that get, diff and files use; passwords as
// "set"/"none" unless `showSecrets`.
std::string GetItemValue(const RadioImage& image, const ItemRef& ref, bool showSecrets = false);

// Applies `text`, a value form or what the editor shows in the language in force, as
// typing or choosing it in the editor would (same clamping, stepping, Off handling,
// options and side effects). A form row's value that it already holds changes nothing, not
// even the side effects of a change; a grid cell takes it as the grid does, with the rules
// the grid applies (the test frequencies' default table). Returns Stored(), or Stored(warning) for a value stored with
// a message of its own (a test frequency kept outside the band); else Refused(message) with
// the message number that refuses it, never 0 (a greyed value: msg::kItemGreyed), and the
// data unchanged. With `ignoreGreying` a value greyed by another setting is stored all the
// same (a profile brings back what was set before the other setting greyed it).
StoreResult SetItemText(RadioImage& image, const ItemRef& ref, std::string_view text, const LangText& t,
                        bool ignoreGreying = false);

}  // namespace qrt
