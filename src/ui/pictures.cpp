#include "ui/pictures.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPolygonF>
#include <QStyleOption>
#include <algorithm>
#include <functional>
#include <map>

namespace qrt {
namespace {

// A hand-held radio: body, antenna, display and keypad, in a box of `r`.
void DrawRadio(QPainter& p, const QRectF& r, bool rich) {
  const qreal w = r.width(), h = r.height();
  const QRectF body(r.left() + w * 0.22, r.top() + h * 0.22, w * 0.56, h * 0.74);
  const QRectF antenna(r.left() + w * 0.30, r.top() + h * 0.02, w * 0.10, h * 0.24);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 44));
  p.drawRoundedRect(antenna, w * 0.04, w * 0.04);
  if (rich) {
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(70, 74, 82));
    g.setColorAt(0.5, QColor(38, 41, 47));
    g.setColorAt(1, QColor(22, 24, 28));
    p.setBrush(g);
  } else {
    p.setBrush(QColor(45, 48, 54));
  }
  p.drawRoundedRect(body, w * 0.08, w * 0.08);
  const QRectF display(body.left() + body.width() * 0.14, body.top() + body.height() * 0.10, body.width() * 0.72,
                       body.height() * 0.24);
  p.setBrush(QColor(150, 205, 120));
  p.drawRoundedRect(display, w * 0.02, w * 0.02);
  p.setBrush(QColor(30, 60, 30));
  const qreal seg = display.width() / 7;
  for (int i = 0; i < 3; ++i)
    p.drawRect(QRectF(display.left() + seg * (1 + i * 2), display.top() + display.height() * 0.3, seg * 0.9,
                      display.height() * 0.4));
  p.setBrush(QColor(200, 200, 205));
  const qreal key = body.width() * 0.18;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRoundedRect(QRectF(body.left() + body.width() * 0.16 + col * key * 1.35,
                               body.top() + body.height() * 0.44 + row * key * 1.25, key, key * 0.8),
                        key * 0.2, key * 0.2);
}

QPixmap Symbol(ToolSymbol s) {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(50, 50, 55);
  switch (s) {
    case ToolSymbol::kNew: {
      // A sheet with its top right corner turned down.
      p.setPen(QPen(ink, 1.5));
      p.setBrush(Qt::white);
      p.drawPolygon(QPolygonF({{7, 3}, {19, 3}, {26, 10}, {26, 29}, {7, 29}}));
      p.setBrush(QColor(210, 212, 218));
      p.drawPolygon(QPolygonF({{19, 3}, {19, 10}, {26, 10}}));
      break;
    }
    case ToolSymbol::kOpen: {
      // A folder, its front flap open.
      p.setPen(QPen(QColor(140, 100, 20), 1.5));
      p.setBrush(QColor(230, 180, 70));
      p.drawPolygon(QPolygonF({{3, 7}, {12, 7}, {15, 10}, {27, 10}, {27, 26}, {3, 26}}));
      p.setBrush(QColor(250, 210, 110));
      p.drawPolygon(QPolygonF({{3, 26}, {8, 14}, {31, 14}, {27, 26}}));
      break;
    }
    case ToolSymbol::kSave: {
      // A diskette: its shutter at the top, its label below.
      p.setPen(QPen(QColor(20, 50, 100), 1.5));
      p.setBrush(QColor(50, 100, 180));
      p.drawPolygon(QPolygonF({{4, 4}, {25, 4}, {28, 7}, {28, 28}, {4, 28}}));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 205, 215));
      p.drawRect(QRectF(10, 5, 12, 8));
      p.setBrush(QColor(50, 100, 180));
      p.drawRect(QRectF(18, 6, 3, 6));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(8, 17, 16, 10));
      break;
    }
    case ToolSymbol::kAbout: {
      // The information sign: a white "i" on a blue disc, drawn rather than set in a font.
      p.setPen(QPen(QColor(16, 70, 140), 1.5));
      p.setBrush(QColor(40, 110, 200));
      p.drawEllipse(QRectF(2, 2, 28, 28));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      p.drawEllipse(QRectF(14, 7, 4.5, 4.5));
      p.drawRoundedRect(QRectF(14, 13.5, 4.5, 12), 1.5, 1.5);
      break;
    }
    case ToolSymbol::kPrint: {
      p.setPen(QPen(ink, 2));
      p.setBrush(Qt::white);
      p.drawRect(9, 3, 14, 10);
      p.setBrush(QColor(120, 124, 132));
      p.drawRoundedRect(3, 12, 26, 11, 2, 2);
      p.setBrush(Qt::white);
      p.drawRect(8, 19, 16, 10);
      p.setPen(QPen(QColor(90, 90, 95), 1));
      p.drawLine(11, 23, 21, 23);
      p.drawLine(11, 26, 19, 26);
      break;
    }
    case ToolSymbol::kReadRadio:
    case ToolSymbol::kWriteRadio: {
      DrawRadio(p, QRectF(0, 0, 20, 32), false);
      QPainterPath arrow;
      const bool toPc = s == ToolSymbol::kReadRadio;
      const QColor c = toPc ? QColor(30, 120, 200) : QColor(200, 80, 30);
      // Read: from the radio to the computer (pointing right); write: towards the radio,
      // the same arrow mirrored about x = 24.5.
      static constexpr QPoint kRightArrow[] = {{18, 13}, {25, 13}, {25, 8}, {31, 16}, {25, 24}, {25, 19}, {18, 19}};
      for (const QPoint& at : kRightArrow) {
        const QPoint point(toPc ? at.x() : 49 - at.x(), at.y());
        if (arrow.elementCount() == 0)
          arrow.moveTo(point);
        else
          arrow.lineTo(point);
      }
      arrow.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawPath(arrow);
      break;
    }
    case ToolSymbol::kHelp: {
      p.setPen(QPen(QColor(16, 70, 140), 1.5));
      p.setBrush(QColor(40, 110, 200));
      p.drawEllipse(QRectF(2, 2, 28, 28));
      QFont mark(QStringLiteral("DejaVu Sans"));
      mark.setPixelSize(22);
      mark.setBold(true);
      p.setFont(mark);
      p.setPen(Qt::white);
      p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
      break;
    }
  }
  return pm;
}

