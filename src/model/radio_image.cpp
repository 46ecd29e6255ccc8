// The three image buffers. A fresh buffer is all 0xFF, the erased state of the radio's
// memory, so that any byte no default touches reads as "not set".
#include "model/radio_image.h"

#include <algorithm>

#include "model/model_info.h"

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

void RadioImage::SetModel(const ModelRecord& record) {
  std::copy(record.begin(), record.end(), working.begin() + area::ModelRecord.offset);
  // The band follows the model record so that frequency checks never use a stale band.
  band = BandLimits(record);
}

}  // namespace qrt
