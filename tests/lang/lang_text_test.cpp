/*
 * Tests the language-text loader by writing language files byte for byte into a scratch folder and
 * checking what LangText reports. The areas covered are record parsing, header values and their
 * limits, load result codes and error texts, column choice, lookup with built-in fallbacks and
 * debug mode, folder search, the debug dump, and the number tables. Most bodies are built from
 * Header() and RequiredRecords(), so a file is valid unless a case drops or breaks one part.
 * LoadBytes writes the file, points the search path at the scratch folder and loads it by bare
 * name. Several tests check that a failed load keeps the texts loaded before.
 */
#include "lang/lang_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <filesystem>

#include "lang/format.h"
#include "lang_test_util.h"

#include "lang/msg_common.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "lang/msg_lang.h"
#include "lang/msg_menus.h"
#include "portable.h"

namespace qrt {
namespace {

// A number no language file and no built-in text has.
constexpr int kNoSuchNumber = qrt::msg::kHelpPageLast + 1;

using testing::Header;
using testing::ReadAll;
using testing::RequiredRecords;
using testing::ScopedCwd;
using testing::ScratchDir;

// Folder of fixed test files. Its mini.lng gives texts of the form "EN <number>" in its first
// column and "GR <number>" in the column labelled qrt506M_gr.lng, and its own text "Mini override"
// for kLangCannotRead.
const std::string kData = QRT_TEST_DATA_DIR "/lang";

// Loads `bytes` as a file of its own; the loader's verdict is returned and the table kept.
bool LoadBytes(const ScratchDir& dir, LangText& t, const std::string& bytes, LangHeader& h,
               const std::string& name = "test.lng") {
  // Each call overwrites the file of that name, so one ScratchDir can serve every case of a loop.
  dir.Write(name, bytes);
  // Only the scratch folder is searched, so the bare name finds the file just written.
  t.SetSearchPath({dir.Path()});
  // Only kOk counts as success; the exact code stays in LastLoadResult() for the caller to check.
  return t.Load(name, h) == LangResult::kOk;
}

// One row of the record table: the bytes appended after a valid header and all required records,
// and what Has and Text must then report for one number.
struct RecordCase {
  const char* what;
  const char* records;  // raw bytes after the required records
  // The number that is looked up. For a record that must be skipped, it is the number the digits
  // would give; for example, "2000000a" gives 2000000.
  std::int32_t number;
  bool present;
  const char* text;  // expected text of column 0
};

// Together the rows pin down the record grammar. A record starts with "^#" after optional blanks
// and needs exactly eight digits and a comma. Fields split on commas outside quotes, "" is an
// escaped quote and \t is a TAB. Only CR LF, with any number of CRs before the LF, ends a record,
// and a bare LF stays in the text. The first record of a number wins, and a last record with no CR
// LF is dropped.
const RecordCase kRecordCases[] = {
    {"plain", "^#20000001,plain\r\n", 20000001, true, "plain"},
    {"bare LF continues the record and stays in the text", "^#20000002,line one\nline two\r\n", 20000002, true,
     "line one\nline two"},
    {"doubled quote in a quoted field", "^#20000003,\"say \"\"hi\"\"\"\r\n", 20000003, true, "say \"hi\""},
    {"comma inside quotes belongs to the field", "^#20000004,\"a,b\",second\r\n", 20000004, true, "a,b"},
    {"backslash t is a TAB", "^#20000005,a\\tb\\t\r\n", 20000005, true, "a\tb\t"},
    {"first of two records wins", "^#20000006,first\r\n^#20000006,second\r\n", 20000006, true, "first"},
    {"leading white space before the marker", " \t^#20000007,x\r\n", 20000007, true, "x"},
    {"seven-digit number is skipped", "^#2000008,x\r\n", 2000008, false, ""},
    {"nine-digit number is skipped", "^#200000090,x\r\n", 200000090, false, ""},
    {"number with a letter is skipped", "^#2000000a,x\r\n", 2000000, false, ""},
    {"several CRs before the LF", "^#20000012,x\r\r\n", 20000012, true, "x"},
    {"empty text", "^#20000013,\r\n", 20000013, true, ""},
    {"UTF-8 bytes pass unchanged",
     "^#20000014,Gr\xC3\xB6\xC3\x9F"
     "e\r\n",
     20000014, true,
     "Gr\xC3\xB6\xC3\x9F"
     "e"},
    {"a line without the marker is ignored", "20000015,x\r\n#20000015,y\r\n", 20000015, false, ""},
    {"last record without any line end is never entered", "^#20000016,last", 20000016, false, ""},
    {"last record ending in a bare LF is never entered", "^#20000017,last\n", 20000017, false, ""},
};

// Each row gets a fresh LangText but the same file name, so nothing of the previous row stays in
// the table.
TEST(LangTextFormat, RecordsAreReadAsTheFormatSays) {
  ScratchDir dir;
  for (const auto& c : kRecordCases) {
    SCOPED_TRACE(c.what);
    LangText t;
    LangHeader h;
    // On failure the code is printed as an int so the message shows which LangResult was hit.
    ASSERT_TRUE(LoadBytes(dir, t, Header() + RequiredRecords() + c.records, h)) << static_cast<int>(t.LastLoadResult());
    EXPECT_EQ(t.Has(c.number), c.present);
    EXPECT_EQ(t.Text(c.number), c.text);
  }
}

// Checks the continuation rule from the other side: the bare LF in the first record must not
// swallow the "^#" record on the next CR LF line. It also checks that records placed before the
// required ones are read.
TEST(LangTextFormat, RecordAfterAContinuedOneIsStillSeparate) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  ASSERT_TRUE(LoadBytes(dir, t, Header() + "^#20000001,a\nb\r\n^#20000002,c\r\n" + RequiredRecords(), h));
  EXPECT_EQ(t.Text(20000001), "a\nb");
  EXPECT_EQ(t.Text(20000002), "c");
  // The required records after the two test records still read with their R-texts, so parsing did
  // not stop after the continued record.
  EXPECT_EQ(t.Text(msg::kEmptyText), "R10000002");
}

// There are two column labels, and loading under the second label's file name selects column 1. A
// record with only one field is then empty in that column, while a quoted second field is
// unescaped.
TEST(LangTextFormat, RecordWithFewerTextsThanTheColumnIsEmpty) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  const std::string body = Header("one.lng,two.lng") + RequiredRecords() + "^#20000001,only first\r\n" +
                           "^#20000002,first,\"se\"\"cond\"\r\n";
  ASSERT_TRUE(LoadBytes(dir, t, body, h, "two.lng"));
  // SelectedColumn is zero-based, so "two.lng", the second label, is column 1.
  EXPECT_EQ(t.SelectedColumn(), 1);
  EXPECT_EQ(t.Text(20000001), "");
  EXPECT_EQ(t.Text(20000002), "se\"cond");
}

