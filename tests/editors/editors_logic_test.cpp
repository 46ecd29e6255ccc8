// The pure parts of the table editors: character filters, the clipboard text, and the
// row buffer's Copy/Paste/Delete over the radio image.
#include <QtTest>
#include <cstring>

#include "editors/channel_rows.h"
#include "editors/char_filter.h"
#include "editors/clip_text.h"
#include "lang/lang_text.h"
#include "model/channels.h"
#include "model/layout.h"

using namespace qrt;

// Checks the pure helpers behind the table editors against fixed cases. FilterChar and FilterText
// decide which typed characters survive and how they are upper-cased or mapped, and BuildClipText
// joins cells with TABs and rows with LF. PasteTargetCount, CopyChannelRows, PasteChannelRows and
// DeleteChannelRows move channel records through a ChannelRowBuffer and back into a RadioImage.
// Each channel test builds its own image with FreshImage, so no state carries from one test to the
// next. The metatype declaration lets CharFilter serve as a QTest data column.
Q_DECLARE_METATYPE(qrt::CharFilter)

class EditorsLogicTest : public QObject {
  Q_OBJECT
 private slots:
  void filterChar_data();
  void filterChar();
  void filterText_data();
  void filterText();
  void clipText_data();
  void clipText();
  void pasteTargetCount_data();
  void pasteTargetCount();
  void pasteNeverWritesPastChannel16();
  void pasteWritesWholeRecordsAndEmptyRows();
  void pasteRefusesFrequenciesOutsideTheBand();
  void pasteKeepsToneAndTheEntryItShowsInStep();
  void deleteRows();
};

void EditorsLogicTest::filterChar_data() {
  QTest::addColumn<CharFilter>("kind");
  QTest::addColumn<bool>("decimal");
  QTest::addColumn<uint>("typed");
  QTest::addColumn<uint>("expected");  // 0 = dropped

  struct Row {
    const char* name;
    CharFilter kind;
    bool decimal;
    char32_t typed, expected;
  };
  // Each row gives a filter, the decimal flag, a typed code point and the expected result. The
  // decimal flag only matters for kDigits: without it the point is dropped, and with it a comma
  // becomes the point.
  const Row rows[] = {
      {"hex f upper-cased", CharFilter::kHex, false, U'f', U'F'},
      {"hex g dropped", CharFilter::kHex, false, U'g', 0},
      {"hex digit", CharFilter::kHex, false, U'9', U'9'},
      {"hex no F: f dropped", CharFilter::kHexNoF, false, U'f', 0},
      {"hex no F: F dropped", CharFilter::kHexNoF, false, U'F', 0},
      {"hex no F: e", CharFilter::kHexNoF, false, U'e', U'E'},
      {"hex no F plus O: o", CharFilter::kHexNoFO, false, U'o', U'O'},
      {"hex no F plus O: p dropped", CharFilter::kHexNoFO, false, U'p', 0},
      {"hex MPQ: m", CharFilter::kHexNoFMPQ, false, U'm', U'M'},
      {"hex MPQ: q", CharFilter::kHexNoFMPQ, false, U'q', U'Q'},
      {"hex MPQ: n dropped", CharFilter::kHexNoFMPQ, false, U'n', 0},
      {"hex MPQ: f dropped", CharFilter::kHexNoFMPQ, false, U'f', 0},
      {"dtmf star", CharFilter::kDtmf, false, U'*', U'*'},
      {"dtmf hash", CharFilter::kDtmf, false, U'#', U'#'},
      {"dtmf d", CharFilter::kDtmf, false, U'd', U'D'},
      {"dtmf e dropped", CharFilter::kDtmf, false, U'e', 0},
      {"signed 5", CharFilter::kSignedDigit, false, U'5', U'5'},
      {"signed 6 dropped", CharFilter::kSignedDigit, false, U'6', 0},
      {"signed minus", CharFilter::kSignedDigit, false, U'-', U'-'},
      {"signed plus", CharFilter::kSignedDigit, false, U'+', U'+'},
      {"name keeps lower case", CharFilter::kName, false, U'a', U'a'},
      {"name space", CharFilter::kName, false, U' ', U' '},
      {"name quote dropped", CharFilter::kName, false, U'"', 0},
      {"name star dropped", CharFilter::kName, false, U'*', 0},
      {"name comma dropped", CharFilter::kName, false, U',', 0},
      {"name slash dropped", CharFilter::kName, false, U'/', 0},
      {"name semicolon dropped", CharFilter::kName, false, U';', 0},
      {"name less dropped", CharFilter::kName, false, U'<', 0},
      {"name greater dropped", CharFilter::kName, false, U'>', 0},
      {"name question dropped", CharFilter::kName, false, U'?', 0},
      {"name bar dropped", CharFilter::kName, false, U'|', 0},
      {"name umlaut", CharFilter::kName, false, U'\u00e4', U'\u00e4'},
      {"name tab dropped", CharFilter::kName, false, U'\t', 0},
      {"message a upper-cased", CharFilter::kMessage, false, U'a', U'A'},
      {"message at", CharFilter::kMessage, false, U'@', U'@'},
      {"message backslash", CharFilter::kMessage, false, U'\\', U'\\'},
      {"message underscore", CharFilter::kMessage, false, U'_', U'_'},
      {"message exclamation dropped", CharFilter::kMessage, false, U'!', 0},
      {"message umlaut dropped", CharFilter::kMessage, false, U'\u00e4', 0},
      {"digits A: a", CharFilter::kDigitsA, false, U'a', U'A'},
      {"digits A: b dropped", CharFilter::kDigitsA, false, U'b', 0},
      {"digits C: c", CharFilter::kDigitsC, false, U'c', U'C'},
      {"digits C: o dropped", CharFilter::kDigitsC, false, U'o', 0},
      {"digits C O: o", CharFilter::kDigitsCO, false, U'o', U'O'},
      {"digits: x dropped", CharFilter::kDigits, false, U'x', 0},
      {"digits: point dropped", CharFilter::kDigits, false, U'.', 0},
      {"decimal: point", CharFilter::kDigits, true, U'.', U'.'},
      {"decimal: comma is the point", CharFilter::kDigits, true, U',', U'.'},
  };
  // The char32_t values are widened to uint because the columns are declared uint, so a dropped
  // character is expected as 0.
  for (const Row& r : rows) QTest::newRow(r.name) << r.kind << r.decimal << uint(r.typed) << uint(r.expected);
}

