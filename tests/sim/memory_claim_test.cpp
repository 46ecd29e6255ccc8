// Several radios (one per program using the port "virtual") on one memory file: each takes
// the memory for a connection, so that none undoes what another wrote.
#include <sys/stat.h>

#include "sim_fixture.h"

namespace qrt::test {
namespace {

class SharedMemoryTest : public SimTest {
 protected:
  std::unique_ptr<VirtualRadio> StartShared() {
    VirtualRadioConfig c = config_;
    c.claimWhileRunning = false;
    auto radio = std::make_unique<VirtualRadio>(c);
    EXPECT_EQ(radio->Start(), SimResult::kOk) << radio->StartError();
    return radio;
  }
  // One connection that writes `pattern` at 0x1C0 and ends, as a write operation does.
  static int WriteSession(VirtualRadio& radio, const std::vector<std::uint8_t>& pattern) {
    PcLine pc(radio.SlavePath());
    if (!pc.ok() || !EnterAndIdentify(pc)) return -1;
    if (WriteBlock(pc, 0x1C0, pattern) != kAck) return -1;
    return End(pc);
  }
  const std::vector<std::uint8_t> pattern_{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
};

TEST_F(SharedMemoryTest, AnotherProgramsStopDoesNotUndoAFinishedWrite) {
  auto reader = StartShared();  // e.g. "info": started first, holds an old copy
  auto writer = StartShared();

  ASSERT_EQ(writer->Claim(std::chrono::milliseconds(0)), SimResult::kOk);
  ASSERT_EQ(WriteSession(*writer, pattern_), kAck);
  writer->Release();

  ASSERT_EQ(reader->Claim(std::chrono::milliseconds(0)), SimResult::kOk);
  const ImageBytes seen = reader->Memory();
  EXPECT_TRUE(std::equal(pattern_.begin(), pattern_.end(), seen.begin() + 0x1C0)) << "a claim loads the last save";
  reader->Release();
  EXPECT_EQ(reader->Stop(), SimResult::kOk);
  EXPECT_EQ(writer->Stop(), SimResult::kOk);

  const auto file = ReadFileBytes(config_.memoryFile);
  ASSERT_EQ(file.size(), kImageSize);
  EXPECT_TRUE(std::equal(pattern_.begin(), pattern_.end(), file.begin() + 0x1C0));
}

TEST_F(SharedMemoryTest, ASecondClaimWaitsThenReportsTheMemoryInUse) {
  auto a = StartShared();
  auto b = StartShared();
  ASSERT_EQ(a->Claim(std::chrono::milliseconds(0)), SimResult::kOk);
  EXPECT_EQ(b->Claim(std::chrono::milliseconds(50)), SimResult::kMemoryInUse);
  EXPECT_NE(b->StartError().find(config_.memoryFile), std::string::npos);

  // Given back while the second one waits: it gets the memory.
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    a->Release();
  });
  EXPECT_EQ(b->Claim(std::chrono::milliseconds(3000)), SimResult::kOk);
  later.join();
  b->Release();
}

TEST_F(SharedMemoryTest, AWriteWhoseMemoryCannotBeSavedIsRefusedAtTheEnd) {
  auto radio = StartShared();
  ASSERT_EQ(radio->Claim(std::chrono::milliseconds(0)), SimResult::kOk);
  // Something that is not a file now stands where the memory is saved.
  std::filesystem::remove(config_.memoryFile);
  std::filesystem::create_directory(config_.memoryFile);
  EXPECT_EQ(WriteSession(*radio, pattern_), kNak);
  radio->Release();
  EXPECT_TRUE(std::filesystem::is_directory(config_.memoryFile));
}

TEST_F(SharedMemoryTest, ADamagedMemoryFileIsReportedByName) {
  auto radio = StartShared();
  {
    std::ofstream f(config_.memoryFile, std::ios::binary | std::ios::trunc);
    f << "short";
  }
  EXPECT_EQ(radio->Claim(std::chrono::milliseconds(0)), SimResult::kBadMemoryFile);
  EXPECT_NE(radio->StartError().find(config_.memoryFile), std::string::npos);
  EXPECT_EQ(ReadFileBytes(config_.memoryFile).size(), 5u) << "left as it was";
}

TEST_F(SharedMemoryTest, AStartThatChangesNothingDoesNotRewriteTheFile) {
  { auto first = StartShared(); }
  struct stat before {};
  ASSERT_EQ(stat(config_.memoryFile.c_str(), &before), 0);
  auto again = StartShared();
  EXPECT_EQ(again->Stop(), SimResult::kOk);
  struct stat after {};
  ASSERT_EQ(stat(config_.memoryFile.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "an atomic save would have replaced the file";
}

}  // namespace
}  // namespace qrt::test
