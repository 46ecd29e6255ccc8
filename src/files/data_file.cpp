/*
 * Turns a data set into the bytes of a data file and back. BuildDataFile lays out the header, a
 * copy of the image's model record and the image in two parts with a key byte, and WriteDataFile
 * hands those bytes to the atomic writer with the access mode from DataFileAccess. ReadDataFile
 * reads the head of the file, and ParseDataFile checks the header, both model records and the
 * length before XORing the two parts back into one image, which reaches image.transfer only on
 * success.
 */
#include "files/data_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/atomic_file.h"
#include "files/file_header.h"
#include "files/file_layout.h"
#include "model/data_password.h"
#include "model/model_info.h"

namespace qrt {

std::array<std::uint8_t, datafile::kSize> BuildDataFile(const RadioImage& image) {
  std::array<std::uint8_t, datafile::kSize> file{};
  // Any byte that no step below writes stays 0xFF.
  file.fill(0xFF);
  WriteFileHeader(file.data(), filehdr::kDataMarker);
  const auto model = image.Area(area::ModelRecord);
  // The header's model copy is taken from the image's own model record, so the two records that
  // ParseDataFile checks agree in every file written here.
  std::copy(model.begin(), model.end(), file.begin() + datafile::ModelCopy.offset);

  // The program writes key 0, so the image bytes land in the file unchanged.
  constexpr std::uint8_t key = 0;
  const auto& src = image.working;
  for (std::size_t i = 0; i < datafile::ImageLow.size; ++i)
    file[datafile::ImageLow.offset + i] = static_cast<std::uint8_t>(src[i] ^ key);
  file[datafile::kKey] = key;
  for (std::size_t i = 0; i < datafile::ImageHigh.size; ++i)
    file[datafile::ImageHigh.offset + i] = static_cast<std::uint8_t>(src[datafile::kImageSplit + i] ^ key);
  return file;
}

// Either password, as asked of HasPassword with false and with true, makes the new file
// owner-only.
NewFileAccess DataFileAccess(const RadioImage& image) {
  return HasPassword(image, false) || HasPassword(image, true) ? NewFileAccess::kOwnerOnly : NewFileAccess::kUmask;
}

FileWriteResult WriteDataFile(const RadioImage& image, const std::string& path) {
  const auto file = BuildDataFile(image);
  return WriteFileAtomically(path, file, DataFileAccess(image));
}

FileResult ParseDataFile(const std::uint8_t* data, std::size_t size, ImageBytes& out, FileSignature* signature) {
  const FileResult header = CheckFileHeader(data, size, filehdr::kDataMarker, signature);
  if (header != kFileOk) return header;
  if (size < datafile::Header.size) return kFileTruncated;

  ModelRecord model;
  std::copy_n(data + datafile::ModelCopy.offset, model.size(), model.begin());
  // The header's model copy is checked before the image length, so a short file of a model that is
  // not accepted reports kFileModelInvalid rather than kFileTruncated.
  if (!IsAcceptedModel(model)) return kFileModelInvalid;
  if (size < datafile::kSize) return kFileTruncated;

  // Any key 0-255 is accepted: every image byte is XORed with it.
  const std::uint8_t key = data[datafile::kKey];
  // Decoding goes into a local buffer so that `out` stays untouched when the second model check
  // fails.
  ImageBytes decoded;
  for (std::size_t i = 0; i < datafile::ImageLow.size; ++i)
    decoded[i] = static_cast<std::uint8_t>(data[datafile::ImageLow.offset + i] ^ key);
  for (std::size_t i = 0; i < datafile::ImageHigh.size; ++i)
    decoded[datafile::kImageSplit + i] = static_cast<std::uint8_t>(data[datafile::ImageHigh.offset + i] ^ key);
  // The image's own model record, read from its place in the decoded image, must be accepted as
  // well; `model` is reused as the buffer.
  std::copy_n(decoded.begin() + area::ModelRecord.offset, model.size(), model.begin());
  if (!IsAcceptedModel(model)) return kFileModelInvalid;
  out = decoded;
  return kFileOk;
}

FileResult ReadDataFile(RadioImage& image, const std::string& path, FileSignature* signature, std::uint64_t* fileSize) {
  std::vector<std::uint8_t> bytes;
  // A path that is not a regular file reports kFileNotRegular; every other read failure reports
  // kFileCannotOpen.
  if (const SysStatus read = ReadFileHead(path, datafile::kSize, bytes, fileSize); !read.Ok())
    return read.status == SysResult::kNotRegular ? kFileNotRegular : kFileCannotOpen;
  ImageBytes decoded;
  const FileResult result = ParseDataFile(bytes.data(), bytes.size(), decoded, signature);
  // Only transfer is filled here; OpenDataFile commits it to the working image with
  // CommitTransfer.
  if (result == kFileOk) image.transfer = decoded;
  return result;
}

}  // namespace qrt
