#pragma once
// The four interface fonts. Each slot has an ordered list of candidate faces; the first
// one installed is used, and a slot whose candidates are all missing takes the system's
// general or fixed-pitch font at the slot's size.
#include <QFont>
#include <QStringList>

namespace qrt {

struct AppContext;

struct FontCandidate {
  QString family;
  double size;  // points for slot 0, pixels for slots 1 to 3
};

QList<FontCandidate> FontCandidates(const AppContext& ctx, int slot);
QFont CreateFontSlot(const AppContext& ctx, int slot, const QStringList& installedFamilies);
void CreateFonts(AppContext& ctx);
// After a change of language file: the dialog and fixed-pitch slots (1 and 3).
void RecreateLanguageFonts(AppContext& ctx);

inline constexpr const char* kSymbolFont = "QDX Symbols LCD Fonts 111D";

}  // namespace qrt
