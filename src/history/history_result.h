#pragma once
// What an operation of the radio history did.

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each other value
// says what the caller does. Nothing here shows a message; HistoryWarning
// (history/history_flows.h) turns a copy that was not kept into the warning a transfer
// shows when it is over.
enum class [[nodiscard]] HistoryResult{
    // Done: the copy is kept in the radio's folder (HistoryOutcome::path), the folder is
    // there and its owner's alone, the file was written under its name, read or removed.
    kOk,
    // A plain read equal to the radio's last copy: nothing was added, and nothing is wrong.
    kSameAsLast,
    // The history is turned off: nothing was kept, and nothing is wrong.
    kOff,
    // Another file has the name asked for: nothing was written. The caller tries the next
    // name.
    kNameTaken,
    // A folder or file could not be made, written, read or removed (the errno value is given
    // beside it where the system gave one). A copy not kept: the caller warns after its
    // transfer, which goes on regardless. A copy not read: the caller shows it as unreadable.
    kFailed,
};

// kOk for 0, else kFailed: for the system calls that give an errno value.
constexpr HistoryResult HistoryResultOf(int error) { return error == 0 ? HistoryResult::kOk : HistoryResult::kFailed; }

}  // namespace qrt
