// The program's style: the platform style's standard pictures, made only when drawn.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QtTest>
#include <memory>

#include "ui/pictures.h"

using namespace qrt;

namespace {

// A base style that counts how often a standard picture is made.
class CountingStyle : public QProxyStyle {
 public:
  explicit CountingStyle(int* made) : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), made_(made) {}
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    ++*made_;
    return QProxyStyle::standardIcon(which, option, widget);
  }

 private:
  int* made_;
};

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT
 private slots:
  void lazyStyleDrawsTheBaseStylesPicture_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("tool bar overflow") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << false;
    QTest::newRow("title bar close") << int(QStyle::SP_TitleBarCloseButton) << false;
    QTest::newRow("open") << int(QStyle::SP_DialogOpenButton) << false;
    // An option's direction turns the arrow: it must be kept until the picture is made.
    QTest::newRow("back, right to left") << int(QStyle::SP_ArrowBack) << true;
  }
  void lazyStyleDrawsTheBaseStylesPicture() {
    QFETCH(int, which);
    QFETCH(bool, rightToLeft);
    const auto sp = static_cast<QStyle::StandardPixmap>(which);
    std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
    LazyPictureStyle lazy(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOption option;
    option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    const QStyleOption* asked = rightToLeft ? &option : nullptr;
    const QIcon got = lazy.standardIcon(sp, asked);
    const QIcon want = reference->standardIcon(sp, asked);
    QVERIFY(!got.isNull());
    QCOMPARE(got.pixmap(16, 16).toImage(), want.pixmap(16, 16).toImage());
    if (rightToLeft) {
      const QIcon leftToRight = reference->standardIcon(sp);
      QVERIFY(got.pixmap(16, 16).toImage() != leftToRight.pixmap(16, 16).toImage());
    }
  }

  // On a screen of two device pixels a point, a 16-point picture is 32 pixels, as the base
  // style's is; not 64, which asking the wrapped icon for the scale twice would give.
  void lazyStyleScalesAPictureOnceForTheScreen() {
    std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
    LazyPictureStyle lazy(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPixmap got = lazy.standardIcon(QStyle::SP_DialogOpenButton).pixmap(QSize(16, 16), 2.0);
    const QPixmap want = reference->standardIcon(QStyle::SP_DialogOpenButton).pixmap(QSize(16, 16), 2.0);
    QCOMPARE(got.size(), want.size());
    QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
  }

  void lazyStyleMakesAPictureOnceAndOnlyWhenDrawn() {
    int made = 0;
    LazyPictureStyle lazy(new CountingStyle(&made));
    const QIcon first = lazy.standardIcon(QStyle::SP_TitleBarMaxButton);
    QCOMPARE(made, 0);
    QVERIFY(!first.pixmap(16, 16).isNull());
    QCOMPARE(made, 1);
    const QIcon again = lazy.standardIcon(QStyle::SP_TitleBarMaxButton);
    QVERIFY(!again.pixmap(24, 24).isNull());
    QCOMPARE(made, 1);
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
