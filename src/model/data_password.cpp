// The data-password dialog's rules, and its rows for get, set and the report.
#include "model/data_password.h"

#include <algorithm>

#include "lang/messages.h"
#include "lang/msg_labels.h"
#include "lang/msg_model.h"
#include "model/forms.h"

namespace qrt {
namespace {

// Three bytes of two nibbles each; the same bound caps the packed digits, each row's field length
// and IsPasswordDigits.
constexpr std::size_t kMaxDigits = 6;

Area PasswordArea(bool overwrite) { return overwrite ? area::OverwritePassword : area::ReadPassword; }
BitField AbsentFlag(bool overwrite) { return overwrite ? model::NoOverwritePassword : model::NoReadPassword; }
// PasswordDigits reads, and StorePassword copies, three bytes at the area's offset, so each area
// must be exactly that long.
static_assert(area::ReadPassword.size == 3 && area::OverwritePassword.size == 3);

// Get and the report see only "set" or "none"; the digits reach a caller only through the row's
// secret getter.
template <bool Overwrite>
std::string StatusText(const RadioImage& image) {
  return HasPassword(image, Overwrite) ? "set" : "none";
}
template <bool Overwrite>
std::string Digits(const RadioImage& image) {
  return PasswordDigits(image, Overwrite);
}
template <bool Overwrite>
StoreResult SetPasswordText(RadioImage& image, std::string_view text) {
  const StoreResult r = StorePassword(image, Overwrite, text);
  return r.Stored() ? r : Refused(msg::kItemBadValue);
}

FormItem PasswordRow(const char* label, const char* key, int labelMsg, std::string (*get)(const RadioImage&),
                     StoreResult (*set)(RadioImage&, std::string_view)) {
  FormItem i;
  i.label = label;
  i.key = key;
  i.labelMessage = labelMsg;
  i.kind = ItemKind::kText;
  i.maxLength = static_cast<int>(kMaxDigits);
  i.text = get;
  i.setText = set;
  return i;
}

// WithChange adds the secret getter to each row, keeping the digits apart from the text the row
// shows.
const FormItem kItems[] = {
    WithChange(PasswordRow("Read Password", "read", msg::kReadPasswordLabel, StatusText<false>, SetPasswordText<false>),
               [](FormItem& i) { i.secret = Digits<false>; }),
    WithChange(PasswordRow("Overwrite Password", "overwrite", msg::kOverwritePasswordLabel, StatusText<true>,
                           SetPasswordText<true>),
               [](FormItem& i) { i.secret = Digits<true>; }),
};

const FormPage kPasswords{"passwords", msg::kDataPasswordTitle, kItems};

}  // namespace

// Example "123": digit 0 gives 1F, digit 1 turns that into 12, digit 2 gives 3F, and the last byte
// stays FF, so 12 3F FF. A non-digit packs as F, which ends the digits for UnpackPassword;
// characters past six are dropped.
std::array<std::uint8_t, 3> PackPassword(std::string_view digits) {
  std::array<std::uint8_t, 3> out{0xFF, 0xFF, 0xFF};
  const std::size_t n = std::min(digits.size(), kMaxDigits);
  for (std::size_t i = 0; i < n; ++i) {
    const char c = digits[i];
    const std::uint8_t nibble = (c >= '0' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 0x0F;
    std::uint8_t& b = out[i / 2];
    // An even index writes the high nibble and fills the low one with F, so an odd count ends on
    // an F.
    b = (i % 2 == 0) ? static_cast<std::uint8_t>((nibble << 4) | 0x0F) : static_cast<std::uint8_t>((b & 0xF0) | nibble);
  }
  return out;
}

// Stops at the first nibble above 9: 12 3F FF reads "123", FF FF FF reads "", and digits after an
// F are never read.
std::string UnpackPassword(const std::uint8_t bytes[3]) {
  std::string digits;
  for (std::size_t i = 0; i < kMaxDigits; ++i) {
    const int nibble = i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F;
    if (nibble > 9) break;
    digits += static_cast<char>('0' + nibble);
  }
  return digits;
}

bool IsPasswordDigits(std::string_view text) {
  return text.size() <= kMaxDigits &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PasswordDigits(const RadioImage& image, bool overwrite) {
  return UnpackPassword(image.At(PasswordArea(overwrite).offset));
}

// Judged by the stored digits alone, not by the model record's absence flag.
bool HasPassword(const RadioImage& image, bool overwrite) { return !PasswordDigits(image, overwrite).empty(); }

// Checked before anything is written, so a refusal leaves the image as it was; the absence flag
// becomes 1 for an empty text and 0 otherwise.
StoreResult StorePassword(RadioImage& image, bool overwrite, std::string_view digits) {
  if (!IsPasswordDigits(digits)) return Refused();
  const auto packed = PackPassword(digits);
  std::copy(packed.begin(), packed.end(), image.At(PasswordArea(overwrite).offset));
  SetBits(image.At(area::ModelRecord.offset), AbsentFlag(overwrite), digits.empty() ? 1 : 0);
  return Stored();
}

StoreResult ApplyPasswordDialog(RadioImage& image, std::string_view read, std::string_view overwrite,
                                std::string_view confirmation) {
  // The confirmation is compared first, so a mismatch is reported even when the texts are not
  // digits.
  if (overwrite != confirmation) return Refused(msg::kPasswordsDiffer);
  // Both are checked before either is stored, so a refused dialog changes neither password.
  if (!IsPasswordDigits(read) || !IsPasswordDigits(overwrite)) return Refused();
  // Both are digits, so neither can be refused now.
  static_cast<void>(StorePassword(image, false, read));
  static_cast<void>(StorePassword(image, true, overwrite));
  return Stored();
}

const FormPage& PasswordsPage() { return kPasswords; }

}  // namespace qrt