TEST(LangTextErrors, MissingRequiredNumberGivesCode3AndNamesIt) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  // Written with seven digits, the number does not count.
  const std::string body = Header() + RequiredRecords({msg::kNone}) + "^#1030001,None\r\n";
  // RequiredRecords({msg::kNone}) leaves out exactly that number, so the loader must report
  // kMissingRequired and name kNone as MissingNumber.
  EXPECT_FALSE(LoadBytes(dir, t, body, h));
  EXPECT_EQ(t.LastLoadResult(), LangResult::kMissingRequired);
  EXPECT_EQ(t.MissingNumber(), msg::kNone);
  // The error text must carry the missing number written out in decimal.
  EXPECT_NE(LoadErrorText(t, "test.lng").find(std::to_string(msg::kNone)), std::string::npos);
}

TEST(LangTextErrors, RequiredNumberOnAnUnfinishedLastLineIsMissing) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  // The same rule as the last rows of the record table applies: without a final CR LF the record
  // is never entered. kHelpPageLast is therefore missing although its text is in the file.
  const std::string body =
      Header() + RequiredRecords({msg::kHelpPageLast}) + "^#" + std::to_string(msg::kHelpPageLast) + ",Troubleshooting";
  EXPECT_FALSE(LoadBytes(dir, t, body, h));
  EXPECT_EQ(t.LastLoadResult(), LangResult::kMissingRequired);
  EXPECT_EQ(t.MissingNumber(), msg::kHelpPageLast);
}