void EditorsLogicTest::filterChar() {
  QFETCH(CharFilter, kind);
  QFETCH(bool, decimal);
  QFETCH(uint, typed);
  QFETCH(uint, expected);
  // FilterChar returns 0 for a dropped character, so one comparison covers the kept, the mapped
  // and the dropped cases.
  QCOMPARE(uint(FilterChar(kind, typed, decimal)), expected);
}

void EditorsLogicTest::filterText_data() {
  QTest::addColumn<CharFilter>("kind");
  QTest::addColumn<bool>("decimal");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  // Worked case: in "446,0x0625" the comma becomes the point and the x is dropped, which leaves
  // "446.00625". A maxLength of 0 cuts nothing in these rows.
  QTest::newRow("pasted frequency") << CharFilter::kDigits << true << 0 << "446,0x0625"
                                    << "446.00625";
  QTest::newRow("cut to length") << CharFilter::kDigits << false << 6 << "123456789"
                                 << "123456";
  // Length is counted after filtering: from "g1h2i3j4k5" only the digits survive, and the limit of
  // 4 then drops the 5, giving "1234".
  QTest::newRow("dropped do not count") << CharFilter::kHex << false << 4 << "g1h2i3j4k5"
                                        << "1234";
  // The name filter works on the UTF-8 bytes from toStdString and keeps the multi-byte ö while
  // dropping the star.
  QTest::newRow("name utf-8") << CharFilter::kName << false << 0 << QString::fromUtf8("K\u00f6ln*1")
                              << QString::fromUtf8("K\u00f6ln1");
  // Message text is upper-cased, and the exclamation mark is dropped rather than kept.
  QTest::newRow("message upper") << CharFilter::kMessage << false << 0 << "call me!"
                                 << "CALL ME";
}

void EditorsLogicTest::filterText() {
  QFETCH(CharFilter, kind);
  QFETCH(bool, decimal);
  QFETCH(int, maxLength);
  QFETCH(QString, text);
  QFETCH(QString, expected);
  // Both directions go through std::string, so FilterText receives and returns UTF-8.
  QCOMPARE(QString::fromStdString(FilterText(kind, text.toStdString(), decimal, maxLength)), expected);
}

void EditorsLogicTest::clipText_data() {
  QTest::addColumn<QList<QStringList>>("rows");
  QTest::addColumn<bool>("withTitle");
  QTest::addColumn<QString>("expected");
  const QStringList title{"No.", "RX"};
  // Cells are TAB-separated and rows LF-separated, with no LF after the last row. The title line
  // is always followed by LF, even when there are no rows.
  QTest::newRow("one row, no LF") << QList<QStringList>{{"1", "(01) 446.00625"}} << false << "1\t(01) 446.00625";
  QTest::newRow("rows joined by LF") << QList<QStringList>{{"1", "a"}, {"2", "b"}} << false << "1\ta\n2\tb";
  QTest::newRow("title line ends with LF") << QList<QStringList>{{"1", "a"}} << true << "No.\tRX\n1\ta";
  QTest::newRow("empty cells keep their TABs") << QList<QStringList>{{"3", "", ""}} << false << "3\t\t";
  QTest::newRow("title only") << QList<QStringList>{} << true << "No.\tRX\n";
}

