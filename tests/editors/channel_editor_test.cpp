// The channel information editor driven through its real widgets: what the grid shows,
// typing and choosing values, refused values, row commands and keyboard rules.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "editors/chinfo_view.h"
#include "editors_test_support.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_editors.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model/layout.h"
#include "ui/qt_text.h"
#include "window_driver.h"

using namespace qrt;

// Qt Test runs each private slot as one case between init and cleanup, so every case starts from a
// freshly loaded data set and a new editor window; a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class EditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void freshDataSetShowsSixteenNumberedRows();
  void typedFrequencyOutsideTheFixedTableShowsDashes();
  void typingFiltersCharacters();
  void refusedFrequencyKeepsTheOldValue_data();
  void refusedFrequencyKeepsTheOldValue();
  void refusedValueKeepsTheWindowOpen();
  void toneEntryZeroSwitchesToCarrierSquelch();
  void toneChoiceStoresTheTablePosition();
  void choosingTheToneEntryShownStoresIt();
  void listTakesATypedFirstLetter();
  void voxOffOffersOnlyTheOffEntry();
  void deleteAllThenTypeIntoRowFiveCreatesOnlyChannelFive();
  void pasteNearTheEndStopsAtChannel16();
  void pasteIsDisabledWhileTheBufferIsEmpty();
  void toClipPutsTheSelectedRowsOnTheClipboard();
  void rowNumbersSelectWholeRows();
  void deleteKeyDeletesTheSelectedRows();
  void frequencyEditorTakesAtMostTheLongestCellText();
  void clickOpensTheEditorAndClickingAwayCommits();
  void enterMovesOnAndLeavesTheGridAtTheLastCell();
  void tabCommitsAndMovesToTheNextCell();
  void leftAndRightWrapAtTheRowEnds();
  void zoneControlsAreInert();
  void textsFitTheirColumnsInEveryLanguage_data();
  void textsFitTheirColumnsInEveryLanguage();
  void helpOpensTheEditorTopic();

 private:
  // Reads what the grid shows, not the image bytes, so checks through Cell follow the displayed
  // format such as "(01) 446.00625".
  QString Cell(int row, int column) const { return view->Grid()->TextMatrix(row, column); }
  QWidget* TypeInto(int row, int column, const QString& text);
  // The view is built from a reference to *services, so it has to go first; cleanup resets it
  // first, and declaring services before view gives the same order on destruction.
  std::unique_ptr<test::TestServices> services;
  std::unique_ptr<CChInfoView> view;
};

void EditorsTest::init() {
  services = std::make_unique<test::TestServices>();
  QVERIFY(services->loaded);
  // The row buffer is shared by every CChInfoView and outlives a view, so it is emptied here;
  // otherwise rows copied in one case would reach the next and break the checks that expect an
  // empty buffer.
  CChInfoView::RowBuffer() = ChannelRowBuffer{};
  view = std::make_unique<CChInfoView>(*services, nullptr);
  // Refreshes requested through the services redraw this view, which is how a change made in the
  // image shows up in the grid.
  services->onRefresh = [this] { view->Refresh(); };
  view->show();
  // Key clicks go to the focused widget of the active window, so the window must be active and the
  // grid focused before any case types.
  QApplication::setActiveWindow(view.get());
  QVERIFY(QTest::qWaitForWindowActive(view.get()));
  view->Grid()->setFocus();
}

void EditorsTest::cleanup() {
  // An editor some cases leave open, for example one holding a refused value, is given up before
  // the view is destroyed.
  if (view) view->Grid()->CancelPendingEdit();
  view.reset();
  services.reset();
}

// Types the first character on the grid (which opens the cell's editor with it), the rest
// into the editor, and returns the editor (still open until Enter or Tab).
QWidget* EditorsTest::TypeInto(int row, int column, const QString& text) {
  // The text must not be empty and its first character must be Latin-1, since only that character
  // is sent as a key to the grid.
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(row, column);
  grid->setFocus();
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->OpenEditor();
  // Null when the first key opened no editor, as on the number column; callers that expect an
  // editor check for this.
  if (editor == nullptr) return nullptr;
  QTest::keyClicks(editor, text.mid(1));
  return editor;
}