TEST(LangTextErrors, CodesForEachFailure) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    LangResult code;
  };
  // Three kinds of broken input give kDamaged: an empty file, and a header missing its *AdHelpFile
  // or its *Language line. A quote anywhere in the number field gives kQuoteInNumber, even after
  // all required records were read. A *Language line with no label gives kNoColumns.
  const Case cases[] = {
      {"empty file", "", LangResult::kDamaged},
      {"no *AdHelpFile line", "*Language,x.lng\r\n*Font,\r\n*DispLanguage,X\r\n*HelpFile,h\r\n" + RequiredRecords(),
       LangResult::kDamaged},
      {"no *Language line", "*Font,\r\n*DispLanguage,X\r\n*HelpFile,h\r\n*AdHelpFile,\r\n" + RequiredRecords(),
       LangResult::kDamaged},
      {"quote in the number field", Header() + RequiredRecords() + "^#\"20000001\",x\r\n", LangResult::kQuoteInNumber},
      {"quote after the number", Header() + RequiredRecords() + "^#2000000\"1,x\r\n", LangResult::kQuoteInNumber},
      {"no column label",
       "*Language\r\n*Font,\r\n*DispLanguage,X\r\n*HelpFile,h\r\n*AdHelpFile,\r\n" + RequiredRecords(),
       LangResult::kNoColumns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LangText t;
    LangHeader h;
    EXPECT_FALSE(LoadBytes(dir, t, c.bytes, h));
    EXPECT_EQ(t.LastLoadResult(), c.code);
    // Every failure code must map to some non-empty error text.
    EXPECT_FALSE(LoadErrorText(t, "test.lng").empty());
  }
}

TEST(LangTextErrors, NotFoundAndCannotOpen) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  t.SetSearchPath({dir.Path()});
  EXPECT_NE(t.Load("absent.lng", h), LangResult::kOk);
  EXPECT_EQ(t.LastLoadResult(), LangResult::kNotFound);
  // A bare name is looked for only in the search folders, and the error text lists the folder that
  // was searched.
  EXPECT_NE(LoadErrorText(t, "absent.lng").find(dir.Path()), std::string::npos);
  // A name with a slash skips the search and still gives kNotFound when the file is absent.
  EXPECT_NE(t.Load(dir.File("absent.lng"), h), LangResult::kOk);
  EXPECT_EQ(t.LastLoadResult(), LangResult::kNotFound);

  // Found, but not a file that can be read: the texts loaded before stay in use.
  dir.Write("good.lng", Header() + RequiredRecords());
  ASSERT_EQ(t.Load("good.lng", h), LangResult::kOk);
  // A folder with a .lng name is found but cannot be read as a file, which gives kCannotOpen
  // rather than kNotFound.
  std::filesystem::create_directory(dir.File("folder.lng"));
  EXPECT_NE(t.Load("folder.lng", h), LangResult::kOk);
  EXPECT_EQ(t.LastLoadResult(), LangResult::kCannotOpen);
  // A pipe without a writer is refused at once instead of blocking the program.
  if (test::MakeFifo(dir.File("pipe.lng"))) {
    EXPECT_NE(t.Load(dir.File("pipe.lng"), h), LangResult::kOk);
    EXPECT_EQ(t.LastLoadResult(), LangResult::kCannotOpen);
  }
  // After the failed loads, the table and columns of good.lng still answer.
  EXPECT_EQ(t.Text(msg::kNone), "R10300001");
  EXPECT_EQ(t.Columns(), std::vector<std::string>{"test.lng"});
}

TEST(LangTextErrors, ALargerFileThanAnyLanguageFileIsNamedSoAndKeepsTheTexts) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  dir.Write("good.lng", Header() + RequiredRecords());
  t.SetSearchPath({dir.Path()});
  ASSERT_EQ(t.Load("good.lng", h), LangResult::kOk);
  // A sparse file: its size is what counts, not its bytes.
  dir.Write("huge.lng", Header() + RequiredRecords());
  // resize_file pads the file with zeros to 17 << 20 = 17825792 bytes without writing them, which
  // is one MiB over the 16 << 20 = 16777216 figure the message names.
  std::filesystem::resize_file(dir.File("huge.lng"), 17ULL * 1024 * 1024);
  EXPECT_NE(t.Load("huge.lng", h), LangResult::kOk);
  EXPECT_EQ(t.LastLoadResult(), LangResult::kTooLarge);
  // ErrorMessage gives the message number behind the last failure.
  EXPECT_EQ(t.ErrorMessage(), msg::kLangTooLarge);
  // The error text is the table's own kLangTooLarge text, filled in with the path, the file's size
  // and the 16 MiB figure, in that order.
  EXPECT_EQ(LoadErrorText(t, "huge.lng"),
            FormatText(t.Text(msg::kLangTooLarge),
                       {dir.File("huge.lng"), std::to_string(17U << 20), std::to_string(16U << 20)}));
  EXPECT_EQ(t.Text(msg::kNone), "R10300001") << "the texts in use stay";
}

