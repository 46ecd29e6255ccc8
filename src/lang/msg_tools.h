#pragma once
// Texts of the radio dialogs: read and write, the port, the radio's information and the
// radio's password.
namespace qrt::msg {

// Titles of the transfer dialog, before and while it runs.
inline constexpr int kReadTitle = 10401001;
inline constexpr int kReadBusyTitle = 10401002;
inline constexpr int kWriteTitle = 10402001;
inline constexpr int kWriteBusyTitle = 10402002;

// The communication port dialog.
inline constexpr int kPortTitle = 10601001;
inline constexpr int kPortListLabel = 10601002;
inline constexpr int kPortPathLabel = 10840201;
inline constexpr int kPortBadPath = 10840202;

// The radio information dialog and its rows (the srgurn dialog shows the serial number too).
inline constexpr int kRadioInfoTitle = 10502000;
inline constexpr int kRadioInfoModelType = 10840101;
inline constexpr int kRadioInfoFrequency = 10840102;
inline constexpr int kRadioInfoSerialNumber = 10840103;
inline constexpr int kRadioInfoFirmware = 10840104;
inline constexpr int kRadioInfoChecksum = 10840105;

// The radio's password dialog: the password, and the message the radio shows with it.
inline constexpr int kPasswordDigitsLabel = 10840301;
inline constexpr int kPasswordRadioMessage = 10840302;

}  // namespace qrt::msg