void EditorsTest::freshDataSetShowsSixteenNumberedRows() {
  CMSFlexGrid* grid = view->Grid();
  QCOMPARE(grid->rowCount(), 16);
  QCOMPARE(grid->columnCount(), 6);
  // Column widths in pixels, from the number column to VOX.
  const int widths[] = {40, 120, 90, 180, 110, 90};
  const int headings[] = {msg::kNumberHeading,      msg::kRxFrequencyHeading, msg::kToneHeading,
                          msg::kBusyLockoutHeading, msg::kScanAddHeading,     msg::kVoxHeading};
  for (int c = 0; c < 6; ++c) {
    QCOMPARE(grid->columnWidth(c), widths[c]);
    // Headings pass through the translation context, so this holds for whichever language file the
    // services loaded.
    QCOMPARE(grid->Headings().value(c), services->ctx.Tr(headings[c]));
  }
  QCOMPARE(view->windowTitle(), QString("Channel Information"));
  // Receive frequencies carry their fixed channel numbers, tones their table positions.
  struct Expected {
    int row;
    const char* freq;
    const char* tone;
  };
  // The number in brackets is the fixed channel number of the frequency, or the position of the
  // tone in the tone table.
  const Expected expected[] = {{0, "(01) 446.00625", "(10) 94.8"},   {1, "(08) 446.09375", "(08) 88.5"},
                               {2, "(03) 446.03125", "(13) 103.5"},  {11, "(06) 446.06875", "(06) 82.5"},
                               {12, "(04) 446.04375", "(27) D132N"}, {15, "(05) 446.05625", "(30) D243N"}};
  for (const auto& e : expected) {
    QCOMPARE(Cell(e.row, 1), QString(e.freq));
    QCOMPARE(Cell(e.row, 2), QString(e.tone));
  }
  for (int r = 0; r < 16; ++r) {
    QCOMPARE(Cell(r, 0), QString::number(r + 1));
    QCOMPARE(Cell(r, 3), QString("No"));
    QCOMPARE(Cell(r, 4), QString("Yes"));
    QCOMPARE(Cell(r, 5), QString("Disabled"));
  }
  // The whole grid is visible without scrolling.
  view->resize(view->sizeHint());
  QCoreApplication::processEvents();
  QVERIFY(grid->viewport()->height() >= grid->rowViewportPosition(15) + grid->rowHeight(15));
  QVERIFY(grid->viewport()->width() >= grid->columnViewportPosition(5) + grid->columnWidth(5));
  // Stores a picture of the window under the given name.
  test::SaveShot(view.get(), "channel_editor.png");
}

void EditorsTest::typedFrequencyOutsideTheFixedTableShowsDashes() {
  // "446.1" is in the band but in no fixed channel, so it shows "(--)" and is padded to five
  // decimals.
  QWidget* editor = TypeInto(3, 1, "446.1");
  QVERIFY(editor != nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
  // A good value raises no message box but counts as a change and marks the image modified.
  QVERIFY(services->prompt.boxes.empty());
  QVERIFY(services->changes > 0);
  QVERIFY(services->ctx.image.IsModified());
  QVERIFY(view->Grid()->OpenEditor() == nullptr);
  // Enter moved on to the next cell.
  QCOMPARE(view->Grid()->currentRow(), 3);
  QCOMPARE(view->Grid()->currentColumn(), 2);

  // A frequency of the fixed table typed by hand gets its number.
  editor = TypeInto(4, 1, "446.18125");
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(Cell(4, 1), QString("(15) 446.18125"));
}

void EditorsTest::typingFiltersCharacters() {
  // Keys typed are 4 4 6 , 0 x 5 a; the comma becomes the decimal point and both letters are
  // dropped, which leaves "446.05".
  QWidget* editor = TypeInto(0, 1, "446,0x5a");
  auto* combo = qobject_cast<QComboBox*>(editor);
  QVERIFY(combo != nullptr);
  // Letters are dropped, the comma types the decimal point.
  QCOMPARE(combo->currentText(), QString("446.05"));
  // Escape drops the typed text and the cell keeps its old value.
  QTest::keyClick(editor, Qt::Key_Escape);
  QCOMPARE(Cell(0, 1), QString("(01) 446.00625"));
}

void EditorsTest::refusedFrequencyKeepsTheOldValue_data() {
  // One value above the band, one below, and one that cannot be read as a number.
  QTest::addColumn<QString>("typed");
  QTest::newRow("above the band") << "450";
  QTest::newRow("below the band") << "445.5";
  QTest::newRow("not a number") << "4..6";
}

void EditorsTest::refusedFrequencyKeepsTheOldValue() {
  QFETCH(QString, typed);
  const ImageBytes before = services->ctx.image.working;
  QWidget* editor = TypeInto(2, 1, typed);
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();
  // Our own message: not stored, the band of the model in force, an example, and Esc.
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kFrequencyRefused});
  QCOMPARE(services->prompt.boxes[0].icon, Icon::kError);
  const QString text = QString::fromStdString(services->prompt.boxes[0].text);
  // The band limits 445.60625 and 446.60625 come from the model in force; 445.5 lies below the
  // lower one and 450 above the upper one.
  for (const QString& part :
       {typed, QString("not stored"), QString("445.60625"), QString("446.60625"), QString("446.00625"), QString("Esc")})
    QVERIFY2(text.contains(part), qPrintable(text));
  // The editor stays open with the typed text, the cell and the data keep the old value.
  QCOMPARE(view->Grid()->OpenEditor(), editor);
  QCOMPARE(qobject_cast<QComboBox*>(editor)->currentText(), typed);
  QCOMPARE(Cell(2, 1), QString("(03) 446.03125"));
  QVERIFY(services->ctx.image.working == before);
  // Commands wait for the edit: Copy does nothing while the value is refused.
  view->Copy();
  QVERIFY(CChInfoView::RowBuffer().Empty());
  // Escape gives up the edit.
  QTest::keyClick(editor, Qt::Key_Escape);
  QVERIFY(view->Grid()->OpenEditor() == nullptr);
  QCOMPARE(Cell(2, 1), QString("(03) 446.03125"));
  QVERIFY(services->ctx.image.working == before);
}

