#include "editors/chinfo_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/commands.h"
#include "lang/format.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/encoding.h"
#include "model/layout.h"

namespace qrt {
namespace {

constexpr int kRows = static_cast<int>(kChannelCount);
// Grid columns: headings, widths and the column codes of the channel operations.
constexpr int kHeadings[] = {10301001, 10305001, 10305002, 10305003, 10305004, 10305005};
constexpr int kWidths[] = {40, 120, 90, 180, 110, 90};
constexpr int kFirstCode = kChNumber;  // column c has code c + 2
constexpr int kMenuTexts[] = {10004001, 10004002, 10004003, 10004004, 10004005};
constexpr int kFiller = 10000002;
constexpr int kCloseText = 10002003;
constexpr int kHelpText = 10002004;
constexpr int kTitle = 10305000;
// The longest text the frequency cell shows or its list offers: "(nn) " and a frequency of
// three digits, a point and five digits.
constexpr int kFrequencyTextMax = 14;

int CodeOf(int column) { return column + kFirstCode; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList ToList(const std::vector<std::string>& v) {
  QStringList out;
  for (const auto& s : v) out << Q(s);
  return out;
}

std::string MHz(double value) { return QString::number(value, 'f', 5).toStdString(); }

// A frequency the user can type as it is: the first fixed channel inside the band, else
// the band's lower limit.
std::string BandExample(const RadioImage& image) {
  for (const std::string& entry : FixedChannelChoices(image)) {
    const std::size_t space = entry.find(' ');
    if (space == std::string::npos) continue;
    std::string text = entry.substr(space + 1);
    std::string shown = text;
    if (CheckFrequency(text, image.band) == 1) return shown;
  }
  return MHz(image.band.min);
}

}  // namespace

ChannelRowBuffer& CChInfoView::RowBuffer() {
  static ChannelRowBuffer buffer;
  return buffer;
}

CChInfoView::CChInfoView(MainServices& services, QWidget* parent)
    : QWidget(parent), services_(services), prompt_(services, this) {
  setObjectName(QStringLiteral("channelInformation"));
  setWindowTitle(Ctx().Tr(kTitle));
  const QString filler = Ctx().Tr(kFiller);

  // The zone controls: one zone only, so they show the filler text and take no input.
  zoneNumber_ = new QSpinBox(this);
  zoneNumber_->setRange(1, 1);
  zoneNumber_->setSpecialValueText(filler);
  zoneType_ = new QComboBox(this);
  zoneType_->addItem(filler);
  zoneUp_ = new QPushButton(filler, this);
  zoneDown_ = new QPushButton(filler, this);
  channelEdit_ = new QPushButton(filler, this);
  for (QWidget* w : std::initializer_list<QWidget*>{zoneNumber_, zoneType_, zoneUp_, zoneDown_, channelEdit_}) {
    w->setEnabled(false);
    w->setFocusPolicy(Qt::NoFocus);
  }

  grid_ = new CMSFlexGrid(this);
  grid_->setObjectName(QStringLiteral("channelGrid"));
  grid_->SetClient(this);
  ApplyGridFont();
  QStringList headings;
  QList<int> widths;
  for (int h : kHeadings) headings << Ctx().Tr(h);
  for (int w : kWidths) widths << w;
  grid_->Setup(kRows, headings, widths);
  grid_->SetWrap(true);
  QStringList menu;
  for (int m : kMenuTexts) menu << Ctx().Tr(m);
  grid_->SetMenu(CMSFlexGrid::MenuKind::RowsAndClip, menu);
  grid_->SetPasteEnabled(!RowBuffer().Empty());
  connect(grid_, &CMSFlexGrid::CopyRequested, this, &CChInfoView::Copy);
  connect(grid_, &CMSFlexGrid::PasteRequested, this, &CChInfoView::Paste);
  connect(grid_, &CMSFlexGrid::DeleteRequested, this, &CChInfoView::Delete);

  UpdateGridMinimum();

  close_ = new QPushButton(Ctx().Tr(kCloseText), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  help_ = new QPushButton(Ctx().Tr(kHelpText), this);
  help_->setObjectName(QStringLiteral("helpButton"));
  for (QPushButton* b : {close_, help_}) b->setAutoDefault(false);
  connect(close_, &QPushButton::clicked, this, [this] {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
        frame->close();
        return;
      }
    }
    close();
  });
  connect(help_, &QPushButton::clicked, this, [this] { services_.ShowHelp(kChannelHelpTopic); });

  auto* top = new QHBoxLayout;
  top->addWidget(zoneNumber_);
  top->addWidget(zoneType_, 1);
  top->addWidget(zoneUp_);
  top->addWidget(zoneDown_);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(channelEdit_);
  bottom->addStretch(1);
  bottom->addWidget(close_);
  bottom->addWidget(help_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(grid_, 1);
  layout->addLayout(bottom);

  setFocusProxy(grid_);
  Refresh();
  grid_->setCurrentCell(0, 1);
}

void CChInfoView::ApplyGridFont() {
  // The language file sets the grid's text size, so that its texts fit the columns.
  if (Ctx().header.gridFontSize <= 0) return;
  QFont font = grid_->font();
  font.setPointSizeF(Ctx().header.gridFontSize);
  grid_->setFont(font);
}

void CChInfoView::UpdateGridMinimum() {
  // All 16 rows and the six columns visible without scrolling, in the fonts and style the
  // grid has now.
  grid_->ensurePolished();
  grid_->horizontalHeader()->ensurePolished();
  const int rowHeight = std::max(grid_->fontMetrics().height() + 8, QComboBox().sizeHint().height());
  grid_->verticalHeader()->setDefaultSectionSize(rowHeight);
  int width = 2 * grid_->frameWidth();
  for (int w : kWidths) width += w;
  const int height = 2 * grid_->frameWidth() + grid_->horizontalHeader()->sizeHint().height() + kRows * rowHeight;
  grid_->setMinimumSize(width, height);
}

void CChInfoView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (sized_) return;
  sized_ = true;
  // The frame takes the editor's size once the editor shows in its final fonts.
  UpdateGridMinimum();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
  }
}

