#pragma once
// What a language-table operation that can fail did: the one result of the lang layer.

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each failure says
// what became of the texts in use and what the caller does. Load's failures are what
// LoadErrorText tells the user.
enum class [[nodiscard]] LangResult{
    // Done: the file's texts are in use, or the dump is written whole.
    kOk,
    // No file of that name in the search path (or at the path given). The texts in use stay.
    kNotFound,
    // The file is there but cannot be read (a folder, a pipe, no permission). The texts in
    // use stay.
    kCannotOpen,
    // Larger than any language file: not read at all. The texts in use stay.
    kTooLarge,
    // Empty, or the header cannot be read. The table is emptied: load another file.
    kDamaged,
    // A record's number field holds a quote. The table holds the records before it.
    kQuoteInNumber,
    // A number every language file must define is missing; MissingNumber() names it.
    kMissingRequired,
    // The "*Language" line names no column: nothing could be selected.
    kNoColumns,
    // The dump file could not be made or not be written whole (a folder, no permission, a
    // full disk). The table is unchanged; the caller tells whoever asked for the dump.
    kCannotWrite,
};

}  // namespace qrt
