// The three image buffers. A fresh buffer is all 0xFF, the erased state of the radio's
// memory, so that any byte no default touches reads as "not set".
#include "model/radio_image.h"

#include <algorithm>

namespace qrt {

RadioImage::RadioImage() {
  working.fill(0xFF);
  transfer.fill(0xFF);
  saved.fill(0xFF);
}

void RadioImage::ClearImage() {
  working.fill(0xFF);
  transfer = working;
}

ModelRecord RadioImage::Model() const {
  ModelRecord r{};
  std::copy_n(working.begin() + area::ModelRecord.offset, r.size(), r.begin());
  return r;
}

}  // namespace qrt