void EditorsTest::refusedValueKeepsTheWindowOpen() {
  QWidget* editor = TypeInto(0, 1, "500");
  QVERIFY(editor != nullptr);
  // Closing first tries to store the open edit; a refused value makes close return false and keeps
  // the window shown.
  QVERIFY(!view->close());
  QVERIFY(view->isVisible());
  QVERIFY(services->prompt.Saw(msg::kFrequencyRefused));
  // A good value then commits, and the window closes.
  auto* combo = qobject_cast<QComboBox*>(editor);
  // With a value inside the band the same close stores it and succeeds; 446.0125 is in no fixed
  // channel, so it shows "(--)".
  combo->setEditText("446.0125");
  QVERIFY(view->close());
  QCOMPARE(Cell(0, 1), QString("(--) 446.01250"));
}

void EditorsTest::toneEntryZeroSwitchesToCarrierSquelch() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(0, 2);
  QVERIFY(grid->EditCurrent(false));
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(combo != nullptr);
  // The tone list has 39 entries, with "(00) None" first.
  QCOMPARE(combo->count(), 39);
  QCOMPARE(combo->currentText(), QString("(10) 94.8"));  // the entry of the cell is selected
  // Home selects entry 0; Enter stores it.
  QTest::keyClick(combo, Qt::Key_Home);
  QCOMPARE(combo->currentIndex(), 0);
  QTest::keyClick(combo, Qt::Key_Return);
  QCOMPARE(Cell(0, 2), QString("(00) None"));
  const std::uint8_t* rec = ChannelRecord(services->ctx.image, 0);
  // Choosing None writes 0xFFFF into both tone words and switches the channel to carrier squelch.
  QCOMPARE(GetU16(rec + chan::RxTone.offset), std::uint16_t(0xFFFF));
  QCOMPARE(GetU16(rec + chan::TxTone.offset), std::uint16_t(0xFFFF));
  QCOMPARE(int(GetBits(rec, chan::SquelchMode)), int(chan::kSquelchCarrier));
  QCOMPARE(ToneIndex(rec), 127);
}

void EditorsTest::toneChoiceStoresTheTablePosition() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(5, 2);
  QVERIFY(grid->EditCurrent(false));
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  // List position and table position are the same number, so index 27 is "(27) D132N".
  combo->setCurrentIndex(27);  // "(27) D132N"
  QTest::keyClick(combo, Qt::Key_Tab);
  QCOMPARE(Cell(5, 2), QString("(27) D132N"));
  const std::uint8_t* rec = ChannelRecord(services->ctx.image, 5);
  QCOMPARE(ToneIndex(rec), 27);
  // Table position 27 takes the tone word from the table's byte offset 2 * 26 = 52: entries are
  // two bytes and position 1 is the first of them, after None at position 0.
  QCOMPARE(GetU16(rec + chan::RxTone.offset), GetU16(services->ctx.image.At(area::ToneTable.offset + 2 * 26)));
  // Tab stores the choice and moves from the tone column to the next one.
  QCOMPARE(grid->currentColumn(), 3);  // Tab moved on
}

