// The shipped language files and the language list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "lang/lang_text.h"
#include "lang/msg_common.h"
#include "lang/msg_lang.h"
#include "lang_test_util.h"

namespace qrt {
namespace {

using testing::Header;
using testing::ReadAll;
using testing::RequiredRecords;
using testing::ScratchDir;

const std::string kLangDir = QRT_SOURCE_DATA_DIR "/lang";

int CountPlaceholders(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    if (s[i + 1] == 's' || s[i + 1] == 'd' || s[i + 1] == 'i') ++n;
    ++i;  // "%%" and the placeholder letter are consumed
  }
  return n;
}

// Records start with "^#" at the start of a line; a stray bare LF would join two records
// into one and lose the second.
std::size_t CountRecordLines(const std::string& bytes) {
  std::size_t n = bytes.starts_with("^#") ? 1 : 0;
  for (std::size_t p = bytes.find("\n^#"); p != std::string::npos; p = bytes.find("\n^#", p + 1)) ++n;
  return n;
}

struct Shipped {
  const char* file;
  const char* displayName;
  const char* helpFile;
};

class ShippedLanguage : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedLanguage, LoadsAndDefinesEveryNeededNumber) {
  const Shipped s = GetParam();
  LangText t;
  LangHeader h;
  t.SetSearchPath({kLangDir});
  ASSERT_EQ(t.Load(s.file, h), LangResult::kOk) << LoadErrorText(t, s.file);
  EXPECT_EQ(h.displayName, s.displayName);
  EXPECT_EQ(h.helpFile, s.helpFile);
  EXPECT_EQ(h.advancedHelpFile, "");
  EXPECT_EQ(t.Columns(), std::vector<std::string>{s.file});
  for (const std::int32_t n : RequiredNumbers()) {
    EXPECT_TRUE(t.Has(n)) << n;
    if (n != msg::kBlankText && n != msg::kEmptyText) {
      EXPECT_FALSE(t.Text(n).empty()) << n;
    }
  }
  for (const std::int32_t n : BuiltinNumbers()) {
    EXPECT_TRUE(t.Has(n)) << "added text " << n << " is missing: add it, translated, to both shipped files";
    EXPECT_EQ(CountPlaceholders(t.Text(n)), CountPlaceholders(BuiltinText(n))) << n;
  }
  const std::string bytes = ReadAll(kLangDir + "/" + s.file);
  EXPECT_EQ(CountRecordLines(bytes), t.Size()) << "a record was lost to a line end or a duplicate";
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguage,
                         ::testing::Values(Shipped{"qrt506M_en.lng", "English", "help/en"},
                                           Shipped{"qrt506M_gr.lng", "Deutsch", "help/de"}),
                         [](const auto& row) { return std::string(row.param.file).substr(8, 2); });

TEST(ShippedLanguages, TranslationHasTheSameNumbersAndPlaceholders) {
  LangText en, gr;
  LangHeader h;
  en.SetSearchPath({kLangDir});
  gr.SetSearchPath({kLangDir});
  ASSERT_EQ(en.Load("qrt506M_en.lng", h), LangResult::kOk);
  ASSERT_EQ(gr.Load("qrt506M_gr.lng", h), LangResult::kOk);
  EXPECT_EQ(en.Size(), gr.Size());
  // Every number of one file is in the other, with as many placeholders.
  const std::string enBytes = ReadAll(kLangDir + "/qrt506M_en.lng");
  for (std::size_t p = enBytes.find("^#"); p != std::string::npos; p = enBytes.find("^#", p + 1)) {
    const int n = std::stoi(enBytes.substr(p + 2, 8));
    EXPECT_TRUE(gr.Has(n)) << n;
    EXPECT_EQ(CountPlaceholders(en.Text(n)), CountPlaceholders(gr.Text(n))) << n;
  }
}

// The program shows and takes decimal numbers with a point in every language ("12.5 kHz",
// "446.00625"): a text of the language file that wrote "12,5" would stand beside fields
// that show "12.5". A comma between digits is a decimal comma unless three digits follow
// (a thousands separator, which no text here needs).
TEST(ShippedLanguages, DecimalNumbersUseThePointAsTheFieldsDo) {
  for (const char* file : {"qrt506M_en.lng", "qrt506M_gr.lng"}) {
    LangText t;
    LangHeader h;
    t.SetSearchPath({kLangDir});
    ASSERT_EQ(t.Load(file, h), LangResult::kOk);
    const std::string bytes = ReadAll(kLangDir + "/" + file);
    for (std::size_t p = bytes.find("^#"); p != std::string::npos; p = bytes.find("^#", p + 1)) {
      const int n = std::stoi(bytes.substr(p + 2, 8));
      const std::string text = t.Text(n);
      for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != ',' || !std::isdigit(static_cast<unsigned char>(text[i - 1])) ||
            !std::isdigit(static_cast<unsigned char>(text[i + 1])))
          continue;
        const bool thousands = i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
                               std::isdigit(static_cast<unsigned char>(text[i + 3])) &&
                               (i + 4 == text.size() || !std::isdigit(static_cast<unsigned char>(text[i + 4])));
        EXPECT_TRUE(thousands) << file << " " << n << ": " << text;
      }
    }
  }
}

// One word for one thing in the German file: the editors, the dialogs and the help pages
// name a setting alike.
TEST(ShippedLanguages, GermanNamesEachThingOneWay) {
  const std::string bytes = ReadAll(kLangDir + "/qrt506M_gr.lng");
  for (const char* other : {"Batteriewarnspannung", "Belegtsperre", "Kanalinformation,", "Kanalinformation\r"})
    EXPECT_EQ(bytes.find(other), std::string::npos) << other;
}

TEST(LanguageList, ShipsBothLanguages) {
  const auto list = ListLanguageFiles(kLangDir);
  std::vector<std::string> names;
  names.reserve(list.size());
  for (const auto& e : list) names.push_back(e.displayName);
  EXPECT_NE(std::find(names.begin(), names.end(), "English"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Deutsch"), names.end());
}

TEST(LanguageList, OnlyLoadableLngFilesAtMostTwenty) {
  ScratchDir dir;
  const std::string valid = Header() + RequiredRecords();
  for (int i = 0; i < 22; ++i) {
    const std::string name = "lang" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".lng";
    std::string body = valid;
    body.replace(body.find("*DispLanguage,Test"), 18, "*DispLanguage,L" + std::to_string(i));
    dir.Write(name, body);
  }
  dir.Write("aa_broken.lng", Header() + RequiredRecords({msg::kEmptyText}));
  dir.Write("aa_text.txt", valid);
  dir.Write("aa_UPPER.LNG", valid);
  std::filesystem::create_directory(dir.File("aa_folder.lng"));

  const auto list = ListLanguageFiles(dir.Path());
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list[0].displayName, "Test");
  EXPECT_EQ(list[0].path, dir.File("aa_UPPER.LNG"));
  EXPECT_EQ(list[1].displayName, "L0");
  EXPECT_EQ(list[1].path, dir.File("lang00.lng"));
  EXPECT_EQ(list[19].displayName, "L18");
}

TEST(LanguageList, MissingFolderGivesEmptyList) { EXPECT_TRUE(ListLanguageFiles("/nonexistent/qrt/lang").empty()); }

}  // namespace
}  // namespace qrt
