#pragma once
// The radio dialogs of the desktop program: read and write of the whole memory, the
// communication port and the radio information. Each runs the core's operation on the
// user-interface thread, blocking, with the window kept painted between protocol steps.
#include <QWidget>
#include <string>

#include "ui/app_context.h"

namespace qrt {

// Read Data from Radio. True when the read succeeded: image.transfer holds the radio's
// memory (the caller closes the editors and calls FinishRead).
bool RunReadDialog(MainServices& services, QWidget* parent);
// Compare with the radio: reads it as Read Data from Radio does, without announcing the
// end of the read. True when image.transfer holds the radio's memory.
bool RunCompareReadDialog(MainServices& services, QWidget* parent);
// Write Data to Radio; checks the scan settings first. True when the radio was written.
// The data changes only where a write must (range restriction, model variant bit); the
// open editors are refreshed then.
bool RunWriteDialog(MainServices& services, QWidget* parent);
// The write dialog for `data` other than the open data set (the copy `name` of the radio
// history, kept for the radio folder `radio`), which stays as it is. True when the radio
// was written.
bool RunWriteBackDialog(MainServices& services, const RadioImage& data, const std::string& radio,
                        const std::string& name, QWidget* parent);
// Communication Port. True on OK: the session's port is set (the caller saves the setting
// and updates the status pane).
// With `checkAtOnce` the check of the chosen port runs as soon as the dialog shows (the
// Check Cable button of a failed exchange).
bool RunPortDialog(MainServices& services, QWidget* parent, bool checkAtOnce = false);
// Help > Save Support Report: asks where (a file dialog), writes the report (readable by
// its owner only) and says where it went. `path` given: no file dialog.
void RunSaveSupportReport(MainServices& services, QWidget* parent, const std::string& path = {});
// Radio Information: reads the radio's identity and shows it.
void RunRadioInfoDialog(MainServices& services, QWidget* parent);

// True while a radio operation runs: the program must not be closed then.
bool RadioOperationBusy();

}  // namespace qrt
