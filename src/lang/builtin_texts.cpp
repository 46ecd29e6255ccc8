// English defaults of the texts this edition adds (numbers 108xxxxx). A language file may
// translate any of them; when it lacks one, LangText::Text falls back to this table.
//
// Each subsystem keeps one block in its own number range; append new lines at the end of
// your block. Placeholders are "%s" (see FormatText), never printf conversions.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "lang/lang_text.h"
#include "lang/msg_lang.h"

namespace qrt {
namespace {

// Pairs a message number with its English text. The text points to a string literal with static
// storage, so it stays valid for the whole run.
struct Entry {
  std::int32_t number;
  const char* text;
};

// The blocks are not in numeric order (for example, 10852xxx follows the 1086xxxx block, and
// 10833xxx follows 1089xxxx), so lookups never rely on source order: GetIndex sorts a copy.
// Because NumbersValid checks the whole table when the program is compiled, a number used twice or
// outside the allowed range stops the build.
constexpr Entry kTexts[] = {
    // 1080xxxx: language files and general texts
    {10800001, "Can't read language file.  Please install this software again."},
    {10800002, "Language file has been damaged.  Please install this software again."},
    {10800003, "The language file %s was not found in these folders: %s"},
    {10800004,
     "The language file %s is empty, or its header lacks one of the lines \"*Language\", "
     "\"*Font\", \"*DispLanguage\", \"*HelpFile\" and \"*AdHelpFile\"."},
    {10800005, "The language file %s names no language column on its \"*Language\" line."},
    {10800006, "The language file %s lacks the text number %s."},
    {10800007,
     "The language file %s exists but cannot be opened. Check that you have permission to "
     "read it."},
    {10800008, "The language file %s has a message number that contains a double quote."},
    {10800009, "No language file was found in %s."},
    {10800010,
     "The language file %s has %s bytes, more than the %s bytes a language file may have. It was not "
     "loaded."},

    // 1081xxxx: command-line tool
    {10810001, "%s: valid data file, %s, %s, %s channels"},
    {10810002, "%s (Add --yes to answer yes.)"},
    {10810003, "%s: new data set for %s saved."},
    {10810004, "Data file: %s"},
    {10810005,
     "%s has %s bytes; a data file has exactly %s. The program opens it and ignores the bytes after "
     "the data set, but it is not a file this program writes."},
    {10815001,
     "The radio is protected by a read password. Give it with --password-file FILE (- for standard "
     "input) or in QRT506M_READ_PASSWORD, or run the command on a terminal to be asked for it."},
    {10815002,
     "The radio is protected by an overwrite password. Give it with --overwrite-password-file FILE "
     "(- for standard input) or in QRT506M_OVERWRITE_PASSWORD, or run the command on a terminal to be "
     "asked for it."},
    {10815003, "(Answered OK by --yes.)"},
    {10815004, "%s (up to 6 digits)"},
    {10815005, "The radio's srgurn data was restored."},
    {10815006, "No serial port was found. Connect the programming cable, or use the port \"virtual\"."},
    {10815007, "A password has 1 to 6 decimal digits. Try again."},
    {10815008, "No password was entered. The connection to the radio was ended."},
    {10815009,
     "This data set is locked against writing to a radio: its radio information says so, and "
     "the desktop program does not offer Write Data to Radio for it either. Nothing was sent."},
    {10816001, "%s is the same file as %s, which this command reads. Nothing was written: give -o another file name."},
    {10816002,
     "%s is a folder. Nothing was written: give -o the name of a file, for example a new name in that "
     "folder."},
    {10816003, "Standard output could not be written (%s): what this command printed is incomplete."},
    {10816004, "Nothing was compared: %s could not be read."},
    {10816005,
     "The channel list %s has %s bytes, more than the %s bytes a channel list may have. Nothing was "
     "imported."},
    {10816006,
     "The receive frequency %s was not stored, and nothing was saved. The model in force receives from "
     "%s to %s MHz; give a frequency in that band, for example %s."},
    {10816007,
     "%s is not a file but a device, a pipe or a folder, and was not opened. Give a channel list: a CSV "
     "file."},

    // 1082xxxx: serial ports and the virtual radio
    {10820001,
     "You have no permission to use this serial port. Add your user to the group that owns it "
     "(usually \"dialout\"), log out and in again, and try again."},
    {10820002, "The serial port is in use by another program. Close that program and try again."},
    {10820003,
     "The serial port does not exist. Check that the programming cable is plugged in, then "
     "choose the port again."},
    {10820004, "This device is not a serial port. Choose the port of the programming cable."},
    {10820005, "The virtual radio cannot be used: %s"},
    {10820006,
     "its memory file %s is in use by another program. Wait until that program has finished "
     "(or stop a running qrt506m-radio that uses the same file), then try again."},
    {10820007,
     "its memory file could not be loaded (%s). Move the file away or delete it to start with a "
     "factory-fresh virtual radio."},
    {10821001,
     "All the data was written to the radio, but it could not be read back to verify it: the radio stopped answering. "
     "Check the cable and that the radio is switched on, then write the data again with verify, or read the radio to "
     "check it."},
    {10821002, "All the data had been written to the radio; only reading it back to verify it was stopped."},
    {10821003,
     "This radio is of the model %s (%s, firmware %s); the data is for the model %s (%s, firmware %s). The radio was "
     "not written: plug in "
     "radios of the data's model, or program this one with data of its own model."},
    {10821004,
     "Communication with the radio failed. Check that the radio is switched on and that its cable is plugged in firmly "
     "at both ends, then unplug the cable and plug it back to program the radio again."},
    {10821005,
     "Stopping after the radio in progress. Press Ctrl+C again to break it off (a radio broken off while it is written "
     "must be written again)."},
    {10821006,
     "The log %s could not be written: %s. No more radios are taken; the radios in progress are finished and their "
     "results shown here only. Free space or name another log, then start the station again."},
    {10821007,
     "The log %s was deleted, moved or replaced while the station ran. No more radios are taken; the radios in "
     "progress are finished and their results shown here only. Start the station again to continue a log."},
    {10821008,
     "%s leads to the same radio as %s: the port is busy with that radio, which is handled there and not twice."},
    {10821009,
     "The radio is protected by a password (%s), and none was entered, so it was not written. It is taken again as "
     "soon as another radio accepts a password entered; or unplug it and plug it back to be asked again."},
    {10821010,
     "The radio did not accept the password entered (%s), so it was not written. It is taken again as soon as another "
     "radio accepts a new password; or unplug it and plug it back to be asked again."},
    // 10822xxx: the srgurn data dialog
    {10822001, "%s is not a value for %s. Type a whole number from %s to %s."},
    {10822002,
     "The radio restored its factory alignment values, but they could not be read back, so the list is empty. "
     "Read the data to see the values the radio holds."},
    // 10823xxx: the desktop shell and the texts the core gives it
    {10823001, "Virtual radio"},
    {10823002, "Serial port"},
    {10823003, "Serial port (%s)"},
    {10823004, "set"},
    {10823005, "none"},
    {10823006, "The radio keeps no channel names: the %s names in the file were left out."},
    {10823007, "The file %s is no longer there. It was taken off the list of recent files."},
    {10823008, "%s: %s"},
    {10823009, "%s %s: %s"},
    {10824001,
     "\"%s\" is not an entry of the list of %s: a numbered entry must hold the frequency named with it. Nothing was "
     "changed."},
    {10824002, "The value given for %s is no password: a password has up to 6 digits. Nothing was changed."},
    {10824003, "%s takes at most %s characters; the value given has %s. Nothing was changed."},
    {10824004,
     "\"%s = set\" keeps a password the data set has, and this one has none: the listing holds no digits. Take the "
     "listing with \"get --show-passwords\" to carry the passwords."},
    {10824005,
     "The quote opened on line %s of %s is never closed, so the rest of the file cannot be read. Close the quote and "
     "import again. Nothing was changed."},
    {10824006, "... and %s more rows refused."},
    {10824007, "%s is given twice, on lines %s and %s. Keep one of them. Nothing was changed."},
    {10824008, "Nothing was changed."},
    {10825001,
     "The transfer was stopped. The connection to the radio was ended; if the radio does not "
     "respond, switch it off and on again."},
    {10825002,
     "The radio now holds part of the new data and part of its old data. Write the data to the "
     "radio again to finish the transfer before you use the radio."},

    // 10829xxx: the virtual radio program qrt506m-radio
    {10829001,
     "Usage: qrt506m-radio [--memory FILE] [--baud N] [--model 0|1] [--firmware TEXT] "
     "[--serial DIGITS] [--read-password DIGITS] [--overwrite-password DIGITS] "
     "[--product-flags HEX] [--fault KIND:STEP[:ADDRESS]]... [--stuck ADDRESS]... [--pace] [--latency MS] "
     "[--entry-delay MS] "
     "[--stray-byte] [--echo] [--loopback [--loopback-fault KIND:N]] [--link PATH] [--quiet] [--ignore-stdin]\n"
     "Serves a virtual QRT-506M radio on a pseudo-terminal and prints the terminal's path on "
     "the first line. It stops on Ctrl+C, SIGTERM or the end of a pipe on standard input and saves its "
     "memory (default: ~/.local/share/qrt506m/virtual-radio.bin).\n"
     "--latency MS holds each reply as a USB adapter's latency timer does; --entry-delay MS is the "
     "time from SYN to the entry ACK (150); --stray-byte sends one stray byte after the checksum "
     "reply; --link PATH makes a symbolic link at PATH to the terminal while the radio runs (a radio "
     "plugged into a watched folder); --stuck ADDRESS makes the memory byte at ADDRESS keep its value whatever is "
     "written to it. The "
     "memory file is locked while the radio runs.\n"
     "--fault KIND:STEP[:ADDRESS] makes the radio fail at that step every time it gets there, until it "
     "stops. KIND: silence, nak, no-answer, noise, bad-sum (at serial, identify or checksum), "
     "wrong-challenge (at identify). STEP: entry, identify, product, serial, password, read-block, "
     "write-block, checksum, end, test. ADDRESS: the block's address at read-block or write-block, the "
     "first byte of the command at test."
     " --echo serves no radio, only a cable that gives back every byte (a radio switched off behind an adapter that "
     "echoes); --loopback serves a plug with its lines bridged, and --loopback-fault drop:N, duplicate:N or change:N "
     "makes it lose, double or change every N-th byte."},
    {10829002, "Unknown option or bad value: %s"},
    {10829003, "The virtual radio could not start: %s"},
    {10829004,
     "Bad fault \"%s\". Write KIND:STEP[:ADDRESS] with KIND one of silence, nak, no-answer, "
     "noise, bad-sum, wrong-challenge and STEP one of entry, identify, product, serial, "
     "password, read-block, write-block, checksum, end, test (bad-sum only at serial, identify or "
     "checksum; wrong-challenge only at identify; an address only at read-block or write-block, "
     "and at test the first byte of the test-mode command to hit)."},
    {10829005, "Virtual radio ready on %s (memory %s, entry at %s baud). Stop it with Ctrl+C."},
    {10829006, "The radio memory could not be saved to %s. Check that the folder exists and is writable."},
    {10829007, "The link %s to the radio's terminal could not be made: %s. Choose a name that does not exist yet."},

    // 1083xxxx: desktop program shell
    {10830001, "Programming software for QRT-506M 446 MHz hand-held radios.\n\nData folder: %s\nLanguage file: %s"},
    {10830010, "No help pages were found in %s. Please install this software again."},
    {10830020, "The data set was saved to %s."},
    {10830030, "Port %s. Click here to choose another port."},

    // 1084xxxx: desktop editors and dialogs
    {10840001, "This value cannot be stored in this column. Choose an entry of the list."},
    {10840002,
     "%s of the copied channels were not pasted: their frequencies lie outside the band of the "
     "model in force."},
    {10840003,
     "The receive frequency %s was not stored. The model in force receives from %s to %s MHz; type a "
     "frequency in that band, for example %s. Press Esc to restore the old value."},
    {10840004,
     "The transmit frequency %s was not stored. The model in force transmits from %s to %s MHz; type a "
     "frequency in that band, for example %s. Press Esc to restore the old value."},
    {10840101, "Model Type"},
    {10840102, "Frequency"},
    {10840103, "Serial Number"},
    {10840104, "Firmware Version"},
    {10840105, "Checksum"},
    {10840201, "Device path:"},
    {10840202,
     "Type the full path of the serial device, such as /dev/ttyUSB0, or choose a port from the "
     "list."},
    {10840301, "Password (up to 6 digits):"},
    {10840302, "Message in the radio:"},

    {10845001,
     "%s cannot be set now: the editor shows it greyed because of another setting (%s was not "
     "stored)."},
    {10845002, "\"%s\" is not a value of %s. Nothing was changed."},
    {10845003, "\"%s\" is not offered for %s in the present settings. Nothing was changed."},
    {10845004, "There is no value named %s. \"qrt506m-cli get FILE\" lists every key."},
    {10845005,
     "\"%s\" is not an entry of the QT/DQT table, which is all %s can choose from. Store the tone "
     "in one of tones.1 to tones.38 first. Nothing was changed."},
    {10845006, "Profile line %s: %s"},
    {10845007, "This is not a line of the form KEY = VALUE."},

    // 1085xxxx: data files
    {10850001,
     "The file %s ends before the end of its data: it is damaged or was not saved completely. "
     "Nothing was loaded."},
    {10850002, "The file %s cannot be saved: %s. A file of that name that existed before was left unchanged."},
    {10850003, "%s is not a file but a device, a pipe or a folder, and was not opened. Choose a data file."},
    {10850004,
     "%s is a device, a pipe or a folder, not a file, and was left as it is. Data are saved only "
     "into files: choose another name."},
    {10851001, "Model"},
    {10851002, "Fixed channel table"},
    {10851003, "Frequency"},
    {10851004, "Line 1"},
    {10851005, "Line 2"},
    {10851006, "unknown model \"%s\""},

    // 1086xxxx: printed report, channel lists as CSV, comparison
    {10860001, "Data set report"},
    {10860002, "Program"},
    {10860003, "Model"},
    {10860004, "Data file"},
    {10860005, "Date"},
    {10860006, "Page %s of %s"},
    {10860007, "not saved yet"},
    {10860008, "The report was saved to %s."},
    {10861001,
     "%s is not a channel list in CHIRP's CSV layout: its first line names no Location and Frequency columns. Nothing "
     "was imported."},
    {10861002, "Line %s: %s"},
    {10861003, "location \"%s\" is not a channel of this radio (1 to 16)"},
    {10861004, "location %s is given a second time (first on line %s)"},
    {10861005, "\"%s\" is not a receive frequency on the radio's 5 kHz or 6.25 kHz raster"},
    {10861006, "the frequency %s lies outside the band of the model (%s)"},
    {10861007, "duplex \"%s\" with offset %s: the radio transmits on its receive frequency"},
    {10861008,
     "tone mode \"%s\": the radio uses one QT/DQT tone for receiving and transmitting (leave it empty, or use TSQL or "
     "DTCS)"},
    {10861009, "the tone %s is not one the radio offers"},
    {10861010, "the tone %s is not in the QT/DQT table and the table has no free entry"},
    {10861011, "mode \"%s\": the radio works in narrow FM (NFM) only"},
    {10861012, "skip \"%s\": the radio knows only S (not scanned) or an empty value"},
    {10861013, "%s was refused: %s"},
    {10861014, "DTCS polarity \"%s\": the radio uses the same polarity for receiving and transmitting"},
    {10861015, "Channels that can be imported: %s. Rows refused (%s):"},
    {10861016, "Import the channels that can be taken? The channel list then holds exactly these channels."},
    {10861017, "Channels imported: %s."},
    {10861018, "Channels exported: %s, to %s."},
    {10861019, "The file %s cannot be read: %s"},
    {10861020, "No row of %s can be imported, so the channel list is left as it is. Rows refused (%s):"},
    {10861021,
     "The locations of this file start at 0, as many channel lists number their rows. To take the rows in file order "
     "as channels 1 to 16, import with renumbering (qrt506m-cli import-csv --renumber, or the check box \"Number the "
     "rows from 1\" of Import Channels)."},
    {10861022, "Number the &rows from 1"},
    {10862001, "The data sets are equal."},
    {10862002, "%s values differ."},
    {10862003, "Compare"},
    {10862004, "Compare with a &file..."},
    {10862005, "Compare with the &radio"},
    {10862006, "Value"},
    {10862007, "Open data set"},
    {10862008, "Radio"},
    {10863001, "Export as P&DF..."},
    {10863002, "&Export Channels..."},
    {10863003, "&Import Channels..."},
    {10863005, "PDF files (*.pdf)"},
    {10863006, "CSV files (*.csv)"},
    // 10852xxx: verify after write
    {10852001,
     "The radio does not hold the data written: the byte read back at address %s differs from the byte sent. "
     "Write the data again; if the difference stays, the radio's memory may be faulty."},
    {10852002, "&Verify after writing"},
    // 10853xxx: undo and redo over the data set (Edit menu)
    {10853001, "&Undo"},
    {10853002, "&Redo"},
    // 10884xxx: desktop program conventions (compare, verify, port causes, printing, undo, help)
    {10884001, "1 value differs."},
    {10884002, "Reading the radio to compare..."},
    {10884003, "Verifying"},
    {10884004, "Verifying Data in Radio..."},
    {10884005, "The data has been written to the radio and verified: the radio holds every byte that was sent."},
    {10884006, "The serial port %s cannot be opened."},
    {10884007, "The report was sent to the printer %s."},
    {10884008, "&Undo %s"},
    {10884009, "&Redo %s"},
    {10884010, "Contents"},
    {10884011, "Back"},
    {10884012, "Forward"},
    // 1087xxxx: test mode, adjustment and srgurn data dialogs
    {10870001, "Test Mode"},
    {10870002, "Test Channel"},
    {10870003, "RX Frequency"},
    {10870004, "TX Frequency"},
    {10870005, "Signalling"},
    {10870006, "&Transmit"},
    {10870007, "RX"},
    {10870008, "TX"},
    {10870009, "Channel Spacing"},
    {10870010, "MSK Baudrate"},
    {10870011, "Beat Shift"},
    {10870012, "Compander"},
    {10870013, "Transmit Power"},
    {10870014, "Squelch Level"},
    {10870015, "Adjustment Items"},
    {10870021, "12.5 kHz"},
    {10870022, "25 kHz"},
    {10870023, "20 kHz"},
    {10870024, "1200 bps"},
    {10870025, "2400 bps"},
    {10870026, "Off"},
    {10870027, "On"},
    {10870028, "Low"},
    {10870029, "High"},
    {10870101, "Reference Frequency"},
    {10870102, "Battery Warning Voltage"},
    {10870103, "Band-Pass Tuning"},
    {10870104, "Image Rejection"},
    {10870105, "Squelch Reference"},
    {10870106, "Squelch Threshold"},
    {10870107, "Deviation Reference"},
    {10870108, "Maximum Deviation"},
    {10870109, "QT Deviation"},
    {10870110, "DQT Deviation"},
    {10870111, "MSK Deviation"},
    {10870112, "DTMF Deviation"},
    {10870113, "Modulation Balance"},
    {10870114, "VCO Modulation"},
    {10870115, "VOX Level"},
    {10870116, "High Power"},
    {10870117, "Low Power"},
    {10870118, "Power Limit"},
    {10870119, "Current Limit, High Power"},
    {10870120, "Temperature Compensation"},
    {10870121, "Current Limit, Low Power"},
    {10870122, "Power Ramp"},
    {10870201, "Adjustment"},
    {10870202, "Adjustment with Automatic Srgurn"},
    {10870203, "Applied Value"},
    {10870204, "Current Value"},
    {10870205, "&Apply"},
    {10870206, "T&X"},
    {10870207, "Receive Volume"},
    {10870208, "Band Pass Filter"},
    {10870209, "2000Hz Sine Wave"},
    {10870210, "Automatic Srgurn"},
    {10870211, "&Start"},
    {10870212, "Sto&p"},
    {10870213, "VCO Lock Voltage"},
    {10870214, "St&ore"},
    {10870215, "Reference Value"},
    {10870216, "The adjusted values were stored in the radio."},
    {10870217, "Automatic srgurn has finished: the value it found is now the applied value."},
    {10870301, "Group"},
    {10870302, "Point"},
    {10870303, "Value"},
    {10870304, "Res&tore"},
    {10870305, "&Open..."},
    {10870306, "&Save"},
    {10870307, "Save &As..."},
    {10870308, "File"},
    {10870309, "Restoring Srgurn Data..."},
    {10870310, "Function"},
    // 10880xxx: the programming station
    {10880001,
     "%s is not a station log: its first line is not the log's header. Name a new file or an existing station log."},
    {10880002,
     "The folder %s to watch for radios does not exist. Create it, or name the folder in which the radios' ports "
     "appear."},
    {10880003,
     "Radios plugged in cannot be noticed on this system: udev gives no monitor (%s). Name the folder in which their "
     "ports appear with --watch DIR (for example /dev/serial/by-id)."},
    {10880004, "Programming station ready: plug the radios into %s. Ctrl+C stops after the radios in progress."},
    {10880005,
     "Stopping after the %s radios in progress. Press Ctrl+C again to break them off (a radio broken off while it is "
     "written must be written again)."},
    {10880006, "Backups cannot be kept in %s: %s. Name an existing folder you may write in."},
    {10880007,
     "The log %s could not be written: %s. The results of the radios are shown on the screen only; free space or name "
     "another log."},
    {10880008, "the USB ports of this computer"},
    {10880009, "The port is not connected: plug in the programming cable."},
    {10880101, "&Programming Station..."},
    {10880102, "Programming Station"},
    {10880103, "Data:"},
    {10880104, "&Verify after writing"},
    {10880105, "&Keep a backup of each radio's data in:"},
    {10880106, "Stop &after this many radios:"},
    {10880107, "&Log:"},
    {10880108, "Choose L&og..."},
    {10880109, "Choose &Folder..."},
    {10880110, "&Start"},
    {10880111, "S&top"},
    {10880112, "Port"},
    {10880113, "Serial Number"},
    {10880114, "State"},
    {10880115, "Progress"},
    {10880116, "Result"},
    {10880117, "waiting"},
    {10880118, "reading"},
    {10880119, "writing"},
    {10880120, "verifying"},
    {10880121, "done"},
    {10880122, "failed"},
    {10880123, "written"},
    {10880124, "verified"},
    {10880125, "refused"},
    {10880126, "Radios done: %s    Failed: %s"},
    {10880127,
     "Press Start, then plug the radios in one after another. Each radio gets the data shown above once; unplug it and "
     "plug it back to program it again."},
    {10880128, "Waiting for radios on %s."},
    {10880129, "No more radios are taken. Radios in progress: %s."},
    {10880130,
     "Radios being programmed: %s. Stop taking new radios and close the window once they are finished? (No radio is "
     "broken off half-written.)"},
    {10880131, "Station Log"},
    {10880132, "Folder for the Backups"},
    {10880133,
     "Radios plugged in cannot be noticed on this system: udev gives no monitor (%s). Start the program with "
     "QRT506M_STATION_WATCH set to the folder in which the radios' ports appear (for example /dev/serial/by-id)."},
    {10880134, "Radios"},
    {10880135, "Station logs (*.csv);;All files (*)"},
    // 1089xxxx: names a screen reader speaks for controls that show no text of their own
    {10890001, "Menu bar"},
    {10890002, "Zone"},
    {10890003, "Zone Type"},
    {10890004, "Zone Up"},
    {10890005, "Zone Down"},
    {10890006, "Channel Edit"},
    {10890007, "Back"},
    {10890008, "Forward"},
    {10890009, "Home"},
    {10890010, "Play"},
    {10890011, "Stop"},
    // 10833xxx: the radio history (copies of every radio, the read before a write, restore)
    {10833001,
     "The radio's memory could not be kept in its history: %s: %s. The transfer itself went on; check that folder or "
     "free some disk space."},
    {10833002,
     "The radio on the port is not the one read before the write (serial number %s, not %s). Nothing was written."},
    {10833003, "The radio holds this data already: writing it would change nothing."},
    {10833004, "No value of the editors differs, but %s bytes of the memory do."},
    {10833005, "Reading the Radio before the Write..."},
    {10833006, "%s values will change. Press Write to write them, or Cancel."},
    {10833007, "1 value will change. Press Write to write it, or Cancel."},
    {10833008, "No copy of the radio %s is kept in %s."},
    {10833009, "No radio has a history in %s yet."},
    {10833010, "The history of the radio %s holds no copy from before a write."},
    {10833011, "The copy %s is not in the history of the radio %s."},
    {10833012, "Nothing was written (--dry-run)."},
    {10833013,
     "The radio has a read password that was not given, so it was not read before the write: no copy of what it held "
     "is kept, and what the write changes is not known."},
    {10833014, "Press Write to write it all the same, or Cancel."},
    {10833020, "Radio &History..."},
    {10833021, "Radio History"},
    {10833022, "Radio"},
    {10833023, "Time"},
    {10833024, "Kind"},
    {10833025, "Sum"},
    {10833026, "Values changed"},
    {10833027, "Read"},
    {10833028, "Before write"},
    {10833029, "After write"},
    {10833030, "%s (as delivered)"},
    {10833031, "&Open as Data Set"},
    {10833032, "&Write to Radio..."},
    {10833033, "Copies &kept per radio (0: off):"},
    {10833034,
     "Turn the radio history off? No copy of a radio will be kept any more, neither on a read nor before a write, and "
     "a write can no longer be undone from the history. The copies kept so far stay."},
    {10833035, "The copies are kept in %s. They hold the radios' passwords, so only you may read them."},
    {10833036, "The radio history is off: no copy of a radio is kept."},
    {10833037, "This copy was kept of the radio %s, but the radio on the port is %s. Write it all the same?"},
    // 10832xxx: the line verdicts, the port doctor and the support report
    {10832001,
     "Line: %s. Nothing came back at any speed: switch the radio on, push the cable fully into the radio, and check "
     "that this is the cable's port (unplug the cable: its port disappears)."},
    {10832002,
     "Line: %s. Only the program's own bytes came back: the cable's adapter answers, the radio does not. Switch the "
     "radio on and push the plug fully into the radio's socket."},
    {10832003,
     "Line: %s. Bytes came that are no answer of the radio: a loose plug, a failing adapter, or another program "
     "reading the port. Close other programs that use the port, reseat the plug and try again."},
    {10832004,
     "Line: %s. The radio answered and then stopped: check that it stays switched on with a charged battery and that "
     "the plug does not move, then try again."},
    {10832005,
     "Line: %s. The radio answered and refused the request: check that the data is for this model and that the "
     "password is right."},
    {10832006,
     "Line: %s. The port does not exist: plug the cable in and choose the port it gets (run \"qrt506m-cli doctor\" to "
     "list the adapters)."},
    {10832007,
     "Line: %s. You may not open the port: add your user to the port's group (usually \"dialout\") and log in again, "
     "or install the program's device rule."},
    {10832008,
     "Line: %s. Another program holds the port: close it (ModemManager and brltty take such ports; \"qrt506m-cli "
     "doctor --port PORT\" names the program)."},
    {10832009, "Line: %s. This device is no serial port: choose the port of the programming cable."},
    {10832010, "Line: %s. The port could not be opened: unplug the cable, plug it back and choose its port again."},
    {10832011, "Port %s: %s"},
    {10832012, "The radio answers: %s, firmware %s, serial number %s."},
    {10832013, "Held open by: %s. Close that program, then try again."},
    {10832014, "Loopback: %s bytes sent, %s came back; %s lost, %s duplicated, %s changed."},
    {10832015, "The plug gives back every byte at every speed: the adapter and its wiring work."},
    {10832016, "Nothing came back at %s baud: check that the plug's transmit line is bridged to its receive line."},
    {10832017,
     "Bytes were lost, doubled or changed on the way back: the adapter or its wiring is faulty. Try another cable or "
     "adapter."},
    {10832018, "Adapter %s:%s %s %s (serial number %s): %s"},
    {10832019,
     "no port: a program claimed it through usbfs (brltty does so for such adapters). Remove brltty (\"sudo apt remove "
     "brltty\") or disable its rule for this adapter, then plug the cable in again."},
    {10832020,
     "no port: no driver took it. Load the driver of its chip and give it the adapter's id: \"sudo modprobe %s\", then "
     "\"echo %s %s | sudo tee /sys/bus/usb-serial/drivers/%s/new_id\"."},
    {10832021, "%s: group %s, mode %s; you may open it."},
    {10832022,
     "%s: group %s, mode %s; you may not open it. Add yourself to the group (\"sudo usermod -aG %s $USER\") and log in "
     "again, or install the program's device rule."},
    {10832023,
     "%s: group %s, mode %s; you were added to the group, but this login is older than that. Log out and in again."},
    {10832024,
     "ModemManager runs and may probe %s, which disturbs a transfer: install the program's device rule, or stop "
     "ModemManager."},
    {10832025,
     "No USB serial adapter was found. Plug the cable in; when it still does not appear, its adapter may be broken."},
    {10832026,
     "The adapter inventory (sysfs, device modes, /proc) does not exist on this system and was skipped; the port probe "
     "and the loopback test work here."},
    {10832027, "The modem lines (DTR to DSR, RTS to CTS) were not checked: the port does not report them."},
    {10832028, "%s is held open by: %s."},
    {10832029,
     "The support report was written to %s. It holds no passwords; send it to support with a description of the "
     "problem."},
    {10832030, "&Check"},
    {10832031, "The port that just appeared, %s, is your cable: it is chosen. Press Check to try it."},
    {10832032, "Check &Cable"},
    {10832033, "Save &Support Report..."},
    {10832034, "Save Support Report"},
    {10832035, "Modem lines of the plug: DTR to DSR %s, RTS to CTS %s."},
};

// Evaluated at compile time by the static_assert below. Each entry must lie inside
// msg::kAddedFirst..msg::kAddedLast inclusive, have a non-null text and share its number with no
// other entry. The pairwise check grows with the square of the table size, which costs only
// compile time.
constexpr bool NumbersValid() {
  // The element count of the built-in array, computed without a container so the loop can run in a
  // constant expression.
  constexpr std::size_t n = sizeof(kTexts) / sizeof(kTexts[0]);
  for (std::size_t i = 0; i < n; ++i) {
    // Both bounds are inclusive, so the first and last numbers of the range are themselves
    // allowed.
    if (kTexts[i].number < msg::kAddedFirst || kTexts[i].number > msg::kAddedLast) return false;
    if (kTexts[i].text == nullptr) return false;
    // Each entry is compared only with the entries after it, so every pair is checked exactly
    // once.
    for (std::size_t j = i + 1; j < n; ++j) {
      if (kTexts[i].number == kTexts[j].number) return false;
    }
  }
  return true;
}
// Distinct numbers matter because BuiltinText's binary search would find only one of two entries
// with the same number, and the other text could never be reached.
static_assert(NumbersValid(), "built-in text numbers must be distinct and in 108xxxxx");

// Two parallel vectors hold the same entries, so position i in numbers always belongs to
// entries[i]. The separate number list lets std::lower_bound search plain integers and gives
// BuiltinNumbers a contiguous span to hand out.
struct Index {
  std::vector<Entry> entries;         // sorted by number
  std::vector<std::int32_t> numbers;  // the same order
};

// The function-local static is built once, on the first call, and C++ makes that construction
// thread-safe. Every later call returns the same object, which is never changed, so references and
// spans taken from it stay valid until the program ends.
const Index& GetIndex() {
  static const Index index = [] {
    Index idx;
    // The table is copied because kTexts is constexpr and keeps its source order; only the copy is
    // sorted.
    idx.entries.assign(std::begin(kTexts), std::end(kTexts));
    // Numbers are ascending after this sort, which lower_bound in BuiltinText needs. Stability
    // does not matter because the static_assert rules out equal numbers.
    std::sort(idx.entries.begin(), idx.entries.end(),
              [](const Entry& a, const Entry& b) { return a.number < b.number; });
    // Numbers are copied after sorting, so this list keeps the same order as entries.
    for (const auto& e : idx.entries) idx.numbers.push_back(e.number);
    return idx;
  }();
  return index;
}

}  // namespace

// Returns the raw English text for number, with its "%s" placeholders still unfilled, or nullptr
// when the table has no such number. Example: 10800003 is found, and its text is returned.
// 10800000 makes lower_bound stop at 10800001, which does not match, so the result is nullptr.
const char* BuiltinText(std::int32_t number) {
  const auto& numbers = GetIndex().numbers;
  // Binary search over the sorted numbers: it points at the first number not less than the one
  // asked for.
  const auto it = std::lower_bound(numbers.begin(), numbers.end(), number);
  // Either every number is smaller or the first larger-or-equal one differs; in both cases the
  // number is absent.
  if (it == numbers.end() || *it != number) return nullptr;
  // Because the vectors are parallel, the offset of the match in numbers is also its index in
  // entries.
  return GetIndex().entries[static_cast<std::size_t>(it - numbers.begin())].text;
}

// Lists every built-in number in ascending order with no duplicates. The span views the static
// index and stays valid for the whole run.
std::span<const std::int32_t> BuiltinNumbers() { return GetIndex().numbers; }

}  // namespace qrt