void EditorsTest::choosingTheToneEntryShownStoresIt() {
  // Channels whose record holds a tone while their tone index says "none": the cell shows
  // (00), and choosing (00) is how the tone is cleared.
  RadioImage& image = services->ctx.image;
  // Only the tone index is set to none; the tone words stay, so the record and the cell disagree.
  for (int ch : {0, 1}) SetToneIndex(ChannelRecord(image, ch), chan::kNoToneIndex);
  view->Refresh();
  CMSFlexGrid* grid = view->Grid();
  const auto rxTone = [&](int ch) { return GetU16(ChannelRecord(image, ch) + chan::RxTone.offset); };

  // Enter on the entry the list opened with.
  grid->setCurrentCell(0, 2);
  QCOMPARE(Cell(0, 2), QString("(00) None"));
  QVERIFY(rxTone(0) != kNoTone);
  QVERIFY(grid->EditCurrent(false));
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  // The list opens on the entry the cell shows, "(00) None".
  QCOMPARE(combo->currentIndex(), 0);
  // Enter on the entry the list opened with still stores it, which here clears both tone words.
  QTest::keyClick(combo, Qt::Key_Return);
  QCOMPARE(rxTone(0), kNoTone);
  QCOMPARE(GetU16(ChannelRecord(image, 0) + chan::TxTone.offset), kNoTone);
  QCOMPARE(int(GetBits(ChannelRecord(image, 0), chan::SquelchMode)), int(chan::kSquelchCarrier));

  // A pick of that entry from the opened list.
  grid->setCurrentCell(1, 2);
  QVERIFY(grid->EditCurrent(false));
  combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QCOMPARE(combo->currentIndex(), 0);
  // The activated signal with the current index stands for a pick from the opened list; it stores
  // and closes the editor although the index did not change.
  emit combo->activated(0);
  QCOMPARE(rxTone(1), kNoTone);
  QVERIFY(grid->OpenEditor() == nullptr);

  // Leaving a list without choosing stores nothing.
  const ImageBytes before = image.working;
  const int changes = services->changes;
  grid->setCurrentCell(2, 3);
  QVERIFY(grid->EditCurrent(false));
  QVERIFY(grid->CommitPendingEdit());
  QVERIFY(image.working == before);
  QCOMPARE(services->changes, changes);
}

void EditorsTest::listTakesATypedFirstLetter() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(1, 3);
  // A printable key on a list column opens the list and selects the first entry that starts with
  // that letter.
  QTest::keyClick(grid, 'o');  // opens the list and picks "Optional Signalling"
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(combo != nullptr);
  QCOMPARE(combo->currentText(), QString("Optional Signalling"));
  // A further letter moves the selection inside the open list; nothing is stored until Enter.
  QTest::keyClick(combo, 'c');
  QCOMPARE(combo->currentText(), QString("Carrier"));
  QCOMPARE(Cell(1, 3), QString("No"));  // nothing stored before Enter
  QTest::keyClick(combo, Qt::Key_Return);
  QCOMPARE(Cell(1, 3), QString("Carrier"));
  // "Carrier" is stored as value 1 in the busy lockout bits of channel 2's record.
  QCOMPARE(int(GetBits(ChannelRecord(services->ctx.image, 1), chan::BusyLockout)), 1);

  // A pick from the opened list stores at once.
  grid->setCurrentCell(1, 4);
  QVERIFY(grid->EditCurrent(false));
  combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  QCOMPARE(Cell(1, 4), QString("No"));
  QVERIFY(grid->OpenEditor() == nullptr);
  // Scan Add lives in a 16-bit map outside the records; row 1's bit, bit 1, is now clear.
  QCOMPARE(GetU16(services->ctx.image.At(area::ScanAddMap.offset)) >> 1 & 1u, 0u);
}

void EditorsTest::voxOffOffersOnlyTheOffEntry() {
  CMSFlexGrid* grid = view->Grid();
  // With the VOX feature bit off the list offers only "Disabled".
  grid->setCurrentCell(0, 5);
  QVERIFY(grid->EditCurrent(false));
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QCOMPARE(combo->count(), 1);
  QCOMPARE(combo->itemText(0), QString("Disabled"));
  QTest::keyClick(combo, Qt::Key_Escape);

  // The feature bit is set straight in the image; the list is built each time it opens, so the
  // next open offers both entries with "Enabled" first.
  SetBits(services->ctx.image.At(area::Features.offset), feature::VoxFunction, 1);
  QVERIFY(grid->EditCurrent(false));
  combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QCOMPARE(combo->count(), 2);
  QTest::keyClick(combo, Qt::Key_Home);
  QTest::keyClick(combo, Qt::Key_Return);
  QCOMPARE(Cell(0, 5), QString("Enabled"));
}

