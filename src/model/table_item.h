#pragma once
// The grid editors' columns as data, the counterpart of form_item.h for tables: each
// column's header, cell text, what typing or choosing stores, its choices, when a cell may
// be edited and how its editor takes input. The grid editors, the report and get/set read
// these descriptions; no code outside them tells one column from another.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/form_item.h"
#include "model/frequency.h"
#include "model/radio_image.h"
#include "model/store_result.h"

namespace qrt {

class LangText;

// The kind of a cell's value, which fixes its language-free form (value_form.h).
enum class CellKind : std::uint8_t {
  kText,       // the cell text as it stands
  kFrequency,  // MHz, "446.00625"; empty for none
  kTone,       // any tone: "94.8", "D023N", "off"
  kTableTone,  // a tone that must be an entry of the QT/DQT table
  kOption,     // the slug of the option's English text
  kNumber,     // a number as the cell shows it
};

// The characters a typed cell takes.
enum class CellChars : std::uint8_t {
  kAny,
  kDecimal,  // digits and one decimal point (a frequency)
};

struct TableColumn {
  const char* key = "";  // "rx-frequency"; empty in a table of one column ("tones.N")
  int headerMessage = 0;
  int helpMessage = 0;
  int code = 0;  // handed to the callbacks: which of the table's columns this is
  // The cell text; false when the row has no value here (a missing channel).
  bool (*text)(const RadioImage& image, int row, int code, const LangText& t, std::string& out) = nullptr;
  // Typing or choosing `text` (store_result.h); a refused value leaves the data unchanged.
  StoreResult (*set)(RadioImage& image, int row, int code, std::string_view text, const LangText& t) = nullptr;
  // The drop-down's entries, or nullptr for a typed cell.
  std::vector<std::string> (*choices)(const RadioImage& image, int row, int code, const LangText& t) = nullptr;
  // False for a read-only cell (nullptr: always editable). A row that has no value here
  // (a missing channel) is not editable either, but for the column whose value creates it.
  bool (*editable)(const RadioImage& image, int row, int code) = nullptr;
  CellKind kind = CellKind::kText;
  // kOption: the options with their stored values and English texts.
  std::span<const ItemOption> options;
  // kOption: the stored option value; kTone and kTableTone: the tone code. -1 when the row
  // has no value here.
  int (*stored)(const RadioImage& image, int row, int code) = nullptr;
  // kFrequency: the cell's four frequency bytes; nullptr when the row has no value here.
  const std::uint8_t* (*frequency)(const RadioImage& image, int row, int code) = nullptr;
  // kFrequency: `set` for a frequency parsed already, so that a value given as text is
  // parsed once (nullptr: the text goes to `set`).
  StoreResult (*setFrequency)(RadioImage& image, int row, int code, const Frequency& frequency) = nullptr;
  // kTableTone: the QT/DQT table entry (1-38) the row refers to, else 0. A table may hold a
  // tone twice; a value naming the tone of this entry keeps it.
  int (*tableEntry)(const RadioImage& image, int row, int code) = nullptr;
  // The cell's editor: typing beside the drop-down's entries, the characters typing takes,
  // and at most how many (0: no limit).
  bool typedOrChosen = false;
  CellChars chars = CellChars::kAny;
  int maxLength = 0;
  // The value as the radio stores it (value_form.h's raw form, `rawDigits` hex digits), for
  // a listing that must rebuild the same bytes where the cell's text cannot: corrupt
  // digits, a value outside the range, a value another setting greys. storeRaw writes it
  // as it stands, without the grid's rules and side effects: kOk, kNotEditable when the row
  // cannot hold it (a missing channel), kRefused for a value the field cannot hold.
  // nullptr: the cell has no raw form.
  std::uint32_t (*rawValue)(const RadioImage& image, int row, int code) = nullptr;
  ModelResult (*storeRaw)(RadioImage& image, int row, int code, std::uint32_t value) = nullptr;
  // What typing stores in the cell while another setting greys it, for a listing that
  // brings back the value set before: the value alone, without the grid's side effects.
  // nullptr: a greyed cell takes nothing.
  StoreResult (*setGreyed)(RadioImage& image, int row, int code, std::string_view text, const LangText& t) = nullptr;
  int rawDigits = 0;
};

enum class TableKeys {
  kPerRow,     // "channels.3.rx-frequency", or "tones.3" for a column without key
  kSingleRow,  // "key.first-function": the table has one data row
};

struct TablePage {
  const char* section;
  int titleMessage;
  int rows;
  TableKeys keys;
  std::span<const TableColumn> columns;
};

// The key of a cell (row 0-based).
std::string CellKey(const TablePage& page, int row, const TableColumn& column);
// The cell text, empty when the row has no value there.
std::string CellText(const RadioImage& image, const TablePage& page, int row, const TableColumn& column,
                     const LangText& t);

// The language-free form of the cell's value (empty when the row has none there).
std::string CellValue(const RadioImage& image, int row, const TableColumn& column);
// Takes a value form, or what the cell shows in the language in force, without blanks at
// either end (TrimValue), as the column's `set` does (its result). A tone that is no entry of the QT/DQT table is
// refused with msg::kToneNotInTable, anything else no editor could produce with msg::kItemBadValue.
StoreResult SetCellFromValue(RadioImage& image, int row, const TableColumn& column, std::string_view value,
                             const LangText& t);

}  // namespace qrt
