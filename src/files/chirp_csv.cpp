#include "files/chirp_csv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_values.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model/frequency.h"
#include "model/item_access.h"
#include "model/table_item.h"
#include "model/tone_table.h"
#include "model/value_form.h"
#include "util/text.h"

namespace qrt {
namespace {

constexpr std::array<const char*, 21> kColumns{
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// The channel columns that travel in the comment, by their keys.
constexpr std::array<const char*, 2> kCommentKeys{"busy-channel-lockout", "vox"};

// A field as CHIRP's writer quotes it: only when it holds a separator, quote or line end.
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

struct Record {
  int line = 0;  // where the record starts
  std::vector<std::string> fields;
};

// RFC 4180 records; a quoted field may hold separators and line ends. A quote that never
// closes would take the rest of the file into one field: `openQuoteLine` is then the line
// where it opened (else 0), and the records are no channel list to take.
std::vector<Record> ParseCsv(std::string_view text, int& openQuoteLine) {
  openQuoteLine = 0;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Record> out;
  Record rec{1, {}};
  std::string field;
  int line = 1;
  // A quote opens a quoted field only as its first character; elsewhere (`5" whip`) it is
  // an ordinary character, as every CSV reader takes it.
  bool quoted = false, any = false, wasQuoted = false;
  auto endField = [&] {
    rec.fields.push_back(field);
    field.clear();
    wasQuoted = false;
  };
  auto endRecord = [&] {
    endField();
    if (any) out.push_back(std::move(rec));
    rec = Record{line, {}};
    any = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        // A line end inside quotes is still one of the file's lines, whichever its form.
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) ++line;
        field += c;
      }
      continue;
    }
    if (c == '"' && field.empty() && !wasQuoted) {
      quoted = true;
      openQuoteLine = line;
      wasQuoted = true;
      any = true;
    } else if (c == ',') {
      endField();
      any = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
      endRecord();
    } else {
      field += c;
      if (c != ' ' && c != '\t') any = true;
    }
  }
  endRecord();
  if (!quoted) openQuoteLine = 0;
  return out;
}

const TableColumn* Column(const char* key) {
  for (const TableColumn& c : ChannelTable().columns)
    if (std::string_view(c.key) == key) return &c;
  return nullptr;
}

std::string ChannelKey(int ch, const char* column) { return "channels." + std::to_string(ch + 1) + "." + column; }

std::string Cell(const RadioImage& image, int ch, const char* column) {
  const TableColumn* c = Column(column);
  return c != nullptr ? CellValue(image, ch, *c) : std::string();
}

// The tone codes of the radio's QT/DQT list.
const std::set<std::uint16_t>& OfferedTones() {
  static const std::set<std::uint16_t> codes = [] {
    std::set<std::uint16_t> out;
    for (int i = 1; i < kToneListCount; ++i) out.insert(EncodeTone(ToneListText(i, "-"), "-"));
    return out;
  }();
  return codes;
}

int SetKey(RadioImage& image, const std::string& key, std::string_view text, const LangText& t) {
  ItemRef ref;
  if (!FindItemRef(key, ref)) return msg::kUnknownKey;
  // A row's reasons are shown as messages; a warning is no reason to refuse it.
  const StoreResult r = SetItemText(image, ref, text, t);
  return r.Stored() ? 0 : r.message;
}

// A row checked and ready to apply.
struct Row {
  int line = 0;
  int ch = 0;
  std::string frequency;
  std::uint16_t tone = kNoTone;
  bool scan = true;
  bool named = false;  // the file gives the channel a name, which the radio cannot keep
  std::vector<std::pair<const char*, std::string>> settings;  // comment: column key, text
};

class Importer {
 public:
  Importer(const LangText& t, const RadioImage& image) : t_(t), image_(image) {}