void EditorsTest::deleteAllThenTypeIntoRowFiveCreatesOnlyChannelFive() {
  CMSFlexGrid* grid = view->Grid();
  // Selecting all cells and deleting removes every channel, but the grid keeps its 16 numbered
  // rows with empty cells.
  grid->selectAll();
  view->Delete();
  QCOMPARE(ChannelCount(services->ctx.image), 0);
  QCOMPARE(grid->rowCount(), 16);
  for (int r = 0; r < 16; ++r) {
    QCOMPARE(Cell(r, 0), QString::number(r + 1));
    for (int c = 1; c < 6; ++c) QVERIFY(Cell(r, c).isEmpty());
  }
  // Refreshes already counted, so the later check can tell that creating a channel asked for one
  // more.
  const int refreshes = services->refreshes;
  QVERIFY(refreshes > 0);

  // An empty row takes no option values, only a frequency.
  grid->setCurrentCell(4, 3);
  // Option columns of a row without a channel open no editor.
  QVERIFY(!grid->EditCurrent(false));

  // A frequency typed into an empty row creates that one channel, filled with default option
  // values, and no other.
  QWidget* editor = TypeInto(4, 1, "446.00625");
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(ChannelCount(services->ctx.image), 1);
  QVERIFY(ChannelExists(services->ctx.image, 4));
  QCOMPARE(Cell(4, 1), QString("(01) 446.00625"));
  for (int c = 2; c < 6; ++c) QVERIFY(!Cell(4, c).isEmpty());
  QCOMPARE(Cell(4, 4), QString("Yes"));
  for (int r : {3, 5}) QVERIFY(Cell(r, 1).isEmpty());
  QVERIFY(services->refreshes > refreshes);  // other editors learn of the new channel

  // Clearing the frequency deletes the channel again.
  editor = TypeInto(4, 1, "4");
  qobject_cast<QComboBox*>(editor)->setEditText("");
  QTest::keyClick(editor, Qt::Key_Return);
  QCOMPARE(ChannelCount(services->ctx.image), 0);
}

void EditorsTest::pasteNearTheEndStopsAtChannel16() {
  CMSFlexGrid* grid = view->Grid();
  RadioImage& image = services->ctx.image;
  grid->setCurrentCell(0, 1);
  // Rows 0 to 3 are selected across all six columns, so Copy takes four whole rows.
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 3, 5), true);
  view->Copy();
  QCOMPARE(int(CChInfoView::RowBuffer().rows.size()), 4);

  const ImageBytes before = image.working;
  grid->setCurrentCell(14, 1);
  // Pasting four rows at row 14 fills only rows 14 and 15; the other two rows would fall past
  // channel 16 and are dropped.
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(Cell(14, 1), Cell(0, 1));
  QCOMPARE(Cell(15, 1), Cell(1, 1));
  QCOMPARE(Cell(15, 2), Cell(1, 2));
  // Each channel record is 16 bytes; the pasted record is a byte copy of the copied one.
  QVERIFY(std::memcmp(ChannelRecord(image, 15), ChannelRecord(image, 1), 16) == 0);
  // Nothing behind channel 16's record changed.
  const std::size_t end = area::ChannelRecords.end();
  for (std::size_t i = end; i < area::Scan.offset; ++i) QCOMPARE(image.working[i], before[i]);
  QVERIFY(services->changes > 0);
  // After the paste the selection covers the rows written, 14 to 15.
  const auto [first, last] = grid->SelectedRows();
  QCOMPARE(first, 14);
  QCOMPARE(last, 15);
}

void EditorsTest::pasteIsDisabledWhileTheBufferIsEmpty() {
  CMSFlexGrid* grid = view->Grid();
  // Command 32742 follows the row buffer: disabled while it is empty, enabled once a copy has
  // filled it.
  QVERIFY(!view->CommandEnabled(32742));
  std::unique_ptr<QMenu> menu(grid->BuildContextMenu());
  QList<QAction*> actions = menu->actions();
  QCOMPARE(actions.size(), 6);
  // Zero marks the separator among the six menu entries.
  const int texts[] = {
      msg::kMenuCopy, msg::kMenuPaste, msg::kMenuDelete, 0, msg::kMenuCopyRowsAsText, msg::kMenuCopyRowsWithHeadings};
  for (int i = 0; i < 6; ++i) {
    if (texts[i] == 0) {
      QVERIFY(actions[i]->isSeparator());
    } else {
      // The label without the keys, which the entry carries as its shortcut: a screen
      // reader speaks the name and the keys apart.
      QCOMPARE(actions[i]->text(), WithoutShortcut(services->ctx.Tr(texts[i])));
      QVERIFY(!actions[i]->text().contains('\t'));
    }
  }
  QCOMPARE(actions[0]->shortcut(), QKeySequence(QKeySequence::Copy));
  QCOMPARE(actions[1]->shortcut(), QKeySequence(QKeySequence::Paste));
  QVERIFY(actions[0]->isEnabled());
  QVERIFY(!actions[1]->isEnabled());

  const ImageBytes before = services->ctx.image.working;
  // Paste with an empty buffer leaves the image as it was.
  view->Paste();
  QVERIFY(services->ctx.image.working == before);

  grid->setCurrentCell(2, 1);
  // Copy triggered from the menu copies the current row, which is enough to enable Paste in a
  // newly built menu.
  actions[0]->trigger();  // Copy from the menu
  QVERIFY(view->CommandEnabled(32742));
  std::unique_ptr<QMenu> again(grid->BuildContextMenu());
  QVERIFY(again->actions()[1]->isEnabled());
}

