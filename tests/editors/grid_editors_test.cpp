// The grid editors built from their table descriptions (QT/DQT table, test frequencies,
// key assignment and its picture), driven through their real widgets as a user would.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "editors/bench_freq_view.h"
#include "editors/chinfo_view.h"
#include "editors/key_view.h"
#include "editors/qtdqt_table_view.h"
#include "editors_test_support.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_editors.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/bench_frequencies.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model/key_assignment.h"
#include "model/tone_table.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "window_driver.h"

using namespace qrt;

namespace {

// Shows `w` and gives it the focus, as the main window does for a new editor.
void ShowActive(QWidget* w) {
  w->show();
  QApplication::setActiveWindow(w);
  QVERIFY(QTest::qWaitForWindowActive(w));
}

// Types the first character on the grid (which opens the cell's editor with it) and the
// rest into the editor, then Enter; returns false when no editor opened.
bool TypeInto(CMSFlexGrid* grid, int row, int column, const QString& text) {
  grid->setFocus();
  grid->setCurrentCell(row, column);
  QTest::keyClick(grid, text.at(0).toLatin1());
  QWidget* editor = grid->OpenEditor();
  if (editor == nullptr) return false;
  QTest::keyClicks(editor, text.mid(1));
  QTest::keyClick(editor, Qt::Key_Return);
  return grid->OpenEditor() == nullptr;
}

// Opens the list of a cell and picks the entry with `text`, as a click in the list does.
bool Choose(CMSFlexGrid* grid, int row, int column, const QString& text) {
  grid->setFocus();
  grid->setCurrentCell(row, column);
  if (!grid->EditCurrent(false)) return false;
  auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor());
  if (combo == nullptr) return false;
  const int index = combo->findText(text);
  if (index < 0) {
    grid->CancelPendingEdit();
    return false;
  }
  combo->setCurrentIndex(index);
  emit combo->activated(index);
  return grid->OpenEditor() == nullptr;
}

QStringList OfferedIn(CMSFlexGrid* grid, int row, int column) {
  grid->setCurrentCell(row, column);
  QStringList out;
  if (!grid->EditCurrent(false)) return out;
  if (auto* combo = qobject_cast<QComboBox*>(grid->OpenEditor()))
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  grid->CancelPendingEdit();
  return out;
}

}  // namespace

class GridEditorsTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();

  void toneTypedIntoTheTableChangesTheChannelsThatUseIt();
  void toneChosenFromTheListIsStoredAndShown();
  void testFrequencyOutsideTheBandIsRefusedWithTheBand();
  void testFrequencyInAnEmptyEntryFillsTransmitToo();
  void testEntriesAreCopiedPastedAndDeleted();
  void transmitCellWithoutReceiveFrequencyIsReadOnly();
  void enterTypingAndBackspaceStartACellsEditor();
  void contextMenuOnlyWhereTheEditorHasOne();
  void choosingAFirstFunctionResetsTheSecond();
  void holdTimeIsClampedToItsLimits_data();
  void holdTimeIsClampedToItsLimits();
  void uncheckingHoldMakesTheHeldPressReadOnly();
  void readOnlyCellsLookDisabledAndListCellsShowTheirArrow();
  void keyEditorEnterActsAsTabAndTheHelpFollowsTheFocus();
  void tabPassesOverReadOnlyCells();
  void upAndDownSpinTheHoldTimeRound();
  void checkingScanSelectorRemovesTheScanFunctionAndRefreshesTheOthers();
  void keyPictureFollowsTheModel();
  void f1AndHelpOpenEachGridEditorsTopic();

 private:
  std::unique_ptr<test::TestServices> services;
};

void GridEditorsTest::init() {
  services = std::make_unique<test::TestServices>();
  QVERIFY(services->loaded);
  CTestFreqView::Clipboard().clear();
}

void GridEditorsTest::cleanup() { services.reset(); }