  // Checks one record; false with every reason why the row cannot be taken, a frequency
  // outside the band first. `location` is the row's location, or empty to take the file's.
  bool Check(const std::map<std::string, std::size_t>& header, const Record& rec, const std::string& renumbered,
             Row& row, std::string& reason) {
    auto field = [&](const char* name) -> std::string {
      const auto it = header.find(Lower(name));
      if (it == header.end() || it->second >= rec.fields.size()) return {};
      return std::string(Trim(rec.fields[it->second]));
    };
    std::vector<std::string> reasons;
    row.line = rec.line;
    row.named = !field("Name").empty();

    row.frequency = field("Frequency");
    Frequency frequency;
    if (ParseFrequency(row.frequency, frequency) != ModelResult::kOk) {
      reasons.push_back(FormatText(t_.Text(msg::kCsvNoFrequency), {EchoedInput(row.frequency)}));
    } else if (!FrequencyInBand(frequency, image_.band)) {
      const BandState& band = image_.band;
      reasons.push_back(
          FormatText(t_.Text(msg::kCsvOutOfBand),
                     {EchoedInput(row.frequency), FormatFixed(band.min, 5) + "-" + FormatFixed(band.max, 5) + " MHz"}));
    }

    const std::string location = renumbered.empty() ? field("Location") : renumbered;
    int n = 0;
    const bool digits = !location.empty() && location.size() <= 4 &&
                        std::all_of(location.begin(), location.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) n = std::stoi(location);
    if (!digits || n < 1 || n > static_cast<int>(kChannelCount)) {
      reasons.push_back(FormatText(t_.Text(msg::kCsvBadLocation), {EchoedInput(location)}));
    } else if (const auto seen = lines_.find(n - 1); seen != lines_.end()) {
      reasons.push_back(FormatText(t_.Text(msg::kCsvLocationTwice), {location, std::to_string(seen->second)}));
    }
    row.ch = n - 1;

    const std::string duplex = field("Duplex");
    const std::string offsetText = field("Offset");
    double offset = 0;
    const bool hasOffset = ParseDecimal(offsetText, offset);
    // A split names the transmit frequency as typed, before any rounding onto the raster.
    double mhz = 0;
    const bool split = duplex == "split" && hasOffset && ParseDecimal(row.frequency, mhz);
    const bool simplex = duplex.empty() || ((duplex == "+" || duplex == "-") && (!hasOffset || offset == 0.0)) ||
                         (split && std::fabs(offset - mhz) < 1e-7);
    if (!simplex)
      reasons.push_back(FormatText(t_.Text(msg::kCsvDuplex), {EchoedInput(duplex), EchoedInput(offsetText)}));
    const std::string mode = field("Mode");
    if (!mode.empty() && mode != "NFM") reasons.push_back(FormatText(t_.Text(msg::kCsvMode), {EchoedInput(mode)}));
    if (std::string why; !CheckTone(field, row, why)) reasons.push_back(why);
    const std::string skip = field("Skip");
    if (!skip.empty() && skip != "S") reasons.push_back(FormatText(t_.Text(msg::kCsvSkip), {EchoedInput(skip)}));
    row.scan = skip.empty();
    ReadComment(field("Comment"), row);

    if (!reasons.empty()) {
      reason.clear();
      for (const std::string& r : reasons) reason += (reason.empty() ? "" : "; ") + r;
      return false;
    }
    lines_[row.ch] = row.line;
    return true;
  }

  // Applies the rows to a copy of the data set. A row whose tone finds no entry in the
  // QT/DQT table is added to `full`; the caller then applies again without it.
  void Apply(const std::vector<Row>& rows, std::vector<CsvRefusal>& refused, std::set<int>& full, RadioImage& out) {
    out = image_;
    std::set<int> taken;
    for (const Row& row : rows) taken.insert(row.ch);
    for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch)
      if (!taken.contains(ch)) SetKey(out, ChannelKey(ch, "rx-frequency"), "", t_);

