#include "lang/lang_text.h"

#include <algorithm>
#include <array>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "lang/format.h"
#include "lang/msg_lang.h"
#include "util/file_read.h"
#include "util/path.h"
#include "util/text.h"

namespace qrt {
namespace {

// A language file is a few hundred kilobytes; anything far larger is not one, and reading
// it whole would only waste memory.
constexpr std::size_t kMaxFileSize = std::size_t{16} * 1024 * 1024;

std::string_view TrimLeadingSpace(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimTrailingCr(std::string_view s) {
  while (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  // "/" between names on every system, as the program writes paths.
  return ec ? path : abs.lexically_normal().generic_string();
}

// Splits a record or header line into its comma-separated fields. Double quotes group a
// field (a comma between them belongs to it), a doubled quote inside quotes is one quote,
// and the two characters backslash and t are a TAB.
struct SplitLine {
  std::vector<std::string> fields;
  bool quoteInFirst = false;
};

SplitLine SplitFields(std::string_view s) {
  SplitLine out;
  std::string field;
  bool inQuotes = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      if (out.fields.empty()) out.quoteInFirst = true;
      if (inQuotes && i + 1 < s.size() && s[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        inQuotes = !inQuotes;
      }
    } else if (c == ',' && !inQuotes) {
      out.fields.push_back(std::move(field));
      field.clear();
    } else if (c == '\\' && i + 1 < s.size() && s[i + 1] == 't') {
      field += '\t';
      ++i;
    } else {
      field += c;
    }
  }
  out.fields.push_back(std::move(field));
  return out;
}

// A real number of the header, written with "." as every decimal text of the program is;
// the C library parses with the locale's decimal point, so the "." is turned into it.
double ParseReal(const std::string& value) {
  // The decimal point is read on the one thread that also sets the locale (start-up).
  const lconv* lc = std::localeconv();  // NOLINT(concurrency-mt-unsafe): read on the thread that sets the locale
  const char* point = (lc && lc->decimal_point && *lc->decimal_point) ? lc->decimal_point : ".";
  std::string local;
  for (char c : value) {
    if (c == '.')
      local += point;
    else
      local += c;
  }
  return std::strtod(local.c_str(), nullptr);
}

// The value of a header line: everything after the key, where the key is taken as a set of
// characters stripped from the start, and then any leading commas.
std::string HeaderValue(std::string_view line, std::string_view key) {
  std::size_t i = 0;
  while (i < line.size() && key.find(line[i]) != std::string_view::npos) ++i;
  while (i < line.size() && line[i] == ',') ++i;
  return std::string(line.substr(i));
}

// The message number of a record's first field: "^#" and exactly eight decimal digits.
bool ParseNumber(std::string_view field, std::int32_t& number) {
  if (field.size() != 10 || field.substr(0, 2) != "^#") return false;
  std::int32_t value = 0;
  for (char c : field.substr(2)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  number = value;
  return true;
}

// Header keys, longer of two keys with the same beginning first.
enum class Key {
  kLanguage,
  kFPitchFontSize,
  kFPitchFont,
  kGridFontSize,
  kFontSize,
  kFont,
  kDispLanguage,
  kHelpFile,
  kAdHelpFile
};
struct KeyDef {
  Key key;
  std::string_view text;
  bool mandatory;
};
constexpr std::array<KeyDef, 9> kKeys = {{
    {Key::kLanguage, "*Language", true},
    {Key::kFPitchFontSize, "*FPitchFontSize", false},
    {Key::kFPitchFont, "*FPitchFont", false},
    {Key::kGridFontSize, "*GridFontSize", false},
    {Key::kFontSize, "*FontSize", false},
    {Key::kFont, "*Font", true},
    {Key::kDispLanguage, "*DispLanguage", true},
    {Key::kHelpFile, "*HelpFile", true},
    {Key::kAdHelpFile, "*AdHelpFile", true},
}};

// Iterates over the LF-separated lines of a buffer. `line` excludes the LF; `terminated`
// tells whether the line had one.
class LineReader {
 public:
  explicit LineReader(std::string_view data) : data_(data) {}
  bool Next(std::string_view& line, bool& terminated) {
    if (pos_ >= data_.size()) return false;
    const auto lf = data_.find('\n', pos_);
    if (lf == std::string_view::npos) {
      line = data_.substr(pos_);
      terminated = false;
      pos_ = data_.size();
    } else {
      line = data_.substr(pos_, lf - pos_);
      terminated = true;
      pos_ = lf + 1;
    }
    return true;
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace

class LangTextLoader {
 public:
  LangTextLoader(LangText& t, LangHeader& h) : t_(t), h_(h) {}

  // kOk, or kDamaged when a mandatory header line is missing.
  LangResult HeaderPass(std::string_view data) {
    std::array<bool, kKeys.size()> seen{};
    auto allMandatory = [&] {
      for (std::size_t k = 0; k < kKeys.size(); ++k) {
        if (kKeys[k].mandatory && !seen[k]) return false;
      }
      return true;
    };
    LineReader reader(data);
    std::string_view raw;
    bool terminated = false;
    while (reader.Next(raw, terminated)) {
      const std::string_view line = TrimLeadingSpace(TrimTrailingCr(raw));
      std::size_t k = 0;
      while (k < kKeys.size() && !line.starts_with(kKeys[k].text)) ++k;
      if (k == kKeys.size()) {
        if (allMandatory()) return LangResult::kOk;
        continue;
      }
      seen[k] = true;
      Apply(kKeys[k], line);
    }
    return allMandatory() ? LangResult::kOk : LangResult::kDamaged;
  }

  // kOk, or kQuoteInNumber when a record's number field holds a double quote.
  LangResult RecordPass(std::string_view data) {
    LineReader reader(data);
    std::string_view raw;
    bool terminated = false;
    std::string record;
    while (reader.Next(raw, terminated)) {
      if (!terminated) break;  // a record must end with CR LF; an unfinished one is dropped
      if (raw.empty() || raw.back() != '\r') {
        record.append(raw);
        record += '\n';
        continue;
      }
      record.append(raw);
      const LangResult entered = Enter(TrimLeadingSpace(TrimTrailingCr(record)));
      record.clear();
      if (entered != LangResult::kOk) return entered;
    }
    return LangResult::kOk;
  }

 private:
  void Apply(const KeyDef& def, std::string_view line) {
    const std::string value = HeaderValue(line, def.text);
    switch (def.key) {
      case Key::kLanguage: {
        auto fields = SplitFields(line).fields;
        t_.languageKey_ = fields.front();
        t_.columns_.assign(fields.begin() + 1, fields.end());
        break;
      }
      case Key::kFPitchFontSize:
        if (!value.empty()) {
          const long v = std::strtol(value.c_str(), nullptr, 10);
          h_.fixedFontSize = (v >= 1 && v <= 99) ? static_cast<int>(v) : 13;
        }
        break;
      case Key::kFPitchFont:
        if (value.empty()) {
          h_.fixedFont = "Courier";
        } else {
          h_.fixedFont = value;
          h_.fixedFontAlt = value;
        }
        break;
      case Key::kGridFontSize:
        if (!value.empty()) {
          const double v = ParseReal(value);
          h_.gridFontSize = (v >= 1.0 && v <= 99.99) ? v : 8.0;
        }
        break;
      case Key::kFontSize:
        if (!value.empty()) {
          const long v = std::strtol(value.c_str(), nullptr, 10);
          h_.dialogFontSize = (v >= 1 && v <= 99) ? static_cast<int>(v) : 14;
        }
        break;
      case Key::kFont: {
        h_.dialogFont = value.empty() ? std::string("Arial") : value;
        auto fields = SplitFields(line).fields;
        t_.fontKey_ = fields.front();
        t_.fontFields_.assign(fields.begin() + 1, fields.end());
        break;
      }
      case Key::kDispLanguage: h_.displayName = value; break;
      case Key::kHelpFile: h_.helpFile = value; break;
      case Key::kAdHelpFile: h_.advancedHelpFile = value; break;
    }
  }

  // kOk (a line that is no record is passed over), or kQuoteInNumber.
  LangResult Enter(std::string_view text) {
    if (text.empty() || !text.starts_with("^#")) return LangResult::kOk;
    SplitLine split = SplitFields(text);
    if (split.quoteInFirst) return LangResult::kQuoteInNumber;
    std::int32_t number = 0;
    if (!ParseNumber(split.fields.front(), number)) return LangResult::kOk;
    if (t_.records_.contains(number)) return LangResult::kOk;  // the first occurrence wins
    LangText::Record rec;
    rec.key = std::move(split.fields.front());
    rec.texts.assign(std::make_move_iterator(split.fields.begin() + 1), std::make_move_iterator(split.fields.end()));
    t_.records_.emplace(number, std::move(rec));
    return LangResult::kOk;
  }

  LangText& t_;
  LangHeader& h_;
};

void LangText::SetSearchPath(std::vector<std::string> dirs) { searchPath_ = std::move(dirs); }

std::string LangText::Locate(const std::string& fileName) {
  if (fileName.empty()) return {};
  if (HasFolderPart(fileName)) {
    return PathExists(fileName) ? Absolute(fileName) : std::string();
  }
  for (const auto& dir : searchPath_) {
    const std::string candidate = JoinPath(dir, fileName);
    if (PathExists(candidate)) {
      rememberedDir_ = FolderOf(Absolute(candidate));
      return Absolute(candidate);
    }
  }
  if (!rememberedDir_.empty()) {
    const std::string candidate = JoinPath(rememberedDir_, fileName);
    if (PathExists(candidate)) return Absolute(candidate);
  }
  return {};
}

int LangText::ErrorMessage() const {
  switch (error_) {
    case LangResult::kNotFound: return msg::kLangCannotRead;
    case LangResult::kTooLarge: return msg::kLangTooLarge;
    default: return msg::kLangDamaged;
  }
}

LangResult LangText::Load(const std::string& fileName, LangHeader& header) {
  error_ = LangResult::kOk;
  missing_ = 0;
  const std::string path = Locate(fileName);
  if (path.empty()) return error_ = LangResult::kNotFound;
  path_ = path;

  std::string data;
  const SysResult read = ReadWholeFile(path_, kMaxFileSize, data);
  // A file that cannot be opened leaves the texts in use untouched: a language switch to
  // an unreadable file must not blank every menu and message of the running program.
  if (read == SysResult::kCannotOpen || read == SysResult::kTooLarge)
    return error_ = read == SysResult::kCannotOpen ? LangResult::kCannotOpen : LangResult::kTooLarge;
  records_.clear();
  columns_.clear();
  languageKey_.clear();
  fontKey_.clear();
  fontFields_.clear();
  column_ = 0;
  if (read == SysResult::kEmpty) return error_ = LangResult::kDamaged;

  LangTextLoader loader(*this, header);
  if (const LangResult r = loader.HeaderPass(data); r != LangResult::kOk) return error_ = r;
  if (const LangResult r = loader.RecordPass(data); r != LangResult::kOk) return error_ = r;
  for (const std::int32_t number : RequiredNumbers()) {
    if (!records_.contains(number)) {
      missing_ = number;
      return error_ = LangResult::kMissingRequired;
    }
  }
  // The dump is a translator's aid: the texts are in use whether or not it could be written.
  if (debug_) (void)WriteDump(kDumpFile);

  if (columns_.empty()) return error_ = LangResult::kNoColumns;
  const auto label = std::find(columns_.begin(), columns_.end(), fileName);
  column_ = label == columns_.end() ? 0 : static_cast<int>(label - columns_.begin());
  return LangResult::kOk;
}

LangResult LangText::WriteDump(const std::string& dumpPath) const {
  std::FILE* f = std::fopen(dumpPath.c_str(), "wb");
  if (f == nullptr) return LangResult::kCannotWrite;
  std::string out = languageKey_;
  for (const auto& label : columns_) out += "," + label;
  out += "\r\n";
  out += fontKey_;
  for (const auto& field : fontFields_) out += "," + field;
  out += "\r\n";
  for (const auto& [number, rec] : records_) {
    out += std::to_string(number);
    for (const auto& text : rec.texts) out += "," + text;
    out += "\r\n";
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && written ? LangResult::kOk : LangResult::kCannotWrite;
}

std::string LangText::Text(int number) const {
  if (number == 0) number = 10000001;
  const auto it = records_.find(number);
  if (it == records_.end()) {
    const char* builtin = BuiltinText(number);
    if (builtin == nullptr) return {};
    return debug_ ? "ID:" + std::to_string(number) : std::string(builtin);
  }
  if (debug_) return "ID:" + std::to_string(number);
  const auto& texts = it->second.texts;
  return column_ >= 0 && static_cast<std::size_t>(column_) < texts.size() ? texts[column_] : std::string();
}

bool LangText::Has(int number) const {
  if (number == 0) number = 10000001;
  return records_.contains(number);
}

const char* BuiltinLanguageFile(int code) {
  static constexpr std::array<const char*, 6> kFiles = {"qrt506M_en.lng", "qrt506M_fr.lng", "qrt506M_sp.lng",
                                                        "qrt506M_gr.lng", "qrt506M_it.lng", "qrt506M_du.lng"};
  if (code < 0 || code >= static_cast<int>(kFiles.size())) return kFiles[0];
  return kFiles[code];
}

std::vector<LanguageEntry> ListLanguageFiles(const std::string& dir) {
  constexpr std::size_t kMaxEntries = 20;
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= 4) continue;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (ext != ".lng") continue;
    std::error_code typeEc;
    if (!it->is_regular_file(typeEc)) continue;
    names.push_back(name);
  }
  // Directory order is arbitrary on Linux; sorting keeps the list stable between runs.
  std::sort(names.begin(), names.end());

  std::vector<LanguageEntry> out;
  for (const auto& name : names) {
    if (out.size() == kMaxEntries) break;
    LangText scratch;
    LangHeader header;
    const std::string path = Absolute(JoinPath(dir, name));
    if (scratch.Load(path, header) == LangResult::kOk) out.push_back({header.displayName, path});
  }
  return out;
}

}  // namespace qrt

namespace qrt {

std::string LoadErrorText(const LangText& t, const std::string& fileName) {
  const std::string path = t.Path().empty() ? fileName : t.Path();
  std::string detail;
  switch (t.LastLoadResult()) {
    case LangResult::kNotFound: {
      std::string dirs;
      for (const auto& dir : t.SearchPath()) dirs += (dirs.empty() ? "" : ", ") + dir;
      return t.Text(msg::kLangCannotRead) + "\n\n" + FormatText(t.Text(msg::kLangNotFoundIn), {fileName, dirs});
    }
    case LangResult::kDamaged: detail = FormatText(t.Text(msg::kLangNoHeader), {path}); break;
    case LangResult::kNoColumns: detail = FormatText(t.Text(msg::kLangNoColumn), {path}); break;
    case LangResult::kMissingRequired:
      detail = FormatText(t.Text(msg::kLangLacksNumber), {path, std::to_string(t.MissingNumber())});
      break;
    case LangResult::kCannotOpen: detail = FormatText(t.Text(msg::kLangCannotOpen), {path}); break;
    case LangResult::kQuoteInNumber: detail = FormatText(t.Text(msg::kLangQuoteInNumber), {path}); break;
    case LangResult::kTooLarge: {
      // Not damaged, and nothing to install again: only larger than any language file.
      std::error_code ec;
      const auto size = std::filesystem::file_size(path, ec);
      return FormatText(t.Text(msg::kLangTooLarge),
                        {path, ec ? std::string("?") : std::to_string(size), std::to_string(kMaxFileSize)});
    }
    case LangResult::kOk:
    case LangResult::kCannotWrite:  // a dump's result, never a Load's
      return {};
  }
  return t.Text(msg::kLangDamaged) + "\n\n" + detail;
}

}  // namespace qrt