void GridEditorsTest::toneTypedIntoTheTableChangesTheChannelsThatUseIt() {
  CChInfoView channels(*services);
  CQtDqtTableView tones(*services);
  services->onRefresh = [&] {
    channels.Refresh();
    tones.Refresh();
  };
  ShowActive(&tones);
  // Channel 1 of a new data set takes its tone from entry 10.
  const QString before = channels.Grid()->TextMatrix(0, 2);
  QVERIFY(before.startsWith("(10) "));
  QVERIFY(TypeInto(tones.Grid(), 9, 1, "D023N"));
  QCOMPARE(tones.Grid()->TextMatrix(9, 1), QString("D023N"));
  QCOMPARE(channels.Grid()->TextMatrix(0, 2), QString("(10) D023N"));
  QVERIFY(channels.Grid()->TextMatrix(0, 2) != before);
  QVERIFY(services->refreshes > 0);
  QVERIFY(services->ctx.image.IsModified());
  QVERIFY(services->prompt.boxes.empty());
  QVERIFY(test::Paints(&tones));
  test::SaveShot(&tones, "grid_qtdqt_table.png");

  // An entry no channel uses changes the table alone.
  const int refreshes = services->refreshes;
  for (int ch = 0; ch < 16; ++ch) QVERIFY(!channels.Grid()->TextMatrix(ch, 2).startsWith("(38)"));
  QVERIFY(TypeInto(tones.Grid(), 37, 1, "67.0"));
  QCOMPARE(tones.Grid()->TextMatrix(37, 1), QString("67.0"));
  QCOMPARE(services->refreshes, refreshes);
}

void GridEditorsTest::toneChosenFromTheListIsStoredAndShown() {
  CQtDqtTableView tones(*services);
  ShowActive(&tones);
  const QString none = services->ctx.Tr(msg::kNone);
  QVERIFY(Choose(tones.Grid(), 4, 1, none));
  QCOMPARE(tones.Grid()->TextMatrix(4, 1), none);
  QCOMPARE(ToneEntry(services->ctx.image, 5), kNoTone);
}

void GridEditorsTest::testFrequencyOutsideTheBandIsRefusedWithTheBand() {
  CTestFreqView view(*services);
  ShowActive(&view);
  CMSFlexGrid* grid = view.Grid();
  const QString rx = grid->TextMatrix(0, 1), tx = grid->TextMatrix(0, 2);
  // Nothing is stored, the editor stays with what was typed, and the message names the band
  // (as the channel grid's does) instead of saying the value was stored.
  const struct {
    int column;
    const char* typed;
    int message;
  } cases[] = {{1, "447", msg::kFrequencyRefused}, {2, "460", msg::kTransmitFrequencyRefused}};
  for (const auto& c : cases) {
    services->prompt.boxes.clear();
    QVERIFY(!TypeInto(grid, 0, c.column, c.typed));
    QCOMPARE(services->prompt.Numbers(), std::vector<int>{c.message});
    const QString text = QString::fromStdString(services->prompt.boxes.front().text);
    QVERIFY2(text.contains(c.typed) && text.contains("445.60625") && text.contains("446.60625") && !text.contains("%s"),
             qPrintable(text));
    QCOMPARE(grid->TextMatrix(0, 1), rx);
    QCOMPARE(grid->TextMatrix(0, 2), tx);
    QTRY_VERIFY(grid->OpenEditor() != nullptr);
    QTest::keyClick(grid->OpenEditor(), Qt::Key_Escape);
    QCOMPARE(grid->OpenEditor(), nullptr);
  }
  QVERIFY(!services->ctx.image.IsModified());
  QVERIFY(test::Paints(&view));
  test::SaveShot(&view, "grid_test_frequencies.png");
}

void GridEditorsTest::testFrequencyInAnEmptyEntryFillsTransmitToo() {
  CTestFreqView view(*services);
  ShowActive(&view);
  // Find an empty entry, or make one.
  DeleteTestEntries(services->ctx.image, 15, 15);
  view.Refresh();
  QCOMPARE(view.Grid()->TextMatrix(15, 1), QString());
  QVERIFY(TypeInto(view.Grid(), 15, 1, "446.1"));
  QCOMPARE(view.Grid()->TextMatrix(15, 1), QString("446.10000"));
  QCOMPARE(view.Grid()->TextMatrix(15, 2), QString("446.10000"));
  QVERIFY(services->prompt.boxes.empty());
}

