#include "files/chirp_csv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "files_test_util.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/item_access.h"
#include "model/tone_table.h"

namespace qrt {
namespace {

RadioImage NewDataSet() { return testing::FreshImage(); }

std::string Get(const RadioImage& image, const std::string& key) {
  ItemRef ref;
  EXPECT_TRUE(FindItemRef(key, ref)) << key;
  return GetItemText(image, ref, testing::ShippedEnglish());
}

void Set(RadioImage& image, const std::string& key, const std::string& value) {
  ItemRef ref;
  ASSERT_TRUE(FindItemRef(key, ref)) << key;
  ASSERT_TRUE(SetItemText(image, ref, value, testing::ShippedEnglish()).Stored()) << key << "=" << value;
}

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(QRT_TEST_DATA_DIR) + "/files/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A data set with everything the CSV carries changed from the defaults: a QT and an
// inverted DQT tone that a new data set's QT/DQT table lacks, a frequency off the fixed
// channels, a channel left out of scanning, busy lockout, VOX and a deleted channel.
RadioImage EditedDataSet() {
  RadioImage image = NewDataSet();
  Set(image, "features.vox-function", "1");
  Set(image, "tones.3", "203.5");
  Set(image, "channels.2.qt-dqt", "(03) 203.5");
  Set(image, "tones.1", "D245I");
  Set(image, "channels.5.qt-dqt", "(01) D245I");
  Set(image, "channels.4.rx-frequency", "446.005");
  Set(image, "channels.4.scan-add", "No");
  Set(image, "channels.6.busy-channel-lockout", "Optional Signalling");
  Set(image, "channels.7.vox", "Disabled");  // the radio-wide switch turned every channel's on
  Set(image, "channels.8.qt-dqt", "(00) None");
  Set(image, "channels.9.rx-frequency", "");
  return image;
}

TEST(ChirpCsv, ExportedListComesBackUnchanged) {
  const RadioImage edited = EditedDataSet();
  const std::string csv = ExportChannelsCsv(edited, testing::ShippedEnglish());

  // Into the data set it came from: not one byte changes.
  const CsvImport same = ImportChannelsCsv(edited, csv, testing::ShippedEnglish());
  ASSERT_EQ(same.status, kFileOk);
  EXPECT_TRUE(same.refused.empty()) << RefusalText(same.refused.front(), testing::ShippedEnglish());
  EXPECT_EQ(same.channels, 15);
  EXPECT_TRUE(same.image.working == edited.working);

  // Into another data set (VOX on, so that VOX may be set): the same list comes out.
  RadioImage other = NewDataSet();
  Set(other, "features.vox-function", "1");
  const CsvImport moved = ImportChannelsCsv(other, csv, testing::ShippedEnglish());
  ASSERT_TRUE(moved.refused.empty()) << RefusalText(moved.refused.front(), testing::ShippedEnglish());
  EXPECT_EQ(ExportChannelsCsv(moved.image, testing::ShippedEnglish()), csv);
  EXPECT_FALSE(ChannelExists(moved.image, 8));
}

TEST(ChirpCsv, ExportWritesChirpsColumnsAndValues) {
  const std::string csv = ExportChannelsCsv(EditedDataSet(), testing::ShippedEnglish());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = csv.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(csv.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 16u);  // the header and 15 channels; the deleted one is left out
  EXPECT_EQ(lines[0],
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE");
  EXPECT_EQ(lines[2],
            "2,,446.093750,,0.000000,TSQL,203.5,203.5,023,NN,023,Tone->Tone,NFM,6.25,,,busy-channel-lockout=no; "
            "vox=enabled,,,,");
  EXPECT_EQ(lines[4],
            "4,,446.005000,,0.000000,TSQL,79.7,79.7,023,NN,023,Tone->Tone,NFM,5.00,S,,busy-channel-lockout=no; "
            "vox=enabled,,,,");
  EXPECT_EQ(lines[5],
            "5,,446.043750,,0.000000,DTCS,88.5,88.5,245,RR,245,Tone->Tone,NFM,6.25,,,busy-channel-lockout=no; "
            "vox=enabled,,,,");
  EXPECT_EQ(lines[8],
            "8,,446.056250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,,busy-channel-lockout=no; "
            "vox=enabled,,,,");
  EXPECT_EQ(lines[9].substr(0, 2), "10");
}

// Bytes a data file from the field may hold: the frequency column writes the stored value
// and the raster the editors would put it on; digits that are no frequency are written as
// none, including those whose hexadecimal digits read as an exponent ("446.00E12").
TEST(ChirpCsv, ExportWritesStoredFrequenciesAsTheyStandAndCorruptDigitsAsNone) {
  struct Case {
    const char* raw;
    const char* columns;  // Frequency .. TStep
  };
  const Case cases[] = {
      {"raw:26066044", "446.006260,,0.000000,TSQL,94.8,94.8,023,NN,023,Tone->Tone,NFM,5.00"},
      {"raw:01250000", "0.025010,,0.000000,TSQL,94.8,94.8,023,NN,023,Tone->Tone,NFM,6.25"},
      {"raw:00000000", "0.000000,,0.000000,TSQL,94.8,94.8,023,NN,023,Tone->Tone,NFM,5.00"},
      {"raw:120E6044", "0.000000,,0.000000,TSQL,94.8,94.8,023,NN,023,Tone->Tone,NFM,5.00"},
  };
  for (const Case& c : cases) {
    RadioImage image = NewDataSet();
    Set(image, "channels.1.rx-frequency", c.raw);
    const std::string csv = ExportChannelsCsv(image, testing::ShippedEnglish());
    const std::size_t row = csv.find("\r\n1,,");
    ASSERT_NE(row, std::string::npos) << c.raw;
    EXPECT_EQ(csv.substr(row + 5, std::string_view(c.columns).size()), c.columns) << c.raw;
  }
}

TEST(ChirpCsv, ProblemRowsAreReportedWithTheirLinesAndTheOthersTaken) {
  const RadioImage before = NewDataSet();
  const CsvImport r = ImportChannelsCsv(before, Fixture("chirp_problem_rows.csv"), testing::ShippedEnglish());
  ASSERT_EQ(r.status, kFileOk);
  const LangText& t = testing::ShippedEnglish();
  const std::map<int, std::string> expected{
      {5, FormatText(t.Text(msg::kCsvToneNotOffered), {"159.8"})},
      {6, FormatText(t.Text(msg::kCsvToneMode), {"Tone"})},
      {7, FormatText(t.Text(msg::kCsvDuplex), {"+", "0.600000"})},
      {8, FormatText(t.Text(msg::kCsvMode), {"FM"})},
      {9, FormatText(t.Text(msg::kCsvPolarity), {"NR"})},
      {10, FormatText(t.Text(msg::kCsvOutOfBand), {"145.500000", "445.60625-446.60625 MHz"})},
      {11, FormatText(t.Text(msg::kCsvLocationTwice), {"2", "3"})},
      {12, FormatText(t.Text(msg::kCsvBadLocation), {"17"})},
  };
  std::map<int, std::string> got;
  for (const CsvRefusal& refusal : r.refused) got[refusal.line] = refusal.reason;
  ASSERT_EQ(got.size(), 8u);
  for (const auto& [line, reason] : expected) EXPECT_EQ(got[line], reason) << "line " << line;
  EXPECT_EQ(RefusalText(r.refused.front(), t), "Line 5: " + expected.at(5));

  EXPECT_TRUE(before.working == NewDataSet().working) << "the data set itself is never changed";
  EXPECT_EQ(r.channels, 5);
  // A channel's VOX comes in as the list has it, though the radio's VOX function is off.
  EXPECT_EQ(Get(r.image, "channels.11.vox"), "Enabled");
  const RadioImage& image = r.image;
  EXPECT_EQ(Get(image, "channels.1.qt-dqt"), "(10) 94.8");  // TSQL takes cToneFreq
  EXPECT_EQ(Get(image, "channels.2.qt-dqt"), "(00) None");
  EXPECT_EQ(Get(image, "channels.2.scan-add"), "No");
  EXPECT_EQ(Get(image, "channels.3.busy-channel-lockout"), "QT/DQT");
  EXPECT_EQ(Get(image, "channels.10.rx-frequency"), "(--) 446.10000");
  // Tones missing from the table took entries no channel used, from the end of the table.
  EXPECT_EQ(Get(image, "channels.3.qt-dqt"), "(38) D245I");
  EXPECT_EQ(Get(image, "channels.10.qt-dqt"), "(37) 203.5");
  EXPECT_EQ(Get(image, "tones.38"), "D245I");
  for (int ch : {4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16})
    EXPECT_FALSE(ChannelExists(image, ch - 1)) << "location " << ch << " is not in the list";
}

TEST(ChirpCsv, ColumnsAreFoundByNameInOlderLayouts) {
  // The 17-column layout of older CHIRP releases, columns moved and one unknown column;
  // quoted fields may hold separators, quotes and line ends.
  const std::string csv =
      "Name,Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,TStep,Skip,"
      "Comment,URCALL,RPT1CALL,Bank\n"
      "\"a, \"\"b\"\"\",3,446.031250,,0.000000,DTCS,88.5,88.5,155,NN,NFM,6.25,,\"two\nlines\",,,x\n"
      "\n"
      "x,5,446.05625,,0,TSQL,88.5,123.0,023,NN,NFM,6.25,,,,,\n"
      "x,99,446.05625,,0,,88.5,88.5,023,NN,NFM,6.25,,,,,\n";
  const CsvImport r = ImportChannelsCsv(NewDataSet(), csv, testing::ShippedEnglish());
  ASSERT_EQ(r.status, kFileOk);
  EXPECT_EQ(r.channels, 2);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0].line, 6) << "line numbers count the lines inside quoted fields";
  EXPECT_EQ(Get(r.image, "channels.3.qt-dqt"), "(28) D155N");
  EXPECT_EQ(Get(r.image, "channels.5.qt-dqt"), "(18) 123.0");
  EXPECT_EQ(Get(r.image, "channels.5.rx-frequency"), "(05) 446.05625");
}

TEST(ChirpCsv, LineNumbersCountALineEndInsideQuotesInEveryForm) {
  for (const std::string eol : {"\n", "\r\n", "\r"}) {
    const std::string csv =
        "Location,Frequency,Comment" + eol + "1,446.00625,\"two" + eol + "lines\"" + eol + "99,446.00625," + eol;
    const CsvImport r = ImportChannelsCsv(NewDataSet(), csv, testing::ShippedEnglish());
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(r.refused[0].line, 4) << (eol == "\r" ? "CR" : eol == "\n" ? "LF" : "CRLF");
  }
}

TEST(ChirpCsv, ARefusalQuotesAHugeFieldCutShort) {
  const std::string huge(500000, '7');
  const std::string csv = "Location,Frequency,Mode\n1," + huge + ",\n2,446.00625," + huge + "\n";
  const CsvImport r = ImportChannelsCsv(NewDataSet(), csv, testing::ShippedEnglish());
  ASSERT_EQ(r.refused.size(), 2u);
  for (const CsvRefusal& refusal : r.refused) {
    EXPECT_LT(refusal.reason.size(), 300u);
    EXPECT_NE(refusal.reason.find(std::string(kEchoLimit, '7') + "\xe2\x80\xa6"), std::string::npos) << refusal.reason;
  }
}

// Channel lists as they come from elsewhere: rows numbered from 0, a quote in a name, an
// empty row, and a row with several faults.
TEST(ChirpCsv, ListsFromElsewhereAreReadAsEveryCsvReaderReadsThem) {
  const std::string csv = Fixture("chirp_zero_based.csv");
  const CsvImport plain = ImportChannelsCsv(NewDataSet(), csv, testing::ShippedEnglish());
  ASSERT_EQ(plain.status, kFileOk);
  EXPECT_TRUE(plain.zeroBased);
  std::map<int, std::string> got;
  for (const CsvRefusal& refusal : plain.refused) got[refusal.line] = refusal.reason;
  EXPECT_EQ(got[2], FormatText(testing::ShippedEnglish().Text(msg::kCsvBadLocation), {"0"}));
  EXPECT_FALSE(got.contains(5)) << "a row of empty cells is skipped: " << got[5];
  // Every reason of a row, the band first.
  EXPECT_EQ(got[7],
            FormatText(testing::ShippedEnglish().Text(msg::kCsvOutOfBand), {"145.500000", "445.60625-446.60625 MHz"}) +
                "; " + FormatText(testing::ShippedEnglish().Text(msg::kCsvMode), {"FM"}) + "; " +
                FormatText(testing::ShippedEnglish().Text(msg::kCsvSkip), {"X"}));
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(plain.channels, 3) << "the rows after a name with a quote are read";

  const CsvImport renumbered = ImportChannelsCsv(NewDataSet(), csv, testing::ShippedEnglish(), true);
  EXPECT_FALSE(renumbered.zeroBased);
  ASSERT_EQ(renumbered.refused.size(), 1u);
  EXPECT_EQ(renumbered.refused[0].line, 7);
  EXPECT_EQ(renumbered.channels, 4);
  EXPECT_EQ(Get(renumbered.image, "channels.1.rx-frequency"), "(01) 446.00625");
  EXPECT_EQ(Get(renumbered.image, "channels.2.rx-frequency"), "(02) 446.01875");
  EXPECT_EQ(Get(renumbered.image, "channels.3.qt-dqt"), "(10) 94.8") << "the row after the quote";
  EXPECT_EQ(Get(renumbered.image, "channels.4.rx-frequency"), "(04) 446.04375");
  EXPECT_FALSE(ChannelExists(renumbered.image, 4)) << "the refused row takes no location";
}

// A list written under one language file is read under the other unchanged, also when the
// QT/DQT table holds a tone twice and a channel's VOX is on while the radio's is off.
TEST(ChirpCsv, AListTravelsBetweenLanguagesByteForByte) {
  LangText german;
  LangHeader header;
  ASSERT_EQ(german.Load(QRT_SOURCE_DATA_DIR "/lang/qrt506M_gr.lng", header), LangResult::kOk);
  RadioImage image = EditedDataSet();
  Set(image, "tones.20", "94.8");  // entry 10 holds it too
  Set(image, "channels.3.qt-dqt", "(20) 94.8");
  Set(image, "features.vox-function", "off");
  ASSERT_EQ(SetChannelVox(image, 2, true), ModelResult::kOk);
  const std::string csv = ExportChannelsCsv(image, german);
  EXPECT_EQ(csv, ExportChannelsCsv(image, testing::ShippedEnglish()));
  for (const LangText* t : {static_cast<const LangText*>(&german), &testing::ShippedEnglish()}) {
    const CsvImport back = ImportChannelsCsv(image, csv, *t);
    EXPECT_TRUE(back.refused.empty()) << RefusalText(back.refused.front(), *t);
    EXPECT_EQ(back.image.working, image.working);
  }
}

TEST(ChirpCsv, AFileWithoutLocationAndFrequencyColumnsIsNoChannelList) {
  for (const char* text : {"", "a,b,c\n1,2,3\n", "Location,Name\n1,x\n"}) {
    const CsvImport r = ImportChannelsCsv(NewDataSet(), text, testing::ShippedEnglish());
    EXPECT_EQ(r.status, kFileNotChannelList) << text;
    EXPECT_EQ(r.channels, 0);
  }
}

}  // namespace
}  // namespace qrt
