#pragma once
// The form editors' rows as data: where each value is stored, how it is shown, typed,
// chosen, stepped and enabled, and what a change does to other data. The desktop
// editors, the report and the command line's get and set all read these descriptions, so
// a field is described once.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lang/msg_model.h"
#include "model/item_option.h"
#include "model/layout.h"
#include "model/radio_image.h"
#include "model/store_result.h"

namespace qrt {

class LangText;

// How a row is shown and edited (the numbers are the form descriptions' own).
enum class ItemKind : std::uint8_t {
  kStatic = 0,      // plain text
  kSelection = 1,   // read-only box with the view's shared drop-down list
  kNumber = 2,      // numeric field with a spin button
  kList = 3,        // drop-down list
  kCheck = 4,       // check box
  kListOrText = 5,  // drop-down list that shows an unmatched value as text
  kGrid = 6,        // a grid of its own
  kGroup = 7,       // group heading
  kButton = 8,      // push button that opens a dialog
  kText = 9,        // text box of at most maxLength characters
};

// Where a value lives: `bits` of one byte of an area (8 = the whole byte), or a 16-bit
// little-endian number (`bits` 16). An inverted one-bit value stores checked as 0.
struct ItemStore {
  Area area{0, 0};
  std::uint8_t byte = 0;
  std::uint8_t shift = 0;
  std::uint8_t bits = 0;  // 0 = the row stores nothing
  bool inverted = false;
};

struct FormItem {
  const char* label = "";     // English label; also the source of the item's key
  const char* key = nullptr;  // the key's last part where the label does not give it
  int labelMessage = 0;
  int helpMessage = 0;
  ItemKind kind = ItemKind::kStatic;
  ItemStore store;
  // Numeric rows, in the unit shown: the stored number is the shown one divided by
  // `unit`, plus `bias` (the time-out timer stores seconds / 15). With `decimals` the
  // shown number counts hundredths (2) or tenths (1) and is typed and shown as a decimal
  // number. List rows with typing take a number within min-max.
  int min = 0, max = 0, step = 1;
  bool offAllowed = false;  // 0 is also taken, shown as the Off text (whole numbers only)
  int unit = 1;
  int bias = 0;
  int decimals = 0;
  std::span<const ItemOption> options;
  // Which option values (and typed numbers of a list with typing) may be chosen now
  // (nullptr: all); the message that refuses one that may not, which the editor shows
  // (0: none there, and get/set's general msg::kItemNotOffered).
  bool (*offered)(const RadioImage&, int value) = nullptr;
  int refusedMessage = 0;
  // Text rows, and the typing of lists: the most characters the field takes.
  int maxLength = 0;
  // Text rows: the shown text, and the store of a typed one (refused with the message the
  // row refuses with).
  std::string (*text)(const RadioImage&) = nullptr;
  StoreResult (*setText)(RadioImage&, std::string_view) = nullptr;
  // A secret text row (a password): its plain text, shown only when asked for; `text`
  // then gives what is shown otherwise ("set" or "none").
  std::string (*secret)(const RadioImage&) = nullptr;
  // Check boxes in the printed report: the texts for checked and unchecked.
  int reportOn = msg::kEnabled, reportOff = msg::kDisabled;
  // Greyed while this returns false (nullptr: always enabled).
  bool (*enabled)(const RadioImage&) = nullptr;
  // What a stored change does to other data (nullptr: nothing).
  void (*afterChange)(RadioImage&) = nullptr;
};

// Building a page's rows: the fields every row has, then what is its own.
inline FormItem MakeRow(const char* label, int labelMsg, int help, ItemKind kind, ItemStore store = {}) {
  FormItem i;
  i.label = label;
  i.labelMessage = labelMsg;
  i.helpMessage = help;
  i.kind = kind;
  i.store = store;
  return i;
}
template <typename Change>
FormItem WithChange(FormItem i, Change change) {
  change(i);
  return i;
}

struct FormPage {
  const char* section;  // the key prefix: "features"
  int titleMessage;
  std::span<const FormItem> items;
};

// The edit operations below return the store layer's result (store_result.h):
//  - Stored(): the value is in the image (the rows never warn). The caller shows the
//    page again, as a change may reach other rows.
//  - NotEditable(): the row stores nothing, is greyed out, or is not of the kind the
//    operation edits. The image is unchanged; get/set report the row as greyed out.
//  - Refused(msg::kItemBadValue): the value is no option, no check box state, no number,
//    or a text the row does not take. The image is unchanged.
//  - Refused(refusedMessage), or Refused(msg::kItemNotOffered) for a row without one: the
//    value is one of the row's but not offered in the present settings. The image is
//    unchanged; the editor shows the row's own message.

bool ItemHasValue(const FormItem& item);
bool ItemEnabled(const RadioImage& image, const FormItem& item);
bool ValueOffered(const RadioImage& image, const FormItem& item, int value);
// The options the row's list holds now, in list order.
std::vector<ItemOption> OfferedOptions(const RadioImage& image, const FormItem& item);

// The stored number of the row (0 for rows without storage).
int StoredValue(const RadioImage& image, const FormItem& item);
void Store(RadioImage& image, const FormItem& item, int value);

// The text the editor shows: numbers with "%d" (Off text for 0 where allowed; empty when
// out of range), the matching option's text (empty when none matches), a check box as
// "1" or "0".
std::string ItemText(const RadioImage& image, const FormItem& item, const LangText& t);
// The same, with check boxes as their report texts and a secret as whether it is set (for
// the report, show and Compare).
std::string ItemReportText(const RadioImage& image, const FormItem& item, const LangText& t);

// Typing into a numeric field (taken when the field loses the focus): Off where allowed
// for anything that reads as 0, else clamped into the range and forced onto the step.
StoreResult CommitNumberText(RadioImage& image, const FormItem& item, std::string_view text);
// The spin button: takes `text` first as typing would, then one step up (+1) or down
// (-1), wrapping round (through Off where allowed).
StoreResult SpinItem(RadioImage& image, const FormItem& item, std::string_view text, int direction);
// Choosing the option at `index` of the row's options.
StoreResult ChooseOption(RadioImage& image, const FormItem& item, std::size_t index);
// Typing into a list with typing (kListOrText), taken when the box loses the focus: an
// empty text, or a beginning of the first option's text in any case ("k" or "KEINE" for
// "Keine"), chooses the first option; a text of digits is a number clamped into the row's
// range; any other text, and a value the row does not offer, is refused with the row's
// message. The editor and `set` both come here.
StoreResult CommitListText(RadioImage& image, const FormItem& item, std::string_view text, const LangText& t);
// Typing into a text row.
StoreResult CommitText(RadioImage& image, const FormItem& item, std::string_view text);
// Clicking a check box to `checked`.
StoreResult SetChecked(RadioImage& image, const FormItem& item, bool checked);
// Any of the above from a text a user could type or choose there: a number, an option's
// text, a check box state ("1"/"0", "on"/"off", or the report texts), or a row's text.
StoreResult SetItemFromText(RadioImage& image, const FormItem& item, std::string_view text, const LangText& t);

// The value form of the row (value_form.h): numbers as shown without units, Off as "off";
// options as their English slug; check boxes "on"/"off"; texts in double quotes; a
// secret as its text() ("set"/"none") unless `showSecrets`, then its digits in quotes.
// Empty when the row stores nothing or holds a value no editor shows.
std::string ItemValue(const RadioImage& image, const FormItem& item, bool showSecrets);
// Takes a value form, or what the editor shows in the language in force, as typing or
// choosing it would. A malformed number, an unknown option or a text outside quotes that
// the row refuses is refused with msg::kItemBadValue.
StoreResult SetItemFromValue(RadioImage& image, const FormItem& item, std::string_view text, const LangText& t);
// The option's text as the editor shows it in the language in force.
std::string OptionText(const ItemOption& option, const LangText& t);

// "features.time-out-timer": the page's section and the English label in lower case, with
// text in parentheses or brackets dropped and each run of other characters one hyphen (or
// the item's own key).
std::string ItemKey(const FormPage& page, const FormItem& item);
std::string KeyOfLabel(std::string_view label);
// The position in `page` of the one row whose key ends in `name` ("data-password"), for code
// that attaches a button or an editor to a row: a row inserted above it moves nothing to the
// wrong row. page.items.size() when no row, or more than one (a group and the row under it
// with the same label), has that key.
std::size_t RowOfKey(const FormPage& page, std::string_view name);

}  // namespace qrt