void GridEditorsTest::testEntriesAreCopiedPastedAndDeleted() {
  CTestFreqView view(*services);
  ShowActive(&view);
  CMSFlexGrid* grid = view.Grid();
  QVERIFY(TypeInto(grid, 0, 1, "446.1"));
  QVERIFY(TypeInto(grid, 1, 1, "446.2"));
  grid->clearSelection();
  grid->setCurrentCell(0, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 1, 2), true);
  grid->setFocus();
  QVERIFY(view.CommandEnabled(cmd::kCopy));
  QVERIFY(!view.CommandEnabled(cmd::kPaste));
  view.RunCommand(cmd::kCopy);
  QVERIFY(view.CommandEnabled(cmd::kPaste));

  // Pasted at one current row: as many rows as were copied.
  grid->clearSelection();
  grid->setCurrentCell(9, 1);
  view.RunCommand(cmd::kPaste);
  for (int c = 1; c <= 2; ++c) {
    QCOMPARE(grid->TextMatrix(9, c), grid->TextMatrix(0, c));
    QCOMPARE(grid->TextMatrix(10, c), grid->TextMatrix(1, c));
  }
  // Pasted at the last row: nothing runs past entry 16.
  grid->setCurrentCell(15, 1);
  view.RunCommand(cmd::kPaste);
  QCOMPARE(grid->TextMatrix(15, 1), QString("446.10000"));

  grid->clearSelection();
  grid->setCurrentCell(9, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(9, 0, 10, 2), true);
  view.RunCommand(cmd::kDelete);
  for (int r : {9, 10})
    for (int c = 1; c <= 2; ++c) QCOMPARE(grid->TextMatrix(r, c), QString());
  QVERIFY(services->changes > 0);

  // Deleting every entry brings the model's defaults back instead of an empty table.
  grid->clearSelection();
  grid->setCurrentCell(0, 1);
  grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 15, 2), true);
  view.RunCommand(cmd::kDelete);
  QVERIFY(!grid->TextMatrix(0, 1).isEmpty());
}

void GridEditorsTest::transmitCellWithoutReceiveFrequencyIsReadOnly() {
  CTestFreqView view(*services);
  ShowActive(&view);
  CMSFlexGrid* grid = view.Grid();
  DeleteTestEntries(services->ctx.image, 14, 14);
  view.Refresh();
  QCOMPARE(grid->model()->index(14, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
           view.palette().color(QPalette::Window));
  // A click on it opens the receive cell's editor instead.
  grid->setCurrentCell(14, 2);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(14, 2)).center());
  QTRY_VERIFY(grid->OpenEditor() != nullptr);
  QCOMPARE(grid->currentColumn(), 1);
  grid->CancelPendingEdit();
  // Typing on it types into the receive cell, which fills both.
  QVERIFY(TypeInto(grid, 14, 2, "446.2"));
  QCOMPARE(grid->TextMatrix(14, 1), QString("446.20000"));
  QCOMPARE(grid->TextMatrix(14, 2), QString("446.20000"));
  QCOMPARE(grid->model()->index(14, 2).data(Qt::BackgroundRole).value<QBrush>(), QBrush());
}

