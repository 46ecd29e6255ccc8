// The virtual radio against the protocol as the program speaks it, over its pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "model/adjust_items.h"
#include "model/layout.h"
#include "model/model_info.h"
#include "sim_fixture.h"

namespace qrt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the model record out of a memory image, r.size() bytes from the record's area, so that
// AdjustModelFor can pick the model's adjustment table.
ModelRecord MemoryModel(const ImageBytes& m) {
  ModelRecord r{};
  std::copy_n(m.begin() + area::ModelRecord.offset, r.size(), r.begin());
  return r;
}

// ---- Mode entry ------------------------------------------------------------------------

TEST_F(SimTest, AnswersTheEntryStringOnlyAtItsEntrySpeed) {
  // With an entry speed of 4800, "PROGRAM" at 9600, 19200 and 2400 gets no SYN within 150 ms. Only
  // the 4800 attempt enters, and the session count of 1 shows the ignored attempts started
  // nothing.
  config_.entryBaud = 4800;
  Start();
  auto pc = Connect();
  for (int baud : {9600, 19200, 2400}) {
    SCOPED_TRACE(baud);
    pc->Set(baud);
    pc->Send(std::string("PROGRAM"));
    EXPECT_EQ(pc->Byte(150), -1);
  }
  EXPECT_TRUE(Enter(*pc, 4800));
  EXPECT_EQ(radio_->CurrentMode(), VirtualRadio::Mode::kProgram);
  EXPECT_EQ(radio_->Log().programSessions, 1);
}

// A radio sends its entry ACK a fixed time after SYN at the session's speed: a program
// that has not switched its line by then receives it garbled, and the radio stays idle.
TEST_F(SimTest, TheEntryAckComesAFixedTimeAfterSynAndIsGarbledOnALineNotSwitched) {
  struct Case {
    int baud, stopBits;
    Violation recorded;
  };
  // Each row switches the line after SYN to a setting other than 19200 with 2 stop bits. Every row
  // expects the byte 0xF8 in place of the ACK, its own violation in the log, and an idle radio.
  const Case cases[] = {
      {9600, 2, Violation::kNoLineSwitch}, {19200, 1, Violation::kOneStopBit}, {38400, 2, Violation::kWrongBaud}};
  Start();
  for (const Case& c : cases) {
    // The log is cleared and a new connection made for each row, so Has sees only that row's
    // violation.
    radio_->ClearLog();
    auto pc = Connect();
    pc->Set(9600);
    pc->Send(std::string("PROGRAM"));
    ASSERT_EQ(pc->Byte(300), kSyn);
    pc->Set(c.baud, c.stopBits);
    EXPECT_EQ(pc->Byte(1000), 0xF8) << c.baud;
    EXPECT_TRUE(radio_->Log().Has(c.recorded)) << c.baud;
    EXPECT_EQ(radio_->CurrentMode(), VirtualRadio::Mode::kIdle);
  }
  auto pc = Connect();
  pc->Set(9600);
  pc->Send(std::string("PROGRAM"));
  ASSERT_EQ(pc->Byte(300), kSyn);
  // The time runs from SYN to the ACK at the right setting. It must reach entryAckDelayMs less 5
  // ms of slack for clock and scheduling.
  const auto syn = std::chrono::steady_clock::now();
  pc->Set(19200, 2);
  EXPECT_EQ(pc->Byte(1000), kAck);
  EXPECT_GE(std::chrono::steady_clock::now() - syn, std::chrono::milliseconds(config_.entryAckDelayMs - 5));
}

// The radio needs its pauses: 50 ms from the entry ACK to STX, 200 ms from the product
// information to its ACK. A program that is early is recorded.
TEST_F(SimTest, AProgramThatSkipsAPrescribedPauseIsRecorded) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc));
  // STX comes straight after the entry ACK, without the fixture's 50 ms wait. The radio still
  // answers, but it records the early byte.
  pc->Send({0x02});  // no pause
  auto id = pc->Read(48);
  ASSERT_EQ(id.size(), 48u);
  // The challenge is the plain sum (key 0), so the link stays unkeyed for the product queries
  // below.
  pc->Send({Sum8(id, 32, 44), kAck});
  ASSERT_EQ(pc->Byte(), kAck);
  EXPECT_TRUE(radio_->Log().Has(Violation::kTooEarly));

  // The log is cleared, so the first product query can show that waiting 200 ms before its ACK
  // records nothing. The log is not cleared again, so the second, early ACK must add the violation
  // itself.
  radio_->ClearLog();
  pc->Send({0x50});
  ASSERT_EQ(pc->Read(14).size(), 14u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pc->Send({kAck});
  ASSERT_EQ(pc->Byte(), kAck);
  EXPECT_FALSE(radio_->Log().Has(Violation::kTooEarly)) << "200 ms kept";
  pc->Send({0x50});
  ASSERT_EQ(pc->Read(14).size(), 14u);
  pc->Send({kAck});
  ASSERT_EQ(pc->Byte(), kAck);
  EXPECT_TRUE(radio_->Log().Has(Violation::kTooEarly));
}

// The entry speed is 38400, yet Enter with test=true switches to 9600 after SYN rather than 19200,
// and the radio still answers in test mode.
TEST_F(SimTest, TestModeEntryStaysAt9600) {
  config_.entryBaud = 38400;
  Start();
  auto pc = Connect();
  EXPECT_TRUE(Enter(*pc, 38400, /*test=*/true));
  EXPECT_EQ(radio_->CurrentMode(), VirtualRadio::Mode::kTest);
  EXPECT_EQ(radio_->Log().testSessions, 1);
}

TEST_F(SimTest, BytesAtTheWrongSpeedDuringASessionAreIgnoredAndRecorded) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  pc->Set(9600);
  pc->Send({0x50});
  // After identification, a query at 9600 gets no answer within 200 ms and is recorded as a wrong
  // speed. The same query at 19200 then gets its 14 bytes, so the session survived.
  EXPECT_EQ(pc->Byte(200), -1);
  EXPECT_TRUE(radio_->Log().Has(Violation::kWrongBaud));
  pc->Set(19200);
  pc->Send({0x50});
  EXPECT_EQ(pc->Read(14).size(), 14u);
}

