#pragma once
// What storing one value into the image came to, for every form row (form_item.h), grid
// cell (table_item.h) and channel operation (channels.h): the model's result with the
// message number the caller shows beside it. A store returns kOk, kRefused or kNotEditable.
#include "model/model_result.h"

namespace qrt {

struct [[nodiscard]] StoreResult {
  ModelResult code = ModelResult::kOk;
  int message = 0;  // the warning of kOk, the reason of kRefused; 0 when none

  constexpr bool Stored() const { return code == ModelResult::kOk; }
  friend constexpr bool operator==(const StoreResult&, const StoreResult&) = default;
};

constexpr StoreResult Stored(int warning = 0) { return {ModelResult::kOk, warning}; }
constexpr StoreResult Refused(int message = 0) { return {ModelResult::kRefused, message}; }
constexpr StoreResult NotEditable() { return {ModelResult::kNotEditable, 0}; }

}  // namespace qrt