void EditorsLogicTest::clipText() {
  QFETCH(QList<QStringList>, rows);
  QFETCH(bool, withTitle);
  QFETCH(QString, expected);
  std::vector<ClipRow> in;
  for (const QStringList& r : rows) {
    ClipRow row;
    for (const QString& c : r) row.push_back(c.toStdString());
    in.push_back(row);
  }
  // Passing the headings pointer asks for a title line, and nullptr leaves it out.
  const ClipRow headings{"No.", "RX"};
  QCOMPARE(QString::fromStdString(BuildClipText(in, withTitle ? &headings : nullptr)), expected);
}

void EditorsLogicTest::pasteTargetCount_data() {
  QTest::addColumn<int>("buffered");
  QTest::addColumn<int>("selFirst");
  QTest::addColumn<int>("selLast");
  QTest::addColumn<int>("expected");
  // An empty buffer or no current row (-1) gives 0. One selected row takes the buffer size,
  // clipped at the last channel: from row 14, 14+4 would reach 18, so only rows 14 and 15 count
  // (2). Several selected rows take the selection size, whatever the buffer holds: rows 3 to 6
  // give 4.
  QTest::newRow("empty buffer") << 0 << 3 << 3 << 0;
  QTest::newRow("one row selected: buffer size") << 4 << 2 << 2 << 4;
  QTest::newRow("clipped at channel 16") << 4 << 14 << 14 << 2;
  QTest::newRow("last row") << 4 << 15 << 15 << 1;
  QTest::newRow("several selected: the selection") << 1 << 3 << 6 << 4;
  QTest::newRow("selection smaller than buffer") << 5 << 3 << 4 << 2;
  QTest::newRow("no current row") << 4 << -1 << -1 << 0;
}

void EditorsLogicTest::pasteTargetCount() {
  QFETCH(int, buffered);
  QFETCH(int, selFirst);
  QFETCH(int, selLast);
  QFETCH(int, expected);
  ChannelRowBuffer buffer;
  // Only the number of buffered rows matters here, so default rows are enough.
  buffer.rows.resize(static_cast<std::size_t>(buffered));
  QCOMPARE(PasteTargetCount(buffer, selFirst, selLast), expected);
}

namespace {

RadioImage FreshImage() {
  RadioImage image;
  image.ClearImage();
  image.InitDefaults(true);
  return image;
}

// Short name for the channel record pointer. The tests compare the first 16 bytes of records with
// it.
const std::uint8_t* Rec(const RadioImage& image, int ch) { return ChannelRecord(image, ch); }

}  // namespace

void EditorsLogicTest::pasteNeverWritesPastChannel16() {
  RadioImage image = FreshImage();
  ChannelRowBuffer buffer;
  // The copy range is inclusive: rows 0 to 5 give 6 buffered rows.
  CopyChannelRows(image, 0, 5, buffer);
  QCOMPARE(int(buffer.rows.size()), 6);
  const ImageBytes before = image.working;
  // Asked for more rows than are left: only channels 15 and 16 are written.
  const PasteResult r = PasteChannelRows(image, buffer, 14, 6);
  // Indices are zero-based: 14 and 15 are channels 15 and 16, the first two buffered rows land
  // there, and the remaining four are dropped.
  QCOMPARE(r.first, 14);
  QCOMPARE(r.last, 15);
  QVERIFY(std::memcmp(Rec(image, 14), Rec(image, 0), 16) == 0);
  QVERIFY(std::memcmp(Rec(image, 15), Rec(image, 1), 16) == 0);
  // First byte after channel 16's record. Every later byte must be unchanged except those in the
  // Scan area.
  const std::size_t end16 = area::ChannelRecords.offset + 16 * kChannelRecordSize;
  for (std::size_t i = end16; i < kImageSize; ++i) {
    if (i >= area::Scan.offset && i < area::Scan.end()) continue;  // channel references may follow
    QVERIFY2(image.working[i] == before[i], qPrintable(QString("byte 0x%1 changed").arg(i, 3, 16, QChar('0'))));
  }
  // A target at 16 (past the last index) or at -1 writes nothing and reports last as -1.
  QCOMPARE(PasteChannelRows(image, buffer, 16, 1).last, -1);
  QCOMPARE(PasteChannelRows(image, buffer, -1, 1).last, -1);
}