TEST_F(SimTest, TheEntryStringStartsOverAnUnfinishedSession) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  // The program gave up without "E" and closed the port; the next operation starts afresh.
  pc.reset();
  pc = Connect();
  EXPECT_TRUE(EnterAndIdentify(*pc));
  EXPECT_EQ(radio_->Log().programSessions, 2);
}

// ---- Identification and link key -------------------------------------------------------

TEST_F(SimTest, IdentifiesWithItsModelRecordAndAChallengeOfKnownSum) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc));
  const Bytes id = Identify(*pc);
  ASSERT_EQ(id.size(), 48u);
  const ImageBytes mem = radio_->Memory();
  // The first 16 identify bytes are the model record stored in memory. This radio is model index 1
  // with type code 0x1103.
  EXPECT_TRUE(std::equal(id.begin(), id.begin() + 16, mem.begin() + area::ModelRecord.offset));
  ModelRecord rec;
  std::copy(id.begin(), id.begin() + 16, rec.begin());
  EXPECT_EQ(ModelNameIndex(rec), 1);
  EXPECT_EQ(TypeCode(rec), 0x1103);
  EXPECT_EQ(rec[model::kStatus], 0xFB) << "no passwords, 16 fixed frequencies";
  // With the right challenge the link stays unkeyed.
  pc->Send({0x50});
  const Bytes p = pc->Read(14);
  ASSERT_EQ(p.size(), 14u);
  EXPECT_EQ(std::string(p.begin(), p.begin() + 4), "2.00");
}

TEST_F(SimTest, AChallengeOtherThanTheSumKeysTheRestOfTheConnection) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc));
  // The challenge sent is the sum XOR 0x5C, and from then on every byte in both directions is
  // XORed with the key. The product query 0x50 goes out as 0x0C, and ACK 0x06 travels as 0x5A.
  const std::uint8_t key = 0x5C;
  ASSERT_EQ(Identify(*pc, key).size(), 48u);
  pc->Send({0x50 ^ key});
  Bytes p = pc->Read(14);
  ASSERT_EQ(p.size(), 14u);
  for (auto& b : p) b ^= key;
  EXPECT_EQ(std::string(p.begin(), p.begin() + 4), "2.00");
  pc->Send({kAck ^ key});
  EXPECT_EQ(pc->Byte(), kAck ^ key);
}

// ---- Blocks, queries, passwords ---------------------------------------------------------

TEST_F(SimTest, WrittenBlocksAreReadBackAndSurviveARestart) {
  Start();
  const Bytes pattern{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  {
    auto pc = Connect();
    ASSERT_TRUE(EnterAndIdentify(*pc));
    EXPECT_EQ(WriteBlock(*pc, 0x1C0, pattern), kAck);
    // A raw "S" read of 0x10 bytes at 0x1C0. The reply is 4 header bytes and 16 data bytes, 20 in
    // all.
    pc->Send({0x53, 0x01, 0xC0, 0x10});
    const Bytes r = pc->Read(20);
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(Bytes(r.begin() + 1, r.begin() + 4), (Bytes{0x01, 0xC0, 0x10})) << "header echoes address and length";
    EXPECT_EQ(Bytes(r.begin() + 4, r.end()), pattern);
    pc->Send({kAck});
    EXPECT_EQ(pc->Byte(), kAck);
    ASSERT_EQ(End(*pc), kAck);
    // Saved before the end was acknowledged.
    const Bytes file = ReadFileBytes(config_.memoryFile);
    ASSERT_EQ(file.size(), kImageSize);
    EXPECT_EQ(Bytes(file.begin() + 0x1C0, file.begin() + 0x1D0), pattern);
  }
  const RadioLog log = radio_->Log();
  // The raw read above is logged like any other: one write and one read of 16 bytes at 0x1C0.
  EXPECT_EQ(log.writtenBlocks, (std::vector<BlockAccess>{{0x1C0, 16}}));
  EXPECT_EQ(log.readBlocks, (std::vector<BlockAccess>{{0x1C0, 16}}));
  EXPECT_TRUE(log.violations.empty());

  (void)radio_->Stop();
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  EXPECT_EQ(ReadBlock(*pc, 0x1C0, 16), pattern);
  // A length byte of 0 asks for 256 bytes.
  const Bytes big = ReadBlock(*pc, 0x000, 256);
  ASSERT_EQ(big.size(), 256u);
  EXPECT_EQ(std::string(big.begin(), big.begin() + 8), "QRT-506M");
}

TEST_F(SimTest, RefusesBlocksOutsideItsMemoryAndItsFactoryData) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  const ImageBytes before = radio_->Memory();
  // A block at 0x7F8 runs 8 bytes past the 2048-byte image. Each refusal is a single NAK, and
  // ReadBlock passes that lone byte back.
  EXPECT_EQ(ReadBlock(*pc, 0x7F8, 16), Bytes{kNak});
  EXPECT_EQ(WriteBlock(*pc, 0x7F8, Bytes(16, 0)), kNak);
  EXPECT_EQ(WriteBlock(*pc, 0x000, Bytes(16, 0)), kNak) << "identity block";
  EXPECT_EQ(WriteBlock(*pc, 0x770, Bytes(16, 0)), kNak) << "serial number";
  EXPECT_EQ(WriteBlock(*pc, kFactorySrgurnCopy.offset, Bytes(16, 0)), kNak) << "factory srgurn copy";
  // After all the refused writes, the memory must be unchanged and the log must hold a refusal.
  EXPECT_EQ(radio_->Memory(), before);
  EXPECT_TRUE(radio_->Log().Has(Violation::kRefused));
}

