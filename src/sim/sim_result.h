#pragma once
// What an operation of the virtual radio did: starting and stopping it, taking, loading
// and saving its memory file, opening, asking and using its end of the line, and the
// exchanges of a session on it. Functions that need to say more (which file, the system's
// reason) fill a text beside it.

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each failure
// says what the caller does.
enum class [[nodiscard]] SimResult{
    // Done: the radio serves its line (Start), the memory is this process's until Release
    // (Claim, MemoryFile::Lock), the file was read or is missing (MemoryFile::Load), the
    // memory was saved or had nothing to save (Stop, SaveMemory), the line end is open or
    // reported its settings, the settings were taken (VirtualRadioHost::Configure), bytes
    // came or all went out, the program's end of an in-process line was taken or set, a
    // command's bytes or the program's ACK arrived, the entry handshake began a session.
    kOk,
    // Its end of the line would not open (no pseudo-terminal), or cannot be asked for its
    // settings; the error text names the step and the system's reason. Nothing is served.
    kNoLine,
    // The memory file cannot be read or locked (of another size, not a regular file,
    // unreadable, its lock file cannot be made); the error text names the file and the
    // reason. The file is left alone: the caller gives up and reports it.
    kBadMemoryFile,
    // A setting is out of range (digits, passwords, firmware text, delays), or a host has
    // no radio to claim; nothing was touched. Fix the configuration.
    kBadConfig,
    // Start on a running radio, or Configure on a host whose radio runs: it goes on
    // serving as it was, with the settings it had.
    kAlreadyRunning,
    // Another process held the memory file for the whole wait: the radio is busy
    // elsewhere. Try again later.
    kMemoryInUse,
    // The memory file could not be written (a full disk, a folder without write access);
    // the file holds what it held before. The caller keeps the memory marked as changed
    // and saves again later, or reports it.
    kNotSaved,
    // The radio keeps its memory in its process only: there is no file to save it to
    // (SaveMemory). Nothing was written.
    kNoMemoryFile,
    // The radio is stopping: a wait or a send on the line was cut short and nothing more
    // goes out. The caller ends what it serves without a word; the radio's thread winds up.
    kStopped,
    // Nothing came before the deadline, or the line had no room for a reply until its
    // give-up time. A command whose bytes stopped is recorded as incomplete, a reply
    // without its ACK as unacknowledged; the caller ends the command and waits again.
    kTimeout,
    // The line end failed (a read or write error of the pseudo-terminal, a line already
    // closed). The caller ends the command; the next wait finds the line as it is.
    kLineFailed,
    // Another device holds the program's end of the in-process line: one program at a
    // time, as on a cable. The device reports the port busy; nothing changed.
    kLineBusy,
    // The program asked for line settings no wire has (no speed, data bits outside 5 to 8,
    // stop bits other than 1 or 2, an unknown parity). The line keeps its settings; the
    // device reports the mode refused.
    kBadLineSettings,
    // An entry string came where a command's byte was due: the program starts over. The
    // caller ends the command; the session takes the entry string next.
    kStartedOver,
    // Another byte came where the program's ACK belongs: recorded as a violation and put
    // back as perhaps the next command. The caller ends the command.
    kUnexpectedByte,
    // The entry handshake opened no session: a fault kept the radio silent, refusing or
    // without its ACK, or the program's line was not at the session's settings when the
    // ACK was due (recorded as a violation). The radio waits for the next entry string.
    kEntryRefused,
};

}  // namespace qrt