void EditorsTest::toClipPutsTheSelectedRowsOnTheClipboard() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(0, 1);
  // Only two cells of each row are selected, yet the clipboard receives both whole rows.
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);
  view->RunCommand(32811);  // to Clip(w/Title)
  const QString text = QGuiApplication::clipboard()->text();
  const QStringList lines = text.split('\n');
  // A heading line and two rows, with no line feed after the last one, so split gives exactly
  // three parts.
  QCOMPARE(lines.size(), 3);
  QVERIFY(!text.endsWith('\n'));
  QCOMPARE(lines[0], QString("No.\tRX Frequency [MHz]\tQT/DQT\tBusy Channel Lockout\tScan Add\tVOX"));
  QCOMPARE(lines[1], QString("1\t(01) 446.00625\t(10) 94.8\tNo\tYes\tDisabled"));
  QVERIFY(lines[2].startsWith("2\t(08) 446.09375\t"));
  // The selection is cleared, the current cell stays.
  QCOMPARE(grid->SelectedRows().first, 0);
  QCOMPARE(grid->SelectedRows().second, 0);

  // With no range selected the command copies only the current row, without heading or trailing
  // line feed.
  grid->setCurrentCell(15, 3);
  view->RunCommand(32797);  // to Clip: one row, no LF
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("16\t(05) 446.05625\t(30) D243N\tNo\tYes\tDisabled"));
}

void EditorsTest::rowNumbersSelectWholeRows() {
  CMSFlexGrid* grid = view->Grid();
  // Centre of the number cell of a row, in viewport coordinates.
  const auto numberAt = [grid](int row) { return grid->visualRect(grid->model()->index(row, 0)).center(); };
  // True only when every cell of rows first to last is selected and no other cell is.
  const auto wholeRowsSelected = [grid](int first, int last) {
    for (int r = 0; r < grid->rowCount(); ++r)
      for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->selectionModel()->isSelected(grid->model()->index(r, c)) != (r >= first && r <= last)) return false;
    return true;
  };
  // A click on a number cell selects its whole row and opens no editor.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, numberAt(2));
  QVERIFY(wholeRowsSelected(2, 2));
  QVERIFY(grid->OpenEditor() == nullptr);
  // Shift with a click extends the selection to whole rows 2 to 4.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, numberAt(4));
  QVERIFY(wholeRowsSelected(2, 4));
  QCOMPARE(grid->SelectedRows(), (std::pair<int, int>{2, 4}));
  // A drag down the number column.
  QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, numberAt(7));
  // The move is sent as an event with the left button held, so the view sees a drag from row 7 to
  // row 9.
  QMouseEvent move(QEvent::MouseMove, QPointF(numberAt(9)), grid->viewport()->mapToGlobal(QPointF(numberAt(9))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, numberAt(9));
  QVERIFY(wholeRowsSelected(7, 9));
  // The selection is drawn: a selected number cell no longer shows the fixed column's colour.
  const QImage shot = grid->viewport()->grab().toImage();
  // Both crops are inset by 2 pixels on each side, so the sampled pixel lies inside the cell
  // rather than on a border or grid line.
  const QImage plain = shot.copy(grid->visualRect(grid->model()->index(0, 0)).adjusted(2, 2, -2, -2));
  const QImage selected = shot.copy(grid->visualRect(grid->model()->index(8, 0)).adjusted(2, 2, -2, -2));
  // Row 0 is unselected and row 8 lies inside the drag, so the two pixels must differ once the
  // selection is drawn over the fixed column.
  QVERIFY(plain.pixel(1, 1) != selected.pixel(1, 1));
}

void EditorsTest::deleteKeyDeletesTheSelectedRows() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(3, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(3, 0, 5, 5), true);
  // The Delete key removes the channels of the selected rows 3 to 5 and keeps all the others.
  QTest::keyClick(grid, Qt::Key_Delete);
  for (int ch = 0; ch < 16; ++ch) QCOMPARE(ChannelExists(services->ctx.image, ch), ch < 3 || ch > 5);
  QVERIFY(Cell(4, 1).isEmpty());
  QVERIFY(grid->OpenEditor() == nullptr);
  QVERIFY(services->refreshes > 0);
}

