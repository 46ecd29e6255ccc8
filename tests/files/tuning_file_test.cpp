/*
 * Tests tuning files. WriteTuningFile lays a TuningData's identity and values into a fixed
 * 160-byte file, and ReadTuningFile must read them back unchanged. BuildTuningFile gives the bytes
 * in memory so tests can corrupt or truncate them before WriteBytes puts them on disk. Every
 * refused read must leave the caller's data as it was.
 */
#include "files/tuning_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "files/file_flows.h"
#include "files_test_util.h"
#include "lang/messages.h"

namespace qrt {
namespace {

using testing::FreshImage;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::Texts;
using testing::WriteBytes;

TuningData Sample() {
  TuningData d;
  // Values count up from 0x80 and the identity repeats the alphabet, so a byte written in the
  // wrong place shows up in the comparisons.
  for (std::size_t i = 0; i < d.values.size(); ++i) d.values[i] = static_cast<std::uint8_t>(0x80 + i);
  for (std::size_t i = 0; i < d.identity.size(); ++i) d.identity[i] = static_cast<std::uint8_t>('A' + i % 26);
  return d;
}

TEST(TuningFile, LayoutAndRoundTrip) {
  ScratchDir dir;
  const TuningData data = Sample();
  ASSERT_EQ(WriteTuningFile(data, dir / "a.tun"), kFileOk);
  const auto f = ReadBytes(dir / "a.tun");
  // Layout: a 7-byte marker, three 0xFF, a 5-byte version at 10, 0xFF padding to 32, the byte 0x54
  // at 32, padding to 64, the identity at 64 and the values from 96.
  ASSERT_EQ(f.size(), 160u);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 7), "QRT506M");
  EXPECT_EQ(std::string(f.begin() + 10, f.begin() + 15), "V2.00");
  for (std::size_t i : {7u, 8u, 9u}) EXPECT_EQ(f[i], 0xFF);
  EXPECT_TRUE(std::all_of(f.begin() + 15, f.begin() + 32, [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(f[32], 0x54);
  EXPECT_TRUE(std::all_of(f.begin() + 33, f.begin() + 64, [](std::uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(std::equal(data.identity.begin(), data.identity.end(), f.begin() + 64));
  EXPECT_TRUE(std::equal(data.values.begin(), data.values.end(), f.begin() + 96));

  TuningData back;
  ASSERT_EQ(ReadTuningFile(back, dir / "a.tun"), kFileOk);
  EXPECT_EQ(back.values, data.values);
  EXPECT_EQ(back.identity, data.identity);
}

TEST(TuningFile, WithoutARadioReadTheIdentityIsThirtyTwoZeros) {
  ScratchDir dir;
  TuningData data;
  data.values.fill(0x11);
  ASSERT_EQ(WriteTuningFile(data, dir / "z.tun"), kFileOk);
  const auto f = ReadBytes(dir / "z.tun");
  ASSERT_EQ(f.size(), 160u);
  // A default-constructed identity must be written as zeros.
  EXPECT_TRUE(std::all_of(f.begin() + 64, f.begin() + 96, [](std::uint8_t b) { return b == 0; }));
}

TEST(TuningFile, VersionIsNotCompared) {
  ScratchDir dir;
  auto f = BuildTuningFile(Sample());
  // Another version string in the header still reads as a valid file.
  std::memcpy(f.data() + 10, "V1.00", 5);
  WriteBytes(dir / "v.tun", {f.begin(), f.end()});
  TuningData back;
  EXPECT_EQ(ReadTuningFile(back, dir / "v.tun"), kFileOk);
}

// A failed read must not change the values or the identity the dialog holds.
TEST(TuningFile, RefusedFilesLeaveTheDataAlone) {
  ScratchDir dir;
  const std::string dat = dir / "data.dat";
  ASSERT_EQ(WriteDataFile(FreshImage(), dat), kFileOk);
  auto foreign = BuildTuningFile(Sample());
  // A wrong marker is refused as foreign, not as missing.
  std::memcpy(foreign.data(), "ZZZ", 3);
  WriteBytes(dir / "foreign.tun", {foreign.begin(), foreign.end()});
  const auto full = BuildTuningFile(Sample());
  // A file one byte short and one that stops after the identity are both refused as truncated.
  WriteBytes(dir / "short.tun", {full.begin(), full.begin() + 159});
  WriteBytes(dir / "header.tun", {full.begin(), full.begin() + 96});

  // A data file lacks the tuning marker altogether, and a path that does not exist cannot be
  // opened.
  const std::pair<std::string, FileResult> cases[] = {{dat, kFileMarkerMissing},
                                                      {dir / "foreign.tun", kFileForeign},
                                                      {dir / "short.tun", kFileTruncated},
                                                      {dir / "header.tun", kFileTruncated},
                                                      {dir / "none.tun", kFileCannotOpen}};
  for (const auto& [path, expected] : cases) {
    TuningData data;
    // Sentinel fills make any partial write by a failed read visible.
    data.values.fill(0x42);
    data.identity.fill(0x24);
    FileSignature sig{};
    EXPECT_EQ(ReadTuningFile(data, path, &sig), expected) << path;
    EXPECT_TRUE(std::all_of(data.values.begin(), data.values.end(), [](std::uint8_t b) { return b == 0x42; }));
    EXPECT_TRUE(std::all_of(data.identity.begin(), data.identity.end(), [](std::uint8_t b) { return b == 0x24; }));
  }
  // A missing marker is reported with the "not valid" message.
  EXPECT_EQ(ReadFailureBox(kFileMarkerMissing, {}, dat, Texts()).number, msg::kNotValid);
}

}  // namespace
}  // namespace qrt
