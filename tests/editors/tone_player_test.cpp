// The calling alert tone's player: the desktop program's code does not bring Qt Multimedia
// along; the module that does is loaded on the first use and tells the end of a tone once.
#include <QFile>
#include <QtTest>

#include "editors/tone_player.h"

namespace {

bool MultimediaLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

}  // namespace

class TonePlayerTest : public QObject {
  Q_OBJECT
 private slots:
  void theSoundLibrariesComeOnlyWithTheFirstPlayer();
  void aStoppedToneEndsOnce();
  void withoutASoundOutputNothingPlays();
};

void TonePlayerTest::theSoundLibrariesComeOnlyWithTheFirstPlayer() {
  QVERIFY(!MultimediaLoaded());
  std::string why;
  const std::unique_ptr<qrt::TonePlayer> player = qrt::MakeTonePlayer(&why);
  QVERIFY2(player != nullptr, why.c_str());
  QVERIFY(MultimediaLoaded());
  QVERIFY(qrt::MakeTonePlayer() != nullptr);  // the module stays loaded
}

void TonePlayerTest::aStoppedToneEndsOnce() {
  // As if the machine had a sound output, whether this one has or not.
  const std::unique_ptr<qrt::TonePlayer> player = qrt::MakeTonePlayer(nullptr, [] { return true; });
  QVERIFY(player != nullptr);
  QList<bool> ends;
  QCOMPARE(player->Play(QRT_SOURCE_DATA_DIR "/sounds/Call Tone 1.wav", [&](bool played) { ends << played; }),
           qrt::ToneStart::kStarted);
  QVERIFY(player->Stop());
  QTest::qWait(200);
  QCOMPARE(ends, QList<bool>{true});
  QVERIFY(player->Stop());
  QCOMPARE(ends, QList<bool>{true});
}

void TonePlayerTest::withoutASoundOutputNothingPlays() {
  const std::unique_ptr<qrt::TonePlayer> player = qrt::MakeTonePlayer(nullptr, [] { return false; });
  QVERIFY(player != nullptr);
  int ends = 0;
  QCOMPARE(player->Play(QRT_SOURCE_DATA_DIR "/sounds/Call Tone 1.wav", [&](bool) { ++ends; }),
           qrt::ToneStart::kNoDevice);
  QTest::qWait(100);
  QCOMPARE(ends, 0);
  QVERIFY(player->Stop());
  QCOMPARE(ends, 0);
}

QTEST_MAIN(TonePlayerTest)
#include "tone_player_test.moc"
