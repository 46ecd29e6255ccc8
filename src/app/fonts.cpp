/*
 * Builds the four interface fonts from ordered lists of candidate faces. Slot 0 is a small fixed
 * face sized in points, slot 1 the language header's dialog face, slot 2 the symbol face, and slot
 * 3 the header's fixed-pitch faces. CreateFontSlot takes the first installed candidate, matched
 * without regard to case, or else the system's general or fixed font. CreateFonts fills all four
 * slots of ctx.fonts; RecreateLanguageFonts refills only the two slots that come from the language
 * header.
 */
#include "app/fonts.h"

#include <QFontDatabase>

#include "ui/app_context.h"

namespace qrt {
namespace {

QString Face(const std::string& s) { return QString::fromUtf8(s.c_str()); }

QStringList InstalledFamilies() { return QFontDatabase::families(); }

}  // namespace

QList<FontCandidate> FontCandidates(const AppContext& ctx, int slot) {
  const LangHeader& h = ctx.header;
  // An empty dialog font in the header falls back to a default face, but the size still comes from
  // the header.
  const QString dialogFace = h.dialogFont.empty() ? QStringLiteral("Arial") : Face(h.dialogFont);
  switch (slot) {
    case 0:
      return {{QStringLiteral("Arial"), 8.3},
              {QStringLiteral("Liberation Sans"), 8.3},
              {QStringLiteral("DejaVu Sans"), 8.0}};
    case 1:
      return {{dialogFace, double(h.dialogFontSize)},
              {QStringLiteral("Arial"), double(h.dialogFontSize)},
              {QStringLiteral("Liberation Sans"), double(h.dialogFontSize)},
              {QStringLiteral("DejaVu Sans"), double(h.dialogFontSize)}};
    case 2:
      return {{QString::fromLatin1(kSymbolFont), 13},
              {QStringLiteral("DejaVu Sans Mono"), 13},
              {QStringLiteral("Liberation Mono"), 13}};
    default:
      return {{Face(h.fixedFont), double(h.fixedFontSize)},
              {Face(h.fixedFontAlt), double(h.fixedFontSize)},
              {QStringLiteral("Courier New"), double(h.fixedFontSize)},
              {QStringLiteral("Courier"), double(h.fixedFontSize)},
              {QStringLiteral("Liberation Mono"), double(h.fixedFontSize)},
              {QStringLiteral("DejaVu Sans Mono"), double(h.fixedFontSize)}};
  }
}

QFont CreateFontSlot(const AppContext& ctx, int slot, const QStringList& installed) {
  const QList<FontCandidate> candidates = FontCandidates(ctx, slot);
  // Slots 2 and 3 are fixed-pitch: with no installed candidate they take the system's fixed font,
  // and they always get the typewriter hint.
  const bool fixed = slot >= 2;
  QFont font;
  const FontCandidate* chosen = nullptr;
  for (const FontCandidate& c : candidates) {
    // Empty family names, such as a header with no alternate fixed face, are skipped.
    if (!c.family.isEmpty() && installed.contains(c.family, Qt::CaseInsensitive)) {
      chosen = &c;
      break;
    }
  }
  // With no match, the first candidate's size is still used, so slot 3 keeps the header's
  // fixedFontSize.
  const double size = chosen ? chosen->size : candidates.front().size;
  if (chosen) {
    font = QFont(chosen->family);
  } else {
    font = QFontDatabase::systemFont(fixed ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
  }
  if (slot == 0) {
    font.setPointSizeF(size);
  } else {
    // Pixel sizes are rounded and kept at least 1: 12.6 gives 13 px, and a header size of 0 gives
    // 1 px.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Normal);
  }
  if (fixed) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  return font;
}

void CreateFonts(AppContext& ctx) {
  const QStringList installed = InstalledFamilies();
  for (int slot = 0; slot < 4; ++slot) ctx.fonts[slot] = CreateFontSlot(ctx, slot, installed);
}

void RecreateLanguageFonts(AppContext& ctx) {
  const QStringList installed = InstalledFamilies();
  ctx.fonts[1] = CreateFontSlot(ctx, 1, installed);
  ctx.fonts[3] = CreateFontSlot(ctx, 3, installed);
}

}  // namespace qrt
