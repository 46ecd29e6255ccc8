#pragma once
// The radio's 2048-byte memory as the program holds it: the working image the editors
// change, the transfer image where a file or a radio read lands first, and the saved
// image against which the modified state is judged.
#include <array>
#include <cstdint>
#include <span>

#include "model/layout.h"

namespace qrt {

using ImageBytes = std::array<std::uint8_t, kImageSize>;
using ModelRecord = std::array<std::uint8_t, 16>;

// Band limits and kind of the model in force; read by the frequency check.
struct BandState {
  double min = 445.60625;
  double max = 446.60625;
  int kind = 1;  // 0 = VHF, 1 = UHF
};

class RadioImage {
 public:
  RadioImage();

  ImageBytes working{};
  ImageBytes transfer{};
  ImageBytes saved{};
  BandState band{};

  void ClearImage();  // working = 0xFF, copied into transfer
  void CommitTransfer() { working = transfer; }
  void MarkSaved() { saved = working; }
  bool IsModified() const { return working != saved; }
  void InitDefaults(bool resetModel);  // defaults of a new data set (model_defaults.cpp)

  std::span<std::uint8_t> Area(qrt::Area a) { return {working.data() + a.offset, a.size}; }
  std::span<const std::uint8_t> Area(qrt::Area a) const { return {working.data() + a.offset, a.size}; }
  std::uint8_t* At(std::size_t offset) { return working.data() + offset; }
  const std::uint8_t* At(std::size_t offset) const { return working.data() + offset; }

  ModelRecord Model() const;
  // Writes the record into the image and sets `band` from it.
  void SetModel(const ModelRecord& record);

  // Whether the data may be written to a radio: the desktop program offers Write only
  // then, and the command-line tool refuses it otherwise.
  bool WriteAllowed() const { return working[area::WriteLock.offset] == 0xFF; }
};

}  // namespace qrt
