/*
 * Checks the data-file reader and writer against the on-disk layout and against each failure they
 * report. Tests build a valid file with BuildDataFile or WriteDataFile, then change chosen bytes
 * or the file's length. They check ReadDataFile's result, what it leaves in the image, and which
 * message ReadFailureBox picks for that result. The AtomicSave fixture puts a known old file in a
 * scratch folder and checks two things: failed, refused or killed saves leave that file and the
 * folder as they were, and successful saves keep links and permissions and remove only stale
 * temporaries of their own naming.
 */
#include "files/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "files/atomic_file.h"
#include "files/file_flows.h"
#include "files/file_layout.h"
#include "files/tuning_file.h"
#include "files_test_util.h"
#include "lang/messages.h"

namespace qrt {
namespace {

using testing::En;
using testing::FreshImage;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::Texts;
using testing::WriteBytes;

// A data set whose image holds a distinct pattern in every byte, so that any shifted or
// dropped byte shows.
RadioImage PatternImage() {
  RadioImage image = FreshImage();
  // The model-record area keeps FreshImage's values, so the image's own record still names an
  // accepted model and the file reads back as valid; the pattern wraps at 256, e.g. i = 37 gives
  // 262, stored as 6.
  for (std::size_t i = 0; i < kImageSize; ++i)
    if (i < area::ModelRecord.offset || i >= area::ModelRecord.end())
      image.working[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return image;
}

// Copies the built file into a vector so a test can change single bytes or the length before
// writing it out.
std::vector<std::uint8_t> ValidFileBytes(const RadioImage& image) {
  const auto file = BuildDataFile(image);
  return {file.begin(), file.end()};
}

TEST(DataFile, WrittenFileHasHeaderKeyZeroAndTheImageUnchanged) {
  ScratchDir dir;
  const RadioImage image = PatternImage();
  ASSERT_EQ(WriteDataFile(image, dir / "a.dat"), kFileOk);
  const auto f = ReadBytes(dir / "a.dat");
  // 2113 is 64 bytes before the image, 50 image bytes, one key byte and 1998 more image bytes.
  ASSERT_EQ(f.size(), 2113u);

  const std::uint8_t header[16] = {'Q', 'R', 'T', '5', '0', '6', 'M', 0xFF, 0xFF, 0xFF, 'V', '2', '.', '0', '0', 0xFF};
  EXPECT_TRUE(std::equal(header, header + 16, f.begin()));
  // Bytes 16..31 are taken from the image at 0x750 rather than written separately.
  EXPECT_TRUE(std::equal(f.begin() + 16, f.begin() + 32, image.working.begin() + 0x750));
  EXPECT_EQ(f[32], 0x44);
  EXPECT_TRUE(std::all_of(f.begin() + 33, f.begin() + 64, [](std::uint8_t b) { return b == 0xFF; }));
  // A written file carries key 0, so the image bytes around it are stored as they are.
  EXPECT_EQ(f[114], 0);
  EXPECT_TRUE(std::equal(f.begin() + 64, f.begin() + 114, image.working.begin()));
  // The image is split around the key byte: image bytes 0..49 sit before it and image bytes from
  // 0x32 (50) on follow it, with no byte lost between the two parts.
  EXPECT_TRUE(std::equal(f.begin() + 115, f.end(), image.working.begin() + 0x32));
}

TEST(DataFile, ReaderXorsEveryImageByteWithTheFilesKey) {
  ScratchDir dir;
  const RadioImage source = PatternImage();
  auto f = ValidFileBytes(source);
  // Any key must work: the key byte is set to 91 and every image byte is XORed with it, skipping
  // the key itself, so only a reader that XORs back with the file's own key gets the source image.
  f[114] = 91;
  for (std::size_t i = 64; i < f.size(); ++i)
    if (i != 114) f[i] ^= 91;
  WriteBytes(dir / "k.dat", f);

  RadioImage image = FreshImage();
  // Snapshot of the working image, to show that the read goes only into the transfer image.
  const ImageBytes workingBefore = image.working;
  ASSERT_EQ(ReadDataFile(image, dir / "k.dat"), kFileOk);
  EXPECT_EQ(image.transfer, source.working);
  EXPECT_EQ(image.working, workingBefore) << "the reader fills only the transfer image";
}

TEST(DataFile, VersionFieldIsNotCompared) {
  ScratchDir dir;
  auto f = ValidFileBytes(FreshImage());
  // Bytes 10..14 hold the version text after the signature; another version still reads as
  // kFileOk.
  std::memcpy(f.data() + 10, "V9.99", 5);
  WriteBytes(dir / "v.dat", f);
  RadioImage image;
  EXPECT_EQ(ReadDataFile(image, dir / "v.dat"), kFileOk);
}

TEST(DataFile, ForeignSignaturesAreReportedWithTheFilesText) {
  struct Case {
    std::vector<std::uint8_t> first10;
    const char* text;
    int message;
  };
  const Case cases[] = {
      {{'Q', 'R', 'T', '5', '0', '7', 'M', 0xFF, 0xFF, 0xFF}, "QRT507M", msg::kOtherProduct},
      {{'X', 'Q', 'R', 'T', '9', 0xFF, 'Z', 'Z', 'Z', 'Z'}, "XQRT9", msg::kOtherProduct},
      {{'Q', 'R', 'T', '5', '0', '6', 'M', 'A', 'B', 'C'}, "QRT506MABC", msg::kOtherProduct},
      {{'P', 'K', 0x03, 0x04, 0x14, 0x00, 0x00, 0x00, 0x08, 0x00}, "PK???", msg::kNotOurFile},
      {{'Q', 'R', 0xFF, 'T', 0, 0, 0, 0, 0, 0}, "QR", msg::kNotOurFile},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    auto f = ValidFileBytes(FreshImage());
    std::copy(c.first10.begin(), c.first10.end(), f.begin());
    WriteBytes(dir / "f.dat", f);
    RadioImage image;
    // Snapshot of the transfer image; a foreign file must be refused before anything is copied in.
    const ImageBytes transferBefore = image.transfer;
    FileSignature sig{};
    ASSERT_EQ(ReadDataFile(image, dir / "f.dat", &sig), kFileForeign) << c.text;
    EXPECT_TRUE(std::equal(c.first10.begin(), c.first10.end(), sig.begin()));
    EXPECT_EQ(SignatureText(sig), c.text);
    EXPECT_EQ(image.transfer, transferBefore);
    // The message depends on the signature as well as the result: the first three cases give
    // kOtherProduct, the last two kNotOurFile, both with the error icon.
    const MessageBox box = ReadFailureBox(kFileForeign, sig, dir / "f.dat", Texts());
    EXPECT_EQ(box.number, c.message) << c.text;
    EXPECT_EQ(box.icon, Icon::kError);
  }
}

TEST(DataFile, MissingMarkerOrUnacceptedModelIsNotValid) {
  ScratchDir dir;
  auto noMarker = ValidFileBytes(FreshImage());
  noMarker[32] = 0x54;  // a srgurn file's marker
  auto wrongType = ValidFileBytes(FreshImage());
  wrongType[16 + 10] = 0x01;  // "LMV 5130" with type 0x1101: a known type, not a known model
  auto unknownName = ValidFileBytes(FreshImage());
  // The eight name bytes of the header's record become a name no model has.
  std::memcpy(unknownName.data() + 16, "ABC-1234", 8);
  // The header's copy is accepted, the image's own record (which a save copies into the
  // header) is not: such a file would open once and never again after a save.
  auto imageRecordUnknown = ValidFileBytes(FreshImage());
  // The image's record lies in the part after the split, so its file position is that part's file
  // offset plus its distance from the split inside the image.
  std::memcpy(
      imageRecordUnknown.data() + datafile::ImageHigh.offset + (area::ModelRecord.offset - datafile::kImageSplit),
      "ABC-1234", 8);

  // Marker and model failures have their own results but share the kNotValid message.
  const std::pair<std::vector<std::uint8_t>, FileResult> cases[] = {{noMarker, kFileMarkerMissing},
                                                                    {wrongType, kFileModelInvalid},
                                                                    {unknownName, kFileModelInvalid},
                                                                    {imageRecordUnknown, kFileModelInvalid}};
  for (const auto& [bytes, expected] : cases) {
    WriteBytes(dir / "m.dat", bytes);
    RadioImage image;
    const ImageBytes transferBefore = image.transfer;
    EXPECT_EQ(ReadDataFile(image, dir / "m.dat"), expected);
    EXPECT_EQ(image.transfer, transferBefore);
    EXPECT_EQ(ReadFailureBox(expected, {}, "m.dat", Texts()).number, msg::kNotValid);
  }
}

TEST(DataFile, ShortFilesNeverReachTheTransferImage) {
  ScratchDir dir;
  const auto full = ValidFileBytes(PatternImage());
  // Lengths from empty to one byte short of 2113 cut the file inside the signature, at the marker,
  // before and at the key and inside each image part; each must give kFileTruncated.
  for (std::size_t length : {0u, 5u, 10u, 32u, 33u, 63u, 64u, 100u, 114u, 115u, 1000u, 2112u}) {
    WriteBytes(dir / "s.dat", {full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)});
    RadioImage image;
    // The 0x5A fill shows any partial copy into the transfer image.
    image.transfer.fill(0x5A);
    EXPECT_EQ(ReadDataFile(image, dir / "s.dat"), kFileTruncated) << length;
    EXPECT_TRUE(std::all_of(image.transfer.begin(), image.transfer.end(), [](std::uint8_t b) { return b == 0x5A; }))
        << length;
  }
  const MessageBox box = ReadFailureBox(kFileTruncated, {}, "s.dat", Texts());
  EXPECT_EQ(box.number, msg::kFileTruncated);
  EXPECT_NE(box.text.find("s.dat"), std::string::npos);
}

TEST(DataFile, MissingFileCannotBeOpened) {
  ScratchDir dir;
  RadioImage image;
  // A path that does not exist is kFileCannotOpen, apart from the truncated and not-regular
  // results.
  EXPECT_EQ(ReadDataFile(image, dir / "none.dat"), kFileCannotOpen);
  EXPECT_EQ(ReadFailureBox(kFileCannotOpen, {}, "x", Texts()).number, msg::kCannotOpenFile);
}

// A pipe without a writer or a terminal would block a plain open or read for ever.
TEST(DataFile, OnlyRegularFilesAreOpenedAndNothingElseBlocks) {
  ScratchDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo.dat").c_str(), 0600), 0);
  TuningData tuning;
  // A FIFO, the scratch folder itself and a character device; each reader must refuse each one as
  // kFileNotRegular.
  for (const std::string& path : {dir / "fifo.dat", dir.str(), std::string("/dev/null")}) {
    RadioImage image;
    EXPECT_EQ(ReadDataFile(image, path), kFileNotRegular) << path;
    EXPECT_EQ(ReadTuningFile(tuning, path), kFileNotRegular) << path;
  }
  const MessageBox box = ReadFailureBox(kFileNotRegular, {}, "fifo.dat", Texts());
  EXPECT_EQ(box.number, msg::kNotRegularOpen);
  EXPECT_NE(box.text.find("fifo.dat"), std::string::npos);
}

TEST(DataFile, TheReaderReportsTheWholeSizeOfALongerFile) {
  ScratchDir dir;
  auto bytes = ValidFileBytes(PatternImage());
  bytes.resize(bytes.size() + 7, 0x00);
  WriteBytes(dir / "long.dat", bytes);
  RadioImage image;
  std::uint64_t size = 0;
  // The size out-parameter gets the file's whole length, 2113 + 7 = 2120, while the read still
  // succeeds.
  EXPECT_EQ(ReadDataFile(image, dir / "long.dat", nullptr, &size), kFileOk) << "accepted as before";
  EXPECT_EQ(size, 2120u);
}

// A save that cannot complete must leave the previous file as it was and no stray
// temporary file beside it.
class AtomicSave : public ::testing::Test {
 protected:
  // Each test starts with keep.dat holding 2113 bytes of 0xAB, a data file's size.
  void SetUp() override { WriteBytes(path, old); }
  void ExpectOldFileIntact() {
    EXPECT_EQ(ReadBytes(path), old);
    // The folder must hold only keep.dat, so any temporary file the save left fails this check.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.dat"});
  }
  ScratchDir dir;
  std::string path = dir / "keep.dat";
  std::vector<std::uint8_t> old = std::vector<std::uint8_t>(2113, 0xAB);
};

TEST_F(AtomicSave, WriteFailurePartWayKeepsTheOldFile) {
  // A file-size limit makes the write of the temporary file fail after 1000 bytes.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 1000;
  // With SIGXFSZ ignored, passing the limit makes the write fail with EFBIG instead of the signal
  // ending the test process.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileWriteResult written = WriteDataFile(FreshImage(), path);
  // The limit goes back before the handler, so no later write can raise the signal under its
  // default action.
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(written.result, kFileCannotOpen);
  EXPECT_EQ(written.sysError, EFBIG);
  ExpectOldFileIntact();
}

TEST_F(AtomicSave, ReadOnlyFolderKeepsTheOldFile) {
  // Permission bits do not stop root, so the save would succeed there.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  // Without write permission on the folder, no temporary file can be made beside the target.
  ASSERT_EQ(chmod(dir.str().c_str(), 0555), 0);
  const FileWriteResult written = WriteDataFile(FreshImage(), path);
  EXPECT_EQ(written.result, kFileCannotOpen);
  EXPECT_EQ(written.sysError, EACCES);
  chmod(dir.str().c_str(), 0755);
  ExpectOldFileIntact();
}

TEST_F(AtomicSave, ReadOnlyFileIsNotReplaced) {
  // The folder stays writable, yet both writers refuse a file whose own mode is read-only and
  // report EACCES.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const FileWriteResult written = WriteDataFile(FreshImage(), path);
  EXPECT_EQ(written.result, kFileCannotOpen);
  EXPECT_EQ(written.sysError, EACCES);
  TuningData tuning;
  const FileWriteResult tuningWritten = WriteTuningFile(tuning, path);
  EXPECT_EQ(tuningWritten.result, kFileCannotOpen);
  EXPECT_EQ(tuningWritten.sysError, EACCES);
  ExpectOldFileIntact();
}

TEST_F(AtomicSave, FolderInTheWayIsReportedAndLeavesNothingBehind) {
  const std::string folder = dir / "sub.dat";
  std::filesystem::create_directory(folder);
  // A directory at the target is reported with kNotRegularFile in sysError, and the directory
  // stays.
  const FileWriteResult written = WriteDataFile(FreshImage(), folder);
  EXPECT_EQ(written.result, kFileCannotOpen);
  EXPECT_EQ(written.sysError, kNotRegularFile);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::filesystem::remove(folder);
  ExpectOldFileIntact();

  // A missing parent folder gives ENOENT, and the save-failure message includes strerror's text
  // for it.
  const FileWriteResult missing = WriteDataFile(FreshImage(), dir / "missing/x.dat");
  EXPECT_EQ(missing.result, kFileCannotOpen);
  EXPECT_EQ(missing.sysError, ENOENT);
  const MessageBox box = WriteFailureBox(missing.sysError, dir / "missing/x.dat", Texts());
  EXPECT_EQ(box.number, msg::kCannotSave);
  EXPECT_NE(box.text.find(std::strerror(ENOENT)), std::string::npos);
}

TEST_F(AtomicSave, ReplacesContentKeepsPermissionsAndSymbolicLinks) {
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  const std::string link = dir / "link.dat";
  // A relative link in the same folder; saving through it must rewrite keep.dat and leave link.dat
  // a link.
  std::filesystem::create_symlink("keep.dat", link);
  const RadioImage image = FreshImage();
  ASSERT_EQ(WriteDataFile(image, link), kFileOk);

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const auto f = ReadBytes(path);
  const auto expected = BuildDataFile(image);
  EXPECT_TRUE(std::equal(f.begin(), f.end(), expected.begin(), expected.end()));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The replaced file keeps 0640 instead of taking a new file's mode.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(dir.Entries().size(), 2u);
}

// Saving over a device, a pipe or what a link to one names would turn it into a file.
TEST_F(AtomicSave, SpecialFilesAreRefusedAndLeftAsTheyAre) {
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir / "null");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // A link through /proc/self/fd to the pipe's write end names the pipe by a path.
  std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(pipeFds[1]), dir / "stdout");

