#pragma once
// Qt's own texts (standard buttons, file and print dialogs, key names in menus, the editor
// windows' system menu) in the language of the language file in force. They come from the
// translations the system's Qt ships (Debian: qt6-translations-l10n); English needs none.
#include <QString>

namespace qrt {

// Puts Qt's translations for `languageCode` ("de") in place of the ones installed before;
// "en" or an empty code removes them. False when the system has none for the language:
// Qt's texts stay English then. The default locale (Qt's dates, sizes, file types) follows
// the language either way.
bool UseQtTranslations(const QString& languageCode);

}  // namespace qrt
