#include "editors/chinfo_view.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "lang/format.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_editors.h"
#include "lang/msg_help.h"
#include "lang/msg_labels.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "ui/commands.h"

namespace qrt {
namespace {

constexpr int kMenuTexts[] = {msg::kMenuCopy, msg::kMenuPaste, msg::kMenuDelete, msg::kMenuCopyRowsAsText,
                              msg::kMenuCopyRowsWithHeadings};

TableViewLayout ChannelLayout() {
  TableViewLayout layout{"channelInformation", msg::kNumberHeading, 40, {120, 90, 180, 110, 90}, 0};
  layout.helpTopic = msg::kHelpChannelTopic;
  layout.gridName = "channelGrid";
  return layout;
}

}  // namespace

ChannelRowBuffer& CChInfoView::RowBuffer() {
  static ChannelRowBuffer buffer;
  return buffer;
}

CChInfoView::CChInfoView(MainServices& services, QWidget* parent)
    : CTableView(services, ChannelTable(), ChannelLayout(), parent) {
  const QString filler = Ctx().Tr(msg::kEmptyText);

  // The zone controls: one zone only, so they show the filler text and take no input.
  zoneNumber_ = new QSpinBox(this);
  zoneNumber_->setRange(1, 1);
  zoneNumber_->setSpecialValueText(filler);
  zoneType_ = new QComboBox(this);
  zoneType_->addItem(filler);
  zoneUp_ = new QPushButton(filler, this);
  zoneDown_ = new QPushButton(filler, this);
  channelEdit_ = new QPushButton(filler, this);
  zoneNumber_->setAccessibleName(Ctx().Tr(msg::kNameZone));
  zoneType_->setAccessibleName(Ctx().Tr(msg::kNameZoneType));
  zoneUp_->setAccessibleName(Ctx().Tr(msg::kNameZoneUp));
  zoneDown_->setAccessibleName(Ctx().Tr(msg::kNameZoneDown));
  channelEdit_->setAccessibleName(Ctx().Tr(msg::kNameChannelEdit));
  for (QWidget* w : std::initializer_list<QWidget*>{zoneNumber_, zoneType_, zoneUp_, zoneDown_, channelEdit_}) {
    w->setEnabled(false);
    w->setFocusPolicy(Qt::NoFocus);
  }
  // They keep their own sizes at the left however wide the window grows.
  auto* zones = new QHBoxLayout;
  zones->addWidget(zoneNumber_);
  zones->addWidget(zoneType_);
  zones->addWidget(zoneUp_);
  zones->addWidget(zoneDown_);
  zones->addStretch(1);
  TopArea()->addLayout(zones);
  BottomArea()->insertWidget(0, channelEdit_);

  Grid()->SetWrap(true);
  QStringList menu;
  for (int m : kMenuTexts) menu << Ctx().Tr(m);
  Grid()->SetMenu(CMSFlexGrid::MenuKind::kRowsAndClip, menu);
  Grid()->SetPasteEnabled(!RowBuffer().Empty());
  connect(Grid(), &CMSFlexGrid::CopyRequested, this, &CChInfoView::Copy);
  connect(Grid(), &CMSFlexGrid::PasteRequested, this, &CChInfoView::Paste);
  connect(Grid(), &CMSFlexGrid::DeleteRequested, this, &CChInfoView::Delete);
  for (int c = 0; c < Grid()->columnCount(); ++c) baseWidths_ << Grid()->columnWidth(c);
  // The zone list as wide as the frequency and tone columns below it.
  if (baseWidths_.size() > 3) zoneType_->setMinimumWidth(baseWidths_[1] + baseWidths_[2] + baseWidths_[3]);
  Grid()->viewport()->installEventFilter(this);
}

bool CChInfoView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid()->viewport() && event->type() == QEvent::Resize) {
    // A grid wider than its columns (a maximised window) shares the room out among the
    // value columns in proportion to their widths; the number column keeps its own.
    int base = 0;
    for (int c = 1; c < baseWidths_.size(); ++c) base += baseWidths_[c];
    const int room = Grid()->viewport()->width() - (baseWidths_.isEmpty() ? 0 : baseWidths_[0]);
    for (int c = 1; c < baseWidths_.size() && base > 0; ++c)
      Grid()->setColumnWidth(c, room > base ? baseWidths_[c] * room / base : baseWidths_[c]);
  }
  return CTableView::eventFilter(watched, event);
}

