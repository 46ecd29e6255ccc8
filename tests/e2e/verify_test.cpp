// Verify after write against the virtual radio: the written slots are read back in the
// same session, and a radio whose memory does not take a byte fails with its address.
#include <algorithm>
#include <functional>

#include "e2e_support.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_station.h"
#include "model/data_password.h"
#include "model/model_info.h"

namespace qrt::test {
namespace {

// Counts the passwords the operation sends without asking for them, and the progress
// calls made before the verification was announced.
class VerifyUi : public ScriptedUi {
 public:
  void PasswordFollows() override { ++unasked; }
  void Progress(int done, int total) override {
    ScriptedUi::Progress(done, total);
    if (++calls == stopAtCall) stop = true;
  }
  int unasked = 0;
  int calls = 0;
  int stopAtCall = -1;
  int verifyAnnouncedAt = -1;
};

struct Row {
  const char* name;
  std::function<void(VirtualRadioConfig&)> radio = {};
  std::function<void(RadioImage&)> data = {};
  int code = 0;
  std::vector<int> shown = {};
  const char* address = nullptr;  // named in the mismatch message
  int unaskedPasswords = 0;
  int stopAtProgressCall = -1;  // the user stops the operation there
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

auto Stuck(std::uint16_t address) {
  return [address](VirtualRadioConfig& c) { c.stuckBytes.insert(address); };
}

auto WithReadPassword(const char* digits) {
  return [digits](RadioImage& image) { ASSERT_TRUE(StorePassword(image, false, digits).Stored()); };
}

const Row kRows[] = {
    {.name = "CleanWriteVerifies", .shown = {msg::kWriteVerifiedDone}},
    {.name = "StuckByteNamesItsAddress",
     .radio = Stuck(0x0A5),
     .code = msg::kVerifyMismatch,
     .shown = {msg::kVerifyMismatch},
     .address = "0x0A5"},
    // The first difference is named, not a later one.
    {.name = "TwoStuckBytesNameTheLowest",
     .radio =
         [](VirtualRadioConfig& c) {
           c.stuckBytes.insert(0x4F0);
           c.stuckBytes.insert(0x2A1);
         },
     .code = msg::kVerifyMismatch,
     .shown = {msg::kVerifyMismatch},
     .address = "0x2A1"},
    // A byte that is stuck at the value written is no difference.
    {.name = "StuckOutsideTheChangedBytesVerifies", .radio = Stuck(0x7A0), .shown = {msg::kWriteVerifiedDone}},
    // The radio now keeps the data's read password and reads back only after it.
    {.name = "DataWithReadPasswordVerifies",
     .data = WithReadPassword("4711"),
     .shown = {msg::kPasswordWriteIntro, msg::kWriteVerifiedDone},
     .unaskedPasswords = 1},
    // The radio did not take the read password written: it refuses it.
    {.name = "StuckPasswordByteFailsAtThePassword",
     .radio = Stuck(static_cast<std::uint16_t>(area::ReadPassword.offset)),
     .data = WithReadPassword("4711"),
     .code = msg::kVerifyMismatch,
     .shown = {msg::kPasswordWriteIntro, msg::kVerifyMismatch},
     .address = "0x016",
     .unaskedPasswords = 1},
    // A read-back that fails (the radio unplugged once every block was in) says that the
    // data was written and could not be verified: no word of a partly written radio.
    {.name = "ReadBackFailureSaysTheDataWasWritten",
     .radio =
         [](VirtualRadioConfig& c) {
           Fault f;
           f.kind = FaultKind::kNak;
           f.step = LineStep::kReadBlock;
           f.address = 0x300;
           c.faults.push_back(f);
         },
     .code = msg::kWrittenNotVerified,
     .shown = {msg::kWrittenNotVerified}},
    // The radio leaves the read password that opens the read-back unanswered.
    {.name = "ReadPasswordUnansweredSaysTheDataWasWritten",
     .radio =
         [](VirtualRadioConfig& c) {
           Fault f;
           f.kind = FaultKind::kNoAnswer;
           f.step = LineStep::kPassword;
           c.faults.push_back(f);
         },
     .data = WithReadPassword("4711"),
     .code = msg::kWrittenNotVerified,
     .shown = {msg::kPasswordWriteIntro, msg::kWrittenNotVerified},
     .unaskedPasswords = 1},
    // Stopped while reading back (the write itself reports 129 steps): the connection ends
    // with "E", and the message says the user stopped it.
    {.name = "StoppedDuringTheReadBack",
     .code = msg::kInterrupted,
     .shown = {msg::kInterrupted},
     .stopAtProgressCall = 129 + 10},
};

class VerifyAfterWrite : public ::testing::TestWithParam<Row> {};

TEST_P(VerifyAfterWrite, ReadsBackTheWrittenSlotsAndNamesTheFirstDifference) {
  const Row& row = GetParam();
  VirtualRadioConfig config;
  if (row.radio) row.radio(config);
  LiveRadio radio(config);
  const ImageBytes before = radio->Memory();
  RadioImage image;
  LoadData(image, DifferentData(before));
  if (row.data) row.data(image);

  ProgramSession session;
  session.Port().SetPort(radio.Path());
  VerifyUi ui;
  ui.stopAtCall = row.stopAtProgressCall;
  LangText texts;
  WriteOptions options;
  options.verify = true;
  options.verifying = [&ui] {
    if (ui.verifyAnnouncedAt < 0) ui.verifyAnnouncedAt = ui.calls;
  };
  const OpResult r = WriteRadio(session, image, texts, ui, options);

  EXPECT_EQ(r.message, row.code);
  EXPECT_EQ(r.status, row.code == 0 ? CommResult::kOk : CommResult::kFailed);
  EXPECT_EQ(ui.shown, row.shown);
  EXPECT_EQ(ui.unasked, row.unaskedPasswords);
  EXPECT_EQ(ui.verifyAnnouncedAt, 129) << "the read-back is announced once every slot was written";
  EXPECT_FALSE(session.Port().IsOpen());
  EXPECT_TRUE(radio.BackToIdle());
  // A verify stopped by the user still says that the data had been written.
  if (row.code == msg::kInterrupted) {
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_NE(ui.boxes.back().text.find(texts.Text(msg::kWrittenVerifyStopped)), std::string::npos);
  }
  if (row.address != nullptr) {
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.back().text, FormatText(texts.Text(msg::kVerifyMismatch), {row.address}));
  }
  for (const MessageBox& box : ui.boxes)
    EXPECT_EQ(box.text.find(texts.Text(msg::kPartlyWritten)), std::string::npos) << box.text;

