#include "editors/key_view.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QVBoxLayout>

#include "editors/form_view.h"
#include "lang/msg_editors.h"
#include "lang/msg_labels.h"
#include "lang/msg_lang.h"
#include "model/key_assignment.h"
#include "model/model_info.h"
#include "ui/commands.h"
#include "ui/pictures.h"

namespace qrt {
namespace {

// "0.04" and "5.0" both fit; the core clamps to the limits.
constexpr int kHoldTimeTextMax = 4;

// The row of the page's `index`th switch (0 Hold, 1 S-Selector).
std::size_t SwitchRow(int index) {
  int seen = 0;
  const auto& items = KeyPage().items;
  for (std::size_t row = 0; row < items.size(); ++row) {
    if (items[row].kind != ItemKind::kCheck) continue;
    if (seen++ == index) return row;
  }
  return items.size();
}

FormViewSetup SwitchesSetup() {
  FormViewSetup s;
  s.objectName = "keySwitches";
  s.helpTopic = msg::kHelpKeyAssignmentTopic;
  s.otherHelpMessage = msg::kHintKeyAssignment;
  s.passCtrlTab = true;
  s.buttons = false;
  return s;
}

}  // namespace

CKeyView::CKeyView(MainServices& services, QWidget* parent)
    : CTableView(services, KeyTable(),
                 {"keyAssignment",
                  msg::kBlankText,
                  60,
                  {210, 210, 170},
                  msg::kHintKeyAssignment,
                  msg::kPfKeyHeading,
                  msg::kHelpKeyAssignmentTopic},
                 parent) {
  setWindowTitle(Ctx().Tr(KeyPage().titleMessage));
  // The switches are rows of the key page: Enter moves on from them, their help shows, and
  // a change refreshes what depends on it, as in every form.
  Grid()->setAccessibleName(windowTitle());
  switches_ = new CFormView(services, KeyPage(), SwitchesSetup(), this);
  hold_ = qobject_cast<QCheckBox*>(switches_->ValueWidget(SwitchRow(0)));
  scanSelector_ = qobject_cast<QCheckBox*>(switches_->ValueWidget(SwitchRow(1)));
  hold_->setObjectName(QStringLiteral("hold"));
  scanSelector_->setObjectName(QStringLiteral("scanSelector"));
  // Hold decides which cells may be edited.
  connect(switches_, &CFormView::Stored, this, [this] { CTableView::Refresh(); });
  Grid()->installEventFilter(this);
  Grid()->SetEnterKey(CMSFlexGrid::EnterKey::kTab);
  TopArea()->addWidget(switches_);
  setTabOrder(scanSelector_, Grid());
  CKeyView::Refresh();
  // The picture of the radio opens beside the editor, which stays the window worked in; the
  // picture stays in front of it where the two overlap, or it would open out of sight.
  services_.PostCommand(cmd::kKeyImage);
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && frame->mdiArea()) {
          frame->mdiArea()->setActiveSubWindow(frame);
          Grid()->setFocus();
          for (QMdiSubWindow* other : frame->mdiArea()->subWindowList())
            if (qobject_cast<CKeyImageView*>(other->widget()) != nullptr) other->raise();
        }
      },
      Qt::QueuedConnection);
}

void CKeyView::Refresh() {
  CTableView::Refresh();
  if (switches_ != nullptr) switches_->Refresh();  // null while still being built
}

bool CKeyView::eventFilter(QObject* watched, QEvent* event) {
  // The grid has one row, so Up and Down on the hold time are its spin button: a step of
  // 0.1 s, round from one limit to the other.
  if (watched == Grid() && event->type() == QEvent::KeyPress && !Grid()->OpenEditor() &&
      Grid()->currentColumn() == kKeyHoldTime) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      const std::string shown = Grid()->TextMatrix(0, kKeyHoldTime).toStdString();
      if (SpinKeyHoldTime(Ctx().image, shown, key == Qt::Key_Up ? 1 : -1).Stored()) {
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
  setup.filter = CharFilter::kDigits;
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
  setWindowTitle(services_.Context().Tr(msg::kPageKeyAssignment));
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
