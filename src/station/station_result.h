#pragma once
// What an operation of the programming station did: its log and the backups it keeps.

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each failure says
// what the caller does. Nothing here shows a message; the front ends name the path and the
// system's reason. (How a radio's programming ended is no result of this kind but the data
// of its log row: StationOutcome, station/station_log.h.)
enum class [[nodiscard]] StationResult{
    // Done: the log is open and continued, the row is in it, the log is still the file its
    // name leads to, the backup's file is created, or the backup folder takes files.
    kOk = 0,
    // The log could not be opened or created, or the backup's file could not be created
    // (errno, or the errno value beside the result, tells why). The caller names the path and
    // the system's reason; no radio is taken.
    kCannotOpen,
    // The log's path names a folder, device or pipe, refused before anything is written. The
    // caller says that the path is no file.
    kNotRegular,
    // The log's path names an existing file that does not start with the log's header: it is
    // left alone. The caller asks for another path.
    kNotALog,
    // A row could not be written (errno tells why); the file is as it was before the row. The
    // caller stops taking radios and says why.
    kCannotWrite,
    // The log's name no longer leads to the file opened: it was deleted, moved or replaced, and
    // the row went nowhere. The caller stops taking radios and says so.
    kReplaced,
    // Backups cannot go into the folder (the errno value beside the result: ENOENT, ENOTDIR,
    // EACCES ...). The caller does not start, as no radio is written without its backup.
    kNoBackupFolder,
};

}  // namespace qrt
