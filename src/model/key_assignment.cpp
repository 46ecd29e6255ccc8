// The key-assignment editor's rows and grid. The key has one programmable button; the
// bytes of its block after the two function bytes are the channel masks and passwords,
// so the key's own changes stay on bytes 0, 1, 12 and 14-15 of the block.
#include "model/key_assignment.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "lang/lang_text.h"
#include "lang/msg_forms.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/encoding.h"
#include "model/forms.h"
#include "util/text.h"

namespace qrt {
namespace {

// Builds the programmable key's form page (two switches and a grid) and its one-row table of
// short-press function, held-press function and hold time, all read and written directly in the
// key block of the radio image. Each column supplies function pointers for text, setting, choices,
// editability and raw access, which route to KeyFunctionOffered and KeyCellEditable to decide,
// from the stored bytes, what each press may run and which cells are writable. Ordinary edits go
// through ChooseFirst and ChooseSecond, which reset the held press or the hold time, while greyed
// and raw stores write the one byte or value alone. Checking the scan selector removes Scan from
// both presses before the new state is passed to ApplyScanSelector.
constexpr Area K = area::Key;

// The functions in list order, with the stored code.
constexpr ItemOption kFunctions[] = {
    {msg::kKeyFunctionNone, "None", key_function::kNone},
    {msg::kKeyFunctionMonitorMomentary, "Monitor (Momentary)", 18},
    {msg::kKeyFunctionKeyLock, "Key Lock", 3},
    {msg::kKeyFunctionLamp, "Lamp", 4},
    {msg::kKeyFunctionSquelchOff, "Squelch Off (Momentary)", 5},
    {msg::kKeyFunctionScan, "Scan", key_function::kScan},
    {msg::kKeyFunctionMonitor, "Monitor", 7},
    {msg::kKeyFunctionVox, "VOX On/Off", 9},
    {msg::kKeyFunctionCall, "Call (Momentary)", 10},
};
// Functions that act only while the key is pressed: they leave no held press.
constexpr int kMomentaryFunctions[] = {1, 5, 10, 18, 85};
// Functions a held press cannot run, and the one a short press cannot run.
constexpr int kFirstOnly[] = {5, 10, 18};
constexpr int kSecondOnly = 3;

// Every key byte is addressed from the start of area::Key: bytes 0 and 1 hold the functions, byte
// 12 the two switches and bytes 14-15 the hold time.
std::uint8_t* Key(RadioImage& image) { return image.At(K.offset); }
const std::uint8_t* Key(const RadioImage& image) { return image.At(K.offset); }

int First(const RadioImage& image) { return Key(image)[key::kFirstFunction]; }
int Second(const RadioImage& image) { return Key(image)[key::kSecondFunction]; }
// The hold time is a little-endian u16 in milliseconds, so the bytes E8 03 read as 1000, shown as
// 1.0 s.
int HoldTimeMs(const RadioImage& image) { return GetU16(Key(image) + key::kHoldTime); }
void SetHoldTimeMs(RadioImage& image, int ms) { SetU16(Key(image) + key::kHoldTime, static_cast<std::uint16_t>(ms)); }

template <std::size_t N>
bool In(const int (&list)[N], int code) {
  return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

// A new short press starts the key over: no held press, the default hold time.
void ChooseFirst(RadioImage& image, int code) {
  Key(image)[key::kFirstFunction] = static_cast<std::uint8_t>(code);
  Key(image)[key::kSecondFunction] = key_function::kNone;
  SetHoldTimeMs(image, kHoldTimeResetMs);
}

void ChooseSecond(RadioImage& image, int code) {
  Key(image)[key::kSecondFunction] = static_cast<std::uint8_t>(code);
  SetHoldTimeMs(image, kHoldTimeResetMs);
}

// Runs after the check box has stored its bit, so it reads the new state; Scan is taken off both
// presses first because KeyFunctionOffered stops offering it while the box is checked.
void ScanSelectorChanged(RadioImage& image) {
  const bool checked = KeyScanSelectorChecked(image);
  if (checked) RemoveKeyFunction(image, key_function::kScan);
  ApplyScanSelector(image, checked);
}

// Both switches are stored inverted (0 means checked, see KeyHoldChecked), and afterChange, if not
// null, runs once the box has changed.
FormItem Switch(const char* label, int labelMsg, int help, BitField bit, void (*afterChange)(RadioImage&)) {
  FormItem i;
  i.label = label;
  i.labelMessage = labelMsg;
  i.helpMessage = help;
  i.kind = ItemKind::kCheck;
  i.store = {K, bit.byte, bit.shift, bit.bits, true};
  i.afterChange = afterChange;
  return i;
}

FormItem Grid() {
  FormItem i;
  i.kind = ItemKind::kGrid;
  return i;
}

const FormItem kItems[] = {
    Switch("Hold", msg::kKeyHold, msg::kHintSecondFunction, key::HoldOff, nullptr),
    Switch("S-Selector (Scan)", msg::kKeyScanSelector, msg::kHintSelectorScan, key::ScanSelectorOff,
           ScanSelectorChanged),
    Grid(),
};

const FormPage kKeyPage{"key", msg::kPageKeyAssignment, kItems};

// Compares case-insensitively after trimming, so " scan " matches "Scan"; strings of different
// lengths never match.
bool SameText(std::string_view a, std::string_view b) {
  a = Trim(a);
  b = Trim(b);
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The hold time is shown only within 100-5000 ms, with one decimal (1500 becomes "1.5"), and is
// empty otherwise. A function code missing from kFunctions, such as Reserved (31), leaves the text
// empty. The result is always true.
bool KeyText(const RadioImage& image, int, int code, const LangText& t, std::string& out) {
  out.clear();
  if (code == kKeyHoldTime) {
    const int ms = HoldTimeMs(image);
    if (ms >= kHoldTimeMinMs && ms <= kHoldTimeMaxMs) out = FormatFixed(ms / 1000.0, 1);
    return true;
  }
  // Any code other than the first-function column reads the held-press byte.
  const int stored = code == kKeyFirstFunction ? First(image) : Second(image);
  for (const ItemOption& f : kFunctions)
    if (f.value == stored) out = t.Text(f.textMessage);
  return true;
}

void CommitHoldTime(RadioImage& image, std::string_view text) {
  std::string typed(text);
  // The typed seconds are limited to 0.1-5.0 in steps of 0.1, then rounded to milliseconds, so 2.3
  // becomes 2300 and not the 2299 a plain truncation of 2.3*1000 could give.
  const double seconds =
      ClampDecimalText(typed, kHoldTimeMaxMs / 1000.0, kHoldTimeMinMs / 1000.0, kHoldTimeStepMs / 1000.0);
  SetHoldTimeMs(image, static_cast<int>(std::lround(seconds * 1000.0)));
}

// Read-only cells are refused outright. The text is matched only against the translated names
// offered in that column, so typing "Key Lock" into the short press is refused. The first match is
// stored through ChooseFirst or ChooseSecond, with their resets.
StoreResult SetCell(RadioImage& image, int, int code, std::string_view text, const LangText& t) {
  if (!KeyCellEditable(image, code)) return NotEditable();
  if (code == kKeyHoldTime) {
    CommitHoldTime(image, text);
    return Stored();
  }
  for (const ItemOption& f : kFunctions) {
    if (!KeyFunctionOffered(image, code, f.value) || !SameText(t.Text(f.textMessage), text)) continue;
    if (code == kKeyFirstFunction)
      ChooseFirst(image, f.value);
    else
      ChooseSecond(image, f.value);
    return Stored();
  }
  return Refused();
}

// A greyed cell of a listing: the function byte or the hold time alone, with no new short
// press resetting the held one.
StoreResult SetGreyedCell(RadioImage& image, int, int code, std::string_view text, const LangText& t) {
  // Skips both the editability check and the offer check, and writes only the function byte, so
  // the held press and the hold time stay as they are.
  if (code == kKeyHoldTime) {
    CommitHoldTime(image, text);
    return Stored();
  }
  for (const ItemOption& f : kFunctions) {
    if (!SameText(OptionText(f, t), text)) continue;
    Key(image)[code == kKeyFirstFunction ? key::kFirstFunction : key::kSecondFunction] =
        static_cast<std::uint8_t>(f.value);
    return Stored();
  }
  return Refused();
}

// Built afresh for each opening: the offer follows the S-Selector (Scan) box.
std::vector<std::string> Choices(const RadioImage& image, int, int code, const LangText& t) {
  std::vector<std::string> out;
  for (const ItemOption& f : kFunctions)
    if (KeyFunctionOffered(image, code, f.value)) out.push_back(t.Text(f.textMessage));
  return out;
}

bool Editable(const RadioImage& image, int, int code) { return KeyCellEditable(image, code); }

int StoredFunction(const RadioImage& image, int, int code) {
  return code == kKeyFirstFunction ? First(image) : Second(image);
}

// Functions come back as their stored byte, for example 255 for none, and the hold time as its
// milliseconds.
std::uint32_t RawCell(const RadioImage& image, int, int code) {
  if (code == kKeyHoldTime) return static_cast<std::uint32_t>(HoldTimeMs(image));
  return static_cast<std::uint32_t>(StoredFunction(image, 0, code));
}

// The byte or hold time as it stands, greyed or not and without a new short press resetting
// the held one: a listing brings back what the key was set to before another setting greyed it.
ModelResult StoreRawCell(RadioImage& image, int, int code, std::uint32_t value) {
  if (code == kKeyHoldTime) {
    // Anything wider than the u16 field is refused rather than truncated.
    if (value > 0xFFFF) return ModelResult::kRefused;
    SetHoldTimeMs(image, static_cast<int>(value));
    return ModelResult::kOk;
  }
  if (value > 0xFF) return ModelResult::kRefused;
  Key(image)[code == kKeyFirstFunction ? key::kFirstFunction : key::kSecondFunction] = static_cast<std::uint8_t>(value);
  return ModelResult::kOk;
}

// The two function columns share every callback and are told apart only by their code. The
// hold-time column has no choices, options or stored callback.
constexpr TableColumn kColumns[] = {
    {.key = "first-function",
     .headerMessage = msg::kKeyShortPressHeading,
     .helpMessage = msg::kHintShortPress,
     .code = kKeyFirstFunction,
     .text = KeyText,
     .set = SetCell,
     .choices = Choices,
     .editable = Editable,
     .kind = CellKind::kOption,
     .options = kFunctions,
     .stored = StoredFunction,
     .rawValue = RawCell,
     .storeRaw = StoreRawCell,
     .setGreyed = SetGreyedCell,
     .rawDigits = 2},
    {.key = "second-function",
     .headerMessage = msg::kKeyHeldPressHeading,
     .helpMessage = msg::kHintHeldPress,
     .code = kKeySecondFunction,
     .text = KeyText,
     .set = SetCell,
     .choices = Choices,
     .editable = Editable,
     .kind = CellKind::kOption,
     .options = kFunctions,
     .stored = StoredFunction,
     .rawValue = RawCell,
     .storeRaw = StoreRawCell,
     .setGreyed = SetGreyedCell,
     .rawDigits = 2},
    {.key = "hold-time",
     .headerMessage = msg::kKeyHoldTimeHeading,
     .helpMessage = msg::kHintHoldTime,
     .code = kKeyHoldTime,
     .text = KeyText,
     .set = SetCell,
     .editable = Editable,
     .kind = CellKind::kNumber,
     .rawValue = RawCell,
     .storeRaw = StoreRawCell,
     .setGreyed = SetGreyedCell,
     .rawDigits = 4},
};

const TablePage kKeyTable{"key", msg::kPfKeyHeading, 1, TableKeys::kSingleRow, kColumns};

}  // namespace

const FormPage& KeyPage() { return kKeyPage; }
const TablePage& KeyTable() { return kKeyTable; }

// A cleared bit means checked.
bool KeyHoldChecked(const RadioImage& image) { return GetBits(Key(image), key::HoldOff) == 0; }
bool KeyScanSelectorChecked(const RadioImage& image) { return GetBits(Key(image), key::ScanSelectorOff) == 0; }

// The rules are checked in this order. Reserved is never offered. Key Lock (3) is offered only for
// the held press, and 5, 10 and 18 only for the short press. Scan is offered only while the
// selector is unchecked, and every other code in both columns. For example, code 10 in column 2
// gives false.
bool KeyFunctionOffered(const RadioImage& image, int column, int code) {
  if (column != kKeyFirstFunction && column != kKeySecondFunction) return false;
  if (code == key_function::kReserved) return false;
  if (code == kSecondOnly) return column == kKeySecondFunction;
  if (In(kFirstOnly, code)) return column == kKeyFirstFunction;
  if (code == key_function::kScan) return !KeyScanSelectorChecked(image);
  return true;
}

// A Reserved held press (31) locks the short press and keeps the hold time editable even with Hold
// unchecked. The held press is editable only with Hold checked and a short press outside
// kMomentaryFunctions, so a short press of 18 makes it read-only.
bool KeyCellEditable(const RadioImage& image, int column) {
  switch (column) {
    case kKeyFirstFunction: return Second(image) != key_function::kReserved;
    case kKeySecondFunction: return KeyHoldChecked(image) && !In(kMomentaryFunctions, First(image));
    case kKeyHoldTime: return KeyHoldChecked(image) || Second(image) == key_function::kReserved;
    default: return false;
  }
}

StoreResult SpinKeyHoldTime(RadioImage& image, std::string_view text, int direction) {
  if (!KeyCellEditable(image, kKeyHoldTime)) return NotEditable();
  // The text is committed first so that a typed but unstored value becomes the base of the step.
  CommitHoldTime(image, text);
  SetHoldTimeMs(image, StepValue(HoldTimeMs(image), kHoldTimeMaxMs, kHoldTimeMinMs, kHoldTimeStepMs, direction));
  return Stored();
}

// Clearing the short press through ChooseFirst also clears the held press and resets the hold
// time. If both presses held the code, the second test then finds 255 and does nothing more.
void RemoveKeyFunction(RadioImage& image, int code) {
  if (code == key_function::kNone) return;  // "no function" is nothing to remove
  if (First(image) == code) ChooseFirst(image, key_function::kNone);
  if (Second(image) == code) ChooseSecond(image, key_function::kNone);
}

bool KeyHasFunction(const RadioImage& image, int code) { return First(image) == code || Second(image) == code; }

}  // namespace qrt
