#pragma once
// The program's own pictures, drawn rather than stored so that they stay sharp at any
// size: the icon, the splash picture and the toolbar symbols without a standard icon.
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStyle>

namespace qrt {

QImage DrawAppIcon(int size);
// The window icon: the installed picture (images/qrt506m.png of the data folder), else
// the theme's "qrt506m", else the drawing itself. Read when first drawn.
QIcon AppIcon();
// The style's standard icon, one for the program, read when first drawn.
QIcon StyleIcon(QStyle::StandardPixmap which);
// The splash picture's words, from the language file in force (English by default).
struct SplashTexts {
  QString subtitle = QStringLiteral("Programming software for QRT-506M 446 MHz hand-held radios");
  QString version = QStringLiteral("Version");
};
// `rich` chooses gradients; a display with fewer than 16 bits a pixel gets flat colours.
QImage DrawSplash(bool rich, const SplashTexts& texts = {});

// The key editor's pictures of the radio with its programmable side key marked: 0 a plain
// radio (a model the program does not know), 1 a VHF one with its long antenna, 2 a UHF one
// with the short antenna and the keypad. KeyPictureFile is the file under the data folder.
inline constexpr int kKeyPictureCount = 3;
QImage DrawKeyRadio(int picture);
QString KeyPictureFile(int picture);

enum class ToolSymbol { Print, ReadRadio, WriteRadio, Help };
QIcon ToolIcon(ToolSymbol symbol);
// The picture of a dialog's Help button: the desktop theme's, else a drawn question mark.
// The style's own stand-in, a pale life ring, reads as a picture that failed to load.
QIcon HelpIcon();

}  // namespace qrt
