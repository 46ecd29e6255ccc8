#include "tools/desktop_history.h"

#include "history/history_flows.h"
#include "history/history_setting.h"
#include "ui/settings_store.h"
#include "ui/ui_prompt.h"

namespace qrt {

int DesktopHistoryKeep() {
  const SettingsStore settings;
  if (!settings.Contains(kHistoryKeepSetting)) return kDefaultHistoryKeep;
  // Parsed as the command-line tool parses it, so that both keep the same number.
  return ParseHistoryKeep(settings.String(kHistoryKeepSetting));
}

void SetDesktopHistoryKeep(int keep) { SettingsStore().SetString(kHistoryKeepSetting, std::to_string(keep)); }

std::unique_ptr<HistoryStore> OpenDesktopHistory() {
  return std::make_unique<HistoryStore>(DefaultHistoryRoot(), DesktopHistoryKeep());
}

void NoteHistoryWarning(const LangText& t, const HistoryOutcome& outcome, std::vector<MessageBox>& warnings) {
  auto warning = HistoryWarning(t, outcome);
  if (!warning) return;
  // The copies before and after a write fail alike on a full disk: one box says it.
  for (const MessageBox& w : warnings)
    if (w.text == warning->text) return;
  warnings.push_back(std::move(*warning));
}

void ShowHistoryWarnings(MainServices& services, QWidget* parent, const std::vector<MessageBox>& warnings) {
  ServicesPrompt prompt(services, parent);
  for (const MessageBox& w : warnings) prompt.Show(w);
}

}  // namespace qrt
