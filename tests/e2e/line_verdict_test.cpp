// What the line showed, as every failed exchange names it: one table of radio and cable
// behaviour (the virtual radio's faults, an echoing cable) against the verdict and the step.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "comm/line_watch.h"
#include "comm/operations.h"
#include "e2e_support.h"
#include "lang/messages.h"

namespace qrt::test {
namespace {

enum class Op { Read, Write, Info, TestMode };

struct Row {
  const char* name;
  std::function<void(VirtualRadioConfig&)> radio;
  Op op;
  int message;  // the operation's own message, kept
  LineVerdict verdict;
  LineStep step;
  std::optional<std::uint16_t> address;
  const char* summary;
};

// GoogleTest calls PrintTo for parameter values, so a failing row prints by its name rather than
// as raw struct bytes.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Returns a config edit that appends one Fault of kind k at step s; the captured address, when
// set, ties the fault to one block, as in the read-block row at 0x5A0.
auto Fails(FaultKind k, LineStep s, std::optional<std::uint16_t> address = std::nullopt) {
  return [=](VirtualRadioConfig& c) {
    Fault f;
    f.kind = k;
    f.step = s;
    f.address = address;
    c.faults.push_back(f);
  };
}

// Returns a config edit that turns the line into an echoing cable; the default LoopFault gives the
// echo verdict, while the row passing {kChange, 1} expects a garbled verdict at entry instead.
auto Cable(LoopFault fault = {}) {
  return [=](VirtualRadioConfig& c) {
    c.loop = true;
    c.loopFault = fault;
  };
}

constexpr int kComm = msg::kCommunication;

// Each row pairs one radio or cable setup and one operation with the message the failure keeps and
// the verdict, step, address and summary the line watch must report. A null summary skips the
// summary comparison, and the no-answer and echo verdicts carry step kNone.
const Row kRows[] = {
    {"SilentRadio",
     Fails(FaultKind::kSilence, LineStep::kEntry),
     Op::Read,
     kComm,
     LineVerdict::kNoAnswer,
     LineStep::kNone,
     {},
     "no-answer"},
    {"EchoingCableRadioOff", Cable(), Op::Info, kComm, LineVerdict::kEcho, LineStep::kNone, {}, "echo"},
    {"CableThatChangesEveryByte",
     Cable({LoopFault::Kind::kChange, 1}),
     Op::Read,
     kComm,
     LineVerdict::kGarbled,
     LineStep::kEntry,
     {},
     "garbled at entry (40 42 5F 57 42 51 5D 40)"},
    {"NoAcknowledgeOfTheEntry",
     Fails(FaultKind::kNoAnswer, LineStep::kEntry),
     Op::Read,
     kComm,
     LineVerdict::kStopped,
     LineStep::kEntry,
     {},
     "stopped at entry"},
    {"StopsAtIdentification",
     Fails(FaultKind::kSilence, LineStep::kIdentify),
     Op::Info,
     kComm,
     LineVerdict::kStopped,
     LineStep::kIdentify,
     {},
     "stopped at identify"},
    {"NoiseAtIdentification",
     Fails(FaultKind::kNoiseBeforeAck, LineStep::kIdentify),
     Op::Read,
     kComm,
     LineVerdict::kGarbled,
     LineStep::kIdentify,
     {},
     nullptr},
    {"NakAtProduct",
     Fails(FaultKind::kNak, LineStep::kProduct),
     Op::Write,
     kComm,
     LineVerdict::kRefused,
     LineStep::kProduct,
     {},
     "refused at product"},
    {"NoAnswerAtSerial",
     Fails(FaultKind::kNoAnswer, LineStep::kSerial),
     Op::Info,
     kComm,
     LineVerdict::kStopped,
     LineStep::kSerial,
     {},
     "stopped at serial"},
    {"DamagedSerialNumber",
     Fails(FaultKind::kBadSum, LineStep::kSerial),
     Op::Read,
     kComm,
     LineVerdict::kGarbled,
     LineStep::kSerial,
     {},
     nullptr},
    {"SilenceAtABlockRead", Fails(FaultKind::kSilence, LineStep::kReadBlock, 0x5A0), Op::Read, kComm,
     LineVerdict::kStopped, LineStep::kReadBlock, 0x5A0, "stopped at read-block 0x5A0"},
    {"NakAtABlockWrite", Fails(FaultKind::kNak, LineStep::kWriteBlock, 0x320), Op::Write, kComm, LineVerdict::kRefused,
     LineStep::kWriteBlock, 0x320, "refused at write-block 0x320"},
    {"NoAnswerAtTheChecksum",
     Fails(FaultKind::kNoAnswer, LineStep::kChecksum),
     Op::Info,
     kComm,
     LineVerdict::kStopped,
     LineStep::kChecksum,
     {},
     "stopped at checksum"},
    {"TestModeSilentRadio",
     Fails(FaultKind::kSilence, LineStep::kEntry),
     Op::TestMode,
     kComm,
     LineVerdict::kNoAnswer,
     LineStep::kNone,
     {},
     "no-answer"},
    {"TestModeStopsAtATestCommand", Fails(FaultKind::kSilence, LineStep::kTest, 0x10), Op::TestMode, kComm,
     LineVerdict::kStopped, LineStep::kTest, 0x10, "stopped at test 0x010"},
    {"OtherModel",
     [](VirtualRadioConfig& c) { c.model = ModelRecordForIndex(0); },
     Op::Write,
     msg::kModelMismatch,
     LineVerdict::kRefused,
     LineStep::kIdentify,
     {},
     "refused at identify"},
};

class LineVerdicts : public ::testing::TestWithParam<Row> {};

TEST_P(LineVerdicts, TheFailureKeepsItsMessageAndNamesWhatTheLineShowed) {
  const Row& row = GetParam();
  VirtualRadioConfig config;
  // The row edits the config before LiveRadio is built from it, so the virtual radio starts with
  // the row's fault or cable.
  row.radio(config);
  LiveRadio radio(config);
  RadioImage image;
  // Only a radio without the cable loop has its memory loaded into the image; cable rows leave the
  // image as constructed.
  if (!config.loop) LoadData(image, radio->Memory());
  // Write rows put the 16-byte record of model index 1 at 0x750 of the working image, so the data
  // names a model and the write gets as far as the row's fault; the OtherModel row gives the radio
  // index 0 instead.
  if (row.op == Op::Write) std::copy_n(ModelRecordForIndex(1).begin(), 16, image.working.begin() + 0x750);
  LangText texts;
  ScriptedUi ui;
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  OpResult result;
  RadioInfo info;
  switch (row.op) {
    case Op::Read: result = ReadRadio(session, image, texts, ui); break;
    case Op::Write: result = WriteRadio(session, image, texts, ui); break;
    case Op::Info: result = ReadRadioInfo(session, texts, ui, info); break;
    case Op::TestMode: {
      TestModeState state;
      result = StartTestMode(session, image, texts, ui, state);
      break;
    }
  }
  // Every row is a failure: the result keeps the row's message number and the last box shown
  // carries the same number.
  EXPECT_EQ(result.status, CommResult::kFailed);
  EXPECT_EQ(result.message, row.message);
  ASSERT_FALSE(ui.boxes.empty());
  const MessageBox& box = ui.boxes.back();
  EXPECT_EQ(box.number, row.message);

  const LineReport line = session.Port().Watch().Report();
  // Verdicts and steps are compared through their names so that a mismatch prints readable text.
  EXPECT_EQ(LineVerdictName(line.verdict), std::string(LineVerdictName(row.verdict)));
  EXPECT_EQ(LineStepName(line.step), std::string(LineStepName(row.step)));
  EXPECT_EQ(line.address, row.address);
  if (row.summary) {
    EXPECT_EQ(LineSummary(line), row.summary);
  }
  // A garbled verdict must keep the first bytes that were seen, which the summary of the entry row
  // lists.
  if (row.verdict == LineVerdict::kGarbled) {
    EXPECT_FALSE(line.firstBytes.empty());
  }
  // The box's detail is that verdict with its advice.
  EXPECT_EQ(box.detail, LineAdvice(texts, line));
  // Checked separately so that a failure prints the whole detail text.
  EXPECT_NE(box.detail.find(LineSummary(line)), std::string::npos) << box.detail;
}

// Rows become tests named after their name field, which must stay unique and made of letters,
// digits and underscores for GoogleTest.
INSTANTIATE_TEST_SUITE_P(Table, LineVerdicts, ::testing::ValuesIn(kRows),
                         [](const auto& p) { return std::string(p.param.name); });

// A port path that cannot be opened fails before any exchange: the message is kCannotOpenPort, the
// watch reports kMissing, and exactly one box names it.
TEST(LineVerdicts, APortThatDoesNotExistIsMissing) {
  LangText texts;
  ScriptedUi ui;
  ProgramSession session;
  session.Port().SetPort("/nonexistent/ttyUSB9");
  RadioInfo info;
  EXPECT_EQ(ReadRadioInfo(session, texts, ui, info), OpResult::Failed(msg::kCannotOpenPort));
  EXPECT_EQ(session.Port().Watch().Report().verdict, LineVerdict::kMissing);
  ASSERT_EQ(ui.boxes.size(), 1U);
  EXPECT_NE(ui.boxes[0].detail.find("missing"), std::string::npos) << ui.boxes[0].detail;
}

}  // namespace
}  // namespace qrt::test