void GridEditorsTest::enterTypingAndBackspaceStartACellsEditor() {
  CQtDqtTableView tones(*services);
  ShowActive(&tones);
  CMSFlexGrid* grid = tones.Grid();
  const QString shown = grid->TextMatrix(4, 1);
  grid->setFocus();
  grid->setCurrentCell(4, 1);
  // Enter opens the cell's editor with its code; Enter there stores and stays on the cell.
  QTest::keyClick(grid, Qt::Key_Return);
  auto* box = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(box != nullptr);
  QCOMPARE(box->currentText(), shown);
  box->lineEdit()->selectAll();
  QTest::keyClicks(box, "D023N");
  QTest::keyClick(box, Qt::Key_Return);
  QCOMPARE(grid->OpenEditor(), nullptr);
  QCOMPARE(grid->TextMatrix(4, 1), QString("D023N"));
  QCOMPARE(grid->currentRow(), 4);
  QTest::keyRelease(grid, Qt::Key_Return);
  // Backspace opens it empty; typing opens it with the key typed.
  QTest::keyClick(grid, Qt::Key_Backspace);
  box = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(box != nullptr);
  QCOMPARE(box->currentText(), QString());
  QTest::keyClick(box, Qt::Key_Escape);
  QCOMPARE(grid->TextMatrix(4, 1), QString("D023N"));
  QTest::keyClick(grid, '7');
  box = qobject_cast<QComboBox*>(grid->OpenEditor());
  QVERIFY(box != nullptr);
  QCOMPARE(box->currentText(), QString("7"));
  QTest::keyClick(box, Qt::Key_Escape);

  // The test frequencies: Enter edits too, but not a transmit cell without receive frequency.
  CTestFreqView freqs(*services);
  ShowActive(&freqs);
  DeleteTestEntries(services->ctx.image, 14, 14);
  freqs.Refresh();
  CMSFlexGrid* fg = freqs.Grid();
  fg->setFocus();
  fg->setCurrentCell(3, 2);
  QTest::keyClick(fg, Qt::Key_Return);
  auto* edit = qobject_cast<QLineEdit*>(fg->OpenEditor());
  QVERIFY(edit != nullptr);
  QCOMPARE(edit->text(), fg->TextMatrix(3, 2));
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyRelease(fg, Qt::Key_Return);
  fg->setCurrentCell(14, 2);
  QTest::keyClick(fg, Qt::Key_Return);
  QCoreApplication::processEvents();
  QCOMPARE(fg->OpenEditor(), nullptr);
  QCOMPARE(fg->currentRow(), 14);
  QCOMPARE(fg->currentColumn(), 2);
}

void GridEditorsTest::contextMenuOnlyWhereTheEditorHasOne() {
  CQtDqtTableView tones(*services);
  CKeyView keys(*services);
  CTestFreqView freqs(*services);
  // The entries carry their keys as shortcuts, not in the label a screen reader speaks.
  const QStringList rowsMenu{WithoutShortcut(services->ctx.Tr(msg::kMenuCopy)),
                             WithoutShortcut(services->ctx.Tr(msg::kMenuPaste)),
                             WithoutShortcut(services->ctx.Tr(msg::kMenuDelete))};
  const std::pair<CTableView*, QStringList> cases[] = {{&tones, {}}, {&keys, {}}, {&freqs, rowsMenu}};
  for (const auto& [view, entries] : cases) {
    ShowActive(view);
    CMSFlexGrid* grid = view->Grid();
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    for (auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
      const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
      QContextMenuEvent event(reason, at, grid->viewport()->mapToGlobal(at));
      QApplication::sendEvent(grid->viewport(), &event);
      QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QStringList shown;
      if (menu != nullptr) {
        for (QAction* a : menu->actions())
          if (!a->isSeparator()) shown << a->text();
        menu->close();
      }
      QCOMPARE(shown, entries);
    }
  }
}

void GridEditorsTest::choosingAFirstFunctionResetsTheSecond() {
  CKeyView view(*services);
  ShowActive(&view);
  CMSFlexGrid* grid = view.Grid();
  QCOMPARE(grid->rowCount(), 1);
  QCOMPARE(grid->columnCount(), 4);
  QCOMPARE(grid->TextMatrix(0, 0), services->ctx.Tr(msg::kPfKeyHeading));
  if (!view.HoldBox()->isChecked()) QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(view.HoldBox()->isChecked());
  QVERIFY(KeyHoldChecked(services->ctx.image));

  // A short press that leaves the held press free, a held-press function and a hold time
  // of their own, then a new short press.
  QVERIFY(Choose(grid, 0, 1, services->ctx.Tr(msg::kKeyFunctionLamp)));
  const QStringList second = OfferedIn(grid, 0, 2);
  QVERIFY(second.contains(services->ctx.Tr(msg::kKeyFunctionKeyLock)));      // held press only
  QVERIFY(!second.contains(services->ctx.Tr(msg::kKeyFunctionSquelchOff)));  // short press only
  const QString held = services->ctx.Tr(msg::kKeyFunctionMonitor);
  QVERIFY(Choose(grid, 0, 2, held));
  QCOMPARE(grid->TextMatrix(0, 2), held);
  QVERIFY(TypeInto(grid, 0, 3, "2.5"));
  QCOMPARE(grid->TextMatrix(0, 3), QString("2.5"));

  const QString shortPress = services->ctx.Tr(msg::kKeyFunctionVox);
  QVERIFY(Choose(grid, 0, 1, shortPress));
  QCOMPARE(grid->TextMatrix(0, 1), shortPress);
  QCOMPARE(grid->TextMatrix(0, 2), services->ctx.Tr(msg::kKeyFunctionNone));
  QCOMPARE(grid->TextMatrix(0, 3), QString("1.0"));

  // A momentary short press leaves nothing for the held press.
  QVERIFY(Choose(grid, 0, 1, services->ctx.Tr(msg::kKeyFunctionSquelchOff)));
  grid->setCurrentCell(0, 2);
  QVERIFY(!grid->EditCurrent(false));
  QVERIFY(test::Paints(&view));
  test::SaveShot(&view, "grid_key_assignment.png");
}

