#pragma once
// The pages of the form editors, each described once (form_item.h gives the mechanism).
#include <span>
#include <string_view>

#include "model/form_item.h"

namespace qrt {

// The optional features, in row order.
const FormPage& FeaturesPage();
// Row numbers of the features page that other code refers to.
namespace features_row {
inline constexpr std::size_t kCallingAlertTone = 6;
inline constexpr std::size_t kDataPassword = 10;
inline constexpr std::size_t kAllResetMode = 13;
inline constexpr std::size_t kVoxFunction = 19;
}  // namespace features_row

// Every form page, in the order of the editors' tree.
std::span<const FormPage* const> FormPages();

// The item of a key such as "features.time-out-timer", with its page; false if none.
bool FindItem(std::string_view key, const FormPage*& page, const FormItem*& item);

}  // namespace qrt