  for (const char* name : {"fifo", "null", "stdout"}) {
    const FileWriteResult written = WriteDataFile(FreshImage(), dir / name);
    EXPECT_EQ(written.result, kFileCannotOpen) << name;
    EXPECT_EQ(written.sysError, kNotRegularFile) << name;
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
  struct stat st {};
  // lstat shows the FIFO is still a FIFO and not a regular file put in its place.
  ASSERT_EQ(lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "null"));
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // keep.dat plus the three special names.
  EXPECT_EQ(dir.Entries().size(), 4u) << "no temporary file left";

  const MessageBox box = WriteFailureBox(kNotRegularFile, "fifo", Texts());
  EXPECT_EQ(box.number, msg::kNotRegularSave);
  EXPECT_NE(box.text.find("fifo"), std::string::npos);
}

// A save killed in the middle (here by the file-size signal) leaves its temporary file.
// That file must not be readable by others, and the next save into the folder removes it.
TEST_F(AtomicSave, AKilledSaveLeavesOnlyAPrivateTempThatTheNextSaveRemoves) {
  // umask 022 would leave a plain new file readable by others, so the check below tests the save's
  // own restriction.
  const mode_t umaskBefore = umask(022);
  // The save runs in a child so the file-size signal can kill it part way without ending the test
  // process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit none{0, 0};
    // A zero core limit keeps the child's death by SIGXFSZ from writing a core file.
    setrlimit(RLIMIT_CORE, &none);
    rlimit small{1000, 1000};
    // With the default action for SIGXFSZ, the child dies once the temporary file passes 1000
    // bytes.
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &small);
    (void)WriteDataFile(FreshImage(), path);  // killed part way: there is no result
    // Reached only if the save was not killed; the parent's WIFSIGNALED check then fails.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the save was to be killed";

  std::vector<std::string> temps;
  for (const auto& name : dir.Entries())
    if (name != "keep.dat") temps.push_back(name);
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_TRUE(IsSaveTempName(temps[0])) << temps[0];
  struct stat st {};
  ASSERT_EQ(stat((dir / temps[0]).c_str(), &st), 0);
  // The temporary file has no group or other permission bits, even under umask 022.
  EXPECT_EQ(st.st_mode & 0077, 0u) << "readable by others";
  EXPECT_EQ(ReadBytes(path), old);

  // A save of another file into the same folder removes the leftover temporary.
  ASSERT_EQ(WriteDataFile(FreshImage(), dir / "other.dat"), kFileOk);
  EXPECT_FALSE(std::filesystem::exists(dir / temps[0]));
  ASSERT_EQ(stat((dir / "other.dat").c_str(), &st), 0);
  // 0644 is 0666 less the umask 022, which the file gets only once the save completes.
  EXPECT_EQ(st.st_mode & 0777, 0644u) << "the final permissions, only once saved";
  umask(umaskBefore);
}

