#pragma once
// The program's own pictures, drawn rather than stored so that they stay sharp at any
// size: the icon, the splash picture and the toolbar symbols without a standard icon.
#include <QIcon>
#include <QImage>
#include <QProxyStyle>
#include <QString>
#include <QStyle>
#include <map>

namespace qrt {

QImage DrawAppIcon(int size);
// The window icon: the drawing at each size asked for, when first asked. The installed
// pictures (images/qrt506m.png, the icon theme's) are the same drawing, for the desktop.
QIcon AppIcon();
// The style's standard icon, one for the program, read when first drawn.
QIcon StyleIcon(QStyle::StandardPixmap which);
// The program's style: the platform's, with its standard pictures read when first drawn.
// Qt's own widgets ask for theirs as they are made (a tool bar's overflow arrow, a
// sub-window's menu entries), and the style decodes every size of each at once: a few
// milliseconds of every start for pictures that are mostly never shown.
class LazyPictureStyle final : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  mutable std::map<StandardPixmap, QIcon> icons_;
};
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

// The tool bar's pictures are drawn: the style's stock ones are pictures in several sizes that
// Qt decodes all at once, a few milliseconds of every start.
enum class ToolSymbol { kNew, kOpen, kSave, kPrint, kReadRadio, kWriteRadio, kAbout, kHelp };
QIcon ToolIcon(ToolSymbol symbol);
// The picture of a dialog's Help button: the desktop theme's, else a drawn question mark.
// The style's own stand-in, a pale life ring, reads as a picture that failed to load.
QIcon HelpIcon();

}  // namespace qrt
