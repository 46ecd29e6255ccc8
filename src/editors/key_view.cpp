#include "editors/key_view.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/commands.h"
#include "app/pictures.h"
#include "model/key_assignment.h"
#include "model/model_info.h"

namespace qrt {
namespace {

constexpr int kFunctionHeading = 10000001;
constexpr int kRowLabel = 10307104;
constexpr int kViewHelp = 14030001;
constexpr int kHelpTopic = 16000003;
constexpr int kImageTitle = 10307000;
// "0.04" and "5.0" both fit; the core clamps to the limits.
constexpr int kHoldTimeTextMax = 4;

const FormItem* Switch(int index) {
  int seen = 0;
  for (const FormItem& item : KeyPage().items) {
    if (item.kind != ItemKind::kCheck) continue;
    if (seen++ == index) return &item;
  }
  return nullptr;
}

}  // namespace

CKeyView::CKeyView(MainServices& services, QWidget* parent)
    : CTableView(services, KeyTable(),
                 {"keyAssignment", kFunctionHeading, 60, {210, 210, 170}, kViewHelp, kRowLabel, kHelpTopic}, parent) {
  setWindowTitle(Ctx().Tr(KeyPage().titleMessage));
  const FormItem* holdItem = Switch(0);
  const FormItem* scanItem = Switch(1);
  hold_ = new QCheckBox(Ctx().Tr(holdItem->labelMessage), this);
  hold_->setObjectName(QStringLiteral("hold"));
  scanSelector_ = new QCheckBox(Ctx().Tr(scanItem->labelMessage), this);
  scanSelector_->setObjectName(QStringLiteral("scanSelector"));
  connect(hold_, &QCheckBox::clicked, this, [this, holdItem](bool on) { SwitchClicked(hold_, *holdItem, on); });
  connect(scanSelector_, &QCheckBox::clicked, this,
          [this, scanItem](bool on) { SwitchClicked(scanSelector_, *scanItem, on); });
  Grid()->installEventFilter(this);
  hold_->installEventFilter(this);
  scanSelector_->installEventFilter(this);
  TopArea()->addWidget(hold_);
  TopArea()->addWidget(scanSelector_);
  setTabOrder(hold_, scanSelector_);
  setTabOrder(scanSelector_, Grid());
  CKeyView::Refresh();
  // The picture of the radio opens beside the editor, which stays the window worked in.
  services_.PostCommand(cmd::kKeyImage);
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea()) {
          frame->mdiArea()->setActiveSubWindow(frame);
          Grid()->setFocus();
        }
      },
      Qt::QueuedConnection);
}

void CKeyView::Refresh() {
  CTableView::Refresh();
  if (hold_ == nullptr) return;  // still being built
  hold_->setChecked(StoredValue(Ctx().image, *Switch(0)) != 0);
  scanSelector_->setChecked(StoredValue(Ctx().image, *Switch(1)) != 0);
}

void CKeyView::SwitchClicked(QCheckBox* box, const FormItem& item, bool checked) {
  if (!CommitPendingEdit()) {
    box->setChecked(!checked);
    return;
  }
  if (SetChecked(Ctx().image, item, checked) != kItemStored) {
    Refresh();
    return;
  }
  services_.DataChanged();
  if (item.afterChange != nullptr) {
    // The switch changed data of other editors too (the scan settings, the functions the
    // channel editor offers): every editor reads the image again, this one included.
    services_.RefreshAllEditors();
  }
  Refresh();
}

bool CKeyView::eventFilter(QObject* watched, QEvent* event) {
  // Each switch's own help line while it has the focus.
  if (event->type() == QEvent::FocusIn && (watched == hold_ || watched == scanSelector_)) {
    services_.ShowStatusMessage(Ctx().Tr(Switch(watched == hold_ ? 0 : 1)->helpMessage));
  }
  // The grid has one row, so Up and Down on the hold time are its spin button: a step of
  // 0.1 s, round from one limit to the other.
  if (watched == Grid() && event->type() == QEvent::KeyPress && !Grid()->OpenEditor() &&
      Grid()->currentColumn() == kKeyHoldTime) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const std::string shown = Grid()->TextMatrix(0, kKeyHoldTime).toStdString();
      if (SpinKeyHoldTime(Ctx().image, shown, key == Qt::Key_Up ? 1 : -1) == 0) {
        Refresh();
        services_.DataChanged();
      }
      return true;
    }
  }
  return CTableView::eventFilter(watched, event);
}

void CKeyView::AdjustEditor(const TableColumn& column, CellEditorSetup& setup) const {
  if (column.choices != nullptr) return;
  setup.filter = CharFilter::Digits;
  setup.decimal = true;
  setup.maxLength = kHoldTimeTextMax;
}

int KeyPictureFor(const RadioImage& image) {
  const ModelRecord record = image.Model();
  if (!IsKnownModel(record)) return 0;
  return BandKind(record) == 0 ? 1 : BandKind(record) == 1 ? 2 : 0;
}

CKeyImageView::CKeyImageView(MainServices& services, QWidget* parent) : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("keyImage"));
  setWindowTitle(services_.Context().Tr(kImageTitle));
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("picture"));
  label_->setAlignment(Qt::AlignCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label_);
  Refresh();
}

void CKeyImageView::Refresh() {
  const int picture = KeyPictureFor(services_.Context().image);
  if (picture == picture_) return;
  picture_ = picture;
  // The installed picture, else the drawing it was made from.
  QPixmap pixmap(QString::fromStdString(services_.Context().resourceDir) + KeyPictureFile(picture));
  if (pixmap.isNull()) pixmap = QPixmap::fromImage(DrawKeyRadio(picture));
  label_->setPixmap(pixmap);
}

}  // namespace qrt