    std::vector<const Row*> waiting;  // tones not in the table yet
    for (const Row& row : rows) {
      const ImageBytes before = out.working;
      std::string reason;
      if (!ApplyRow(out, row, reason)) {
        out.working = before;
        SetKey(out, ChannelKey(row.ch, "rx-frequency"), "", t_);
        refused.push_back({row.line, reason});
        continue;
      }
      if (row.tone != kNoTone && ToneTablePosition(out, row.tone) == 0) waiting.push_back(&row);
    }
    for (const Row* row : waiting) {
      int position = ToneTablePosition(out, row->tone);
      if (position == 0) position = FreeEntry(out);
      if (position == 0) {
        full.insert(row->line);
        continue;
      }
      const std::string value = ToneValue(row->tone);
      SetKey(out, "tones." + std::to_string(position), value, t_);
      SetKey(out, ChannelKey(row->ch, "qt-dqt"), value, t_);
    }
  }

 private:
  template <typename Field>
  bool CheckTone(const Field& field, Row& row, std::string& reason) {
    const std::string mode = field("Tone");
    if (mode.empty()) return true;
    std::string text;
    if (mode == "TSQL") {
      std::string freq = field("cToneFreq");
      if (freq.empty()) freq = field("rToneFreq");
      double hz = 0;
      text = freq;
      if (ParseDecimal(freq, hz) && hz > 0 && hz < 1000 && std::fabs(hz * 10 - std::round(hz * 10)) < 1e-6)
        row.tone = static_cast<std::uint16_t>(std::lround(hz * 10));
    } else if (mode == "DTCS") {
      const std::string polarity = field("DtcsPolarity");
      if (!polarity.empty() && polarity != "NN" && polarity != "RR") {
        reason = FormatText(t_.Text(msg::kCsvPolarity), {EchoedInput(polarity)});
        return false;
      }
      std::string code = field("DtcsCode");
      if (code.size() < 3) code.insert(0, 3 - code.size(), '0');
      text = "D" + code + (polarity == "RR" ? "I" : "N");
      if (code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '7'; }))
        row.tone = EncodeTone(text, {});
    } else {
      reason = FormatText(t_.Text(msg::kCsvToneMode), {EchoedInput(mode)});
      return false;
    }
    if (row.tone == kNoTone || !OfferedTones().contains(row.tone)) {
      reason = FormatText(t_.Text(msg::kCsvToneNotOffered), {EchoedInput(text)});
      return false;
    }
    return true;
  }

  void ReadComment(const std::string& comment, Row& row) {
    std::string_view rest = comment;
    while (!rest.empty()) {
      const auto semicolon = rest.find(';');
      const std::string_view part = Trim(rest.substr(0, semicolon));
      rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
      const auto eq = part.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string_view key = Trim(part.substr(0, eq));
      for (const char* known : kCommentKeys)
        if (key == known) row.settings.emplace_back(known, std::string(Trim(part.substr(eq + 1))));
    }
  }

  bool ApplyRow(RadioImage& out, const Row& row, std::string& reason) {
    // The frequency was checked as a number already, so only the band refuses it here.
    if (SetKey(out, ChannelKey(row.ch, "rx-frequency"), row.frequency, t_) != 0) {
      const BandState& band = out.band;
      reason =
          FormatText(t_.Text(msg::kCsvOutOfBand),
                     {EchoedInput(row.frequency), FormatFixed(band.min, 5) + "-" + FormatFixed(band.max, 5) + " MHz"});
      return false;
    }
    // A tone missing from the table is given its entry once every row is in. A channel
    // that refers to an entry holding its tone keeps it, where the table holds it twice.
    const bool inTable = ToneTablePosition(out, row.tone) != 0;
    SetKey(out, ChannelKey(row.ch, "qt-dqt"), inTable ? ToneValue(row.tone) : std::string(kOffValue), t_);
    SetKey(out, ChannelKey(row.ch, "scan-add"), row.scan ? "yes" : "no", t_);
    for (const auto& [key, text] : row.settings) {
      const int refused = SetKey(out, ChannelKey(row.ch, key), text, t_);
      // A channel's VOX is kept as the list brings it, though the radio-wide VOX function
      // is off (the editor then offers only "disabled"): the radio holds it so.
      if (refused != 0 && std::string_view(key) == "vox" && MeansEnabled(text) &&
          SetChannelVox(out, row.ch, true) == ModelResult::kOk)
        continue;
      if (refused != 0) {
        const std::string shown = EchoedInput(text);
        std::string why = FormatText(t_.Text(refused), {shown, ChannelKey(row.ch, key)});
        // The editor's text says that nothing was changed; the import goes on with the other
        // rows, so the row's reason leaves that out.
        const std::string unchanged = " " + t_.Text(msg::kNothingChanged);
        if (why.ends_with(unchanged)) why.resize(why.size() - unchanged.size());
        reason = FormatText(t_.Text(msg::kCsvSetting), {std::string(key) + "=" + shown, why});
        return false;
      }
    }
    return true;
  }

  // An entry that holds no tone, else the last one no channel refers to; 0 if none.
  static int FreeEntry(const RadioImage& image) {
    const int entries = static_cast<int>(kToneTableEntries);
    for (int p = 1; p <= entries; ++p)
      if (ToneEntry(image, p) == kNoTone) return p;
    for (int p = entries; p >= 1; --p) {
      bool used = false;
      for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch)
        used = used || (ChannelExists(image, ch) && ToneIndex(ChannelRecord(image, ch)) == p);
      if (!used) return p;
    }
    return 0;
  }

  bool MeansEnabled(std::string_view text) const {
    const ItemOption& on = ChannelColumn(kChVox)->options.front();
    return OptionMatches(on, text) || Trim(text) == Trim(OptionText(on, t_)) || Trim(text) == "1";
  }

  const LangText& t_;
  const RadioImage& image_;
  std::map<int, int> lines_;  // location -> line of the row that took it
};

}  // namespace