// Makes its icon when it is first drawn or measured. Qt reads and decodes every picture of
// an icon as the icon is made; made at start-up, the icons of the window icon and of
// windows not yet shown cost the first paint several milliseconds.
class LazyIconEngine final : public QIconEngine {
 public:
  explicit LazyIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  // `size` comes in device pixels already: asked again with the scale, the picture would be
  // made that much larger still.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal /*scale*/) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  QString iconName() override { return Icon().name(); }
  bool isNull() override { return Icon().isNull(); }
  QString key() const override { return QStringLiteral("QrtLazyIcon"); }
  QIconEngine* clone() const override { return new LazyIconEngine(*this); }

 private:
  const QIcon& Icon() {
    if (make_) {
      icon_ = make_();
      make_ = nullptr;
    }
    return icon_;
  }
  std::function<QIcon()> make_;
  QIcon icon_;
};

// The program's icon drawn at each size it is asked for, when it is asked: a title bar
// needs 16 pixels, and decoding the installed 256-pixel picture for it cost every start
// several milliseconds.
class AppIconEngine final : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
    const int side = std::max(1, std::min(size.width(), size.height()));
    auto [at, added] = drawn_.try_emplace(side);
    if (added) at->second = QPixmap::fromImage(DrawAppIcon(side));
    if (mode != QIcon::Disabled) return at->second;
    QStyleOption opt;
    return QApplication::style()->generatedIconPixmap(mode, at->second, &opt);
  }
  QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }
  QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
  }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("QrtAppIcon"); }
  QIconEngine* clone() const override { return new AppIconEngine(*this); }

 private:
  std::map<int, QPixmap> drawn_;
};

}  // namespace

