/*
 * Implements the shared row behaviour that form_item.h declares. It reads and writes a row's
 * stored number, and turns it into the editor's text, the report's text and the value form. It
 * also takes each kind of user input back into the image. Numeric, list and check writes go
 * through StoreShown, which converts shown units to the stored number and then runs the row's
 * afterChange hook. CommitText stores through setText and runs the hook itself. Each edit entry
 * point first checks that the row holds a value, is enabled and is of the kind it edits, and
 * returns NotEditable otherwise. The key functions derive a row's name from its English label.
 */
#include "model/form_item.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_desktop.h"
#include "lang/msg_model.h"
#include "lang/msg_values.h"
#include "model/encoding.h"
#include "model/value_form.h"
#include "util/text.h"

namespace qrt {
namespace {

// Typed text longer than this is cut before it is read as a number, and ListTextChoice refuses it
// outright.
constexpr std::size_t kMaxTyped = 99;  // characters a numeric field hands on

// Undoes StoreShown's conversion: the time-out timer's stored 12 with unit 15 and bias 0 shows as
// 180.
int ShownValue(const RadioImage& image, const FormItem& item) {
  return (StoredValue(image, item) - item.bias) * item.unit;
}

// Any decimals above 2 still scale by 100.
int DecimalScale(const FormItem& item) { return item.decimals >= 2 ? 100 : item.decimals == 1 ? 10 : 1; }

std::string NumberText(const FormItem& item, int shown) {
  if (item.decimals == 0) return std::to_string(shown);
  // A shown 1250 with two decimals becomes 12.5 and is written as "12.50", with "." whatever the
  // locale.
  return FormatFixed(static_cast<double>(shown) / DecimalScale(item), item.decimals);
}

bool InRange(const FormItem& item, int shown) { return shown >= item.min && shown <= item.max; }

// The integer a typed text begins with (0 when it begins with none), as the fields read it.
int LeadingInt(std::string_view text) {
  // strtol needs a terminated string, hence the copy. It skips leading blanks and takes a sign, so
  // " -3x" reads as -3 and "abc" as 0.
  const std::string s(text.substr(0, kMaxTyped));
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

std::string Trimmed(std::string_view s) { return std::string(Trim(s)); }

StoreResult BadValue() { return Refused(msg::kItemBadValue); }
StoreResult NotOffered(const FormItem& item) {
  // Falls back to the general message only when the row has none of its own.
  return Refused(item.refusedMessage != 0 ? item.refusedMessage : msg::kItemNotOffered);
}

void StoreShown(RadioImage& image, const FormItem& item, int shown) {
  // Integer division drops any remainder: a shown 170 with unit 15 stores 11 and reads back as
  // 165. This is why callers clamp onto the step first.
  Store(image, item, (item.unit > 1 ? shown / item.unit : shown) + item.bias);
  // The hook runs after every store, also when the value did not change.
  if (item.afterChange != nullptr) item.afterChange(image);
}

// What a list text names; nullopt for a text that is neither the first option nor a number.
std::optional<int> ListTextChoice(const FormItem& item, std::string_view text, const LangText& t) {
  if (item.options.empty()) return std::nullopt;
  const std::string typed = Lower(Trim(text));
  // An empty box chooses the first option.
  if (typed.empty()) return item.options.front().value;
  // The first option (None) may be typed in any case and cut short: "k" or "KEINE".
  const std::string first = Lower(OptionText(item.options.front(), t));
  // Typed text and option text are both lower-cased, so a prefix in any case matches.
  if (first.starts_with(typed)) return item.options.front().value;
  // Anything else must be a number: a stray letter is no channel, not channel 1.
  if (typed.size() > kMaxTyped ||
      !std::all_of(typed.begin(), typed.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
    return std::nullopt;
  std::string digits = typed;
  // A copy is passed because ClampIntText takes a modifiable string. Its bounds come max first,
  // and step 1 lets every number in range through.
  return ClampIntText(digits, item.max, item.min, 1);
}

}  // namespace

std::string OptionText(const ItemOption& o, const LangText& t) {
  // textMessage 0 means the option has no localised text.
  std::string shown = o.textMessage != 0 ? t.Text(o.textMessage) : std::string();
  // A language file without the text still shows the option, in English.
  if (shown.empty() && o.text != nullptr) shown = o.text;
  return shown;
}

// Text rows usually store no bits themselves; a setText function is enough for them to count as
// having a value.
bool ItemHasValue(const FormItem& item) { return item.store.bits != 0 || item.setText != nullptr; }

bool ItemEnabled(const RadioImage& image, const FormItem& item) {
  return item.enabled == nullptr || item.enabled(image);
}

bool ValueOffered(const RadioImage& image, const FormItem& item, int value) {
  return item.offered == nullptr || item.offered(image, value);
}

std::vector<ItemOption> OfferedOptions(const RadioImage& image, const FormItem& item) {
  std::vector<ItemOption> out;
  // Keeps the list order, so positions here can differ from positions in item.options.
  for (const ItemOption& o : item.options)
    if (ValueOffered(image, item, o.value)) out.push_back(o);
  return out;
}

int StoredValue(const RadioImage& image, const FormItem& item) {
  const ItemStore& s = item.store;
  // Rows without storage read as 0.
  if (s.bits == 0) return 0;
  const std::uint8_t* p = image.At(s.area.offset + s.byte);
  // A 16-bit value is read whole; shift and inverted play no part.
  if (s.bits == 16) return GetU16(p);
  // The field's byte offset is 0 because p already points at the row's byte.
  const int v = GetBits(p, BitField{0, s.shift, s.bits});
  // Inversion flips every bit of the field: a one-bit field holding 0 reads as 1.
  return s.inverted ? (v ^ ((1 << s.bits) - 1)) : v;
}

void Store(RadioImage& image, const FormItem& item, int value) {
  const ItemStore& s = item.store;
  if (s.bits == 0) return;
  std::uint8_t* p = image.At(s.area.offset + s.byte);
  if (s.bits == 16) {
    // The cast keeps the low 16 bits; nothing checks the range here.
    SetU16(p, static_cast<std::uint16_t>(value));
    return;
  }
  // The value is masked to the field's width, so 300 into 8 bits stores 44.
  const unsigned v = static_cast<unsigned>(value) & ((1u << s.bits) - 1u);
  SetBits(p, BitField{0, s.shift, s.bits}, s.inverted ? (v ^ ((1u << s.bits) - 1u)) : v);
}

namespace {

// The option an item's stored value picks; nullptr for a value no option has.
const ItemOption* StoredOption(const RadioImage& image, const FormItem& item) {
  const int stored = StoredValue(image, item);
  // The first option with the stored value wins; a value no option has yields nullptr and an empty
  // text.
  for (const ItemOption& o : item.options)
    if (o.value == stored) return &o;
  return nullptr;
}

// A number item's value as the editor shows it; empty when the stored value is out of range.
std::string ShownNumberText(const RadioImage& image, const FormItem& item) {
  const int shown = ShownValue(image, item);
  // A stored value outside min to max shows as an empty field; for example, squelch byte 200 is
  // outside 0 to 9.
  return InRange(item, shown) ? NumberText(item, shown) : std::string();
}

}  // namespace

std::string ItemText(const RadioImage& image, const FormItem& item, const LangText& t) {
  if (!ItemHasValue(item)) return {};
  switch (item.kind) {
    case ItemKind::kNumber:
      // The Off test comes before the range test, so a stored 0 shows as Off even where min is 1,
      // as for TOT Pre-alert.
      if (item.offAllowed && StoredValue(image, item) == 0) return t.Text(msg::kOff);
      return ShownNumberText(image, item);
    case ItemKind::kSelection:
    case ItemKind::kList:
    case ItemKind::kListOrText: {
      const ItemOption* o = StoredOption(image, item);
      return o != nullptr ? OptionText(*o, t) : std::string();
    }
    // Any non-zero stored value shows as checked.
    case ItemKind::kCheck: return StoredValue(image, item) != 0 ? "1" : "0";
    case ItemKind::kText: return item.text != nullptr ? item.text(image) : std::string();
    default: return {};
  }
}

std::string ItemReportText(const RadioImage& image, const FormItem& item, const LangText& t) {
  if (item.kind == ItemKind::kCheck && ItemHasValue(item))
    return t.Text(StoredValue(image, item) != 0 ? item.reportOn : item.reportOff);
  // A secret shows only whether it is there, in words of the language in force.
  if (item.secret != nullptr) return t.Text(item.secret(image).empty() ? msg::kPasswordIsNone : msg::kPasswordIsSet);
  return ItemText(image, item, t);
}

StoreResult CommitNumberText(RadioImage& image, const FormItem& item, std::string_view text) {
  if (item.kind != ItemKind::kNumber || !ItemHasValue(item) || !ItemEnabled(image, item)) return NotEditable();
  // Anything whose leading integer is 0 is Off: "", "abc", "0" and "0.5" alike.
  if (item.offAllowed && LeadingInt(text) == 0) {
    StoreShown(image, item, 0);
    return Stored();
  }
  std::string typed(text.substr(0, kMaxTyped));
  if (item.decimals == 0) {
    // ClampIntText pulls the typed number into the range and onto the step before it is stored.
    StoreShown(image, item, ClampIntText(typed, item.max, item.min, item.step));
    return Stored();
  }
  const double scale = DecimalScale(item);
  // The bounds move into decimal form: min 5, max 500 and step 5 with two decimals become 0.05,
  // 5.00 and 0.05.
  const double value = ClampDecimalText(typed, item.max / scale, item.min / scale, item.step / scale);
  // lround avoids truncation: 0.29 × 100 is just below 29 in binary floating point and would
  // otherwise store 28.
  StoreShown(image, item, static_cast<int>(std::lround(value * scale)));
  return Stored();
}

StoreResult SpinItem(RadioImage& image, const FormItem& item, std::string_view text, int direction) {
  // Stepping starts from what was typed, and a refusal or NotEditable comes back unchanged.
  if (const StoreResult r = CommitNumberText(image, item, text); !r.Stored()) return r;
  const int stored = StoredValue(image, item);
  // A stored Off is stepped from 0 directly, not from a value computed through bias and unit.
  const int shown = item.offAllowed && stored == 0 ? 0 : ShownValue(image, item);
  const int next = item.offAllowed ? StepValueWithOff(shown, item.max, item.min, item.step, 0, direction)
                                   : StepValue(shown, item.max, item.min, item.step, direction);
  StoreShown(image, item, next);
  return Stored();
}

StoreResult ChooseOption(RadioImage& image, const FormItem& item, std::size_t index) {
  if (item.options.empty() || !ItemHasValue(item) || !ItemEnabled(image, item)) return NotEditable();
  // An index past the list is a bad value, which is kept apart from a value not offered now.
  if (index >= item.options.size()) return BadValue();
  if (!ValueOffered(image, item, item.options[index].value)) return NotOffered(item);
  StoreShown(image, item, item.options[index].value);
  return Stored();
}

StoreResult CommitListText(RadioImage& image, const FormItem& item, std::string_view text, const LangText& t) {
  if (item.kind != ItemKind::kListOrText || item.options.empty() || !ItemHasValue(item) || !ItemEnabled(image, item))
    return NotEditable();
  const std::optional<int> value = ListTextChoice(item, text, t);
  // Letters and values not offered now both get the row's own message, not BadValue.
  if (!value || !ValueOffered(image, item, *value)) return NotOffered(item);
  StoreShown(image, item, *value);
  return Stored();
}

StoreResult CommitText(RadioImage& image, const FormItem& item, std::string_view text) {
  if (item.kind != ItemKind::kText || item.setText == nullptr || !ItemEnabled(image, item)) return NotEditable();
  // The limit counts bytes of the text; a maxLength of 0 sets no limit.
  if (item.maxLength > 0 && text.size() > static_cast<std::size_t>(item.maxLength)) return BadValue();
  const StoreResult r = item.setText(image, text);
  // The hook runs only when setText reports the text stored.
  if (r.Stored() && item.afterChange != nullptr) item.afterChange(image);
  return r;
}

StoreResult SetChecked(RadioImage& image, const FormItem& item, bool checked) {
  if (item.kind != ItemKind::kCheck || !ItemHasValue(item) || !ItemEnabled(image, item)) return NotEditable();
  StoreShown(image, item, checked ? 1 : 0);
  return Stored();
}

StoreResult SetItemFromText(RadioImage& image, const FormItem& item, std::string_view text, const LangText& t) {
  if (!ItemHasValue(item) || !ItemEnabled(image, item)) return NotEditable();
  // The lowered, trimmed text is used only for option and check-box matching; numbers and texts
  // are passed on as typed.
  const std::string want = Lower(Trimmed(text));
  switch (item.kind) {
    case ItemKind::kNumber: return CommitNumberText(image, item, text);
    case ItemKind::kText: return CommitText(image, item, text);
    case ItemKind::kListOrText:
      // An option's full text picks that option first. Only then do the typing rules apply: a
      // prefix of the first option, or digits.
      for (std::size_t i = 0; i < item.options.size(); ++i)
        if (Lower(OptionText(item.options[i], t)) == want) return ChooseOption(image, item, i);
      return CommitListText(image, item, Trimmed(text), t);
    case ItemKind::kCheck: {
      // Accepts "1"/"on" and "0"/"off" in English, the localised On/Off, and the row's own report
      // texts, such as Enabled for most check boxes.
      if (want == "1" || want == "on" || want == Lower(t.Text(msg::kOn)) || want == Lower(t.Text(item.reportOn)))
        return SetChecked(image, item, true);
      if (want == "0" || want == "off" || want == Lower(t.Text(msg::kOff)) || want == Lower(t.Text(item.reportOff)))
        return SetChecked(image, item, false);
      return BadValue();
    }
    default:
      // kSelection and kList rows accept only an option's exact text.
      for (std::size_t i = 0; i < item.options.size(); ++i)
        if (Lower(OptionText(item.options[i], t)) == want) return ChooseOption(image, item, i);
      return BadValue();
  }
}

std::string ItemValue(const RadioImage& image, const FormItem& item, bool showSecrets) {
  if (!ItemHasValue(item)) return {};
  switch (item.kind) {
    case ItemKind::kNumber:
      if (item.offAllowed && StoredValue(image, item) == 0) return std::string(kOffValue);
      return ShownNumberText(image, item);
    case ItemKind::kSelection:
    case ItemKind::kList:
    case ItemKind::kListOrText: {
      const ItemOption* o = StoredOption(image, item);
      return o != nullptr ? OptionValue(*o) : std::string();
    }
    case ItemKind::kCheck: return std::string(StoredValue(image, item) != 0 ? kOnValue : kOffValue);
    case ItemKind::kText:
      // Secret rows: the plain secret in quotes only when asked for; otherwise text()'s word,
      // unquoted.
      if (item.secret != nullptr && showSecrets) return QuoteValue(item.secret(image));
      if (item.secret != nullptr) return item.text(image);
      return item.text != nullptr ? QuoteValue(item.text(image)) : std::string();
    default: return {};
  }
}

StoreResult SetItemFromValue(RadioImage& image, const FormItem& item, std::string_view text, const LangText& t) {
  if (!ItemHasValue(item) || !ItemEnabled(image, item)) return NotEditable();
  const std::string_view value = TrimValue(text);
  switch (item.kind) {
    case ItemKind::kNumber:
      // Off is taken as the value form or the localised Off text, and is committed as "0", which
      // CommitNumberText reads as Off.
      if (item.offAllowed && (SameValue(value, kOffValue) || SameValue(value, Trimmed(t.Text(msg::kOff)))))
        return CommitNumberText(image, item, "0");
      // The field takes a number only: a text the spin box would read as 0 is a mistake here.
      return IsNumberValue(value) ? CommitNumberText(image, item, value) : BadValue();
    case ItemKind::kSelection:
    case ItemKind::kList:
    case ItemKind::kListOrText:
      // An option's value form is matched first, then its shown text in the language in force.
      for (std::size_t i = 0; i < item.options.size(); ++i)
        if (OptionMatches(item.options[i], value)) return ChooseOption(image, item, i);
      for (std::size_t i = 0; i < item.options.size(); ++i)
        if (SameValue(TrimValue(OptionText(item.options[i], t)), value)) return ChooseOption(image, item, i);
      // Only integer values reach the typing rules; any other unmatched text is BadValue rather
      // than the row's message.
      if (item.kind == ItemKind::kListOrText && IsIntegerValue(value)) return CommitListText(image, item, value, t);
      return BadValue();
    case ItemKind::kText: {
      std::string plain;
      if (item.secret != nullptr) {
        // "set" keeps the password there is; it cannot make one.
        if (SameValue(value, "none")) return CommitText(image, item, "");
        if (SameValue(value, "set")) return item.secret(image).empty() ? Refused(msg::kPasswordNotInListing) : Stored();
      }
      // Quoting is judged on the trimmed text: quoted text is unquoted, or refused when malformed.
      // Unquoted text is stored untrimmed.
      if (!text.empty() && TrimValue(text).front() == '"')
        return UnquoteValue(value, plain) ? CommitText(image, item, plain) : BadValue();
      return CommitText(image, item, text);
    }
    // Remaining kinds, such as check boxes, take the editor's texts as well.
    default: return SetItemFromText(image, item, text, t);
  }
}

// "Time-out Timer (TOT) [s]" gives "time-out-timer": "(TOT)" and "[s]" are skipped by depth, and
// each gap becomes one hyphen. A closing bracket at depth 0 only counts as a gap.
std::string KeyOfLabel(std::string_view label) {
  std::string key;
  int depth = 0;
  bool gap = false;
  for (char c : label) {
    if (c == '(' || c == '[') {
      ++depth;
      continue;
    }
    if ((c == ')' || c == ']') && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      // A hyphen goes only between alphanumeric runs, so "Data Password..." gives "data-password"
      // with nothing after it.
      if (gap && !key.empty()) key += '-';
      gap = false;
      key += Lower(c);
    } else {
      gap = true;
    }
  }
  return key;
}

std::string ItemKey(const FormPage& page, const FormItem& item) {
  return std::string(page.section) + "." + (item.key != nullptr ? std::string(item.key) : KeyOfLabel(item.label));
}

std::size_t RowOfKey(const FormPage& page, std::string_view name) {
  std::size_t found = page.items.size();
  for (std::size_t row = 0; row < page.items.size(); ++row) {
    const FormItem& item = page.items[row];
    // Compares the whole key without the section, so `name` is "data-password", not
    // "features.data-password".
    if ((item.key != nullptr ? std::string(item.key) : KeyOfLabel(item.label)) != name) continue;
    // A second match makes the name unusable: the row count comes back at once.
    if (found != page.items.size()) return page.items.size();
    found = row;
  }
  return found;
}

}  // namespace qrt
