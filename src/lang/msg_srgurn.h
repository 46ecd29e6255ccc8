#pragma once
// Messages of the srgurn (alignment) data dialog and its operations.
namespace qrt::msg {

// A typed srgurn value outside the item's range: the typed text, the item, the lowest and
// the highest value it takes.
inline constexpr int kSrgurnValueOutOfRange = 10822001;
// The radio restored its srgurn data, but reading the values back failed: the dialog shows
// none now.
inline constexpr int kSrgurnRestoredNotRead = 10822002;

}  // namespace qrt::msg