void EditorsTest::frequencyEditorTakesAtMostTheLongestCellText() {
  // Nineteen characters are typed, but the editor keeps only the first 14.
  QWidget* editor = TypeInto(0, 1, "4460062500000000000");
  auto* combo = qobject_cast<QComboBox*>(editor);
  QVERIFY(combo != nullptr);
  // 14 is the length of a cell text such as "(01) 446.00625": four for the bracketed number, one
  // space and nine for the frequency.
  QCOMPARE(combo->lineEdit()->maxLength(), 14);
  QCOMPARE(combo->currentText(), QString("44600625000000"));
  // What the cell and its list show still fits.
  QTest::keyClick(editor, Qt::Key_Escape);
  QVERIFY(view->Grid()->EditCurrent(false));
  combo = qobject_cast<QComboBox*>(view->Grid()->OpenEditor());
  // Reopened without typing, the editor shows the full cell text, and its last list entry fits
  // within the same limit.
  QCOMPARE(combo->currentText(), Cell(0, 1));
  combo->setCurrentIndex(combo->count() - 1);
  QCOMPARE(combo->currentText(), combo->itemText(combo->count() - 1));
  QTest::keyClick(combo, Qt::Key_Escape);
}

void EditorsTest::clickOpensTheEditorAndClickingAwayCommits() {
  CMSFlexGrid* grid = view->Grid();
  auto click = [grid](int row, int column) {
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  };
  // The number column opens no editor when clicked.
  click(3, 0);  // the number column has no editor
  QVERIFY(grid->OpenEditor() == nullptr);
  click(3, 1);
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(combo != nullptr && combo->isEditable());
  combo->setFocus();
  QTest::keyClicks(combo, "446.1");
  test::SaveShot(view.get(), "channel_editor_editing.png");
  // Clicking another cell stores the typed value first.
  click(6, 0);
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
  QVERIFY(grid->OpenEditor() == nullptr);

  // A refused value keeps its editor when the user clicks away.
  click(3, 1);
  combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(combo != nullptr);
  combo->setFocus();
  // The typed text gives a refused value; the click that follows must not move away from it.
  QTest::keyClicks(combo, "99");
  click(8, 0);
  // QTRY_ macros keep processing events until the condition holds or time runs out, so the editor
  // may be handed back after later events.
  QTRY_COMPARE(grid->OpenEditor(), static_cast<QWidget*>(combo));
  QTRY_VERIFY(combo->hasFocus());
  QCOMPARE(grid->currentRow(), 3);
  // The refusal is reported once, and the cell keeps the value stored before.
  QCOMPARE(services->prompt.Numbers(), std::vector<int>{msg::kFrequencyRefused});  // reported once
  QCOMPARE(Cell(3, 1), QString("(--) 446.10000"));
  QTest::keyClick(combo, Qt::Key_Escape);
  QVERIFY(grid->OpenEditor() == nullptr);
}

void EditorsTest::enterMovesOnAndLeavesTheGridAtTheLastCell() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(0, 4);
  // Enter moves one cell to the right; at the last column it goes to column 1 of the next row and
  // skips the number column.
  QTest::keyClick(grid, Qt::Key_Return);
  QCOMPARE(grid->currentColumn(), 5);
  QTest::keyClick(grid, Qt::Key_Return);
  QCOMPARE(grid->currentRow(), 1);
  QCOMPARE(grid->currentColumn(), 1);
  // The Enter that stored a value does not also act on the grid when it repeats; once
  // released, Enter moves on again.
  QWidget* editor = TypeInto(1, 1, "446.1");
  // A press without release stores the value and moves on; the repeated press that follows must
  // not move again until the key is released.
  QTest::keyPress(editor, Qt::Key_Return);
  QCOMPARE(grid->currentColumn(), 2);
  QTest::keyPress(grid, Qt::Key_Return);
  QCOMPARE(grid->currentColumn(), 2);
  QTest::keyRelease(grid, Qt::Key_Return);
  QTest::keyClick(grid, Qt::Key_Return);
  QCOMPARE(grid->currentColumn(), 3);

  // Enter on the last cell of the last row moves focus out of the grid and opens nothing.
  grid->setCurrentCell(15, 5);
  QTest::keyClick(grid, Qt::Key_Return);
  QVERIFY(!grid->hasFocus());
  QVERIFY(grid->OpenEditor() == nullptr);
}

