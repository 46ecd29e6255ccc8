// Whole-memory read and write end to end: every transferred byte arrives unchanged, the
// ranges a transfer must not touch stay as they were, and the progress count runs as the
// dialogs show it. Plus the start-up of test mode against the virtual radio.
#include <unistd.h>

#include <random>
#include <set>

#include "e2e_support.h"
#include "files/data_file.h"
#include "files/file_flows.h"
#include "lang/messages.h"
#include "model/item_access.h"
#include "model/model_info.h"

namespace qrt::test {
namespace {

using enum CommResult;

// A radio memory with random bytes wherever the data areas allow any value, so that a
// byte moved, dropped or mixed up anywhere in a transfer shows.
ImageBytes RandomisedMemory(const ModelRecord& model, std::uint32_t seed) {
  // The seed fixes the sequence, so each seed always gives the same memory, while seeds 1 and 2
  // give the two radios memories that differ wherever these areas reach.
  ImageBytes m = MakeFactoryMemory(model, "1234567890");
  std::mt19937 rng(seed);
  // Each area is an offset and a length. {0x020, 0x160} fills bytes 0x020 to 0x17F. The list also
  // covers 0x180, 0x760 and 0x7C0, which a read leaves alone, so that keeping the old bytes there
  // can be seen.
  const Area free[] = {{0x020, 0x160}, {0x1C0, 0x090}, {0x270, 0x4B0}, {0x720, 0x030}, {0x780, 0x010},
                       {0x7B8, 0x008}, {0x180, 0x040}, {0x760, 0x020}, {0x000, 0x010}, {0x7C0, 0x040}};
  for (const Area& a : free)
    for (std::size_t i = a.offset; i < a.end(); ++i) m[i] = static_cast<std::uint8_t>(rng());
  return m;
}

// Turns a logged block list into its start addresses and checks that every block was 16 bytes
// long, so that the comparison with SlotAddresses covers both place and size.
std::vector<std::uint16_t> Addresses(const std::vector<BlockAccess>& blocks) {
  std::vector<std::uint16_t> out;
  for (const auto& b : blocks) {
    EXPECT_EQ(b.length, 16);
    out.push_back(b.address);
  }
  return out;
}

// Lists, in ascending order, the start address s * kSlotSize of every slot s that SlotInRanges
// places in the given ranges. This is the order in which the transfers are expected to log their
// blocks.
template <std::size_t N>
std::vector<std::uint16_t> SlotAddresses(const std::array<Area, N>& ranges) {
  std::vector<std::uint16_t> out;
  for (std::size_t s = 0; s < kSlotCount; ++s)
    if (SlotInRanges(ranges, s)) out.push_back(static_cast<std::uint16_t>(s * kSlotSize));
  return out;
}

TEST(RoundTrip, ReadThenWriteCarriesEveryTransferredByteAndLeavesTheRestAlone) {
  const ModelRecord model = ModelRecordForIndex(1);
  VirtualRadioConfig configA;
  configA.model = model;
  LiveRadio a(configA);
  const ImageBytes memA = RandomisedMemory(model, 1);
  a->SetMemory(memA);

  // Read radio A into a data set that held something else before.
  RadioImage image;
  // Defaults marked as saved give a known baseline that counts as unmodified, so the read's effect
  // on the working image and on the modified state can be checked apart.
  image.ClearImage();
  image.InitDefaults(true);
  image.MarkSaved();
  const ImageBytes previous = image.working;
  ProgramSession session;
  session.Port().SetPort(a.Path());
  ScriptedUi readUi;
  LangText texts;
  // ReadRadio only fills the transfer image. The check below proves that `working` is untouched
  // until FinishRead copies the data in.
  ASSERT_TRUE(ReadRadio(session, image, texts, readUi).ok());
  EXPECT_EQ(readUi.shown, std::vector<int>{msg::kReadDone});
  EXPECT_EQ(image.working, previous) << "the working image changes only in FinishRead";
  FinishRead(image);
  EXPECT_FALSE(image.IsModified());
  for (const Area& r : kReadRanges) EXPECT_EQ(FirstDifference(image.working, memA, r), -1);
  EXPECT_EQ(FirstDifference(image.working, memA, area::ModelRecord), -1);
  // What a read does not cover keeps what the data set held.
  for (const Area& r : {Area{0x180, 0x40}, Area{0x760, 0x20}, Area{0x7C0, 0x40}})
    EXPECT_EQ(FirstDifference(image.working, previous, r), -1);
  // Block for block, the read asks for exactly the slots in kReadRanges, in slot order, and for
  // nothing else.
  EXPECT_EQ(Addresses(a->Log().readBlocks), SlotAddresses(kReadRanges));

  // Progress: 0 first, one step per block read (118), then 128 of 128.
  ASSERT_FALSE(readUi.progress.empty());
  EXPECT_EQ(readUi.progress.front(), std::make_pair(0, 128));
  EXPECT_EQ(readUi.progress.back(), std::make_pair(128, 128));
  // Repeated reports of the same count collapse into one entry, so only the sequence of distinct
  // values is compared. The jump from 117 straight to 128 shows that the slots the read skips are
  // counted at the end all at once.
  std::vector<int> counts;
  for (const auto& [done, total] : readUi.progress) {
    EXPECT_EQ(total, 128);
    if (counts.empty() || counts.back() != done) counts.push_back(done);
  }
  std::vector<int> expected;
  for (int i = 0; i < 118; ++i) expected.push_back(i);
  expected.push_back(128);
  EXPECT_EQ(counts, expected);

  // Write the data to radio B, whose memory differs everywhere.
  VirtualRadioConfig configB;
  configB.model = model;
  LiveRadio b(configB);
  const ImageBytes memB = RandomisedMemory(model, 2);
  b->SetMemory(memB);
  // The same session is reused and only its port moves to radio B, so the write runs on a session
  // that has already read.
  session.Port().SetPort(b.Path());
  ScriptedUi writeUi;
  // A snapshot is taken before the write, because a write may change the data set itself, as the
  // next test shows for another model.
  const ImageBytes data = image.working;
  ASSERT_TRUE(WriteRadio(session, image, texts, writeUi).ok());
  EXPECT_EQ(writeUi.shown, std::vector<int>{msg::kWriteDone});
  EXPECT_EQ(image.working, data) << "nothing in this data set needed a change";
  const ImageBytes after = b->Memory();
  // Written ranges must now hold radio A's bytes, passed through the data set unchanged. Ranges
  // never written must still hold B's own random bytes.
  for (const Area& r : kWriteRanges) EXPECT_EQ(FirstDifference(after, memA, r), -1);
  for (const Area& r : kNeverWritten) EXPECT_EQ(FirstDifference(after, memB, r), -1);
  const RadioLog logB = b->Log();
  EXPECT_EQ(Addresses(logB.writtenBlocks), SlotAddresses(kWriteRanges));
  // The streamed part is only evaluated when the expectation fails, that is, when violations is
  // non-empty, so front() always has an element.
  EXPECT_TRUE(logB.violations.empty()) << logB.violations.front().detail;
  EXPECT_TRUE(a->Log().violations.empty());

  // Progress of a write: every slot counts, transferred or not.
  std::vector<int> writeCounts;
  // Unlike a read, a write reports each of the 128 slots in turn, so the distinct counts run 0, 1,
  // …, 128 without a jump.
  for (const auto& [done, total] : writeUi.progress)
    if (writeCounts.empty() || writeCounts.back() != done) writeCounts.push_back(done);
  std::vector<int> expectedWrite;
  for (int i = 0; i <= 128; ++i) expectedWrite.push_back(i);
  EXPECT_EQ(writeCounts, expectedWrite);
}

TEST(RoundTrip, WriteSetsTheFixedTableBitForTheEightFrequencyModelAndKeepsIt) {
  VirtualRadioConfig config;
  config.model = ModelRecordForIndex(0);
  LiveRadio radio(config);
  ImageBytes data = radio->Memory();
  // Clearing the bit in the data makes the write itself responsible for setting it. The checks
  // below then find it set both in the data set and in the radio.
  data[area::ModelRecord.offset + model::kStatus] &= static_cast<std::uint8_t>(~0x04);
  RadioImage image;
  LoadData(image, data);
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  ScriptedUi ui;
  LangText texts;
  ASSERT_TRUE(WriteRadio(session, image, texts, ui).ok());
  EXPECT_EQ(image.working[area::ModelRecord.offset + model::kStatus] & 0x04, 0x04);
  EXPECT_EQ(radio->Memory()[area::ModelRecord.offset + model::kStatus] & 0x04, 0x04);
  // The data set was loaded unmodified, so this proves that the write's change went into the
  // working image and was not only sent.
  EXPECT_TRUE(image.IsModified()) << "the data set now differs from its file";
}

TEST(RoundTrip, ReadPasswordDialogShowsTheRadiosEmbeddedMessage) {
  VirtualRadioConfig config;
  config.readPassword = "2468";
  LiveRadio radio(config);
  ImageBytes m = radio->Memory();
  const std::string line1 = "PROPERTY OF", line2 = "SITE 7";
  std::fill_n(m.begin() + 0x5D0, 64, 0);
  std::copy(line1.begin(), line1.end(), m.begin() + 0x5D0);
  std::copy(line2.begin(), line2.end(), m.begin() + 0x5F0);
  radio->SetMemory(m);
  RadioImage image;
  image.ClearImage();
  image.InitDefaults(true);
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  ScriptedUi ui;
  // One scripted answer; a second prompt would find no password left.
  ui.passwords = {"2468"};
  LangText texts;
  ASSERT_TRUE(ReadRadio(session, image, texts, ui).ok());
  EXPECT_EQ(ui.passwordTitles, std::vector<int>{msg::kReadPasswordLabel});
  // The two embedded lines reach the dialog joined by '|'.
  EXPECT_EQ(ui.passwordLines, std::vector<std::string>{"PROPERTY OF|SITE 7"});
  // The bytes read into the transfer image match the radio's memory over the whole message area.
  EXPECT_TRUE(std::equal(m.begin() + 0x5D0, m.begin() + 0x610, image.transfer.begin() + 0x5D0));
}

// ---- test mode ----

struct TestModeRow {
  // Also used as the test's name and as its printed form.
  const char* name;
  // Adjusts the virtual radio before it starts; left empty, the radio keeps its defaults.
  std::function<void(VirtualRadioConfig&)> radio;
  std::function<void(ImageBytes&)> data;
  // The expected message number, where 0 means the start-up succeeds.
  int code;
  // The test channel that start-up must select; it is only checked when code is 0.
  int channel;
  bool endSent;  // the radio was in test mode and heard "E"
  bool badPort = false;
};

void PrintTo(const TestModeRow& row, std::ostream* os) { *os << row.name; }

// Builds a radio setup that answers with a NAK at the given step, limited to one command if one is
// given.
std::function<void(VirtualRadioConfig&)> Refuses(LineStep step, std::optional<std::uint16_t> command = {}) {
  return [step, command](VirtualRadioConfig& c) { c.faults.push_back({FaultKind::kNak, step, command, 0}); };
}

// Every way the start-up can end: each step refused, each check failing, and the start.
const TestModeRow kTestModeRows[] = {
    {"Starts", {}, {}, 0, 0, false},
    {"FirstUsedTestChannelSelected", {}, [](ImageBytes& d) { std::fill_n(d.begin() + 0x620, 16, 0xFF); }, 0, 2, false},
    {"PortCannotOpen", {}, {}, msg::kCannotOpenPort, 0, false, true},
    {"EntryRefused", Refuses(LineStep::kEntry), {}, msg::kCommunication, 0, false},
    {"IdentifyRefused", Refuses(LineStep::kIdentify), {}, msg::kCommunication, 0, true},
    {"UnknownModel",
     [](VirtualRadioConfig& c) {
       // Model index 1's record with its band byte changed, so the radio reports a model the
       // program does not know.
       ModelRecord vhf = ModelRecordForIndex(1);
       vhf[model::kBand] = 0x01;
       c.model = vhf;
     },
     {},
     msg::kModelMismatch,
     0,
     true},
    {"ModelInformationDiffers", [](VirtualRadioConfig& c) { c.model = ModelRecordForIndex(0); },
     [](ImageBytes& d) { std::copy_n(ModelRecordForIndex(1).begin(), 16, d.begin() + 0x750); }, msg::kModelInfoMismatch,
     0, true},
    {"ProductInformationRefused", Refuses(LineStep::kProduct), {}, msg::kCommunication, 0, true},
    {"TestChannelRefused", Refuses(LineStep::kTest, 0x10), {}, msg::kCommunication, 0, true},
    {"TestFrequencyDiffers", {}, [](ImageBytes& d) { d[0x620 + 8 * 5 + 1] ^= 0x10; }, msg::kTestFreqMismatch, 0, true},
    {"BandLimitsRefused", Refuses(LineStep::kTest, 0x42), {}, msg::kCommunication, 0, true},
    {"BandLimitsDiffer", {}, [](ImageBytes& d) { d[0x790 + 20] ^= 0x01; }, msg::kBandLimitMismatch, 0, true},
    {"ReferenceDataRefused", Refuses(LineStep::kTest, 0x05), {}, msg::kCommunication, 0, true},
    {"DefaultSpacingRefused", Refuses(LineStep::kTest, 0x47), {}, msg::kCommunication, 0, true},
    {"DefaultSignallingRefused", Refuses(LineStep::kTest, 0x11), {}, msg::kCommunication, 0, true},
};

class TestModeStartUp : public ::testing::TestWithParam<TestModeRow> {};

TEST_P(TestModeStartUp, ChecksTheRadioAgainstTheData) {
  const TestModeRow& row = GetParam();
  VirtualRadioConfig config;
  if (row.radio) row.radio(config);
  LiveRadio radio(config);
  ImageBytes data = radio->Memory();
  if (row.data) row.data(data);
  // Only rows that expect success give the radio the changed data too. In failing rows the radio
  // keeps its own memory, so a change such as the flipped test-frequency bit is a mismatch between
  // radio and data.
  if (row.data && row.code == 0) radio->SetMemory(data);  // the radio holds the same
  // For the unknown-model row, the data gets model index 1's own record, so only the radio's
  // record is the unknown one.
  if (config.model && row.code == msg::kModelMismatch) {
    ModelRecord own = ModelRecordForIndex(1);  // the data is of a model the program knows
    std::copy(own.begin(), own.end(), data.begin() + area::ModelRecord.offset);
  }
  RadioImage image;
  LoadData(image, data);
  ProgramSession session;
  // A path that does not exist, so opening the port fails before anything reaches the radio.
  session.Port().SetPort(row.badPort ? std::string("/dev/qrt-no-such-port") : radio.Path());
  ScriptedUi ui;
  LangText texts;
  TestModeState state;
  const OpResult r = StartTestMode(session, image, texts, ui, state);
  EXPECT_EQ(r.message, row.code);
  EXPECT_EQ(r.status, row.code == 0 ? CommResult::kOk : CommResult::kFailed);
  if (row.code == 0) {
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(session.Port().IsOpen());
    EXPECT_EQ(radio->CurrentMode(), VirtualRadio::Mode::kTest);
    EXPECT_EQ(state.channel, row.channel);
    EXPECT_EQ(session.Port().Baud(), 9600);
    // While the connection is still open in test mode, the radio must accept a date stamp for the
    // data's model before the connection is ended.
    EXPECT_EQ(SendTodayDateStamp(session, image.Model()), kOk);
    EndTestModeConnection(session);
  } else {
    EXPECT_EQ(ui.shown, std::vector<int>{row.code});
  }
  // Success and failure alike must close the port and leave the radio idle.
  EXPECT_FALSE(session.Port().IsOpen());
  EXPECT_TRUE(radio.BackToIdle());
  const RadioLog log = radio->Log();
  if (row.code == 0) {
    EXPECT_TRUE(log.violations.empty()) << log.violations.front().detail;
  } else {
    // This stops the test when a row expects "end" but the radio logged no command at all.
    ASSERT_FALSE(log.commands.empty() && row.endSent);
    // The last command is "end" exactly when the radio had entered test mode, so failures before
    // entry send nothing to close.
    EXPECT_EQ(!log.commands.empty() && log.commands.back() == "end", row.endSent)
        << (log.commands.empty() ? std::string("nothing served") : log.commands.back());
  }
  if (row.badPort) {
    // The port never opened, so the radio saw no test session at all.
    EXPECT_EQ(log.testSessions, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, TestModeStartUp, ::testing::ValuesIn(kTestModeRows),
                         [](const ::testing::TestParamInfo<TestModeRow>& row) { return std::string(row.param.name); });

TEST(TestModeActions, RetryRepeatsTheActionAndCancelGivesUp) {
  ScriptedUi ui;
  LangText texts;
  int calls = 0;
  // With Retry scripted, the action fails on calls 1 and 2 and succeeds on call 3. That gives 3
  // calls and 2 failure dialogs.
  ui.answers[msg::kTestActionFailed] = Answer::kRetry;
  EXPECT_EQ(RunTestAction(texts, ui, [&] { return ++calls < 3 ? CommResult::kFailed : CommResult::kOk; }),
            CommResult::kOk);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(ui.shown, (std::vector<int>{msg::kTestActionFailed, msg::kTestActionFailed}));
  ui.answers[msg::kTestActionFailed] = Answer::kCancel;
  calls = 0;
  // The comma operator counts the call, then always returns kFailed. Cancel on the first dialog
  // ends after one call with kCancelled.
  EXPECT_EQ(RunTestAction(texts, ui, [&] { return ++calls, CommResult::kFailed; }), CommResult::kCancelled);
  EXPECT_EQ(calls, 1);
}

// A data set with a changed value in every editor, and the texts of all its items.
std::vector<std::pair<std::string, std::string>> ItemTexts(const RadioImage& image, const LangText& t) {
  std::vector<std::pair<std::string, std::string>> out;
  // Pairs follow AllItems order, so two lists can be compared position by position.
  for (const ItemRef& ref : AllItems()) out.emplace_back(ref.key, GetItemText(image, ref, t));
  return out;
}

TEST(RoundTrip, DataSetEditedInEveryEditorSurvivesSaveReopenAndWriteRead) {
  const char* const edits[][2] = {
      {"channels.2.busy-channel-lockout", "Carrier"},
      {"channels.3.scan-add", "No"},
      {"channels.4.rx-frequency", "446.1"},
      {"channels.5.qt-dqt", "3"},
      {"features.time-out-timer", "120"},
      {"features.tot-pre-alert", "10"},
      {"features.squelch-level", "7"},
      {"features.mic-sense", "High"},
      {"features.calling-alert-tone", "4"},
      {"features.battery-saver", "On"},
      {"features.vox-function", "On"},
      {"features.vox-delay-time", "1.0"},
      {"passwords.read", "2468"},
      {"passwords.overwrite", "1357"},
      {"key.hold", "Enabled"},
      {"key.first-function", "Monitor"},
      {"key.hold-time", "2.0"},
      {"scan.priority", "Fixed"},
      {"scan.priority-channel", "3"},
      {"scan.lookback-time-a", "0.75"},
      {"test-frequencies.3.rx", "446.10000"},
      {"message.line1", "BENCH 7"},
      {"message.line2", "CALL 0123"},
      {"tones.5", "D023N"},
  };
  // The option texts are the English ones a user types.
  LangText texts;
  LangHeader header;
  // The path is relative to the test data folder, so the English option texts used in `edits` are
  // recognised.
  ASSERT_EQ(texts.Load(std::string(QRT_TEST_DATA_DIR) + "/../../lang/qrt506M_en.lng", header), LangResult::kOk);
  const ModelRecord model = ModelRecordForIndex(1);
  RadioImage image;
  NewDataSet(image, model);
  const ImageBytes defaults = image.working;
  for (const auto& [key, value] : edits) {
    ItemRef ref;
    ASSERT_TRUE(FindItemRef(key, ref)) << key;
    // Stored() means the value was accepted; a value the editor rejects stops the test and names
    // the key.
    ASSERT_TRUE(SetItemText(image, ref, value, texts).Stored()) << key << "=" << value;
  }
  const auto edited = ItemTexts(image, texts);
  // Every section took at least one change.
  std::set<std::string> changedSections;
  // A data set holding only the defaults gives the unedited texts, item for item, to compare
  // against.
  const auto before = [&] {
    RadioImage d;
    d.working = defaults;
    return ItemTexts(d, texts);
  }();
  for (std::size_t i = 0; i < edited.size(); ++i)
    if (edited[i].second != before[i].second)
      changedSections.insert(edited[i].first.substr(0, edited[i].first.find('.')));
  EXPECT_EQ(changedSections, (std::set<std::string>{"channels", "features", "passwords", "key", "scan",
                                                    "test-frequencies", "message", "tones"}));

  // Save and reopen.
  const std::string path = ::testing::TempDir() + "every_editor_" + std::to_string(::getpid()) + ".dat";
  ASSERT_EQ(WriteDataFile(image, path), kFileOk);
  RadioImage reopened;
  ASSERT_EQ(ReadDataFile(reopened, path), kFileOk);
  // ReadDataFile fills the transfer image. LoadData then turns it into the working data set, as
  // for data loaded elsewhere in these tests.
  LoadData(reopened, reopened.transfer);
  std::remove(path.c_str());
  EXPECT_EQ(reopened.working, image.working);
  EXPECT_EQ(ItemTexts(reopened, texts), edited);

  // Write it to a radio and read it back (the radio now asks for the read password).
  VirtualRadioConfig config;
  config.model = model;
  LiveRadio radio(config);
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  ScriptedUi writeUi;
  ASSERT_TRUE(WriteRadio(session, reopened, texts, writeUi).ok())
      << (radio->Log().violations.empty() ? std::string() : radio->Log().violations.front().detail);
  // The snapshot is taken after the write, because the write may have changed the data set.
  const ImageBytes written = reopened.working;
  RadioImage back;
  NewDataSet(back, model);
  ScriptedUi readUi;
  // The read password set among the edits above. Exactly one prompt is expected for it.
  readUi.passwords = {"2468"};
  ASSERT_TRUE(ReadRadio(session, back, texts, readUi).ok());
  FinishRead(back);
  EXPECT_EQ(readUi.passwordTitles.size(), 1U);
  // The read back must match what was written, not the data before the write; the streamed offset
  // names the range that differs.
  for (const Area& r : kWriteRanges) EXPECT_EQ(FirstDifference(back.working, written, r), -1) << r.offset;
  EXPECT_EQ(ItemTexts(back, texts), edited);
}

}  // namespace
}  // namespace qrt::test
