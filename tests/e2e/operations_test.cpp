// Every failure point of the radio operations, end to end over a pseudo-terminal against
// the virtual radio: the message shown, and the state left behind (program data, radio
// memory, port, radio mode).
#include <algorithm>
#include <functional>

#include "e2e_support.h"
#include "lang/messages.h"
#include "model/model_info.h"

namespace qrt::test {
namespace {

// Names the six operations the table drives; the switch in the test calls one entry point for
// each.
enum class Op { Read, Write, Info, SrgurnRead, SrgurnWrite, SrgurnRestore };

// What the radio's memory looks like afterwards.
enum class RadioAfter { Unchanged, Written, WrittenBefore };

// One failure case. Rows use designated initializers, so fields must be named in declaration
// order, and unnamed fields keep the defaults here: no radio change, no data change, no passwords
// or answers, a default OpResult, no boxes and an untouched radio.
struct Row {
  const char* name;
  Op op;
  // Left empty when the radio keeps its default config; the test checks it before calling.
  std::function<void(VirtualRadioConfig&)> radio = {};
  std::function<void(ImageBytes&)> data = {};  // the program's data (write), from the radio's memory
  std::vector<std::string> passwords = {};
  std::map<int, Answer> answers = {};
  // Compared by status and by message with what the operation returned.
  OpResult result = {};
  // Message numbers the scripted UI must have shown, in order, including confirmation questions
  // and each retry.
  std::vector<int> shown = {};
  RadioAfter after = RadioAfter::Unchanged;
  std::uint16_t stopAddress = 0;  // WrittenBefore: the first slot not written
  // Points the session at a path that does not exist instead of the virtual radio.
  bool missingPort = false;
  // Handed to the scripted UI; rows that do not interrupt keep -1, and the read and write rows
  // give 40 and 0x40.
  int interruptAtProgress = -1;
  // The fault keeps the radio from hearing the end of the session (as a real radio with a
  // wrong link key would): it stays in programming mode until it times out.
  bool radioKeepsSession = false;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// Builds a Fault of kind k at step s; an address narrows it to one block, e.g. 0x320 for the write
// NAK.
Fault F(FaultKind k, LineStep s, std::optional<std::uint16_t> address = std::nullopt) {
  Fault f;
  f.kind = k;
  f.step = s;
  f.address = address;
  return f;
}

// Wraps a fault as a config edit; the Fault is copied into the lambda so the table can hold it
// after F returns.
auto WithFault(Fault f) {
  return [f](VirtualRadioConfig& c) { c.faults.push_back(f); };
}

constexpr int kComm = msg::kCommunication;
constexpr int kModel = msg::kModelMismatch;
constexpr int kPassword = msg::kWrongPassword;

// Rows are grouped by operation; a row's radio and data edits set up the failure, and the
// remaining fields state what the user sees and what the radio memory holds afterwards.
const Row kRows[] = {
    // ---- read ----
    {.name = "ReadPortMissing",
     .op = Op::Read,
     .result = OpResult::Failed(msg::kCannotOpenPort),
     .shown = {msg::kCannotOpenPort},
     .missingPort = true},
    {.name = "ReadNoAnswerAtAnyRate",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kEntry)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "ReadWrongChallengeReply",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kWrongChallengeReply, LineStep::kIdentify)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "ReadAccessoryModel",
     .op = Op::Read,
     .radio = [](VirtualRadioConfig& c) { c.model = AccessoryRecord(); },
     .result = OpResult::Failed(msg::kAccessoryModel),
     .shown = {msg::kAccessoryModel}},
    {.name = "ReadUnknownModel",
     .op = Op::Read,
     .radio =
         [](VirtualRadioConfig& c) {
           // Starts from the known record of index 1 and changes only the variant byte, so
           // everything else still matches.
           ModelRecord r = ModelRecordForIndex(1);
           r[model::kVariant] = 0x01;  // 440-480 MHz: a known band, but not of this model
           c.model = r;
         },
     .result = OpResult::Failed(kModel),
     .shown = {kModel}},
    {.name = "ReadProductInfoNak",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kProduct)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "ReadBadSerialSum",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kBadSum, LineStep::kSerial)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "ReadNakAtBlock",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kReadBlock, 0x200)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "ReadMissingBlock",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kReadBlock, 0x5A0)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "ReadWrongPasswordThreeTimes",
     .op = Op::Read,
     .radio = [](VirtualRadioConfig& c) { c.readPassword = "1234"; },
     .passwords = {"1111", "4321", "12345"},
     .result = OpResult::Failed(kPassword),
     .shown = {kPassword, kPassword, kPassword}},
    {.name = "ReadPasswordCancelled",
     .op = Op::Read,
     .radio = [](VirtualRadioConfig& c) { c.readPassword = "1234"; },
     .result = OpResult::Cancelled()},
    {.name = "ReadPasswordRightOnThirdTry",
     .op = Op::Read,
     .radio = [](VirtualRadioConfig& c) { c.readPassword = "1234"; },
     .passwords = {"1", "123456", "1234"},
     .shown = {kPassword, kPassword, msg::kReadDone}},
    {.name = "ReadEndWithoutAckStillSucceeds",
     .op = Op::Read,
     .radio = WithFault(F(FaultKind::kNoAnswer, LineStep::kEnd)),
     .shown = {msg::kReadDone},
     .radioKeepsSession = true},
    {.name = "ReadInterrupted",
     .op = Op::Read,
     .result = OpResult::Failed(msg::kInterrupted),
     .shown = {msg::kInterrupted},
     .interruptAtProgress = 40},

    // ---- write ----
    {.name = "WritePortMissing",
     .op = Op::Write,
     .result = OpResult::Failed(msg::kCannotOpenPort),
     .shown = {msg::kCannotOpenPort},
     .missingPort = true},
    {.name = "WriteNoAnswerAtAnyRate",
     .op = Op::Write,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kEntry)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "WriteBadChallengeKey",
     .op = Op::Write,
     .radio = WithFault(F(FaultKind::kBadSum, LineStep::kIdentify)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm},
     .radioKeepsSession = true},
    {.name = "WriteOtherModel",
     .op = Op::Write,
     .data = [](ImageBytes& d) { d[0x750 + 3] = '-'; },  // "LMV-5130" data, "LMV 5130" radio
     .result = OpResult::Failed(kModel),
     .shown = {kModel}},
    {.name = "WriteAccessoryRadio",
     .op = Op::Write,
     .radio = [](VirtualRadioConfig& c) { c.model = AccessoryRecord(); },
     .data = [](ImageBytes& d) { std::copy_n(ModelRecordForIndex(1).begin(), 16, d.begin() + 0x750); },
     .result = OpResult::Failed(kModel),
     .shown = {kModel}},
    {.name = "WriteFirmwareGenerationMismatch",
     .op = Op::Write,
     .radio = [](VirtualRadioConfig& c) { c.firmware = "1.40"; },
     .result = OpResult::Failed(kModel),
     .shown = {kModel}},
    {.name = "WriteStatusByteMayDiffer",
     .op = Op::Write,
     .data = [](ImageBytes& d) { d[0x750 + model::kStatus] ^= 0x80; },
     .shown = {msg::kWriteDone},
     .after = RadioAfter::Written},
    {.name = "WriteProductInfoNak",
     .op = Op::Write,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kProduct)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "WriteNakAtSlot50",
     .op = Op::Write,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kWriteBlock, 0x320)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm},
     .after = RadioAfter::WrittenBefore,
     .stopAddress = 0x320},
    {.name = "WriteMissingAck",
     .op = Op::Write,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kWriteBlock, 0x500)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm},
     .after = RadioAfter::WrittenBefore,
     .stopAddress = 0x500},
    {.name = "WriteWrongOverwritePasswordThreeTimes",
     .op = Op::Write,
     .radio = [](VirtualRadioConfig& c) { c.overwritePassword = "5678"; },
     .data =
         [](ImageBytes& d) {
           // Both overwrite-password rows apply the same data edits, so they differ only in the
           // passwords typed: three wrong ones fail with kPassword three times, and the right one
           // writes.
           std::fill_n(d.begin() + 0x019, 3, 0xFF);
           d[0x750 + 14] |= 0x03;
         },
     .passwords = {"8765", "1", "567"},
     .result = OpResult::Failed(kPassword),
     .shown = {kPassword, kPassword, kPassword}},
    {.name = "WriteRightOverwritePassword",
     .op = Op::Write,
     .radio = [](VirtualRadioConfig& c) { c.overwritePassword = "5678"; },
     .data =
         [](ImageBytes& d) {
           std::fill_n(d.begin() + 0x019, 3, 0xFF);
           d[0x750 + 14] |= 0x03;
         },
     .passwords = {"5678"},
     .shown = {msg::kWriteDone},
     .after = RadioAfter::Written},
    {.name = "WritePasswordConfirmationCancelled",
     .op = Op::Write,
     .radio = [](VirtualRadioConfig& c) { c.readPassword = "1234"; },
     .answers = {{msg::kPasswordWriteIntro, Answer::kCancel}},
     .result = OpResult::Cancelled(),
     .shown = {msg::kPasswordWriteIntro}},
    {.name = "WriteInconsistentScanSettings",
     .op = Op::Write,
     .data =
         [](ImageBytes& d) {
           // These two scan bytes make the write stop with kScanSettings; the row keeps the
           // default Unchanged, so the radio memory must show no write at all.
           d[0x260] = 1;
           d[0x261] = 0xFF;
         },
     .result = OpResult::Failed(msg::kScanSettings),
     .shown = {msg::kScanSettings}},
    {.name = "WriteRestrictedRadioWithExemptBand",
     .op = Op::Write,
     .radio = [](VirtualRadioConfig& c) { c.productFlags = 0xC0; },
     .shown = {msg::kWriteDone},
     .after = RadioAfter::Written},
    {.name = "WriteInterrupted",
     .op = Op::Write,
     .result = OpResult::Failed(msg::kInterrupted),
     .shown = {msg::kInterrupted},
     .after = RadioAfter::WrittenBefore,
     .stopAddress = 0x400,
     .interruptAtProgress = 0x40},

    // ---- radio information ----
    {.name = "InfoPortMissing",
     .op = Op::Info,
     .result = OpResult::Failed(msg::kCannotOpenPort),
     .shown = {msg::kCannotOpenPort},
     .missingPort = true},
    {.name = "InfoNoAnswerAtAnyRate",
     .op = Op::Info,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kEntry)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "InfoAccessoryModel",
     .op = Op::Info,
     .radio = [](VirtualRadioConfig& c) { c.model = AccessoryRecord(); },
     .result = OpResult::Failed(msg::kAccessoryModel),
     .shown = {msg::kAccessoryModel}},
    {.name = "InfoBadSerialSum",
     .op = Op::Info,
     .radio = WithFault(F(FaultKind::kBadSum, LineStep::kSerial)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "InfoChecksumNak",
     .op = Op::Info,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kChecksum)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "InfoProductInfoNak",
     .op = Op::Info,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kProduct)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "InfoEndWithoutAnswerIsReported",
     .op = Op::Info,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kEnd)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},

    // ---- srgurn ----
    {.name = "SrgurnReadPortMissing",
     .op = Op::SrgurnRead,
     .result = OpResult::Failed(msg::kCannotOpenPort),
     .shown = {msg::kCannotOpenPort},
     .missingPort = true},
    {.name = "SrgurnReadNoAnswerAtAnyRate",
     .op = Op::SrgurnRead,
     .radio = WithFault(F(FaultKind::kSilence, LineStep::kEntry)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "SrgurnReadFromAccessory",
     .op = Op::SrgurnRead,
     .radio = [](VirtualRadioConfig& c) { c.model = AccessoryRecord(); },
     .shown = {msg::kReadDone}},
    {.name = "SrgurnReadUnknownModel",
     .op = Op::SrgurnRead,
     .radio =
         [](VirtualRadioConfig& c) {
           // Record of index 1 with the band byte set to 0x12, which the srgurn read must reject
           // with kModelMismatch.
           ModelRecord r = ModelRecordForIndex(1);
           r[model::kBand] = 0x12;
           c.model = r;
         },
     .result = OpResult::Failed(kModel),
     .shown = {kModel}},
    {.name = "SrgurnReadBadSerialSum",
     .op = Op::SrgurnRead,
     .radio = WithFault(F(FaultKind::kBadSum, LineStep::kSerial)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "SrgurnReadBlockNak",
     .op = Op::SrgurnRead,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kReadBlock, 0x7C0)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
    {.name = "SrgurnWriteCancelled",
     .op = Op::SrgurnWrite,
     .answers = {{msg::kSrgurnWriteQuestion, Answer::kCancel}},
     .result = OpResult::Cancelled(),
     .shown = {msg::kSrgurnWriteQuestion}},
    {.name = "SrgurnWriteConfirmed",
     .op = Op::SrgurnWrite,
     .shown = {msg::kSrgurnWriteQuestion, msg::kWriteDone},
     .after = RadioAfter::Written},
    {.name = "SrgurnWriteNakAtThirdBlock",
     .op = Op::SrgurnWrite,
     .radio = WithFault(F(FaultKind::kNak, LineStep::kWriteBlock, 0x7E0)),
     .result = OpResult::Failed(kComm),
     .shown = {msg::kSrgurnWriteQuestion, kComm},
     .after = RadioAfter::WrittenBefore,
     .stopAddress = 0x7E0},
    {.name = "SrgurnRestoreBadSerialSum",
     .op = Op::SrgurnRestore,
     .radio = WithFault(F(FaultKind::kBadSum, LineStep::kSerial)),
     .result = OpResult::Failed(kComm),
     .shown = {kComm}},
};

class OperationFailures : public ::testing::TestWithParam<Row> {};

// The srgurn values the write rows send: distinct from the factory values in every byte.
SrgurnData NewSrgurnValues(const ImageBytes& memory) {
  // Each of the 64 values at 0x7C0 is bit-inverted, and a byte never equals its inverse, e.g. 0x5A
  // becomes 0xA5; the 32 identity bytes from 0x760 are copied unchanged.
  SrgurnData d;
  for (std::size_t i = 0; i < 64; ++i) d.values[i] = static_cast<std::uint8_t>(~memory[0x7C0 + i]);
  std::copy_n(memory.begin() + 0x760, 32, d.identity.begin());
  return d;
}

TEST_P(OperationFailures, ShowsTheMessageAndLeavesTheStateAsExpected) {
  const Row& row = GetParam();
  VirtualRadioConfig config;
  // Rows without a radio edit use the default virtual radio.
  if (row.radio) row.radio(config);
  LiveRadio radio(config);
  // Snapshot of the radio memory before the operation, the reference for every Unchanged and
  // not-written comparison below.
  const ImageBytes before = radio->Memory();

  // The program's data: the radio's own memory for the rows that do not change it, made
  // different where a write would show.
  ImageBytes dataBytes = row.op == Op::Write ? DifferentData(before) : before;
  // When a write row set config.model, the data still names model index 1, so the model check
  // compares that record with the radio's; the row's own data edit runs after this and can
  // override it.
  if (row.op == Op::Write && config.model) std::copy_n(ModelRecordForIndex(1).begin(), 16, dataBytes.begin() + 0x750);
  if (row.data) row.data(dataBytes);
  RadioImage image;
  LoadData(image, dataBytes);
  // Copy of the working image, used to prove the operation left the program's data as it was.
  const ImageBytes workingBefore = image.working;
  // Computed for every row but only sent by SrgurnWrite.
  const SrgurnData srgurn = NewSrgurnValues(before);

  ProgramSession session;
  // A missing port hands the open call a path that cannot exist, so nothing reaches the virtual
  // radio.
  session.Port().SetPort(row.missingPort ? "/dev/qrt-no-such-port" : radio.Path());
  ScriptedUi ui;
  // The UI answers password prompts from this list in order; the cancelled-password row gives no
  // passwords at all.
  ui.passwords.assign(row.passwords.begin(), row.passwords.end());
  ui.answers = row.answers;
  ui.interruptAtProgress = row.interruptAtProgress;
  LangText texts;

  OpResult r;
  RadioInfo info;
  SrgurnData read;
  switch (row.op) {
    case Op::Read: r = ReadRadio(session, image, texts, ui); break;
    case Op::Write: r = WriteRadio(session, image, texts, ui); break;
    case Op::Info: r = ReadRadioInfo(session, texts, ui, info); break;
    case Op::SrgurnRead: r = ReadSrgurnFromRadio(session, texts, ui, read); break;
    case Op::SrgurnWrite: r = WriteSrgurnToRadio(session, texts, ui, srgurn); break;
    case Op::SrgurnRestore: r = RestoreSrgurnOnRadio(session, texts, ui); break;
  }

  // Status and message are compared separately so a failure shows which of them differs.
  EXPECT_EQ(r.status, row.result.status);
  EXPECT_EQ(r.message, row.result.message);
  EXPECT_EQ(ui.shown, row.shown);
  // Every row, success or failure, must leave the port closed.
  EXPECT_FALSE(session.Port().IsOpen()) << "the port must be closed after every operation";
  // The missing-port box must contain the kPortMissing text.
  if (row.missingPort) {
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_NE(ui.boxes.front().text.find(texts.Text(msg::kPortMissing)), std::string::npos)
        << "the message says what to do about a port that does not exist";
  }
  // Skipped only for rows marked radioKeepsSession, as described at that field.
  if (!row.radioKeepsSession) {
    EXPECT_TRUE(radio.BackToIdle()) << "the radio was left in programming mode";
  }

  // The program's data: a read never touches the working image; a write keeps it unless
  // it went through (and then only the status bit and the band block may change).
  EXPECT_EQ(image.working, workingBefore);
  // The saved image must also match the working image as it was before.
  EXPECT_EQ(image.saved, workingBefore);

  const ImageBytes after = radio->Memory();
  // Only SrgurnWrite writes the srgurn block; every other written row is checked against
  // kWriteRanges.
  const bool srgurnOp = row.op == Op::SrgurnWrite;
  switch (row.after) {
    // Compares all 2048 bytes; -1 means no byte differs.
    case RadioAfter::Unchanged: EXPECT_EQ(FirstDifference(after, before, {0, 2048}), -1); break;
    case RadioAfter::Written:
      if (srgurnOp) {
        // The 64 values fill 0x7C0 up to 0x800, the end of the 2048 bytes, and nothing below 0x7C0
        // may change.
        EXPECT_TRUE(std::equal(srgurn.values.begin(), srgurn.values.end(), after.begin() + 0x7C0));
        EXPECT_EQ(FirstDifference(after, before, {0, 0x7C0}), -1);
      } else {
        // A full write makes each write range match the working image, while the areas in
        // kNeverWritten keep the radio's old bytes.
        for (const Area& a : kWriteRanges) EXPECT_EQ(FirstDifference(after, image.working, a), -1);
        for (const Area& a : kNeverWritten) EXPECT_EQ(FirstDifference(after, before, a), -1);
      }
      break;
    case RadioAfter::WrittenBefore:
      // Slots before the failure hold the new data, the failing one and all after it the old.
      for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        // Each slot is kSlotSize bytes long and starts at slot * kSlotSize.
        const Area s{static_cast<std::uint16_t>(slot * kSlotSize), kSlotSize};
        // A slot counts as written when it lies before the stop address and inside the written
        // area: from 0x7C0 on for srgurn, within kWriteRanges otherwise. For
        // SrgurnWriteNakAtThirdBlock, with stop 0x7E0, only slots starting from 0x7C0 up to 0x7DF
        // qualify.
        const bool written = srgurnOp ? s.offset >= 0x7C0 && s.offset < row.stopAddress
                                      : SlotInRanges(kWriteRanges, slot) && s.offset < row.stopAddress;
        if (written) {
          if (srgurnOp)
            EXPECT_TRUE(std::equal(after.begin() + s.offset, after.begin() + s.end(),
                                   srgurn.values.begin() + (s.offset - 0x7C0)))
                << "slot " << slot;
          else
            EXPECT_TRUE(SameRange(after, dataBytes, s)) << "slot " << slot;
        } else {
          // Slots at or after the stop address, and slots outside the written area, must still
          // hold the old bytes.
          EXPECT_TRUE(SameRange(after, before, s)) << "slot " << slot;
        }
      }
      break;
  }
  // A write broken off after its first block says that the radio holds a mix of old and
  // new data; no other failure says so.
  const std::string partly = texts.Text(msg::kPartlyWritten);
  // Only the last box of a WrittenBefore row may, and must, contain the partly-written text; e.g.
  // SrgurnWriteNakAtThirdBlock first shows the write question, which must not contain it.
  for (std::size_t i = 0; i < ui.boxes.size(); ++i) {
    const bool says = ui.boxes[i].text.find(partly) != std::string::npos;
    const bool last = i + 1 == ui.boxes.size();
    EXPECT_EQ(says, last && row.after == RadioAfter::WrittenBefore) << ui.boxes[i].text;
  }

  // A broken-off write is ended with AbortWrite, every other failure with "E".
  const RadioLog log = radio->Log();
  // Only partial writes are checked, and the row stopped by silence at 0x500 is left out of this
  // check.
  if (row.after == RadioAfter::WrittenBefore && row.stopAddress != 0x500) {
    ASSERT_FALSE(log.commands.empty());
    EXPECT_EQ(log.commands.back(), "abort");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OperationFailures, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// A radio answers "PROGRAM" at one rate only; each rate of the list is found and the
// session then runs at 19200 baud without a single line violation.
class EntryRates : public ::testing::TestWithParam<EntryRate> {};

// The radio answers only at the configured entry rate; the operation must succeed with no
// messages, end at 19200 baud with the port closed, and count one programming session.
TEST_P(EntryRates, RadioInformationAtEachEntryRate) {
  VirtualRadioConfig config;
  config.entryBaud = GetParam().baud;
  LiveRadio radio(config);
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  ScriptedUi ui;
  LangText texts;
  RadioInfo info;
  ASSERT_TRUE(ReadRadioInfo(session, texts, ui, info).ok());
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(session.Port().Baud(), 19200);
  EXPECT_FALSE(session.Port().IsOpen());
  const RadioLog log = radio->Log();
  // GoogleTest evaluates the streamed text only when the check fails, so front() is only reached
  // when the list holds a violation.
  EXPECT_TRUE(log.violations.empty()) << ViolationName(log.violations.front().kind) << ": "
                                      << log.violations.front().detail;
  EXPECT_EQ(log.programSessions, 1);
  const RadioInfoRows rows = FormatRadioInfo(info);
  // The formatted rows keep their leading spaces and padding, and the comparisons are exact.
  EXPECT_EQ(rows.modelType, "  LMV 5130:V2");
  EXPECT_EQ(rows.frequency, "  446 MHz");
  EXPECT_EQ(rows.firmware, "  2.00   ");
}

INSTANTIATE_TEST_SUITE_P(AllRates, EntryRates, ::testing::ValuesIn(kEntryRates),
                         [](const ::testing::TestParamInfo<EntryRate>& rate) {
                           // Test names are Baud followed by the rate number, so the entries in
                           // kEntryRates need distinct rates.
                           return "Baud" + std::to_string(rate.param.baud);
                         });

// A stray byte after the checksum reply is dropped by the purge before the next command,
// and a trace shows it, so that such timing faults can be seen on real hardware.
TEST(LineFaults, AStrayByteAfterTheChecksumIsPurgedAndTraced) {
  // A trace sink that ignores byte traffic and keeps the text of each note.
  struct Notes : TraceSink {
    void Bytes(char, const std::uint8_t*, std::size_t, int) override {}
    void Note(const std::string& text) override { notes.push_back(text); }
    std::vector<std::string> notes;
  } trace;
  VirtualRadioConfig config;
  // The virtual radio sends one extra byte after its checksum reply.
  config.strayByteAfterChecksum = true;
  LiveRadio radio(config);
  ProgramSession session;
  session.Port().SetPort(radio.Path());
  // The sink is a local object; the trace is cleared again once the operation has run.
  session.Port().SetTrace(&trace);
  ScriptedUi ui;
  LangText texts;
  RadioInfo info;
  ASSERT_TRUE(ReadRadioInfo(session, texts, ui, info).ok());
  session.Port().SetTrace(nullptr);
  // Passes when any note mentions both the purge and the byte text 3C.
  const bool traced = std::any_of(trace.notes.begin(), trace.notes.end(), [](const std::string& n) {
    return n.find("purged") != std::string::npos && n.find("3C") != std::string::npos;
  });
  EXPECT_TRUE(traced);
  // The purged byte must not stop the session from ending normally.
  EXPECT_TRUE(radio.BackToIdle());
}

}  // namespace
}  // namespace qrt::test
