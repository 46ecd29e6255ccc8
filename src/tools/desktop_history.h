#pragma once
// The radio history as the desktop program keeps it: the store in the user's data folder,
// keeping as many copies per radio as the setting says (the same setting the command-line
// tool reads), and the warnings of copies that could not be kept, shown once a transfer
// is over.
#include <QWidget>
#include <memory>
#include <vector>

#include "history/history_store.h"
#include "lang/message_box.h"
#include "ui/app_context.h"

namespace qrt {

// Copies kept per radio beside the first (0: the history is off).
int DesktopHistoryKeep();
void SetDesktopHistoryKeep(int keep);
// The store the transfers keep their copies in (keeping none when the setting is 0).
std::unique_ptr<HistoryStore> OpenDesktopHistory();

// Notes the warning of a copy that was not kept, for the end of the transfer.
void NoteHistoryWarning(const LangText& t, const HistoryOutcome& outcome, std::vector<MessageBox>& warnings);
// Shows the warnings noted, in order.
void ShowHistoryWarnings(MainServices& services, QWidget* parent, const std::vector<MessageBox>& warnings);

}  // namespace qrt
