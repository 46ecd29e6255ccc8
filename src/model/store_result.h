#pragma once
// What storing one value into the image came to: the model layer's result for every form
// row (form_item.h), grid cell (table_item.h) and channel operation (channels.h). Success
// has one meaning, the value is in the image; a message number travels beside the code
// only where the caller has something to show.
#include <cstdint>

namespace qrt {

enum class [[nodiscard]] StoreCode : std::uint8_t{
    // The value is in the image (or was there already). The caller refreshes what shows it
    // and, when `message` is not 0, shows that message as a warning: the value was kept
    // although something about it calls for attention (a test frequency outside the band).
    kStored,
    // The value is not one the item takes (malformed, not offered, outside the band). The
    // image is unchanged. The caller shows `message`, or its own "value refused" message
    // when it is 0, and keeps the old value in view.
    kRefused,
    // The row has no value there (a missing channel, a cell greyed out by another setting).
    // The image is unchanged. An editor never offered the cell and shows nothing; get/set
    // report the value as greyed out.
    kNotEditable,
};

struct [[nodiscard]] StoreResult {
  StoreCode code = StoreCode::kStored;
  int message = 0;  // the warning of kStored, the reason of kRefused; 0 when none

  constexpr bool Stored() const { return code == StoreCode::kStored; }
  friend constexpr bool operator==(const StoreResult&, const StoreResult&) = default;
};

constexpr StoreResult Stored(int warning = 0) { return {StoreCode::kStored, warning}; }
constexpr StoreResult Refused(int message = 0) { return {StoreCode::kRefused, message}; }
constexpr StoreResult NotEditable() { return {StoreCode::kNotEditable, 0}; }

}  // namespace qrt