StoreResult CChInfoView::Store(int row, const TableColumn& column, const std::string& text) {
  existed_ = ChannelExists(Ctx().image, row);
  // The channel went away under an open editor (another window deleted it): nothing to
  // store, and nothing to complain about.
  if (column.editable != nullptr && !column.editable(Ctx().image, row, column.code)) return Stored();
  return CTableView::Store(row, column, text);
}

void CChInfoView::AfterStore(int row, const TableColumn&) {
  AfterRowsChanged(existed_ != ChannelExists(Ctx().image, row));
}

void CChInfoView::ShowRefused(int row, const TableColumn& column, const std::string& text, int message) {
  if (column.kind != CellKind::kFrequency) {
    CTableView::ShowRefused(row, column, text, message);
    return;
  }
  // The core's text for a frequency says the value was stored, which a cell that keeps
  // its old value contradicts; this one says what the band takes and how to get out.
  const BandHint hint = ReceiveBandHint(Ctx().image);
  const std::string why =
      FormatText(Ctx().texts.Text(msg::kFrequencyRefused), {text, hint.min, hint.max, hint.example});
  prompt_.Show(ErrorBox(Ctx().texts, msg::kFrequencyRefused, why));
}

void CChInfoView::AfterRowsChanged(bool channelsChanged) {
  services_.DataChanged();
  // A channel created or deleted changes what other editors offer (scan channels).
  if (channelsChanged) services_.RefreshAllEditors();
}

void CChInfoView::Copy() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = Grid()->SelectedRows();
  if (first < 0) return;
  CopyChannelRows(Ctx().image, first, last, RowBuffer());
  Grid()->SetPasteEnabled(!RowBuffer().Empty());
}

void CChInfoView::Paste() {
  if (!CommitPendingEdit() || RowBuffer().Empty()) return;
  const auto [first, last] = Grid()->SelectedRows();
  const int count = PasteTargetCount(RowBuffer(), first, last);
  if (count <= 0) return;
  RadioImage& image = Ctx().image;
  const ImageBytes before = image.working;
  const PasteResult result = PasteChannelRows(image, RowBuffer(), first, count);
  Refresh();
  if (image.working != before) AfterRowsChanged(true);
  if (result.refused > 0) {
    prompt_.Show(ErrorBox(Ctx().texts, msg::kPasteOutOfBand,
                          FormatText(Ctx().texts.Text(msg::kPasteOutOfBand), {std::to_string(result.refused)})));
  }
  // The rows written stay selected.
  const int end = first + count - 1;
  Grid()->clearSelection();
  Grid()->setCurrentCell(first, std::max(Grid()->currentColumn(), 1));
  Grid()->setRangeSelected(QTableWidgetSelectionRange(first, 0, end, Grid()->columnCount() - 1), true);
}

void CChInfoView::Delete() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = Grid()->SelectedRows();
  if (first < 0) return;
  if (DeleteChannelRows(Ctx().image, first, last) == 0) return;
  Refresh();
  AfterRowsChanged(true);
}

void CChInfoView::ToClip(bool withTitle) {
  if (!CommitPendingEdit()) return;
  Grid()->ToClip(withTitle);
}

bool CChInfoView::GridHasFocus() const { return Grid()->Holds(QApplication::focusWidget()); }

bool CChInfoView::CommandEnabled(int command) const {
  switch (command) {
    // Copy, Paste and Delete come from keys of the main window too, wherever the focus is
    // in it; they take the grid's rows only while the user works in the grid (in a cell
    // editor the open edit is committed first).
    case cmd::kPaste: return !RowBuffer().Empty() && GridHasFocus();
    case cmd::kCopy:
    case cmd::kDelete: return GridHasFocus();
    case cmd::kToClip:
    case cmd::kToClipTitle:
    // The zone, channel-edit and memory-map keys are taken here as in the family's other
    // channel editors, so they never reach the grid; with one zone they change nothing.
    case cmd::kZoneUp:
    case cmd::kZoneDown:
    case cmd::kChannelEdit:
    case cmd::kMemoryMap:
    case cmd::kShiftF12: return true;
    default: return false;
  }
}

void CChInfoView::RunCommand(int command) {
  if (!CommandEnabled(command)) return;
  switch (command) {
    case cmd::kCopy: Copy(); break;
    case cmd::kPaste: Paste(); break;
    case cmd::kDelete: Delete(); break;
    case cmd::kToClip: ToClip(false); break;
    case cmd::kToClipTitle: ToClip(true); break;
    default: break;  // Zone Up/Down, Channel Edit, memory map: accepted, no action
  }
}

}  // namespace qrt
