#pragma once
// The table of user-visible texts, read from a language file and looked up by an
// eight-digit message number.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "lang/lang_result.h"

namespace qrt {

// Values the header of a language file sets (defaults as before each load).
struct LangHeader {
  std::string dialogFont;  // empty in the file gives "Arial"
  int dialogFontSize = 14;
  double gridFontSize = 8.0;
  std::string fixedFont = "Courier";
  std::string fixedFontAlt = "Courier New";
  int fixedFontSize = 13;
  std::string helpFile;
  std::string advancedHelpFile;
  std::string displayName;
};

class LangText {
 public:
  // The message number of a failed Load, for its LoadErrorText.
  int ErrorMessage() const;

  // Folders searched in order for a bare file name (the program's data folder first). A
  // name with a "/" is used as it stands. When the search fails, the folder of the last
  // successful search is tried.
  void SetSearchPath(std::vector<std::string> dirs);
  const std::vector<std::string>& SearchPath() const { return searchPath_; }
  // Loads a file: kOk, kNotFound, kCannotOpen, kTooLarge, kDamaged, kQuoteInNumber,
  // kMissingRequired or kNoColumns. A failure may leave the table partly filled (see
  // LangResult).
  LangResult Load(const std::string& fileName, LangHeader& header);
  // What the last Load did (kOk before any).
  LangResult LastLoadResult() const { return error_; }
  // With kMissingRequired: the first required number the file lacks.
  std::int32_t MissingNumber() const { return missing_; }
  const std::string& Path() const { return path_; }

  // Text of a number; 0 stands for 10000001. Empty when unknown, except for the numbers
  // this edition adds (108xxxxx), which fall back to their built-in English text.
  std::string Text(int number) const;
  bool Has(int number) const;

  void SetDebug(bool on) { debug_ = on; }
  bool Debug() const { return debug_; }
  const std::vector<std::string>& Columns() const { return columns_; }
  int SelectedColumn() const { return column_; }
  std::size_t Size() const { return records_.size(); }
  // Writes the table as the debug dump does (Load writes kDumpFile in the current folder
  // when the debug flag is set): kOk, or kCannotWrite.
  LangResult WriteDump(const std::string& dumpPath) const;

 private:
  struct Record {
    std::string key;
    std::vector<std::string> texts;
  };
  std::string Locate(const std::string& fileName);

  std::vector<std::string> searchPath_;
  std::string path_;
  std::string rememberedDir_;
  LangResult error_ = LangResult::kOk;
  std::int32_t missing_ = 0;
  std::vector<std::string> columns_;
  std::string languageKey_;
  std::string fontKey_;
  std::vector<std::string> fontFields_;
  std::map<std::int32_t, Record> records_;
  int column_ = 0;
  bool debug_ = false;
  friend class LangTextLoader;
};

// The built-in language table (code 0-5; other codes give English).
const char* BuiltinLanguageFile(int code);
inline constexpr const char* kEnglishFile = "qrt506M_en.lng";
inline constexpr const char* kDumpFile = "LanguageAnalys.dump";

struct LanguageEntry {
  std::string displayName;
  std::string path;
};
// Every "*.lng" of a folder that loads without error, at most 20, in file-name order.
std::vector<LanguageEntry> ListLanguageFiles(const std::string& dir);

// Every message number a language file must define.
std::span<const std::int32_t> RequiredNumbers();
// Built-in English text of a number this edition adds (108xxxxx), or nullptr.
const char* BuiltinText(std::int32_t number);
std::span<const std::int32_t> BuiltinNumbers();

// The message box text for a failed Load of `t` (its LastLoadResult): the standard sentence and
// a line that says which file and what was wrong.
std::string LoadErrorText(const LangText& t, const std::string& fileName);

}  // namespace qrt