TEST_F(SimTest, PasswordsGuardTheUserDataButNotTheEmbeddedMessage) {
  config_.readPassword = "1234";
  config_.overwritePassword = "56789";
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc));
  const Bytes id = Identify(*pc);
  ASSERT_EQ(id.size(), 48u);
  // With both passwords set, both low bits of identify byte 14 are clear. The no-password radio in
  // the identification test showed 0xFB there.
  EXPECT_EQ(id[14] & 0x03, 0) << "both password bits clear";

  // The block at 0x5D0 is readable without a password, while 0x010 is refused until command 0x04
  // carries the right digits.
  EXPECT_EQ(ReadBlock(*pc, 0x5D0, 64).size(), 64u);
  EXPECT_EQ(ReadBlock(*pc, 0x010, 16), Bytes{kNak});
  // Password digits go two per byte, with 0xF filling the unused half: "1234" is 12 34 FF and
  // "56789" is 56 78 9F. 43 21 is the wrong password.
  pc->Send({0x04, 0x43, 0x21, 0xFF});
  EXPECT_EQ(pc->Byte(), kNak);
  pc->Send({0x04, 0x12, 0x34, 0xFF});
  EXPECT_EQ(pc->Byte(), kAck);
  EXPECT_EQ(ReadBlock(*pc, 0x010, 16).size(), 16u);

  EXPECT_EQ(WriteBlock(*pc, 0x1C0, Bytes(16, 0x11)), kNak);
  pc->Send({0x03, 0x56, 0x78, 0x9F});
  EXPECT_EQ(pc->Byte(), kAck);
  EXPECT_EQ(WriteBlock(*pc, 0x1C0, Bytes(16, 0x11)), kAck);

  // No line of the radio's command log may show either password's digits.
  for (const auto& line : radio_->Log().commands) {
    EXPECT_EQ(line.find("1234"), std::string::npos) << line;
    EXPECT_EQ(line.find("5678"), std::string::npos) << line;
  }
}

TEST_F(SimTest, ProductInformationSerialNumberAndChecksum) {
  config_.model = ModelRecordForIndex(0);
  config_.serialDigits = "123456789012";
  config_.productFlags = 0xC0;
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));

  pc->Send({0x50});
  const Bytes p = pc->Read(14);
  ASSERT_EQ(p.size(), 14u);
  EXPECT_EQ(std::string(p.begin(), p.begin() + 4), "1.40") << "the 8-frequency model has first-generation firmware";
  // Byte 10 of the product reply carries the configured product flags, 0xC0.
  EXPECT_EQ(p[10], 0xC0);
  pc->Send({kAck});
  EXPECT_EQ(pc->Byte(), kAck);

  pc->Send({0x55, 0x52, 0x4B});
  const Bytes s = pc->Read(34);
  ASSERT_EQ(s.size(), 34u);
  // The serial reply echoes 0x55 and ends with the 8-bit sum of bytes 1 to 32. The model name is
  // in bytes 1-8, 0xFF is in byte 9, and the 12 digits are in bytes 17-28.
  EXPECT_EQ(s[0], 0x55);
  EXPECT_EQ(s[33], Sum8(s, 1, 33));
  EXPECT_EQ(std::string(s.begin() + 1, s.begin() + 9), "LMV-5130");
  EXPECT_EQ(s[9], 0xFF);
  EXPECT_EQ(std::string(s.begin() + 17, s.begin() + 29), "123456789012");
  pc->Send({kAck});
  EXPECT_EQ(pc->Byte(), kAck);

  pc->Send({0x7C});
  const Bytes c = pc->Read(2);
  ASSERT_EQ(c.size(), 2u);
  unsigned sum = 0;
  for (auto b : radio_->Memory()) sum += b;
  // The checksum reply is the 16-bit sum of every memory byte, high byte first.
  EXPECT_EQ(c[0] << 8 | c[1], sum & 0xFFFF);
  pc->Send({kAck});
  // The ACK after the checksum gets no reply within 200 ms, yet End still works after it.
  EXPECT_EQ(pc->Byte(200), -1) << "the checksum's ACK is not answered";
  EXPECT_EQ(End(*pc), kAck);
}

TEST_F(SimTest, RestoreBringsBackTheFactorySrgurnDataEvenAfterANewDataSetWasWritten) {
  Start();
  const ImageBytes fresh = radio_->Memory();
  // The factory srgurn data is taken from the fresh memory: the bytes from the srgurn area's
  // offset to the end of the image.
  const Bytes factory(fresh.begin() + area::Srgurn.offset, fresh.end());
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  // Everything a programming write sends, as a data set of 0xFF, then zeroed alignment.
  for (const Area& r : kWriteRanges)
    for (std::uint16_t a = r.offset; a < r.end(); a += 16) ASSERT_EQ(WriteBlock(*pc, a, Bytes(16, 0xFF)), kAck);
  // Zeroing 0x7C0-0x7FF wipes the live srgurn data, so a restore can only bring it back from the
  // factory copy.
  for (std::uint16_t a = 0x7C0; a < 0x800; a += 16) ASSERT_EQ(WriteBlock(*pc, a, Bytes(16, 0x00)), kAck);
  ASSERT_EQ(ReadBlock(*pc, 0x120, 64).size(), 64u) << "the read the restore starts with";
  // "+FSY" starts the restore, allowed up to 3 s for its ACK. Afterwards the 64 bytes at 0x7C0
  // must equal the factory data.
  pc->Send(std::string("+FSY"));
  EXPECT_EQ(pc->Byte(3000), kAck);
  EXPECT_EQ(ReadBlock(*pc, 0x7C0, 64), factory);
}

