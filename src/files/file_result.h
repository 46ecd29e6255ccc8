#pragma once
// What an operation of the files layer did: reading and writing data files and srgurn data
// files, any crash-safe save, the data file's lock, the user-level file flows, and reading
// a profile or a CSV channel list.

namespace qrt {

// In the manner of libserialport's sp_return: kFileOk is the one success, and each failure
// says what the caller does. Nothing but the file flows (files/file_flows.h) shows a
// message; ReadFailureBox and WriteFailureBox turn a read's or a write's failure into one.
enum class [[nodiscard]] FileResult{
    // Done. Read: the whole file was read and every check passed; the target holds it.
    // Write: the file holds the new content whole. Lock: the lock is held. Flow: the user's
    // operation went through. Profile or CSV: the text was read (rows it refused are listed
    // beside).
    kFileOk = 0,
    // Read: the file cannot be opened or read. Write: it cannot be created or written, and
    // the old file is as it was; the errno value is in FileWriteResult::sysError. The caller
    // names the path and the system's reason. Lock: the file could not be opened to lock it
    // (FileLock::SystemError()); the caller goes on unlocked and the read that follows
    // reports the failure in its own words.
    kFileCannotOpen = 1,
    // Read: the first ten bytes are not "QRT506M" FF FF FF (they are in *signature): no file
    // of this program. The caller says what the file seems to be.
    kFileForeign = 2,
    // Read: a model record (the header's or the image's) is no model this program knows. The
    // caller refuses the file as damaged.
    kFileModelInvalid = 5,
    // Read: byte 32 marks another kind of file (a data file opened as a srgurn data file, or
    // the reverse). The caller refuses it as the wrong kind.
    kFileMarkerMissing = 6,
    // Read: a valid beginning, but the file ends before its layout does. The caller refuses it
    // as cut short.
    kFileTruncated = 7,
    // Read: a device, pipe, socket or folder, refused before any read (nothing blocks). The
    // caller says that the path is no file.
    kFileNotRegular = 8,
    // Flow: the user cancelled (a question, a file dialog, the save that a question asked
    // for); nothing changed and no message was shown. The caller stops quietly.
    kFileCancelled,
    // Flow: the operation failed and its message box was shown; the data in memory and the
    // file on disk are as they were. The caller stops without a message of its own.
    kFileFailed,
    // Profile: a line was refused; the findings name the message, the line and the key. The
    // data set is unchanged; the caller shows the refusal.
    kFileRefused,
    // CSV: the text is no channel list (no Location or Frequency column, or no header at
    // all). Nothing was taken; the caller refuses the file.
    kFileNotChannelList,
    // CSV: a quote opened on CsvImport::openQuoteLine never closes. Nothing was taken; the
    // caller names the line.
    kFileOpenQuote,
};
// The results by their unscoped names, which every caller uses.
using enum FileResult;

// What a write did: the result, and with kFileCannotOpen the errno value (kNotRegularFile
// for a path that names no regular file), which WriteFailureBox (files/file_flows.h) turns
// into the system's reason.
struct [[nodiscard]] FileWriteResult {
  FileResult result = kFileOk;
  int sysError = 0;

  friend constexpr bool operator==(const FileWriteResult& w, FileResult r) { return w.result == r; }
};

// kFileOk for 0, else kFileCannotOpen with the errno value `error`.
constexpr FileWriteResult WriteResultOf(int error) { return {error == 0 ? kFileOk : kFileCannotOpen, error}; }

}  // namespace qrt