std::span<const char* const> ChirpColumns() { return kColumns; }

std::string ExportChannelsCsv(const RadioImage& image, [[maybe_unused]] const LangText& t) {
  std::string out;
  for (std::size_t i = 0; i < kColumns.size(); ++i) out += (i > 0 ? "," : "") + std::string(kColumns[i]);
  out += "\r\n";
  const std::string noTone(kOffValue);
  const TableColumn& rx = *Column("rx-frequency");
  const TableColumn& scan = *Column("scan-add");
  for (int ch = 0; ch < static_cast<int>(kChannelCount); ++ch) {
    if (!ChannelExists(image, ch)) continue;
    // None, corrupt digits and 0 are no frequency, whose raster is 5 kHz.
    Frequency frequency;
    const bool read = ReadFrequency(rx.frequency(image, ch, rx.code), frequency) == ModelResult::kOk;
    if (!read) frequency = Frequency{};
    const bool raster6250 = read && frequency.units != 0 && frequency.step == StepCode::k6250;

    std::string tone, rTone = "88.5", cTone = "88.5", dtcs = "023", polarity = "NN";
    std::uint16_t code = kNoTone;
    int entry = 0;
    if (!ParseTableToneValue(Cell(image, ch, "qt-dqt"), entry, code)) code = kNoTone;
    if (code != kNoTone && (code & 0x2000) == 0) {
      tone = "TSQL";
      rTone = cTone = FormatTone(code, noTone);
    } else if (code != kNoTone) {
      const std::string text = FormatTone(code, noTone);  // "D132N"
      tone = "DTCS";
      dtcs = text.substr(1, 3);
      polarity = text[4] == 'I' ? "RR" : "NN";
    }
    std::string comment;
    for (const char* key : kCommentKeys) {
      if (!comment.empty()) comment += "; ";
      comment += std::string(key) + "=" + Cell(image, ch, key);
    }
    const std::vector<std::string> row{std::to_string(ch + 1),
                                       "",
                                       FormatMhz(frequency, 6),
                                       "",
                                       "0.000000",
                                       tone,
                                       rTone,
                                       cTone,
                                       dtcs,
                                       polarity,
                                       dtcs,
                                       "Tone->Tone",
                                       "NFM",
                                       raster6250 ? "6.25" : "5.00",
                                       scan.stored(image, ch, scan.code) == 1 ? "" : "S",
                                       "",
                                       comment,
                                       "",
                                       "",
                                       "",
                                       ""};
    for (std::size_t i = 0; i < row.size(); ++i) out += (i > 0 ? "," : "") + CsvField(row[i]);
    out += "\r\n";
  }
  return out;
}