TEST_F(SimTest, AnOlderMemoryFileKeepsItsFactorySrgurnCopy) {
  // Older files kept the copy at 0x120; one that a write has wiped there stays lost.
  for (const bool wiped : {false, true}) {
    SCOPED_TRACE(wiped);
    // Each image has its current factory copy erased to 0xFF, and its old location holds either
    // the pattern 0x40..0x7F or 0xFF.
    ImageBytes old = MakeFactoryMemory(ModelRecordForIndex(0), "42");
    Bytes copy(64);
    for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = static_cast<std::uint8_t>(0x40 + i);
    std::fill_n(old.begin() + kFactorySrgurnCopy.offset, kFactorySrgurnCopy.size, 0xFF);
    if (wiped)
      std::fill_n(old.begin() + kOldFactorySrgurnCopy.offset, kOldFactorySrgurnCopy.size, 0xFF);
    else
      std::copy(copy.begin(), copy.end(), old.begin() + kOldFactorySrgurnCopy.offset);
    // The whole 2048-byte image is written as the memory file before Start loads it.
    std::ofstream(config_.memoryFile, std::ios::binary).write(reinterpret_cast<const char*>(old.data()), 2048);
    Start();
    const ImageBytes m = radio_->Memory();
    const Bytes expected = wiped ? Bytes(64, 0xFF) : copy;
    // On loading, the current copy must hold the old copy's pattern, or stay 0xFF when the old
    // place was wiped too.
    EXPECT_EQ(Bytes(m.begin() + kFactorySrgurnCopy.offset, m.begin() + kFactorySrgurnCopy.end()), expected);
    // The radio is reset before the next round, so that round's image is loaded by a new radio.
    radio_.reset();
  }
}

// ---- Test mode ---------------------------------------------------------------------------

TEST_F(SimTest, TestModeAnswersItsCommandsFromTheRadiosMemory) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc, 9600, /*test=*/true));
  const ImageBytes mem = radio_->Memory();
  // `ack` sends a command and returns the one-byte reply. `query` reads an n-byte reply, then
  // sends ACK and expects ACK back.
  auto ack = [&](Bytes cmd, int timeoutMs = 1000) {
    pc->Send(cmd);
    return pc->Byte(timeoutMs);
  };
  auto query = [&](Bytes cmd, std::size_t n) {
    pc->Send(cmd);
    Bytes r = pc->Read(n);
    pc->Send({kAck});
    EXPECT_EQ(pc->Byte(), kAck);
    return r;
  };

  // The test dialog identifies the radio first, as programming mode does.
  EXPECT_EQ(Identify(*pc).size(), 48u);
  // Test channels are 8 bytes each from 0x620: channel 1 at 0x620 and channel 16 at 0x620 + 15 * 8
  // = 0x698. Channel 17 is refused.
  EXPECT_EQ(query({0x10, 1}, 8), Bytes(mem.begin() + 0x620, mem.begin() + 0x628));
  EXPECT_EQ(query({0x10, 16}, 8), Bytes(mem.begin() + 0x698, mem.begin() + 0x6A0));
  EXPECT_EQ(ack({0x10, 17}), kNak);
  // Command 0x42 returns the 24 bytes of band limits from 0x790.
  EXPECT_EQ(query({0x42}, 24), Bytes(mem.begin() + 0x790, mem.begin() + 0x7A8));
  EXPECT_EQ(query({0x05}, 21).size(), 21u);
  EXPECT_EQ(query({0x07}, kAdjustValueBytes).size(), kAdjustValueBytes);
  EXPECT_EQ(query({0x7D}, 2).size(), 2u);
  EXPECT_EQ(query({0x50}, 14).size(), 14u);
  EXPECT_EQ(query({'U', 'R', 'K'}, 34).size(), 34u);

  for (const Bytes& cmd : {Bytes{0x11, 1}, Bytes{0x08, 0x0D}, Bytes{0x08, 0x0E}, Bytes{0x47}, Bytes{0x4C}, Bytes{0x46},
                           Bytes{0x86}, Bytes{0x85}, Bytes{0x0B, 0x0D}, Bytes{0xA2, 0x0E}, Bytes{0x75, 0x0D},
                           Bytes{0x0C, 5}, Bytes{0x2F, 26, 12, 31, 0x00}, Bytes{0x6D, 0x0D}, Bytes{0x21, 0x1A, 3}}) {
    SCOPED_TRACE(testing::PrintToString(cmd));
    EXPECT_EQ(ack(cmd), kAck);
  }
  // The date command takes the same layout as the accepted one above, so only the month 13 makes
  // it refused.
  EXPECT_EQ(ack({0x2F, 26, 13, 1, 0x00}), kNak) << "month 13";

  // Adjustment: items of the model's table step, read back and are stored into the srgurn
  // block at their own offsets; the measurement follows the item being adjusted.
  const AdjustModel& model = *AdjustModelFor(MemoryModel(mem));
  const AdjustItem& ref = model.items[0];   // reference frequency, offset 47
  const AdjustItem& high = model.items[4];  // band-pass tuning, high point, offset 1
  auto vco = [&] {
    const Bytes m = query({0x7D}, 2);
    return m.size() == 2 ? m[0] << 8 | m[1] : -1;
  };
  // `idle` is the VCO reading before any item starts. The reading at 0x40 must differ from it, and
  // the higher value must read higher.
  const int idle = vco();
  EXPECT_EQ(ack({ref.code, 0x0D}), kAck);
  EXPECT_EQ(radio_->Bench().activeItem, ref.code);
  // Sub-command 0x1C sets the value to 0x40, 0x0A steps it once to 0x41, and 0x1A 0x30 adds 0x30,
  // giving 0x71.
  EXPECT_EQ(ack({ref.code, 0x1C, 0x40}), kAck);
  const int at40 = vco();
  EXPECT_EQ(ack({ref.code, 0x0A}), kAck);
  EXPECT_EQ(query({ref.code, 0x0C}, 1), Bytes{0x41});
  EXPECT_EQ(ack({ref.code, 0x1A, 0x30}), kAck);
  EXPECT_GT(vco(), at40) << "a higher value pulls the VCO up";
  EXPECT_NE(at40, idle);
  Bytes values = query({0x07}, kAdjustValueBytes);
  // Each byte pair of the 0x07 reply is swapped before DecodeAdjustValues reads it. The decoded
  // values must show the active item and its current value 0x71.
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) std::swap(values[i], values[i + 1]);
  const AdjustValues v = DecodeAdjustValues(values.data());
  EXPECT_EQ(v.activeCode, ref.code);
  EXPECT_EQ(v.current, 0x71);
  EXPECT_EQ(ack({ref.code, 0x0E}), kAck);
  EXPECT_EQ(ack({high.code, 0x0D}), kAck);
  EXPECT_EQ(ack({high.code, 0x1C, 0x10}), kAck);
  // 0x1B 0x20 moves the high point by 0x20 from 0x10, beyond its range, so the value reads back as
  // the item's minimum.
  EXPECT_EQ(ack({high.code, 0x1B, 0x20}), kAck);
  EXPECT_EQ(query({high.code, 0x0C}, 1), Bytes{static_cast<std::uint8_t>(high.minimum)}) << "held in the item's range";
  EXPECT_EQ(ack({ref.code, 0x99}), kNak) << "no such sub-command";
  EXPECT_EQ(ack({0x31, 0x0D}), kNak) << "no item of this radio";
  // Set values stay out of the stored memory until command 0x1F. After 0x1F and End, memory and
  // file hold 0x71 at offset 47 and the minimum at offset 1 of 0x7C0.
  EXPECT_EQ(radio_->Memory()[0x7C0 + 47], mem[0x7C0 + 47]) << "nothing stored before 0x1F";
  EXPECT_EQ(ack({0x1F}, 2000), kAck);
  EXPECT_EQ(End(*pc), kAck);

  const ImageBytes after = radio_->Memory();
  EXPECT_EQ(after[0x7C0 + 47], 0x71);
  EXPECT_EQ(after[0x7C0 + 1], high.minimum);
  EXPECT_EQ(ReadFileBytes(config_.memoryFile)[0x7C0 + 47], 0x71);
}

