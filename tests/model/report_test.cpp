/*
 * Tests BuildReport, which turns a RadioImage into titled sections of label/value fields and
 * tables, using the texts of a language table. The tests cover new data sets, deleted or empty
 * entries, unknown model names, embedded message lines and password fields. RenderReportText turns
 * sections into aligned plain text. Titles that read as R-numbers come from the test language
 * table, which gives most message numbers no text.
 */
#include "model/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "lang/lang_text.h"
#include "model/channels.h"
#include "model/data_password.h"
#include "model/layout.h"
#include "model_test_util.h"

namespace qrt {
namespace {

using testing::MakeRecord;
using testing::NewDataSet;
using testing::Texts;

// Returns a static empty section after recording a failure, so a missing title fails the test
// without a crash in the checks that follow.
const ReportSection& Find(const std::vector<ReportSection>& sections, const std::string& title) {
  for (const auto& s : sections)
    if (s.title == title) return s;
  static const ReportSection none;
  ADD_FAILURE() << "no section " << title;
  return none;
}

TEST(Report, NewDataSetShowsEveryAreaWithTheEditorsTexts) {
  const RadioImage image = NewDataSet();
  const auto sections = BuildReport(image, Texts());
  // One section per entry of ReportSections, so no area is left out.
  ASSERT_EQ(sections.size(), ReportSections().size());

  const auto& model = Find(sections, "Model");
  ASSERT_EQ(model.fields.size(), 2u);
  EXPECT_EQ(model.fields[0].second, "MV-5130 [UHF]: E/T V2");
  EXPECT_EQ(model.fields[1].second, "446 MHz");

  const auto& channels = Find(sections, "R10305000").tables.at(0);
  EXPECT_EQ(channels.headings,
            (std::vector<std::string>{"R10301001", "R10305001", "R10305002", "R10305003", "R10305004", "R10305005"}));
  ASSERT_EQ(channels.rows.size(), 16u);
  // A channel row gives its number and then the editor's texts for each column; the on and off
  // check boxes use the test table's texts.
  EXPECT_EQ(channels.rows[0], (std::vector<std::string>{"1", "(01) 446.00625", "(10) 94.8", "Off", "On", "VOX Off"}));
  EXPECT_EQ(channels.rows[15][1], "(05) 446.05625");
  EXPECT_EQ(channels.rows[15][2], "(30) D243N");

  const auto& tones = Find(sections, "R10303200").tables.at(0);
  ASSERT_EQ(tones.rows.size(), 38u);
  EXPECT_EQ(tones.rows[0], (std::vector<std::string>{"1", "67.0"}));
  EXPECT_EQ(tones.rows[37], (std::vector<std::string>{"38", "D723N"}));

  const auto& tests = Find(sections, "R10301000").tables.at(0);
  ASSERT_EQ(tests.rows.size(), 16u);
  EXPECT_EQ(tests.rows[15], (std::vector<std::string>{"16", "446.19375", "446.19375"}));
}

TEST(Report, EmptyEntriesAndMissingChannelsAreMarked) {
  // MakeRecord stores the type low byte first in record bytes 10 and 11.
  const ModelRecord eight = MakeRecord("LMV-5130", 0x1103);
  RadioImage image = NewDataSet(&eight);
  // The index is zero-based: deleting 2 blanks the row numbered 3.
  DeleteChannel(image, 2);
  // Eight 0xFF bytes at offset 8 make the second test pair empty, so its row keeps its number and
  // shows blank cells.
  std::memcpy(image.At(area::TestPairs.offset + 8), "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);
  const auto sections = BuildReport(image, Texts());

  const auto& fixed = Find(sections, "Fixed channel table").tables.at(0);
  ASSERT_EQ(fixed.rows.size(), 16u);
  // With this record the fixed table has entries for its first eight rows, and the remaining rows
  // read None.
  EXPECT_EQ(fixed.rows[7][1], "446.09375");
  EXPECT_EQ(fixed.rows[8][1], "None");
  EXPECT_EQ(fixed.rows[15][1], "None");

  const auto& row = Find(sections, "R10305000").tables.at(0).rows[2];
  EXPECT_EQ(row[0], "3");
  // A deleted channel keeps its row and number, and every other cell is empty.
  for (std::size_t c = 1; c < row.size(); ++c) EXPECT_EQ(row[c], "") << c;

  EXPECT_EQ(Find(sections, "R10301000").tables.at(0).rows[1], (std::vector<std::string>{"2", "", ""}));
}

// After the channels, one section per form editor with every value row as the editor
// formats it (check boxes as their report texts).
TEST(Report, FormEditorsHaveSectionsWithTheirRowsTexts) {
  const RadioImage image = NewDataSet();
  const auto sections = BuildReport(image, Texts());
  ASSERT_GE(sections.size(), 4u);
  // Index 0 holds the Model section, so the channels come right after it.
  EXPECT_EQ(sections[1].title, "R10305000") << "channels come first";
  const auto& features = Find(sections, "R10306000");
  ASSERT_EQ(features.fields.size(), 23u) << "every value row of the features page";
  EXPECT_EQ(features.fields[0], (std::pair<std::string, std::string>{"R10306101", "60"}));
  // A check box is reported with a text from the language table, not as a number.
  EXPECT_EQ(features.fields[1].second, "R10300003") << "Off";
  for (const char* title : {"R10307000", "R10308000"}) EXPECT_FALSE(Find(sections, title).fields.empty()) << title;
  EXPECT_EQ(Find(sections, "R10307000").tables.size(), 1u) << "the key grid";
  // The key grid's one row is named as the editor names it, not numbered.
  const auto& key = Find(sections, "R10307000").tables.at(0);
  // The key grid's heading over the row names is empty, because its one row is named rather than
  // numbered.
  EXPECT_EQ(key.headings.at(0), "");
  ASSERT_EQ(key.rows.size(), 1u);
  EXPECT_EQ(key.rows[0].at(0), "R10307104");
}

// A password is shown only as set or not, in the words of the language file, never its digits.
TEST(Report, PasswordsSayWhetherTheyAreSetInTheLanguageInForce) {
  RadioImage image = NewDataSet();
  // Only the overwrite password is stored, so the read password must report not set while the
  // overwrite one reports set.
  ASSERT_TRUE(StorePassword(image, true, "4711").Stored());
  LangText german;
  LangHeader header;
  // The German language file is loaded from the source data folder, so the section title and the
  // field texts follow that language.
  german.SetSearchPath({QRT_SOURCE_DATA_DIR "/lang"});
  ASSERT_EQ(german.Load("qrt506M_gr.lng", header), LangResult::kOk);
  const auto sections = BuildReport(image, german);
  const auto& passwords = Find(sections, "Datenkennwort");
  ASSERT_EQ(passwords.fields.size(), 2u);
  EXPECT_EQ(passwords.fields[0], (std::pair<std::string, std::string>{"Lesekennwort", "keines"}));
  // The literal is split because a hex escape takes every hex digit after it, and the 'b' that
  // follows would otherwise become part of the escape.
  EXPECT_EQ(passwords.fields[1], (std::pair<std::string, std::string>{"\xc3\x9c"
                                                                      "berschreibkennwort",
                                                                      "gesetzt"}));
}

TEST(Report, AnUnknownModelNameIsShownAsUnknownNotAsAKnownModel) {
  RadioImage image = NewDataSet();
  // The 0x01 byte makes the name unknown, and it is shown as '?' inside the quoted name.
  std::memcpy(image.At(area::ModelRecord.offset), "AB\x01-1234", 8);
  const auto sections = BuildReport(image, Texts());
  const auto& model = Find(sections, "Model");
  ASSERT_FALSE(model.fields.empty());
  EXPECT_EQ(model.fields[0].second, "unknown model \"AB?-1234\"");
}

TEST(Report, EmbeddedLinesStopAtTheirFirstZeroAndShowFullLines) {
  RadioImage image = NewDataSet();
  std::memcpy(image.At(area::EmbeddedMessage.offset), "ABC", 3);
  // Lines are 32 bytes apart; the second one fills all 32 bytes with no zero, so the whole line is
  // shown.
  std::memcpy(image.At(area::EmbeddedMessage.offset + 32), "0123456789ABCDEF0123456789ABCDEF", 32);
  EXPECT_EQ(EmbeddedLineText(image, 0), "ABC");
  EXPECT_EQ(EmbeddedLineText(image, 1), "0123456789ABCDEF0123456789ABCDEF");
  // A control byte inside a line is shown as '?'.
  image.At(area::EmbeddedMessage.offset)[1] = 0x07;
  EXPECT_EQ(EmbeddedLineText(image, 0), "A?C");
  const auto sections = BuildReport(image, Texts());
  const auto& msg = Find(sections, "R10403002");
  ASSERT_EQ(msg.fields.size(), 2u);
  EXPECT_EQ(msg.fields[1].second, "\"0123456789ABCDEF0123456789ABCDEF\"");
}

TEST(Report, TextAlignsEveryTableColumn) {
  ReportSection s;
  s.title = "T";
  s.fields = {{"A", "1"}, {"Long", "2"}};
  s.tables.push_back({{"No", "Value"}, {{"1", "x"}, {"10", "\xC3\xA9t\xC3\xA9"}}});
  const std::string text = RenderReportText({s});
  // Labels are padded to the longest label plus its colon, and columns to their widest entry plus
  // two spaces. Dashes under each heading match the heading's length. The last column gets no
  // trailing padding, and every line under the title is indented two spaces.
  EXPECT_EQ(text,
            "T\n"
            "  A:    1\n"
            "  Long: 2\n"
            "  No  Value\n"
            "  --  -----\n"
            "  1   x\n"
            "  10  \xC3\xA9t\xC3\xA9\n");
}

}  // namespace
}  // namespace qrt
