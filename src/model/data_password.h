#pragma once
// The data passwords: a read and an overwrite password of up to six digits that the radio
// keeps packed in the key area, and the model record's flags that say which are absent.
// Their digits appear only where a caller asks for them; get and the report show whether
// each is set.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/radio_image.h"
#include "model/store_result.h"

namespace qrt {

// Packs up to six decimal digits as the radio keeps and expects them: two per byte, the
// first in the high nibble, 0xF past the last digit (an empty text: FF FF FF).
std::array<std::uint8_t, 3> PackPassword(std::string_view digits);
// The digits of three packed bytes: every digit nibble from the first one on.
std::string UnpackPassword(const std::uint8_t bytes[3]);
// Up to six decimal digits, or nothing.
bool IsPasswordDigits(std::string_view text);

// The stored digits of the read or the overwrite password ("" when there is none).
std::string PasswordDigits(const RadioImage& image, bool overwrite);
bool HasPassword(const RadioImage& image, bool overwrite);

// Stores one password: digits set it, an empty text clears it. The model record's flag
// follows. Refused() with no message of its own for more than six characters or anything
// but digits, which the editors' fields never let through.
StoreResult StorePassword(RadioImage& image, bool overwrite, std::string_view digits);
// OK of the data-password dialog: the overwrite password must match its confirmation
// (else Refused(msg::kPasswordsDiffer)) and both passwords must be digits (else Refused());
// nothing is stored unless both are.
StoreResult ApplyPasswordDialog(RadioImage& image, std::string_view read, std::string_view overwrite,
                                std::string_view confirmation);

}  // namespace qrt