TEST_F(SimTest, TestModeKeepsTheBenchStateAndDropsTheCarrierOnEnd) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc, 9600, /*test=*/true));
  auto ack = [&](Bytes cmd) {
    pc->Send(cmd);
    return pc->Byte(1000);
  };
  // Each of these commands is acknowledged on its own. Together they must leave the bench flags,
  // squelch 7, signalling 3, transmitting, and the volume held at its maximum.
  for (const Bytes& cmd :
       {Bytes{0x4C}, Bytes{0x86}, Bytes{0x0B, 0x0D}, Bytes{0xA2, 0x0D}, Bytes{0x75, 0x0D}, Bytes{0x0C, 7},
        Bytes{0x11, 3}, Bytes{0x08, 0x0D}, Bytes{kBandPassFilterCode, 0x0D}, Bytes{0x21, 0x1A, 20}}) {
    SCOPED_TRACE(testing::PrintToString(cmd));
    EXPECT_EQ(ack(cmd), kAck);
  }
  BenchState b = radio_->Bench();
  EXPECT_EQ(b.spacing, 1);
  EXPECT_TRUE(b.mskSet && b.beatShift && b.compander && b.highPower && b.bandPassFilter);
  EXPECT_EQ(b.squelch, 7);
  EXPECT_EQ(b.signalling, 3);
  EXPECT_TRUE(b.transmitting);
  EXPECT_EQ(b.receiveVolume, kReceiveVolumeMax) << "16 + 20 held at 31";
  EXPECT_EQ(ack({0x0C, 10}), kNak) << "above the model's squelch range";
  EXPECT_EQ(End(*pc), kAck);
  // Ending the session clears `transmitting`, which the 0x08 0x0D command had set.
  EXPECT_FALSE(radio_->Bench().transmitting);
}

TEST_F(SimTest, TestModeRefusesAndRecordsWhatARadioWouldNotTake) {
  Start();
  // rx and tx become the first receive item and the first transmit item of this radio's table.
  // Both must exist for the cases below.
  const AdjustModel& model = *AdjustModelFor(MemoryModel(radio_->Memory()));
  const AdjustItem* rx = nullptr;
  const AdjustItem* tx = nullptr;
  for (const AdjustItem& item : model.items) {
    if (item.transmit && tx == nullptr) tx = &item;
    if (!item.transmit && rx == nullptr) rx = &item;
  }
  ASSERT_TRUE(rx != nullptr && tx != nullptr);
  struct Case {
    const char* what;
    std::vector<Bytes> before;  // each acknowledged
    Bytes refused;
  };
  const Case cases[] = {
      {"an item set that was never started", {}, {rx->code, 0x1C, 0x40}},
      {"an item stepped that was never started", {}, {rx->code, 0x0A}},
      {"an item stepped by n that was never started", {}, {rx->code, 0x1B, 3}},
      {"a second item started", {{rx->code, 0x0D}}, {tx->code, 0x0D}},
      {"a transmit test of a receive item", {{rx->code, 0x0D}}, {rx->code, 0x54, 0x0D}},
      {"a transmit test with a bad argument", {{tx->code, 0x0D}}, {tx->code, 0x54, 0x33}},
      {"a transmit test of an item not started", {}, {tx->code, 0x54, 0x0D}},
      {"signalling 0", {}, {0x11, 0}},
      {"signalling 200", {}, {0x11, 200}},
      {"31 February", {}, {0x2F, 26, 2, 31, 0x00}},
      {"29 February of a common year", {}, {0x2F, 27, 2, 29, 0x00}},
      {"storing while transmitting", {{0x08, 0x0D}}, {0x1F}},
      {"storing during a transmit test", {{tx->code, 0x0D}, {tx->code, 0x54, 0x0D}}, {0x1F}},
      {"a test channel while transmitting", {{0x08, 0x0D}}, {0x10, 2}},
  };
  // Each case gets a fresh connection and test-mode entry. Its preparatory commands must be
  // acknowledged before the refused command is sent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pc = Connect();
    ASSERT_TRUE(Enter(*pc, 9600, /*test=*/true));
    for (const Bytes& cmd : c.before) {
      pc->Send(cmd);
      ASSERT_EQ(pc->Byte(1000), kAck);
    }
    const BenchState bench = radio_->Bench();
    const ImageBytes memory = radio_->Memory();
    // The log is cleared after the preparation, so the refused command's violation is the only one
    // expected.
    radio_->ClearLog();
    pc->Send(c.refused);
    EXPECT_EQ(pc->Byte(1000), kNak);
    const RadioLog log = radio_->Log();
    ASSERT_EQ(log.violations.size(), 1u);
    EXPECT_EQ(log.violations[0].kind, Violation::kRefused) << log.violations[0].detail;
    const BenchState after = radio_->Bench();
    // A refusal must leave the active item, transmit test, signalling, test channel and memory as
    // they were.
    EXPECT_EQ(after.activeItem, bench.activeItem);
    EXPECT_EQ(after.transmitTest, bench.transmitTest);
    EXPECT_EQ(after.signalling, bench.signalling);
    EXPECT_EQ(after.testChannel, bench.testChannel);
    EXPECT_EQ(radio_->Memory(), memory);
    EXPECT_EQ(End(*pc), kAck);
  }
  // What the radio does take: the leap day, the same item started again, a transmit test
  // switched off whatever runs.
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc, 9600, /*test=*/true));
  radio_->ClearLog();
  // These must all pass without a violation: 29 February of year 28 where year 27 was refused,
  // signalling at testSignallingCount, the same item started twice, a transmit test switched off
  // on a receive item, and storing.
  for (const Bytes& cmd :
       {Bytes{0x2F, 28, 2, 29, 0x00}, Bytes{0x11, static_cast<std::uint8_t>(model.testSignallingCount)},
        Bytes{tx->code, 0x0D}, Bytes{tx->code, 0x0D}, Bytes{rx->code, 0x54, 0x0E}, Bytes{tx->code, 0x1C, 0x40},
        Bytes{tx->code, 0x0E}, Bytes{0x1F}}) {
    SCOPED_TRACE(testing::PrintToString(cmd));
    pc->Send(cmd);
    EXPECT_EQ(pc->Byte(2000), kAck);
  }
  EXPECT_TRUE(radio_->Log().violations.empty());
  EXPECT_EQ(End(*pc), kAck);
}