void GridEditorsTest::holdTimeIsClampedToItsLimits_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("below the minimum") << "0.04"
                                     << "0.1";
  QTest::newRow("above the maximum") << "7"
                                     << "5.0";
  QTest::newRow("inside") << "3.2"
                          << "3.2";
}

void GridEditorsTest::holdTimeIsClampedToItsLimits() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  CKeyView view(*services);
  ShowActive(&view);
  if (!view.HoldBox()->isChecked()) QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(TypeInto(view.Grid(), 0, 3, typed));
  QCOMPARE(view.Grid()->TextMatrix(0, 3), shown);
}

void GridEditorsTest::upAndDownSpinTheHoldTimeRound() {
  CKeyView view(*services);
  ShowActive(&view);
  if (!view.HoldBox()->isChecked()) QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  CMSFlexGrid* grid = view.Grid();
  QVERIFY(TypeInto(grid, 0, 3, "4.9"));
  grid->setCurrentCell(0, 3);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(grid->TextMatrix(0, 3), QString("5.0"));
  QTest::keyClick(grid, Qt::Key_Up);
  QCOMPARE(grid->TextMatrix(0, 3), QString("0.1"));
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(grid->TextMatrix(0, 3), QString("5.0"));
  // Read-only while Hold is unchecked: the keys change nothing.
  QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  grid->setCurrentCell(0, 3);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Down);
  QCOMPARE(grid->TextMatrix(0, 3), QString("5.0"));
}

void GridEditorsTest::uncheckingHoldMakesTheHeldPressReadOnly() {
  CKeyView view(*services);
  ShowActive(&view);
  if (!view.HoldBox()->isChecked()) QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  const auto before = services->ctx.image.Area(area::Key);
  const std::vector<std::uint8_t> functions(before.begin(), before.begin() + 2);
  QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(!KeyHoldChecked(services->ctx.image));
  view.Grid()->setCurrentCell(0, 2);
  QVERIFY(!view.Grid()->EditCurrent(false));
  view.Grid()->setCurrentCell(0, 3);
  QVERIFY(!view.Grid()->EditCurrent(false));
  const auto after = services->ctx.image.Area(area::Key);
  QCOMPARE(std::vector<std::uint8_t>(after.begin(), after.begin() + 2), functions);
}