void CChInfoView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    ApplyGridFont();
    UpdateGridMinimum();
  }
}

QSize CChInfoView::sizeHint() const { return QWidget::sizeHint().expandedTo(minimumSizeHint()); }

void CChInfoView::Refresh() {
  grid_->SetRedraw(false);
  for (int row = 0; row < kRows; ++row) FillRow(row);
  grid_->SetRedraw(true);
}

void CChInfoView::FillRow(int row) {
  std::string text;
  for (int column = 0; column < grid_->columnCount(); ++column) {
    GetChannelText(Ctx().image, row, CodeOf(column), Ctx().texts, text);
    grid_->SetTextMatrix(row, column, Q(text));
  }
}

bool CChInfoView::CommitPendingEdit() { return grid_->CommitPendingEdit(); }

QStringList CChInfoView::Choices(int code) const { return ToList(OptionChoices(Ctx().image, code, Ctx().texts)); }

CellEditorSetup CChInfoView::EditorFor(int row, int column) {
  CellEditorSetup setup;
  const int code = CodeOf(column);
  if (code == kChRxFrequency) {
    // A frequency is typed (digits and the decimal point) or taken from the fixed channels.
    setup.kind = CellEditorSetup::Kind::EditList;
    setup.filter = CharFilter::Digits;
    setup.decimal = true;
    setup.maxLength = kFrequencyTextMax;
    setup.choices = Choices(code);
    return setup;
  }
  // The other values belong to a channel: an empty row takes only a frequency.
  if (code < kChTone || code > kChVox || !ChannelExists(Ctx().image, row)) return setup;
  setup.kind = CellEditorSetup::Kind::List;
  setup.choices = Choices(code);
  return setup;
}

bool CChInfoView::CommitCell(int row, int column, const QString& text, int) {
  RadioImage& image = Ctx().image;
  const bool existed = ChannelExists(image, row);
  int message = 0;
  const int status = SetChannelValue(image, row, CodeOf(column), text.toStdString(), Ctx().texts, &message);
  if (status == kNoChannel) {
    // The channel went away under the editor (another window): nothing to store.
    FillRow(row);
    return true;
  }
  if (status != kStored && CodeOf(column) == kChRxFrequency) {
    // The core's text for a frequency says the value was stored, which a cell that keeps
    // its old value contradicts; this one says what the band takes and how to get out.
    const std::string why =
        FormatText(Ctx().texts.Text(msg::kFrequencyRefused),
                   {text.toStdString(), MHz(image.band.min), MHz(image.band.max), BandExample(image)});
    prompt_.Show(ErrorBox(Ctx().texts, msg::kFrequencyRefused, why));
    return false;
  }
  if (status != kStored) {
    prompt_.Show(ErrorBox(Ctx().texts, message != 0 ? message : msg::kValueRefused));
    return false;
  }
  FillRow(row);
  AfterRowsChanged(existed != ChannelExists(image, row));
  return true;
}

void CChInfoView::AfterRowsChanged(bool channelsChanged) {
  services_.DataChanged();
  // A channel created or deleted changes what other editors offer (scan channels).
  if (channelsChanged) services_.RefreshAllEditors();
}

void CChInfoView::Copy() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = grid_->SelectedRows();
  if (first < 0) return;
  CopyChannelRows(Ctx().image, first, last, RowBuffer());
  grid_->SetPasteEnabled(!RowBuffer().Empty());
}

void CChInfoView::Paste() {
  if (!CommitPendingEdit() || RowBuffer().Empty()) return;
  const auto [first, last] = grid_->SelectedRows();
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
  grid_->clearSelection();
  grid_->setCurrentCell(first, std::max(grid_->currentColumn(), 1));
  grid_->setRangeSelected(QTableWidgetSelectionRange(first, 0, end, grid_->columnCount() - 1), true);
}

void CChInfoView::Delete() {
  if (!CommitPendingEdit()) return;
  const auto [first, last] = grid_->SelectedRows();
  if (first < 0) return;
  if (DeleteChannelRows(Ctx().image, first, last) == 0) return;
  Refresh();
  AfterRowsChanged(true);
}

void CChInfoView::ToClip(bool withTitle) {
  if (!CommitPendingEdit()) return;
  grid_->ToClip(withTitle);
}

bool CChInfoView::GridHasFocus() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == grid_ || grid_->isAncestorOf(focus));
}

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

void CChInfoView::closeEvent(QCloseEvent* event) {
  // A refused value keeps the window open so the user can correct it or press Escape.
  if (!CommitPendingEdit()) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void CChInfoView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    services_.ShowHelp(kChannelHelpTopic);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qrt