TEST_F(SimTest, AutomaticSrgurnWalksTheItemToItsFactoryValue) {
  Start();
  auto pc = Connect();
  ASSERT_TRUE(Enter(*pc, 9600, /*test=*/true));
  const AdjustItem& item = AdjustModelFor(MemoryModel(radio_->Memory()))->items[2];
  // The item's factory value is read from the factory srgurn copy at the item's own offset.
  const int factory = radio_->Memory()[kFactorySrgurnCopy.offset + item.offset];
  auto ack = [&](Bytes cmd) {
    pc->Send(cmd);
    return pc->Byte(1000);
  };
  // Status query 0x1E 0x0C: its one-byte reply is 1 while the automatic run is under way and 0
  // once it has finished.
  auto status = [&] {
    pc->Send({0x1E, 0x0C});
    const Bytes r = pc->Read(1);
    pc->Send({kAck});
    EXPECT_EQ(pc->Byte(), kAck);
    return r.empty() ? -1 : r[0];
  };
  EXPECT_EQ(ack({item.code, 0x0D}), kAck);
  EXPECT_EQ(ack({item.code, 0x1C, static_cast<std::uint8_t>(factory + 3)}), kAck);
  EXPECT_EQ(ack({kAutoSrgurnCode, 0x0D}), kAck);
  std::vector<int> seen;
  // At most 6 polls, stopping at the first 0. Starting 3 above the factory value, the radio is
  // expected to report 1, 1, 0, and the item then reads back its factory value.
  for (int i = 0; i < 6 && (seen.empty() || seen.back() != 0); ++i) seen.push_back(status());
  EXPECT_EQ(seen, (std::vector<int>{1, 1, 0}));
  pc->Send({item.code, 0x0C});
  EXPECT_EQ(pc->Read(1), Bytes{static_cast<std::uint8_t>(factory)});
}

// ---- Faults -------------------------------------------------------------------------------

struct FaultCase {
  // Fault text in the form kind:step, with an optional address, parsed by ParseFault.
  const char* fault;
  // Runs after a plain programming-mode entry and identification (except at entry and
  // identify, which run from scratch) and checks what the program would see.
  std::function<void(SimTest&, PcLine&, VirtualRadio&)> check;
};

class FaultTest : public SimTest, public ::testing::WithParamInterface<FaultCase> {};

// Brings the line to just after SYN and switches it to 19200, so the next byte is the radio's
// answer to entry.
void AfterSyn(PcLine& pc) {
  pc.Set(9600);
  pc.Send(std::string("PROGRAM"));
  ASSERT_EQ(pc.Byte(300), kSyn);
  pc.Set(19200);
}