namespace {

// The darkest grey of a part of a cell as the grid draws it: its text, or its arrow.
int Darkest(const QImage& image, const QRect& r) {
  int darkest = 255;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

}  // namespace

void GridEditorsTest::readOnlyCellsLookDisabledAndListCellsShowTheirArrow() {
  CKeyView view(*services);
  ShowActive(&view);
  CMSFlexGrid* grid = view.Grid();
  // What a cell shows apart from its borders: the text part and the right end, where a
  // list's arrow is.
  const auto look = [grid](int column) {
    grid->setCurrentIndex(QModelIndex());
    grid->clearSelection();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(grid->model()->index(0, column)).adjusted(2, 2, -3, -3);
    const int arrowWidth = grid->ListArrowWidth() - 2;
    return std::pair{Darkest(image, cell.adjusted(0, 0, -arrowWidth - 4, 0)),
                     Darkest(image, QRect(cell.right() - arrowWidth, cell.top(), arrowWidth, cell.height()))};
  };
  if (view.HoldBox()->isChecked()) QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(!KeyHoldChecked(services->ctx.image));
  const auto [shortText, shortArrow] = look(1);  // a list that can be edited
  const auto [heldText, heldArrow] = look(2);    // a list made read-only by Hold
  const auto [timeText, timeArrow] = look(3);    // a number made read-only by Hold
  QVERIFY2(shortText < 100 && shortArrow < 100, qPrintable(QString("%1 %2").arg(shortText).arg(shortArrow)));
  // Read-only: greyed text, and no arrow to open a list that does not open.
  QVERIFY2(heldText > shortText + 60 && timeText > shortText + 60,
           qPrintable(QString("%1 %2").arg(heldText).arg(timeText)));
  QVERIFY2(heldArrow > 180 && timeArrow > 180, qPrintable(QString("%1 %2").arg(heldArrow).arg(timeArrow)));

  QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(KeyHoldChecked(services->ctx.image));
  QVERIFY(Choose(grid, 0, 1, services->ctx.Tr(msg::kKeyFunctionLamp)));  // leaves the held press free
  const auto [heldTextOn, heldArrowOn] = look(2);
  const auto [timeTextOn, timeArrowOn] = look(3);
  QVERIFY2(heldTextOn < 100 && heldArrowOn < 100, qPrintable(QString("%1 %2").arg(heldTextOn).arg(heldArrowOn)));
  QVERIFY2(timeTextOn < 100, qPrintable(QString::number(timeTextOn)));
  QVERIFY2(timeArrowOn > 180, qPrintable(QString::number(timeArrowOn)));  // typed, not chosen: no arrow
}

void GridEditorsTest::keyEditorEnterActsAsTabAndTheHelpFollowsTheFocus() {
  struct StatusServices : test::TestServices {
    void ShowStatusMessage(const QString& text) override { status = text; }
    QString status;
  } statusServices;
  CKeyView view(statusServices);
  ShowActive(&view);
  if (view.HoldBox()->isChecked()) QTest::mouseClick(view.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(!KeyHoldChecked(statusServices.ctx.image));
  const auto tr = [&](int m) { return statusServices.ctx.Tr(m); };
  view.HoldBox()->setFocus();
  QCOMPARE(statusServices.status, tr(msg::kHintSecondFunction));
  QTest::keyClick(view.HoldBox(), Qt::Key_Return);
  QCOMPARE(QApplication::focusWidget(), view.ScanSelectorBox());
  QCOMPARE(statusServices.status, tr(msg::kHintSelectorScan));
  QVERIFY(!KeyHoldChecked(statusServices.ctx.image));  // Enter moved on, it did not toggle
  QTest::keyClick(view.ScanSelectorBox(), Qt::Key_Return);
  CMSFlexGrid* grid = view.Grid();
  QCOMPARE(QApplication::focusWidget(), grid);
  grid->setCurrentCell(0, 1);
  QCOMPARE(statusServices.status, tr(msg::kHintShortPress));
  // With Hold off the short press is the row's last editable cell: Enter leaves the grid.
  QTest::keyClick(grid, Qt::Key_Return);
  QWidget* close = view.findChild<QPushButton*>(QStringLiteral("closeButton"));
  QCOMPARE(QApplication::focusWidget(), close);
  QCOMPARE(statusServices.status, tr(msg::kHintKeyAssignment));
  statusServices.status.clear();
  QTest::keyClick(close, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), view.findChild<QPushButton*>(QStringLiteral("helpButton")));
  QCOMPARE(statusServices.status, tr(msg::kHintKeyAssignment));
}

void GridEditorsTest::tabPassesOverReadOnlyCells() {
  // Key grid: with Hold off, the held press and its time are read-only, so Tab from the
  // first function leaves the grid. With Hold on the time is editable, but the held press
  // stays read-only beside a momentary call (the new data set's first function): Tab goes
  // to the time.
  CKeyView keys(*services);
  ShowActive(&keys);
  if (keys.HoldBox()->isChecked()) QTest::mouseClick(keys.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  keys.Grid()->setFocus();
  keys.Grid()->setCurrentCell(0, 1);
  QTest::keyClick(keys.Grid(), Qt::Key_Tab);
  QCOMPARE(keys.Grid()->currentColumn(), 1);
  QVERIFY(!keys.Grid()->hasFocus());
  QTest::mouseClick(keys.HoldBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(KeyHoldChecked(services->ctx.image));
  keys.Grid()->setFocus();
  keys.Grid()->setCurrentCell(0, 1);
  QTest::keyClick(keys.Grid(), Qt::Key_Tab);
  QCOMPARE(keys.Grid()->currentColumn(), 3);

  // Channel grid: an empty row takes only a frequency, so Tab goes from it to the next row,
  // and Shift+Tab back from there.
  CChInfoView channels(*services);
  QCOMPARE(DeleteChannelRows(services->ctx.image, 4, 4), 1);
  channels.Refresh();
  ShowActive(&channels);
  channels.Grid()->setFocus();
  channels.Grid()->setCurrentCell(4, 1);
  QTest::keyClick(channels.Grid(), Qt::Key_Tab);
  QCOMPARE(std::make_pair(channels.Grid()->currentRow(), channels.Grid()->currentColumn()), std::make_pair(5, 1));
  QTest::keyClick(channels.Grid(), Qt::Key_Backtab, Qt::ShiftModifier);
  QCOMPARE(std::make_pair(channels.Grid()->currentRow(), channels.Grid()->currentColumn()), std::make_pair(4, 1));
}

void GridEditorsTest::checkingScanSelectorRemovesTheScanFunctionAndRefreshesTheOthers() {
  CKeyView view(*services);
  services->onRefresh = [&] { view.Refresh(); };
  ShowActive(&view);
  if (view.ScanSelectorBox()->isChecked()) QTest::mouseClick(view.ScanSelectorBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(!KeyScanSelectorChecked(services->ctx.image));
  const QString scan = services->ctx.Tr(msg::kKeyFunctionScan);
  QVERIFY(Choose(view.Grid(), 0, 1, scan));
  QVERIFY(KeyHasFunction(services->ctx.image, key_function::kScan));

  const int refreshes = services->refreshes;
  QTest::mouseClick(view.ScanSelectorBox(), Qt::LeftButton, {}, QPoint(5, 5));
  QVERIFY(KeyScanSelectorChecked(services->ctx.image));
  QVERIFY(!KeyHasFunction(services->ctx.image, key_function::kScan));
  QCOMPARE(view.Grid()->TextMatrix(0, 1), services->ctx.Tr(msg::kKeyFunctionNone));
  // The scan and channel editors read the image again.
  QVERIFY(services->refreshes > refreshes);
  // Scan is no longer offered while the knob scans.
  QVERIFY(!OfferedIn(view.Grid(), 0, 1).contains(scan));
}

void GridEditorsTest::keyPictureFollowsTheModel() {
  CKeyImageView picture(*services);
  ShowActive(&picture);
  QCOMPARE(picture.Picture(), KeyPictureFor(services->ctx.image));
  QCOMPARE(picture.Picture(), 2);  // a new data set is of the UHF model
  QVERIFY(test::Paints(&picture));
  test::SaveShot(&picture, "grid_key_image.png");
  // Three different pictures.
  QVERIFY(DrawKeyRadio(0) != DrawKeyRadio(1));
  QVERIFY(DrawKeyRadio(1) != DrawKeyRadio(2));
}

void GridEditorsTest::f1AndHelpOpenEachGridEditorsTopic() {
  CChInfoView channels(*services);
  CKeyView keys(*services);
  CQtDqtTableView tones(*services);
  CTestFreqView tests(*services);
  // F1 then the Help button; in the QT/DQT table F1 is the status-bar help only.
  const std::pair<CTableView*, std::vector<int>> cases[] = {
      {&channels, {msg::kHelpChannelTopic, msg::kHelpChannelTopic}},
      {&keys, {msg::kHelpKeyAssignmentTopic, msg::kHelpKeyAssignmentTopic}},
      {&tones, {msg::kHelpToneTableTopic}},
      {&tests, {msg::kHelpTestFrequencyTopic, msg::kHelpTestFrequencyTopic}}};
  for (const auto& [view, topics] : cases) {
    services->helpTopics.clear();
    ShowActive(view);
    view->Grid()->setFocus();
    QTest::keyClick(view->Grid(), Qt::Key_F1);
    view->findChild<QPushButton*>("helpButton")->click();
    QCOMPARE(services->helpTopics, topics);
  }
}

QTEST_MAIN(GridEditorsTest)
#include "grid_editors_test.moc"