TEST_F(AtomicSave, OnlyStaleTempsOfOurOwnNamingAreRemoved) {
  const std::string busy = dir / ".x.dat.Ab12Cd.qrtsave";  // a save running in another process
  const std::string legacy = dir / ".keep.dat.Ab12Cd";     // an earlier version's, of a data file's size
  const std::string foreign = dir / ".keep.dat.Zz99Yy";    // named alike, but not a data file
  const std::string otherApp = dir / ".notes.txt.swp";
  WriteBytes(busy, std::vector<std::uint8_t>(10, 1));
  // The legacy file's 2113 bytes match a data file's size and the foreign file's 5 bytes do not,
  // which tells the two apart under the same naming.
  WriteBytes(legacy, std::vector<std::uint8_t>(2113, 2));
  WriteBytes(foreign, std::vector<std::uint8_t>(5, 3));
  WriteBytes(otherApp, std::vector<std::uint8_t>(5, 4));
  const int held = open(busy.c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // An exclusive flock on the busy file marks it as held by a save that is still running.
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  ASSERT_EQ(WriteDataFile(FreshImage(), path), kFileOk);
  // Only the legacy file goes: busy is locked, foreign has the wrong size, otherApp has another
  // naming.
  EXPECT_TRUE(std::filesystem::exists(busy));
  EXPECT_FALSE(std::filesystem::exists(legacy));
  EXPECT_TRUE(std::filesystem::exists(foreign));
  EXPECT_TRUE(std::filesystem::exists(otherApp));

  close(held);
  // Once the lock is released, the next save treats the busy file as stale and removes it.
  ASSERT_EQ(WriteDataFile(FreshImage(), path), kFileOk);
  EXPECT_FALSE(std::filesystem::exists(busy));
}

}  // namespace
}  // namespace qrt