  const RadioLog log = radio->Log();
  // Every block was written before the first read-back, and the session ended with "E"
  // whatever verify found: nothing was left half-written.
  EXPECT_EQ(log.writtenBlocks.size(), SlotsIn(kWriteRanges));
  ASSERT_FALSE(log.commands.empty());
  EXPECT_EQ(log.commands.back(), "end");
  // Only written slots are read back, in address order.
  std::vector<BlockAccess> expected;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot)
    if (SlotInRanges(kWriteRanges, slot)) expected.push_back({static_cast<std::uint16_t>(slot * kSlotSize), 16});
  if (row.code == 0) {
    EXPECT_EQ(log.readBlocks, expected);
    // The written data stays the program's data (with the status bit the write sets).
    for (const Area& a : kWriteRanges) EXPECT_EQ(FirstDifference(radio->Memory(), image.working, a), -1);
  } else {
    ASSERT_LE(log.readBlocks.size(), expected.size());
    EXPECT_TRUE(std::equal(log.readBlocks.begin(), log.readBlocks.end(), expected.begin()));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, VerifyAfterWrite, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// A write without verify reads nothing back.
TEST(VerifyAfterWriteOff, ReadsNothingBack) {
  VirtualRadioConfig config;
  config.stuckBytes.insert(0x0A5);
  LiveRadio radio(config);
  RadioImage image;
  LoadData(image, DifferentData(radio->Memory()));
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  ScriptedUi ui;
  LangText texts;
  EXPECT_TRUE(WriteRadio(session, image, texts, ui).ok());
  EXPECT_TRUE(radio->Log().readBlocks.empty());
}

}  // namespace
}  // namespace qrt::test