void EditorsTest::tabCommitsAndMovesToTheNextCell() {
  CMSFlexGrid* grid = view->Grid();
  QWidget* editor = TypeInto(7, 1, "446.1875");
  // Tab stores the typed value and moves to the next cell.
  QTest::keyClick(editor, Qt::Key_Tab);
  QCOMPARE(Cell(7, 1), QString("(--) 446.18750"));
  QCOMPARE(grid->currentColumn(), 2);
  QVERIFY(grid->OpenEditor() == nullptr);
  editor = TypeInto(7, 1, "446.0");
  // Backtab also stores first, then moves from column 1 back to the last column of the row above.
  QTest::keyClick(editor, Qt::Key_Backtab);
  QCOMPARE(grid->currentRow(), 6);
  QCOMPARE(grid->currentColumn(), 5);
  QCOMPARE(Cell(7, 1), QString("(--) 446.00000"));
}

void EditorsTest::leftAndRightWrapAtTheRowEnds() {
  CMSFlexGrid* grid = view->Grid();
  grid->setCurrentCell(2, 5);
  // Right at column 5 wraps to column 1 of the next row, and Left at column 1 wraps back.
  QTest::keyClick(grid, Qt::Key_Right);
  QCOMPARE(grid->currentRow(), 3);
  QCOMPARE(grid->currentColumn(), 1);
  QTest::keyClick(grid, Qt::Key_Left);
  QCOMPARE(grid->currentRow(), 2);
  QCOMPARE(grid->currentColumn(), 5);
}

void EditorsTest::zoneControlsAreInert() {
  const ImageBytes before = services->ctx.image.working;
  int inert = 0;
  for (QPushButton* b : view->findChildren<QPushButton*>()) {
    // Close and Help are the only buttons in use; every other push button must be disabled and
    // show the empty text.
    if (b->objectName() == "closeButton" || b->objectName() == "helpButton") continue;
    QVERIFY(!b->isEnabled());
    QCOMPARE(b->text(), services->ctx.Tr(msg::kEmptyText));
    ++inert;
  }
  QCOMPARE(inert, 3);  // Zone Up, Zone Down, Channel Edit
  // Their commands are accepted (so the keys never reach the grid) and change nothing.
  for (int command : {32837, 32838, 32807, 32813, 32912}) {
    QVERIFY(view->CommandEnabled(command));
    view->RunCommand(command);
  }
  QVERIFY(services->ctx.image.working == before);
}

void EditorsTest::textsFitTheirColumnsInEveryLanguage_data() {
  QTest::addColumn<QString>("file");
  // Each row loads another language file, so headings and cell texts are measured in that
  // language.
  QTest::newRow("English") << "qrt506M_en.lng";
  QTest::newRow("German") << "qrt506M_gr.lng";
}

void EditorsTest::textsFitTheirColumnsInEveryLanguage() {
  QFETCH(QString, file);
  test::TestServices local(file.toLatin1().constData());
  QVERIFY(local.loaded);
  // The VOX feature bit is set so that the VOX list holds both entries and both are measured.
  SetBits(local.ctx.image.At(area::Features.offset), feature::VoxFunction, 1);  // both VOX entries
  CChInfoView editor(local, nullptr);
  editor.resize(editor.sizeHint());
  editor.show();
  QVERIFY(QTest::qWaitForWindowExposed(&editor));
  CMSFlexGrid* grid = editor.Grid();
  const QFontMetrics cellFont(grid->font());
  const QFontMetrics headFont(grid->horizontalHeader()->font());
  // Pixels of room each text must leave within its column.
  const int padding = 8;
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QString heading = grid->Headings().value(c);
    QVERIFY2(headFont.horizontalAdvance(heading) + padding <= grid->columnWidth(c), qPrintable(heading));
    // The choices of row 0's editor for the column, measured together with every text the column's
    // cells show.
    const CellEditorSetup setup = editor.EditorFor(0, c);
    QStringList texts = setup.choices;
    for (int r = 0; r < grid->rowCount(); ++r) texts << grid->TextMatrix(r, c);
    for (const QString& t : texts)
      QVERIFY2(cellFont.horizontalAdvance(t) + padding <= grid->columnWidth(c), qPrintable(t));
  }
  test::SaveShot(&editor, QStringLiteral("channel_editor_%1.png").arg(QTest::currentDataTag()));
}

void EditorsTest::helpOpensTheEditorTopic() {
  // The Help button and F1 on the grid must each ask for the channel editor's topic once.
  view->findChild<QPushButton*>("helpButton")->click();
  QTest::keyClick(view->Grid(), Qt::Key_F1);
  QCOMPARE(services->helpTopics, (std::vector<int>{msg::kHelpChannelTopic, msg::kHelpChannelTopic}));
}

// Supplies main, which creates the application and runs each slot; the moc output is included
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(EditorsTest)
#include "channel_editor_test.moc"
