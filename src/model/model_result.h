#pragma once
// What a model function that can fail did: the one result of the model layer, for storing a
// value into the image, reading or parsing a frequency and checking settings before a write.
// Each function's comment says which of the values it returns. Where the caller needs more
// (the message a refusal shows), a struct carries it beside the code (StoreResult).
#include <cstdint>

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each failure says
// what the caller does.
enum class [[nodiscard]] ModelResult : std::uint8_t{
    // Done: the value is in the image (or was there already), the frequency was read or
    // parsed into the out-parameter, or the settings are ones a radio can work with. The
    // caller goes on; a store's warning message, when not 0, is shown as a warning.
    kOk,
    // There is no value: the stored bytes hold the empty frequency (FF FF FF FF), or the text
    // holds blanks only or 0. The out-parameter is unchanged. The caller clears the value
    // where clearing is allowed and shows it as empty.
    kEmpty,
    // The stored bytes are damaged (a nibble that is no decimal digit). The out-parameter is
    // unchanged. The caller shows the raw bytes, never a plausible wrong value.
    kCorrupt,
    // The value is not one the item takes (malformed, not a number, not offered, outside
    // the band), or settings a radio cannot work with. The image is unchanged. The caller
    // shows the message that comes with it (or its own "value refused" message) and keeps
    // the old value in view; a write stops.
    kRefused,
    // The row has no value there (a missing channel, a cell greyed out by another setting).
    // The image is unchanged. An editor never offered the cell and shows nothing; get/set
    // report the value as greyed out.
    kNotEditable,
};

}  // namespace qrt