QImage DrawAppIcon(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QLinearGradient bg(0, 0, 0, s);
  bg.setColorAt(0, QColor(38, 110, 190));
  bg.setColorAt(1, QColor(16, 58, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92), s * 0.18, s * 0.18);
  // Radio waves from the antenna tip.
  p.setPen(QPen(QColor(255, 255, 255, 200), s * 0.035, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  const QPointF tip(s * 0.42, s * 0.16);
  for (int i = 1; i <= 3; ++i) {
    const qreal rr = s * 0.08 * i;
    p.drawArc(QRectF(tip.x() - rr, tip.y() - rr, rr * 2, rr * 2), 10 * 16, 60 * 16);
  }
  DrawRadio(p, QRectF(s * 0.12, s * 0.10, s * 0.6, s * 0.84), true);
  return img;
}

QImage DrawSplash(bool rich, const SplashTexts& texts) {
  const int w = 480, h = 270;
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, rich);
  p.setRenderHint(QPainter::TextAntialiasing, rich);
  if (rich) {
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, QColor(30, 96, 170));
    bg.setColorAt(1, QColor(10, 38, 84));
    p.fillRect(img.rect(), bg);
  } else {
    p.fillRect(img.rect(), QColor(0, 64, 128));
  }
  DrawRadio(p, QRectF(28, 28, 150, 220), rich);
  p.setPen(Qt::white);
  QFont title(QStringLiteral("DejaVu Sans"));
  title.setPixelSize(44);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRectF(180, 60, 290, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QRT-506M"));
  QFont sub(QStringLiteral("DejaVu Sans"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.drawText(QRectF(182, 120, 290, 90), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts.subtitle);
  p.setPen(QColor(200, 215, 235));
  sub.setPixelSize(12);
  p.setFont(sub);
  p.drawText(QRectF(182, 220, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
             texts.version + QStringLiteral(" " QRT_VERSION_TEXT));
  return img;
}

QImage DrawKeyRadio(int picture) {
  const int w = 200, h = 340;
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(236, 236, 236));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body(50, 110, 110, 210);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 44));
  // VHF radios carry the long antenna.
  const qreal antennaTop = picture == 1 ? 12 : picture == 2 ? 60 : 40;
  p.drawRoundedRect(QRectF(68, antennaTop, 16, body.top() - antennaTop + 10), 6, 6);
  p.drawRoundedRect(QRectF(120, 92, 18, 24), 4, 4);  // volume knob
  QLinearGradient g(body.topLeft(), body.topRight());
  g.setColorAt(0, QColor(70, 74, 82));
  g.setColorAt(0.5, QColor(38, 41, 47));
  g.setColorAt(1, QColor(22, 24, 28));
  p.setBrush(g);
  p.drawRoundedRect(body, 16, 16);
  // The programmable key on the left side, below the PTT bar.
  p.setBrush(QColor(45, 48, 54));
  p.drawRoundedRect(QRectF(40, 150, 14, 50), 4, 4);
  p.setBrush(QColor(255, 140, 0));
  p.drawRoundedRect(QRectF(40, 214, 14, 24), 4, 4);
  p.setPen(QPen(QColor(255, 140, 0), 2));
  p.drawLine(QPointF(38, 226), QPointF(12, 226));
  p.setPen(Qt::NoPen);
  // The speaker grille, and the display and keypad of the UHF radio.
  p.setBrush(QColor(90, 94, 102));
  const qreal grilleTop = picture == 2 ? 250 : 140;
  for (int i = 0; i < 5; ++i) p.drawRoundedRect(QRectF(72, grilleTop + i * 12, 66, 5), 2, 2);
  if (picture == 2) {
    p.setBrush(QColor(150, 205, 120));
    p.drawRoundedRect(QRectF(66, 128, 78, 40), 4, 4);
    p.setBrush(QColor(200, 200, 205));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) p.drawRoundedRect(QRectF(68 + col * 26, 180 + row * 20, 20, 14), 3, 3);
  }
  return img;
}

QString KeyPictureFile(int picture) { return QStringLiteral("images/key_radio%1.png").arg(picture); }

// The shared icons are never freed: pictures must not outlive the application object, and
// static ones would.
QIcon AppIcon() {
  static const QIcon* const icon = new QIcon(new AppIconEngine);
  return *icon;
}

QIcon StyleIcon(QStyle::StandardPixmap which) {
  static auto* const icons = new std::map<QStyle::StandardPixmap, QIcon>;
  auto [at, added] = icons->try_emplace(which);
  if (added) at->second = QIcon(new LazyIconEngine([which] { return QApplication::style()->standardIcon(which); }));
  return at->second;
}

QIcon LazyPictureStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                                     const QWidget* /*widget*/) const {
  // The standard pictures read only an option's common part (its direction, above all),
  // so that part is kept for when the picture is made; the widget may be gone by then.
  const QStyle* base = baseStyle();
  if (option != nullptr) {
    return QIcon(
        new LazyIconEngine([base, which, kept = QStyleOption(*option)] { return base->standardIcon(which, &kept); }));
  }
  auto [at, added] = icons_.try_emplace(which);
  if (added) at->second = QIcon(new LazyIconEngine([base, which] { return base->standardIcon(which); }));
  return at->second;
}

QIcon ToolIcon(ToolSymbol symbol) { return QIcon(Symbol(symbol)); }

QIcon HelpIcon() {
  for (const char* name : {"help-contents", "help-browser"})
    if (QIcon::hasThemeIcon(QLatin1String(name))) return QIcon::fromTheme(QLatin1String(name));
  return ToolIcon(ToolSymbol::kHelp);
}

}  // namespace qrt
