#pragma once
// Where the program finds its own data (language files, help pages, pictures) and where
// the user's data files go by default.
#include <QString>

namespace qrt {

// The folder holding lang/, help/ and images/, with a trailing "/": $QRT506M_DATA_DIR if
// set; the source tree when the program runs from inside the build folder; else the
// installed data folder (beside the executable's prefix first, then the configured one).
QString ResourceDir();
// Language files sit in <resource dir>/lang/ in the source tree and directly in the
// installed data folder; whichever has "*.lng" files wins.
QString LanguageDirOf(const QString& resourceDir);

// "LanguageName" names a language file of the program's language folder by its bare name
// (as a first run does), so that the choice survives the program moving; a file elsewhere
// by its whole path.
QString LanguageSetting(const QString& file, const QString& languageDir);
// The file a "LanguageName" setting names: a bare name stands as it is (it is looked for in
// the language folder); so does a whole path, unless that file is gone while the language
// folder holds one of its name (a setting of an older version, written before the program
// moved).
QString LanguageFileOfSetting(const QString& setting, const QString& languageDir);

// The user's default data folder: Documents/Vardexo/QRT-506M/ (created), falling back to
// Documents/ when a folder cannot be made, and to the executable's folder (its DATA/
// subfolder when present) when there is no documents folder. Ends with "/".
QString DefaultDataFolder();
QString DefaultDataFolderIn(const QString& documentsDir, const QString& executableDir);

// Milliseconds since the process started (for the start-up measurement).
void MarkProcessStart();
double MsSinceProcessStart();

}  // namespace qrt