TEST(LangTextErrors, SuccessfulLoadClearsAnEarlierError) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  // This load fails with kDamaged, and the next load must not carry that code over, since
  // LastLoadResult reflects only the latest Load.
  EXPECT_FALSE(LoadBytes(dir, t, "", h, "bad.lng"));
  ASSERT_TRUE(LoadBytes(dir, t, Header() + RequiredRecords(), h));
  EXPECT_EQ(t.LastLoadResult(), LangResult::kOk);
}

TEST(LangTextHeader, ValuesAndTheirLimits) {
  ScratchDir dir;
  struct Case {
    const char* line;
    void (*check)(const LangHeader&);
  };
  // Out-of-range *FontSize values (0 and 100) become 14 rather than keeping the preset 20, while
  // an empty value leaves the preset alone. *FPitchFontSize becomes 13 on 0 but takes 99.
  // *GridFontSize becomes 8.0 for 0.5. *FPitchFont sets both fixed-font names; when empty, it sets
  // fixedFont to "Courier" and keeps fixedFontAlt.
  const Case cases[] = {
      {"*FontSize,0", [](const LangHeader& h) { EXPECT_EQ(h.dialogFontSize, 14); }},
      {"*FontSize,100", [](const LangHeader& h) { EXPECT_EQ(h.dialogFontSize, 14); }},
      {"*FontSize,12", [](const LangHeader& h) { EXPECT_EQ(h.dialogFontSize, 12); }},
      {"*FontSize,", [](const LangHeader& h) { EXPECT_EQ(h.dialogFontSize, 20); }},  // default kept
      {"*FPitchFontSize,0", [](const LangHeader& h) { EXPECT_EQ(h.fixedFontSize, 13); }},
      {"*FPitchFontSize,99", [](const LangHeader& h) { EXPECT_EQ(h.fixedFontSize, 99); }},
      {"*GridFontSize,0.5", [](const LangHeader& h) { EXPECT_DOUBLE_EQ(h.gridFontSize, 8.0); }},
      {"*GridFontSize,10.5", [](const LangHeader& h) { EXPECT_DOUBLE_EQ(h.gridFontSize, 10.5); }},
      {"*FPitchFont,Mono",
       [](const LangHeader& h) {
         EXPECT_EQ(h.fixedFont, "Mono");
         EXPECT_EQ(h.fixedFontAlt, "Mono");
       }},
      {"*FPitchFont,",
       [](const LangHeader& h) {
         EXPECT_EQ(h.fixedFont, "Courier");
         EXPECT_EQ(h.fixedFontAlt, "Alt");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    LangText t;
    LangHeader h;
    // The presets let a row tell a value the load replaced from one it left untouched.
    h.dialogFontSize = 20;
    h.fixedFont = "Fixed";
    h.fixedFontAlt = "Alt";
    ASSERT_TRUE(LoadBytes(dir, t, Header() + c.line + "\r\n" + RequiredRecords(), h));
    c.check(h);
  }
}

// The value must parse with a decimal point whatever LC_NUMERIC says. The test therefore switches
// to the first comma locale it finds installed, and skips if there is none.
TEST(LangTextHeader, GridFontSizeIsReadWithAPointUnderACommaLocale) {
  // NOLINTBEGIN(concurrency-mt-unsafe): the test program's one thread sets the locale
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = true;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  ScratchDir dir;
  LangText t;
  LangHeader h;
  // The result is kept in a variable so the locale is restored before ASSERT_TRUE could leave the
  // test under the comma locale.
  const bool loaded = LoadBytes(dir, t, Header() + "*GridFontSize,10.5\r\n" + RequiredRecords(), h);
  std::setlocale(LC_NUMERIC, old.c_str());
  // NOLINTEND(concurrency-mt-unsafe)
  ASSERT_TRUE(loaded);
  EXPECT_DOUBLE_EQ(h.gridFontSize, 10.5);
}

TEST(LangTextHeader, KeyCharactersAndLeadingCommasAreStrippedFromTheValue) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  // The key works as a set of characters: "Help" after "*HelpFile" is made of them and goes too.
  const std::string body =
      "*Language,a.lng,b.lng\r\n*Font,\r\n*DispLanguage,,English\r\n"
      "*HelpFileHelp/x\r\n*AdHelpFile,,,adv\r\n" +
      RequiredRecords();
  ASSERT_TRUE(LoadBytes(dir, t, body, h));
  // An empty *Font value ends as "Arial". The leading commas of ",,English" and ",,,adv" are
  // dropped, while the comma between the *Language labels still splits the columns.
  EXPECT_EQ(h.dialogFont, "Arial");
  EXPECT_EQ(h.displayName, "English");
  EXPECT_EQ(h.helpFile, "/x");
  EXPECT_EQ(h.advancedHelpFile, "adv");
  EXPECT_EQ(t.Columns(), (std::vector<std::string>{"a.lng", "b.lng"}));
}

TEST(LangTextHeader, HeaderEndsAtFirstOtherLineOnceComplete) {
  ScratchDir dir;
  LangText t;
  LangHeader h;
  const std::string body = Header() + "*FontSize,11\r\n; texts follow\r\n*FontSize,30\r\n" + RequiredRecords();
  // Once the five header lines are read, the first line that is not a header key ends the header,
  // so the later *FontSize,30 is not applied.
  ASSERT_TRUE(LoadBytes(dir, t, body, h));
  EXPECT_EQ(h.dialogFontSize, 11);
}

TEST(LangTextColumns, SelectedByTheNameAsPassed) {
  ScratchDir dir;
  // mini.lng is copied under the name of its second column label, so that label matches the name
  // passed to Load.
  std::filesystem::copy_file(kData + "/mini.lng", dir.File("qrt506M_gr.lng"));
  LangText t;
  LangHeader h;
  t.SetSearchPath({dir.Path()});
  ASSERT_EQ(t.Load("qrt506M_gr.lng", h), LangResult::kOk);
  EXPECT_EQ(t.SelectedColumn(), 1);
  EXPECT_EQ(t.Text(msg::kNone), "GR " + std::to_string(msg::kNone));
  // Path() gives the full path where the file was found.
  EXPECT_EQ(t.Path(), dir.File("qrt506M_gr.lng"));

  // By its full path no label matches, so the first column is used.
  ASSERT_EQ(t.Load(dir.File("qrt506M_gr.lng"), h), LangResult::kOk);
  EXPECT_EQ(t.SelectedColumn(), 0);
  EXPECT_EQ(t.Text(msg::kNone), "EN " + std::to_string(msg::kNone));
}

TEST(LangTextLookup, ZeroUnknownBuiltinAndDebug) {
  LangText t;
  LangHeader h;
  t.SetSearchPath({kData});
  ASSERT_EQ(t.Load("mini.lng", h), LangResult::kOk);
  // Number 0 is answered with the text of kBlankText and counts as present. A number beyond every
  // table gives an empty text and is absent.
  EXPECT_EQ(t.Text(0), "EN " + std::to_string(msg::kBlankText));
  EXPECT_TRUE(t.Has(0));
  EXPECT_EQ(t.Text(kNoSuchNumber), "");
  EXPECT_FALSE(t.Has(kNoSuchNumber));
  // The file's own text of an added number wins over the built-in one.
  EXPECT_EQ(t.Text(msg::kLangCannotRead), "Mini override");
  // An added number that the file lacks falls back to BuiltinText, yet Has stays false, so Has
  // tells only what the file defines.
  EXPECT_EQ(t.Text(msg::kLangDamaged), BuiltinText(msg::kLangDamaged));
  EXPECT_FALSE(t.Has(msg::kLangDamaged));
  // kAddedLast gets an empty text from both this file and the built-ins.
  EXPECT_EQ(t.Text(msg::kAddedLast), "");

  // In debug mode each text becomes "ID:" plus its number, with 0 again mapped to kBlankText, but
  // a number with no text stays empty.
  t.SetDebug(true);
  EXPECT_EQ(t.Text(msg::kNone), "ID:" + std::to_string(msg::kNone));
  EXPECT_EQ(t.Text(0), "ID:" + std::to_string(msg::kBlankText));
  EXPECT_EQ(t.Text(kNoSuchNumber), "");
}

TEST(LangTextSearch, BareNameSearchesFoldersThenTheRememberedOne) {
  ScratchDir a, b;
  const std::string body = Header() + RequiredRecords();
  a.Write("only_a.lng", body);
  b.Write("in_b.lng", body);
  LangText t;
  LangHeader h;
  // The folders are tried in order, and the one that does not exist is passed over.
  t.SetSearchPath({a.Path() + "/missing", b.Path(), a.Path()});
  ASSERT_EQ(t.Load("in_b.lng", h), LangResult::kOk);
  EXPECT_EQ(t.Path(), b.File("in_b.lng"));

  b.Write("later.lng", body);
  // The new path leaves out b, but b held the last successful load, so it is still searched.
  t.SetSearchPath({a.Path()});
  ASSERT_EQ(t.Load("later.lng", h), LangResult::kOk) << "the folder of the last success is searched too";
  EXPECT_EQ(t.Path(), b.File("later.lng"));
}

TEST(LangTextSearch, NameWithSlashIsUsedAsGiven) {
  ScratchDir dir;
  dir.Write("here.lng", Header() + RequiredRecords());
  LangText t;
  LangHeader h;
  t.SetSearchPath({"/nonexistent"});
  ScopedCwd cwd(dir.Path());
  // A name with a slash is opened relative to the current folder, and Path() keeps the full path
  // without the "./".
  ASSERT_EQ(t.Load("./here.lng", h), LangResult::kOk);
  EXPECT_EQ(t.Path(), dir.File("here.lng"));
  // A bare name is not looked for in the current folder.
  EXPECT_NE(t.Load("here.lng", h), LangResult::kOk);
  EXPECT_EQ(t.LastLoadResult(), LangResult::kNotFound);
}

TEST(LangTextDebug, DumpListsColumnsFontAndEveryRecordInOrder) {
  ScratchDir dir;
  // The key fields are written as the file has them.
  const std::string body =
      "*Language ,d.lng,e.lng\r\n*Font,Sans,9,\"x,y\"\r\n*DispLanguage,D\r\n"
      "*HelpFile,h\r\n*AdHelpFile,\r\n" +
      RequiredRecords() + "^#20000002,two\nlines,zwei\r\n^#20000001,one\r\n";
  dir.Write("d.lng", body);
  LangText t;
  LangHeader h;
  t.SetSearchPath({dir.Path()});
  t.SetDebug(true);
  {
    // The current folder is changed only for the load, because the dump is written there during
    // Load.
    ScopedCwd cwd(dir.Path());
    ASSERT_EQ(t.Load("d.lng", h), LangResult::kOk);
  }
  const std::string dump = ReadAll(dir.File(kDumpFile));
  // The dump holds the *Language and *Font lines with the quotes of "x,y" removed. Then come all
  // records without their "^#", in rising number order whatever order the file had, with a bare LF
  // kept inside a text and the columns joined by commas.
  std::string expected = "*Language ,d.lng,e.lng\r\n*Font,Sans,9,x,y\r\n";
  for (const std::int32_t n : RequiredNumbers()) {
    expected += std::to_string(n) + ",R" + std::to_string(n) + "\r\n";
  }
  expected += "20000001,one\r\n20000002,two\nlines,zwei\r\n";
  EXPECT_EQ(dump, expected);
}

TEST(LangTextDebug, ADumpThatCannotBeWrittenIsReportedAndTheTextsStayInUse) {
  ScratchDir dir;
  dir.Write("d.lng", Header() + RequiredRecords() + "^#20000001,one\r\n");
  // With a folder in the dump's place, the dump that Load tries cannot be written.
  std::filesystem::create_directory(dir.File(kDumpFile));  // the dump's name taken by a folder
  LangText t;
  LangHeader h;
  t.SetSearchPath({dir.Path()});
  t.SetDebug(true);
  {
    ScopedCwd cwd(dir.Path());
    ASSERT_EQ(t.Load("d.lng", h), LangResult::kOk) << "the dump is an aid, not part of the load";
  }
  // WriteDump reports kCannotWrite both for a folder at the path and for a missing parent folder,
  // and returns kOk for a writable path.
  EXPECT_EQ(t.WriteDump(dir.File(kDumpFile)), LangResult::kCannotWrite);
  EXPECT_EQ(t.WriteDump(dir.File("missing/dump")), LangResult::kCannotWrite);
  EXPECT_EQ(t.WriteDump(dir.File("other.dump")), LangResult::kOk);
  EXPECT_NE(ReadAll(dir.File("other.dump")).find("20000001,one\r\n"), std::string::npos);
}

TEST(LangTextDebug, NoDumpWithoutDebugFlag) {
  ScratchDir dir;
  dir.Write("d.lng", Header() + RequiredRecords());
  LangText t;
  LangHeader h;
  t.SetSearchPath({dir.Path()});
  ScopedCwd cwd(dir.Path());
  ASSERT_EQ(t.Load("d.lng", h), LangResult::kOk);
  // Without SetDebug(true), a load writes no dump into the current folder.
  EXPECT_FALSE(std::filesystem::exists(dir.File(kDumpFile)));
}

TEST(LangTables, RequiredNumbersSortedDistinctAndComplete) {
  const auto req = RequiredNumbers();
  // With greater_equal as the predicate, adjacent_find finds any neighbour pair that does not
  // strictly rise, so end() means sorted and distinct.
  EXPECT_TRUE(std::adjacent_find(req.begin(), req.end(), std::greater_equal<>()) == req.end());
  for (const std::int32_t n :
       {msg::kBlankText, msg::kEmptyText, msg::kMenuFile, msg::kMenuTool, msg::kMenuHelp, msg::kButtonOk,
        msg::kButtonHelp, msg::kPageChannels, msg::kNone, msg::kTreeTitle, msg::kHelpIndexPage, msg::kHelpPageFirst,
        msg::kHelpPageFirst + 2, msg::kHelpSrgurnTopic, msg::kHelpPageLast}) {
    EXPECT_TRUE(std::binary_search(req.begin(), req.end(), n)) << n;
  }
  // Every required number lies in the shown range, is the help index page, or lies in the help
  // page range.
  for (const std::int32_t n : req) {
    EXPECT_TRUE((n >= msg::kShownFirst && n <= msg::kShownLast) || n == msg::kHelpIndexPage ||
                (n >= msg::kHelpPageFirst && n <= msg::kHelpPageLast))
        << n;
  }
}

TEST(LangTables, BuiltinNumbersSortedDistinctAndHaveTexts) {
  const auto nums = BuiltinNumbers();
  ASSERT_FALSE(nums.empty());
  EXPECT_TRUE(std::adjacent_find(nums.begin(), nums.end(), std::greater_equal<>()) == nums.end());
  for (const std::int32_t n : nums) {
    // Every built-in number lies in the added range.
    EXPECT_TRUE(n >= msg::kAddedFirst && n <= msg::kAddedLast) << n;
    ASSERT_NE(BuiltinText(n), nullptr) << n;
  }
  // kNone is a required number and has no built-in text.
  EXPECT_EQ(BuiltinText(msg::kNone), nullptr);
}

TEST(LangTables, BuiltinLanguageFileCodes) {
  // Codes 0, 3 and 5 name their own files. The other codes tested, including -1 and 170, give the
  // English file.
  EXPECT_STREQ(BuiltinLanguageFile(0), "qrt506M_en.lng");
  EXPECT_STREQ(BuiltinLanguageFile(3), "qrt506M_gr.lng");
  EXPECT_STREQ(BuiltinLanguageFile(5), "qrt506M_du.lng");
  EXPECT_STREQ(BuiltinLanguageFile(6), "qrt506M_en.lng");
  EXPECT_STREQ(BuiltinLanguageFile(-1), "qrt506M_en.lng");
  EXPECT_STREQ(BuiltinLanguageFile(170), "qrt506M_en.lng");
}

}  // namespace
}  // namespace qrt
