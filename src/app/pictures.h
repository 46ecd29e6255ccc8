#pragma once
// The program's own pictures, drawn rather than stored so that they stay sharp at any
// size: the icon, the splash picture and the toolbar symbols without a standard icon.
#include <QIcon>
#include <QImage>

namespace qrt {

QImage DrawAppIcon(int size);
// The window icon: the installed picture (images/qrt506m.png of the data folder), else
// the theme's "qrt506m", else the drawing itself.
QIcon AppIcon();
// `rich` chooses gradients; a display with fewer than 16 bits a pixel gets flat colours.
QImage DrawSplash(bool rich);

enum class ToolSymbol { Print, ReadRadio, WriteRadio };
QIcon ToolIcon(ToolSymbol symbol);

}  // namespace qrt