void EditorsLogicTest::pasteWritesWholeRecordsAndEmptyRows() {
  RadioImage image = FreshImage();
  // Channel index 1 is emptied and index 2 loses scan-add, so the buffer holds an existing, an
  // empty and a not-scanned row.
  DeleteChannel(image, 1);
  QVERIFY(SetChannelValue(image, 2, kChScanAdd, "0", LangText{}).Stored());
  ChannelRowBuffer buffer;
  CopyChannelRows(image, 0, 2, buffer);
  QVERIFY(buffer.rows[0].exists && !buffer.rows[1].exists && buffer.rows[2].exists);
  QVERIFY(!buffer.rows[2].scanAdd);

  // Three rows pasted at 8 land on 8, 9 and 10, so last is 10.
  const PasteResult r = PasteChannelRows(image, buffer, 8, 3);
  QCOMPARE(r.last, 10);
  QVERIFY(ChannelExists(image, 8));
  QVERIFY(!ChannelExists(image, 9));  // the empty buffered row leaves its target empty
  QVERIFY(ChannelExists(image, 10));
  QVERIFY(std::memcmp(Rec(image, 10), Rec(image, 2), 16) == 0);
  // Bit 10 of the 16-bit scan-add map stands for channel index 10. It is 0 because buffered row 2
  // had scanAdd off.
  QCOMPARE(GetU16(image.At(area::ScanAddMap.offset)) >> 10 & 1u, 0u);  // map bits travel with it

  // Several rows selected: the buffer repeats over them.
  ChannelRowBuffer one;
  CopyChannelRows(image, 0, 0, one);
  // A one-row buffer pasted over a three-row selection fills all three, as PasteTargetCount picks
  // the selection size.
  PasteChannelRows(image, one, 12, 3);
  for (int ch = 12; ch <= 14; ++ch) QVERIFY(std::memcmp(Rec(image, ch), Rec(image, 0), 16) == 0);
}

void EditorsLogicTest::pasteRefusesFrequenciesOutsideTheBand() {
  RadioImage image = FreshImage();
  ChannelRowBuffer buffer;
  CopyChannelRows(image, 0, 1, buffer);
  const ImageBytes before = image.working;
  // Channels 0 and 1 of the fresh image fall outside 136–174, so both buffered rows are refused
  // and the image stays byte-for-byte unchanged.
  image.band = BandState{136.0, 174.0, 0};  // a VHF model in force now
  const PasteResult r = PasteChannelRows(image, buffer, 5, 2);
  QCOMPARE(r.refused, 2);
  QVERIFY(image.working == before);
}

void EditorsLogicTest::pasteKeepsToneAndTheEntryItShowsInStep() {
  // Table positions are 1-based with 2 bytes per entry: position 10 is at offset 18 of the tone
  // table.
  const auto setEntry = [](RadioImage& image, int pos, std::uint16_t code) {
    SetU16(image.At(area::ToneTable.offset + 2 * (pos - 1)), code);
  };
  RadioImage source = FreshImage();
  ChannelRowBuffer buffer;
  CopyChannelRows(source, 0, 0, buffer);  // 94.8 Hz, shown as QT/DQT entry 10
  // The raw tone code of channel 0, which the pasted channels must keep.
  const std::uint16_t tone = GetU16(Rec(source, 0) + chan::RxTone.offset);
  QCOMPARE(ToneIndex(Rec(source, 0)), 10);

  // Another data set whose table holds that tone at entry 20 and another tone at entry 10.
  RadioImage image = FreshImage();
  // Entry 10 gets another code and entry 20 gets the copied tone, so a paste that copied the index
  // unchanged would show the wrong tone.
  setEntry(image, 10, 1000);
  setEntry(image, 20, tone);
  PasteChannelRows(image, buffer, 5, 1);
  QCOMPARE(GetU16(Rec(image, 5) + chan::RxTone.offset), tone);
  // The tone code stays the same while the shown entry follows the table to 20.
  QCOMPARE(ToneIndex(Rec(image, 5)), 20);

  // A table without the tone: the channel keeps its tone and shows no entry.
  setEntry(image, 20, 1000);
  PasteChannelRows(image, buffer, 6, 1);
  QCOMPARE(GetU16(Rec(image, 6) + chan::RxTone.offset), tone);
  QCOMPARE(ToneIndex(Rec(image, 6)), int(chan::kNoToneIndex));
}

void EditorsLogicTest::deleteRows() {
  RadioImage image = FreshImage();
  // The return value is the number of channels deleted: asking for 0 to 20 clamps to the 16
  // channels, and a second call finds nothing left to delete.
  QCOMPARE(DeleteChannelRows(image, 0, 20), 16);
  QCOMPARE(ChannelCount(image), 0);
  QCOMPARE(DeleteChannelRows(image, 0, 15), 0);
}

QTEST_GUILESS_MAIN(EditorsLogicTest)
#include "editors_logic_test.moc"
