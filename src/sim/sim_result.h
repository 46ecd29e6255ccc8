#pragma once
// What an operation of the virtual radio did: starting and stopping it, taking, loading
// and saving its memory file, opening and asking its end of the line. Functions that need
// to say more (which file, the system's reason) fill a text beside it.

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each failure
// says what the caller does.
enum class [[nodiscard]] SimResult{
    // Done: the radio serves its line (Start), the memory is this process's until Release
    // (Claim, MemoryFile::Lock), the file was read or is missing (MemoryFile::Load), the
    // memory was saved or had nothing to save (Stop, SaveMemory), the line end is open or
    // reported its settings, the settings were taken (VirtualRadioHost::Configure).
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
};

}  // namespace qrt
