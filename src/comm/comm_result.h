#pragma once
// What an operation of the radio link did: the serial port, an exchange with the radio, a
// user-level operation, a watch on the system's ports and the files the link keeps. Every
// function here that can fail returns a CommResult, or a struct whose status is one (OpResult).

namespace qrt {

// In the manner of libserialport's sp_return: kOk is the one success, and each failure says
// what the caller does. A function's comment names the values it returns.
enum class [[nodiscard]] CommResult{
    // Done: the port is open, the mode is set, every byte was written or every byte asked for
    // arrived before the deadline; the exchange was acknowledged and its reply, if any, is in
    // the caller's buffer; the operation went through (the radio was released and the port
    // closed, but in test mode); the watch runs; the file was kept.
    kOk,

    // The serial port.
    // No port is open (or no port is named): nothing was done. Open the port first.
    kNotOpen,
    // The device would not open; SerialPort::OpenError() and OpenErrorText() say why. The port
    // stays closed; the connection layer shows the cause (CannotOpenPortBox).
    kOpenFailed,
    // The line cannot take the mode (an unknown speed or framing, or the device refused it).
    // The port stays open; the caller closes it and reports that the exchange failed.
    kModeRefused,
    // Not every byte could be written. The exchange failed: end it and report.
    kWriteFailed,
    // Not every byte asked for arrived before the deadline (the bytes that did are dropped;
    // the caller's buffer is as it was). The radio did not answer: end the exchange and report.
    kTimeout,

    // An exchange with the radio, and the operations made of them.
    // The exchange failed: a write failed, a reply did not come in time or was damaged, the
    // radio did not acknowledge, or the arguments cannot be sent (out of range). The caller's
    // buffer is as it was. The caller ends the connection and reports it (the operations:
    // Connection::Check; test mode: the Retry/Cancel question). Of an operation: it failed and
    // the user was told, OpResult::message being the message shown (a check such as
    // CheckRadioForData shows nothing: its caller shows the message when it ends on it).
    kFailed,
    // The radio refused the password (or it was not six digits or fewer). The session goes
    // on; the caller asks for the password again or gives up.
    kRefused,
    // The user said no (a question answered Cancel, no password given, a test action given
    // up). Nothing was shown; the radio was released and the port closed as after a failure
    // (a test action: the test dialog closes).
    kCancelled,

    // Watching the system's ports.
    // The folder to watch does not exist or is no folder. Watch nothing, or name another.
    kNoFolder,
    // udev gave no monitor (no netlink socket in this sandbox or container). Go on without
    // live port changes.
    kNoSystemWatch,
    // The system refused: out of descriptors or memory, or a file or folder could not be
    // written or looked at; errno tells. Go on without it and say so where it matters.
    kSystemError,
};

}  // namespace qrt