CsvImport ImportChannelsCsv(const RadioImage& image, std::string_view text, const LangText& t, bool renumber) {
  CsvImport result;
  result.image = image;
  int openQuoteLine = 0;
  const std::vector<Record> records = ParseCsv(text, openQuoteLine);
  if (openQuoteLine != 0) {
    result.status = kFileOpenQuote;
    result.openQuoteLine = openQuoteLine;
    return result;
  }
  std::map<std::string, std::size_t> header;
  if (!records.empty())
    for (std::size_t i = 0; i < records[0].fields.size(); ++i) header.emplace(Lower(Trim(records[0].fields[i])), i);
  if (!header.contains("location") || !header.contains("frequency")) {
    result.status = kFileNotChannelList;
    return result;
  }

  Importer importer(t, image);
  std::vector<Row> rows;
  std::vector<CsvRefusal> refused;
  int taken = 0;  // rows with a value, in file order
  for (std::size_t i = 1; i < records.size(); ++i) {
    const std::vector<std::string>& fields = records[i].fields;
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return Trim(f).empty(); })) continue;
    ++taken;
    if (!renumber && header.contains("location")) {
      const std::size_t at = header.at("location");
      if (at < fields.size() && Trim(fields[at]) == "0") result.zeroBased = true;
    }
    Row row;
    std::string reason;
    if (importer.Check(header, records[i], renumber ? std::to_string(taken) : std::string(), row, reason))
      rows.push_back(std::move(row));
    else
      refused.push_back({records[i].line, std::move(reason)});
  }

  std::set<int> full;
  std::vector<CsvRefusal> applyRefused;
  importer.Apply(rows, applyRefused, full, result.image);
  if (!full.empty()) {
    // Those rows go; the others then find the same entries as before.
    for (const Row& row : rows)
      if (full.contains(row.line))
        refused.push_back({row.line, FormatText(t.Text(msg::kCsvToneTableFull), {FormatTone(row.tone, {})})});
    std::erase_if(rows, [&](const Row& row) { return full.contains(row.line); });
    applyRefused.clear();
    std::set<int> again;
    importer.Apply(rows, applyRefused, again, result.image);
  }
  refused.insert(refused.end(), applyRefused.begin(), applyRefused.end());
  std::sort(refused.begin(), refused.end(), [](const CsvRefusal& a, const CsvRefusal& b) { return a.line < b.line; });
  result.channels = static_cast<int>(rows.size() - applyRefused.size());
  for (const Row& row : rows)
    if (row.named &&
        std::none_of(applyRefused.begin(), applyRefused.end(), [&](const CsvRefusal& r) { return r.line == row.line; }))
      ++result.namesDropped;
  result.refused = std::move(refused);
  return result;
}

std::string RefusalText(const CsvRefusal& r, const LangText& t) {
  return FormatText(t.Text(msg::kCsvRowRefused), {std::to_string(r.line), r.reason});
}

std::vector<std::string> RefusalListing(std::span<const CsvRefusal> refused, const LangText& t) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < refused.size() && i < kRefusalsListed; ++i) lines.push_back(RefusalText(refused[i], t));
  if (refused.size() > kRefusalsListed)
    lines.push_back(FormatText(t.Text(msg::kCsvMoreRefused), {std::to_string(refused.size() - kRefusalsListed)}));
  return lines;
}

}  // namespace qrt