const FaultCase kFaultCases[] = {
    {"silence:entry",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       pc.Set(9600);
       pc.Send(std::string("PROGRAM"));
       EXPECT_EQ(pc.Byte(300), -1);
     }},
    {"nak:entry",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       AfterSyn(pc);
       EXPECT_EQ(pc.Byte(1000), kNak);
     }},
    {"no-answer:entry",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       AfterSyn(pc);
       EXPECT_EQ(pc.Byte(600), -1);
     }},
    {"noise:entry",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       // Up to 4 bytes within 1 s: the first is not ACK but the last is, and the radio has entered
       // programming mode.
       AfterSyn(pc);
       const auto b = pc.Read(4, 1000);
       ASSERT_FALSE(b.empty());
       EXPECT_NE(b.front(), kAck);
       EXPECT_EQ(b.back(), kAck) << "the program skips the noise and finds the ACK";
       EXPECT_EQ(r.CurrentMode(), VirtualRadio::Mode::kProgram);
     }},
    {"wrong-challenge:identify",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       // Entry and a plain-sum challenge. With this fault, the reply to the final ACK is expected
       // to be the challenge byte c itself.
       ASSERT_TRUE(SimTest::Enter(pc));
       pc.Send({0x02});
       const auto id = pc.Read(48);
       ASSERT_EQ(id.size(), 48u);
       const std::uint8_t c = Sum8(id, 32, 44);
       pc.Send({c, kAck});
       EXPECT_EQ(pc.Byte(), c);
     }},
    {"nak:identify",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       ASSERT_TRUE(SimTest::Enter(pc));
       EXPECT_TRUE(SimTest::Identify(pc).empty());
     }},
    {"bad-sum:identify",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       // The fixture identified with key 0. The product reply then fails to read as "2.00" within
       // 300 ms, and the radio records an unexpected byte.
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x50});
       const auto p = pc.Read(14, 300);
       EXPECT_FALSE(p.size() == 14 && std::string(p.begin(), p.begin() + 4) == "2.00")
           << "the radio keyed the link the program did not";
       EXPECT_TRUE(r.Log().Has(Violation::kUnexpectedByte));
     }},
    {"no-answer:product",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       // The 14 product bytes arrive, but the ACK after them gets no reply within 300 ms.
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x50});
       EXPECT_EQ(pc.Read(14).size(), 14u);
       pc.Send({kAck});
       EXPECT_EQ(pc.Byte(300), -1);
     }},
    {"noise:product",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x50});
       EXPECT_EQ(pc.Read(14).size(), 14u);
       pc.Send({kAck});
       const int first = pc.Byte();
       EXPECT_NE(first, kAck);
       EXPECT_NE(first, -1);
     }},
    {"bad-sum:serial",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       // The serial reply's last byte no longer matches the sum of bytes 1-32, yet the exchange is
       // still acknowledged.
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x55, 0x52, 0x4B});
       const auto s = pc.Read(34);
       ASSERT_EQ(s.size(), 34u);
       EXPECT_NE(s[33], Sum8(s, 1, 33));
       pc.Send({kAck});
       EXPECT_EQ(pc.Byte(), kAck) << "the exchange itself completes";
     }},
    {"nak:password",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x04, 0xFF, 0xFF, 0xFF});
       EXPECT_EQ(pc.Byte(), kNak);
     }},
    {"silence:read-block",
     [](SimTest& t, PcLine& pc, VirtualRadio& r) {
       // The read gets nothing within 300 ms, and the radio has dropped back to idle.
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x53, 0x00, 0x10, 0x10});
       EXPECT_EQ(pc.Read(20, 300).size(), 0u);
       EXPECT_EQ(r.CurrentMode(), VirtualRadio::Mode::kIdle) << "dropped out of the session";
     }},
    {"no-answer:read-block",
     [](SimTest&, PcLine& pc, VirtualRadio&) {
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x53, 0x00, 0x10, 0x10});
       EXPECT_EQ(pc.Read(20).size(), 20u);
       pc.Send({kAck});
       EXPECT_EQ(pc.Byte(300), -1);
     }},
    {"nak:write-block:0x320",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       // The address limits the fault to the block at 0x320. Its neighbours are acknowledged and
       // logged, while 0x320 keeps its old bytes and is absent from the log.
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       const ImageBytes before = r.Memory();
       EXPECT_EQ(SimTest::WriteBlock(pc, 0x310, std::vector<std::uint8_t>(16, 0xAB)), kAck);
       EXPECT_EQ(SimTest::WriteBlock(pc, 0x320, std::vector<std::uint8_t>(16, 0xAB)), kNak);
       EXPECT_EQ(SimTest::WriteBlock(pc, 0x330, std::vector<std::uint8_t>(16, 0xAB)), kAck);
       const ImageBytes after = r.Memory();
       EXPECT_EQ(after[0x310], 0xAB);
       EXPECT_TRUE(std::equal(after.begin() + 0x320, after.begin() + 0x330, before.begin() + 0x320));
       EXPECT_EQ(r.Log().writtenBlocks, (std::vector<BlockAccess>{{0x310, 16}, {0x330, 16}}));
     }},
    {"no-answer:write-block",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       // No reply comes within 300 ms, but 0x31F, the block's last byte, already holds the data.
       EXPECT_EQ(SimTest::WriteBlock(pc, 0x310, std::vector<std::uint8_t>(16, 0xAB), 300), -1);
       EXPECT_EQ(r.Memory()[0x31F], 0xAB) << "stored all the same";
     }},
    {"bad-sum:checksum",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       pc.Send({0x7C});
       const auto c = pc.Read(2);
       ASSERT_EQ(c.size(), 2u);
       unsigned sum = 0;
       for (auto b : r.Memory()) sum += b;
       EXPECT_NE(c[0] << 8 | c[1], sum & 0xFFFF);
     }},
    {"nak:test:0x42",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       // In test mode, the address selects command 0x42. Command 0x47 is still acknowledged, and
       // 0x42 gets a NAK with no band limits following it.
       ASSERT_TRUE(SimTest::Enter(pc, 9600, /*test=*/true));
       pc.Send({0x47});
       EXPECT_EQ(pc.Byte(), kAck) << "another command is not hit";
       pc.Send({0x42});
       EXPECT_EQ(pc.Byte(), kNak);
       EXPECT_EQ(pc.Byte(100), -1) << "no band limits after the NAK";
       EXPECT_EQ(r.CurrentMode(), VirtualRadio::Mode::kTest);
     }},
    {"silence:test",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       ASSERT_TRUE(SimTest::Enter(pc, 9600, /*test=*/true));
       pc.Send({0x08, 0x0D});
       EXPECT_EQ(pc.Byte(300), -1);
       EXPECT_EQ(r.CurrentMode(), VirtualRadio::Mode::kIdle) << "dropped out of test mode";
     }},
    {"nak:end",
     [](SimTest&, PcLine& pc, VirtualRadio& r) {
       ASSERT_TRUE(SimTest::EnterAndIdentify(pc));
       EXPECT_EQ(SimTest::End(pc), kNak);
       EXPECT_EQ(r.CurrentMode(), VirtualRadio::Mode::kProgram);
     }},
};

TEST_P(FaultTest, TheProgramSeesTheFault) {
  const std::optional<Fault> f = ParseFault(GetParam().fault);
  ASSERT_TRUE(f);
  // The parsed fault is the radio's only fault. The radio starts with it and the row's check runs
  // on a fresh connection.
  config_.faults = {*f};
  Start();
  auto pc = Connect();
  GetParam().check(*this, *pc, *radio_);
}

// Test names may hold only letters, digits and '_', so every other character becomes '_':
// "nak:write-block:0x320" gives nak_write_block_0x320.
INSTANTIATE_TEST_SUITE_P(Kinds, FaultTest, ::testing::ValuesIn(kFaultCases), [](const auto& row) {
  std::string n = row.param.fault;
  std::replace_if(
      n.begin(), n.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return n;
});

TEST_F(SimTest, AFaultStrikesOnlyAsOftenAsAsked) {
  // A write-block NAK with no address and a trailing 1. It strikes the first write only, the
  // repeat is acknowledged, and SetFaults({}) then clears the list.
  config_.faults = {Fault{FaultKind::kNak, LineStep::kWriteBlock, std::nullopt, 1}};
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  EXPECT_EQ(WriteBlock(*pc, 0x1C0, Bytes(16, 1)), kNak);
  EXPECT_EQ(WriteBlock(*pc, 0x1C0, Bytes(16, 1)), kAck);
  radio_->SetFaults({});
  EXPECT_EQ(WriteBlock(*pc, 0x1D0, Bytes(16, 1)), kAck);
}

TEST(ParseFault, AcceptsKindStepAndAddressOnlyWhereTheyMeanSomething) {
  struct Row {
    const char* text;
    bool ok;
  };
  for (const Row& r :
       {Row{"nak:write-block:0x320", true}, Row{"silence:entry", true}, Row{"NoiseBeforeAck:end", true},
        Row{"bad-sum:serial", true}, Row{"wrong-challenge:identify", true}, Row{"no-answer:read-block:800", true},
        Row{"nak:identify:0x10", false}, Row{"bad-sum:write-block", false}, Row{"wrong-challenge:end", false},
        Row{"nak:write-block:0x800", false}, Row{"nak:write-block:", false}, Row{"nak", false},
        Row{"loud:entry", false}, Row{"nak:sideways", false},
        // The line watch's "no step" has an empty name: no fault can be armed there.
        Row{"nak:", false}, Row{"nak::0x10", false}}) {
    EXPECT_EQ(ParseFault(r.text).has_value(), r.ok) << r.text;
  }
  const std::optional<Fault> f = ParseFault("nak:write-block:0x320");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->kind, FaultKind::kNak);
  EXPECT_EQ(f->step, LineStep::kWriteBlock);
  EXPECT_EQ(f->address, std::optional<std::uint16_t>(0x320));
  // FaultText turns the parsed fault back into the text it was parsed from.
  EXPECT_EQ(FaultText(*f), "nak:write-block:0x320");
}

// ---- Memory -------------------------------------------------------------------------------

TEST_F(SimTest, AFreshMemoryIsANewDataSetOfTheModelWithTheRadiosOwnData) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    const ModelRecord model = ModelRecordForIndex(index);
    // For each of the two models, the fresh memory is built with serial "42". Its user areas
    // 0x010-0x11F and 0x1C0-0x75F must match a cleared image set to that model with defaults.
    const ImageBytes m = MakeFactoryMemory(model, "42");
    RadioImage ref;
    ref.ClearImage();
    ref.SetModel(model);
    ref.InitDefaults(false);
    // The user's part is what a new data set of that model holds.
    EXPECT_TRUE(std::equal(m.begin() + 0x010, m.begin() + 0x120, ref.working.begin() + 0x010));
    EXPECT_TRUE(std::equal(m.begin() + 0x1C0, m.begin() + 0x760, ref.working.begin() + 0x1C0));
    EXPECT_EQ(GetU16(m.data() + area::ChannelMap.offset), 0xFFFF);
    // The EightFixed bit is set only for model index 0.
    EXPECT_EQ(GetBits(m.data() + area::ModelRecord.offset, model::EightFixed), index == 0 ? 1 : 0);
    // The serial digits start at 0x770, so the first one is '4'.
    EXPECT_EQ(m[0x760 + 16], '4');
    EXPECT_TRUE(std::equal(m.begin() + 0x7C0, m.end(), m.begin() + kFactorySrgurnCopy.offset))
        << "srgurn data equals its factory copy";
  }
}

TEST_F(SimTest, AMemoryFileOfAnotherSizeIsLeftAlone) {
  {
    std::ofstream f(config_.memoryFile, std::ios::binary);
    f << "not a radio";
  }
  VirtualRadio radio(config_);
  // An 11-byte file is not an image: Start fails with the path in its error, and the file keeps
  // its 11 bytes.
  EXPECT_EQ(radio.Start(), SimResult::kBadMemoryFile);
  EXPECT_NE(radio.StartError().find(config_.memoryFile), std::string::npos);
  EXPECT_EQ(ReadFileBytes(config_.memoryFile).size(), 11u);
}

TEST_F(SimTest, ConfiguredPasswordsAndModelReachTheMemoryAndAreSavedOnStop) {
  config_.readPassword = "";
  config_.overwritePassword = "4711";
  Start();
  (void)radio_->Stop();
  const Bytes file = ReadFileBytes(config_.memoryFile);
  ASSERT_EQ(file.size(), kImageSize);
  // The empty read password leaves its three bytes at 0xFF. "4711" is packed as 47 11, with 0xFF
  // filling the rest.
  EXPECT_EQ(Bytes(file.begin() + 0x016, file.begin() + 0x01C), (Bytes{0xFF, 0xFF, 0xFF, 0x47, 0x11, 0xFF}));
  // With only the overwrite password set, the low two bits read 01.
  EXPECT_EQ(file[0x750 + 14] & 0x03, 0x01);
}

// ---- Pacing -------------------------------------------------------------------------------

TEST_F(SimTest, PacedRepliesTakeAtLeastTheirWireTime) {
  config_.pace = true;
  Start();
  auto pc = Connect();
  ASSERT_TRUE(EnterAndIdentify(*pc));
  const auto t0 = std::chrono::steady_clock::now();
  // Length byte 0 asks for 256 bytes, so the reply is 4 header bytes and 256 data bytes, 260 in
  // all. Up to 3 s is allowed for it.
  pc->Send({0x53, 0x00, 0x00, 0x00});
  ASSERT_EQ(pc->Read(260, 3000).size(), 260u);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // 264 characters of 11 bits (4 sent, 260 received) at 19200 baud: 151 ms.
  EXPECT_GE(ms, 140);
}

}  // namespace
}  // namespace qrt::test
