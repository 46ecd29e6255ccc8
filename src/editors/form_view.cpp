#include "editors/form_view.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

#include "editors/editor_buttons.h"
#include "lang/msg_buttons.h"
#include "lang/msg_common.h"
#include "ui/qt_text.h"

namespace qrt {
namespace {

// The radio stores one byte per character and shows plain ASCII: a character it cannot
// show becomes "?" as it is typed or pasted, so the field shows what the radio will.
class AsciiLineValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*pos*/) const override {
    for (QChar& c : input)
      if (c.unicode() < 0x20 || c.unicode() > 0x7E) c = QLatin1Char('?');
    return Acceptable;
  }
};

constexpr int kColumnsPerBlock = 3;  // label, value, the editor's own widgets

bool IsEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

bool IsCtrlTab(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier);
}

// An editable list opens as every other list of the program does: the style's popup for a
// list, with rows of the same height and the current entry highlighted, rather than the
// plain, tight list view that styles give a combo box one can type in.
class ListPopupStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ComboBox_Popup)
      if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
        QStyleOptionComboBox asList = *combo;
        asList.editable = false;
        return QProxyStyle::styleHint(hint, &asList, widget, returned);
      }
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// One for all forms; a widget does not own its style, so it lives as long as the program.
QStyle* ListStyle() {
  static QPointer<ListPopupStyle> style;
  if (style.isNull()) {
    style = new ListPopupStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

void SelectionField::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = false;
  option.frame = true;
  option.currentText = text();
  option.subControls = QStyle::SC_All;
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

FormSpinBox::FormSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void FormSpinBox::stepBy(int steps) {
  if (steps != 0 && onStep) onStep(steps > 0 ? 1 : -1);
}

void FormSpinBox::SetText(const QString& text) { lineEdit()->setText(text); }
void FormSpinBox::SelectAll() { lineEdit()->selectAll(); }

CFormView::CFormView(MainServices& services, const FormPage& page, const FormViewSetup& setup, QWidget* parent)
    : QWidget(parent), services_(services), prompt_(services, this), page_(page), setup_(setup) {
  setObjectName(QString::fromLatin1(setup.objectName));
  setWindowTitle(Ctx().Tr(page.titleMessage));

  rows_.resize(page.items.size());
  buttonHandlers_.resize(page.items.size());
  grid_ = new QGridLayout;
  const std::size_t split = setup.firstColumnRows > 0 ? static_cast<std::size_t>(setup.firstColumnRows) : rows_.size();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const bool first = i < split;
    BuildRow(i, grid_, static_cast<int>(first ? i : i - split), first ? 0 : kColumnsPerBlock + 1);
  }
  if (split < rows_.size()) grid_->setColumnMinimumWidth(kColumnsPerBlock, 24);
  grid_->setRowStretch(grid_->rowCount(), 1);

  // The shared list is made last and takes no Tab stop: it is reached only through the
  // selection row it lies over.
  sharedList_ = new QComboBox(this);
  sharedList_->setObjectName(QStringLiteral("sharedList"));
  sharedList_->setFocusPolicy(Qt::ClickFocus);
  sharedList_->hide();
  sharedList_->installEventFilter(this);
  // A change of the entry however it is made (mouse, keys, an assistive technology) is a
  // choice; refilling the list blocks the signal.
  connect(sharedList_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (sharedRow_ < 0 || index < 0) return;
    const std::size_t row = static_cast<std::size_t>(sharedRow_);
    const FormItem& item = page_.items[row];
    const int value = sharedList_->itemData(index).toInt();
    for (std::size_t o = 0; o < item.options.size(); ++o)
      if (item.options[o].value == value) {
        AfterEdit(row, ChooseOption(Ctx().image, item, o));
        return;
      }
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid_);
  if (!setup_.buttons) {
    layout->setContentsMargins(0, 0, 0, 0);
    Refresh();
    return;
  }
  const EditorButtons buttons = MakeEditorButtons(this, Ctx().Tr(msg::kButtonClose), Ctx().Tr(msg::kButtonHelp),
                                                  [this] { services_.ShowHelp(setup_.helpTopic); });
  close_ = buttons.close;
  help_ = buttons.help;
  layout->addStretch(1);
  layout->addLayout(buttons.row);

  Refresh();
}

void CFormView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (sized_) return;
  sized_ = true;
  // The frame takes the form's size once the form shows in its final fonts.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
    frame->resize(frame->size().expandedTo(frame->sizeHint()));
}

QString CFormView::OptionText(const ItemOption& option) const {
  return option.textMessage != 0 ? Ctx().Tr(option.textMessage) : QString::fromUtf8(option.text ? option.text : "");
}

void CFormView::BuildRow(std::size_t index, QGridLayout* grid, int line, int column) {
  const FormItem& item = page_.items[index];
  Row& row = rows_[index];
  row.line = line;
  row.column = column;
  const QString label = item.labelMessage != 0 ? Ctx().Tr(item.labelMessage) : QString::fromUtf8(item.label);
  const QString name = QString::fromStdString(KeyOfLabel(item.key ? item.key : item.label));
  auto addLabel = [&] {
    row.label = new QLabel(label, this);
    grid->addWidget(row.label, line, column);
  };
  switch (item.kind) {
    case ItemKind::kStatic:
      row.label = new QLabel(label, this);
      grid->addWidget(row.label, line, column, 1, kColumnsPerBlock);
      break;
    case ItemKind::kGroup: {
      row.label = new QLabel(label, this);
      QFont bold = row.label->font();
      bold.setBold(true);
      row.label->setFont(bold);
      grid->addWidget(row.label, line, column, 1, kColumnsPerBlock);
      break;
    }
    case ItemKind::kSelection: {
      addLabel();
      row.value = new SelectionField(this);
      break;
    }
    case ItemKind::kNumber: {
      addLabel();
      auto* spin = new FormSpinBox(this);
      spin->onStep = [this, index, spin](int direction) {
        const FormItem& it = page_.items[index];
        AfterEdit(index, SpinItem(Ctx().image, it, spin->text().toStdString(), direction));
        spin->SelectAll();
      };
      row.value = spin;
      break;
    }
    case ItemKind::kList:
    case ItemKind::kListOrText: {
      addLabel();
      auto* box = new QComboBox(this);
      box->view()->setAccessibleName(QString(label).remove(QLatin1Char('&')));  // the opened list
      if (item.kind == ItemKind::kListOrText) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setStyle(ListStyle());
        box->lineEdit()->setAccessibleName(QString(label).remove(QLatin1Char('&')));
        if (item.maxLength > 0) {
          box->lineEdit()->setMaxLength(item.maxLength);
          // Once the typing is within the limit, the limit holds again.
          connect(box->lineEdit(), &QLineEdit::textEdited, this, [box, limit = item.maxLength](const QString& text) {
            if (text.size() <= limit) box->lineEdit()->setMaxLength(limit);
          });
        }
        // A choice from the list is stored at once, as in every other list; queued, because
        // storing refills the list the choice came from.
        connect(
            box, &QComboBox::activated, this, [this, index] { CommitRow(index); }, Qt::QueuedConnection);
      } else {
        connect(box, &QComboBox::currentIndexChanged, this, [this, index, box](int choice) {
          if (choice < 0) return;
          const int value = box->itemData(choice).toInt();
          const FormItem& it = page_.items[index];
          for (std::size_t o = 0; o < it.options.size(); ++o)
            if (it.options[o].value == value) {
              AfterEdit(index, ChooseOption(Ctx().image, it, o));
              return;
            }
        });
      }
      row.value = box;
      break;
    }
    case ItemKind::kCheck: {
      auto* check = new QCheckBox(label, this);
      // toggled, not clicked: a screen reader's or the keyboard's toggle changes the data too.
      connect(check, &QCheckBox::toggled, this,
              [this, index](bool checked) { AfterEdit(index, SetChecked(Ctx().image, page_.items[index], checked)); });
      row.value = check;
      grid->addWidget(check, line, column, 1, 2);
      break;
    }
    case ItemKind::kButton: {
      auto* button = new QPushButton(label, this);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, index] {
        if (buttonHandlers_[index]) buttonHandlers_[index]();
      });
      row.value = button;
      grid->addWidget(button, line, column, 1, 2);
      break;
    }
    case ItemKind::kText: {
      addLabel();
      auto* edit = new QLineEdit(this);
      if (item.maxLength > 0) edit->setMaxLength(item.maxLength);
      edit->setValidator(new AsciiLineValidator(edit));
      if (setup_.hasValueFont) edit->setFont(setup_.valueFont);
      // The whole text in view: the radio's line is as long as the field takes.
      if (item.maxLength > 0)
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QString(item.maxLength, QLatin1Char('W'))) + 16);
      row.value = edit;
      break;
    }
    case ItemKind::kGrid: break;  // a grid is an editor of its own
  }
  if (row.value != nullptr) {
    // Room for the longest option or number the rows show.
    if (item.kind != ItemKind::kCheck && item.kind != ItemKind::kButton && item.kind != ItemKind::kText)
      row.value->setMinimumWidth(row.value->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    row.value->setObjectName(name);
    row.value->installEventFilter(this);
    if (row.label != nullptr) row.label->setBuddy(row.value);
    if (item.kind != ItemKind::kCheck && item.kind != ItemKind::kButton) grid->addWidget(row.value, line, column + 1);
  }
}

QWidget* CFormView::ValueWidget(std::size_t row) const {
  if (row >= rows_.size()) return nullptr;
  return rows_[row].value != nullptr ? rows_[row].value : rows_[row].label;
}

QWidget* CFormView::LabelWidget(std::size_t row) const { return row < rows_.size() ? rows_[row].label : nullptr; }

void CFormView::AddRowWidget(std::size_t row, QWidget* widget) {
  if (row >= rows_.size()) return;
  rows_[row].extras.push_back(widget);
  widget->installEventFilter(this);
  // Tab reaches it right after its row's value, not after the window's buttons.
  const std::vector<QWidget*>& extras = rows_[row].extras;
  QWidget* before = extras.size() > 1 ? extras[extras.size() - 2] : ValueWidget(row);
  if (before != nullptr) setTabOrder(before, widget);
  grid_->addWidget(widget, rows_[row].line, rows_[row].column + 2);
  widget->setEnabled(ItemEnabled(Ctx().image, page_.items[row]));
}

void CFormView::SetButtonHandler(std::size_t row, std::function<void()> handler) {
  if (row < buttonHandlers_.size()) buttonHandlers_[row] = std::move(handler);
}

void CFormView::FillList(QComboBox* box, std::size_t index) {
  const FormItem& item = page_.items[index];
  const QString current = ToQString(ItemText(Ctx().image, item, Ctx().texts));
  // A text selected whole (to be typed over) stays selected through the refill.
  QLineEdit* edit = box->lineEdit();
  const bool selected = edit != nullptr && !edit->text().isEmpty() && edit->selectedText() == edit->text();
  const QSignalBlocker block(box);
  box->clear();
  for (const ItemOption& o : OfferedOptions(Ctx().image, item)) box->addItem(OptionText(o), o.value);
  const int match = box->findText(current, Qt::MatchExactly);
  if (box->isEditable()) {
    // The typing limit must not cut a longer shown text (the none text).
    if (item.maxLength > 0) edit->setMaxLength(std::max(item.maxLength, static_cast<int>(current.size())));
    // The stored value is the list's current entry, so the open list shows it highlighted.
    box->setCurrentIndex(match);
    box->setEditText(current);
    if (selected) edit->selectAll();
  } else {
    box->setCurrentIndex(match);
  }
}

void CFormView::RefreshRow(std::size_t index) {
  const FormItem& item = page_.items[index];
  QWidget* w = rows_[index].value;
  if (w == nullptr) return;
  const QString text = ToQString(ItemText(Ctx().image, item, Ctx().texts));
  switch (item.kind) {
    case ItemKind::kSelection:
      static_cast<QLineEdit*>(w)->setText(text);
      if (sharedRow_ == static_cast<int>(index)) FillList(sharedList_, index);
      break;
    case ItemKind::kNumber: static_cast<FormSpinBox*>(w)->SetText(text); break;
    case ItemKind::kList:
    case ItemKind::kListOrText: FillList(static_cast<QComboBox*>(w), index); break;
    case ItemKind::kCheck: {
      auto* check = static_cast<QCheckBox*>(w);
      const QSignalBlocker block(check);
      check->setChecked(StoredValue(Ctx().image, item) != 0);
      break;
    }
    case ItemKind::kText: static_cast<QLineEdit*>(w)->setText(text); break;
    default: break;
  }
}

void CFormView::ApplyEnableRules() {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const bool enabled = ItemEnabled(Ctx().image, page_.items[i]);
    Row& row = rows_[i];
    if (!enabled && sharedRow_ == static_cast<int>(i)) CloseSharedList();
    // A greyed row gives the focus on to the next control (Qt moves it on disabling).
    if (row.label != nullptr) row.label->setEnabled(enabled);
    if (row.value != nullptr) row.value->setEnabled(enabled);
    for (QWidget* w : row.extras) w->setEnabled(enabled);
  }
}

void CFormView::Refresh() {
  for (std::size_t i = 0; i < rows_.size(); ++i) RefreshRow(i);
  ApplyEnableRules();
}

void CFormView::AfterEdit(std::size_t index, StoreResult result) {
  const FormItem& item = page_.items[index];
  // Other rows may follow the change (a cleared switch, a corrected choice), so every row
  // shows the stored data again.
  Refresh();
  // The editor shows the row's own reason only. The other refusals carry get/set's texts
  // about a key and a value, which the fields' own limits (lengths, characters, offered
  // entries) keep the editor from meeting; the old value shows again.
  if (result.code == ModelResult::kRefused && item.refusedMessage != 0 && result.message == item.refusedMessage) {
    prompt_.Show(ErrorBox(Ctx().texts, item.refusedMessage));
    // The value is corrected where it was refused, not in the field the Tab went on to;
    // queued, so that the focus change that committed it is over first.
    QMetaObject::invokeMethod(
        this, [this, field = QPointer<QWidget>(rows_[index].value)] { FocusField(field); }, Qt::QueuedConnection);
    return;
  }
  if (!result.Stored()) return;
  services_.DataChanged();
  // The change reached data that other editors show.
  if (item.afterChange != nullptr) services_.RefreshAllEditors();
  emit Stored(static_cast<int>(index));
}

void CFormView::CommitRow(std::size_t index) {
  const FormItem& item = page_.items[index];
  QWidget* w = rows_[index].value;
  if (w == nullptr || !w->isEnabled()) return;
  QString text;
  switch (item.kind) {
    case ItemKind::kNumber: text = static_cast<FormSpinBox*>(w)->text(); break;
    case ItemKind::kListOrText: text = static_cast<QComboBox*>(w)->currentText(); break;
    case ItemKind::kText: text = static_cast<QLineEdit*>(w)->text(); break;
    default: return;
  }
  // Unchanged text is not typing: a stored value out of range stays as it is.
  if (text == ToQString(ItemText(Ctx().image, item, Ctx().texts))) return;
  const std::string typed = text.toStdString();
  StoreResult result = NotEditable();
  switch (item.kind) {
    case ItemKind::kNumber: result = CommitNumberText(Ctx().image, item, typed); break;
    case ItemKind::kListOrText: result = CommitListText(Ctx().image, item, typed, Ctx().texts); break;
    default: result = CommitText(Ctx().image, item, typed); break;
  }
  AfterEdit(index, result);
}

bool CFormView::CommitEdits() {
  const int row = RowOf(focusWidget());
  if (row >= 0) CommitRow(static_cast<std::size_t>(row));
  return true;
}

int CFormView::RowOf(QObject* widget) const {
  if (widget == nullptr) return -1;
  if (widget == sharedList_) return sharedRow_;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const Row& row = rows_[i];
    if (row.value == widget || row.label == widget) return static_cast<int>(i);
    for (QWidget* w : row.extras)
      if (w == widget) return static_cast<int>(i);
  }
  return -1;
}

void CFormView::FocusField(QWidget* field) {
  if (field == nullptr || !field->isEnabled() || !field->isVisible()) return;
  // The box that refused the value may have left no window active (so Tab and the
  // shortcuts would reach nothing): the editor's window takes the keys back.
  field->activateWindow();
  field->setFocus(Qt::OtherFocusReason);
  if (auto* box = qobject_cast<QComboBox*>(field); box != nullptr && box->lineEdit() != nullptr)
    box->lineEdit()->selectAll();
  else if (auto* spin = qobject_cast<FormSpinBox*>(field))
    spin->SelectAll();
  else if (auto* edit = qobject_cast<QLineEdit*>(field))
    edit->selectAll();
}

void CFormView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The editor window gives the focus to the form itself (opening, activating, coming back
  // from a dialog): the keys belong in a field, the one used last or else the first.
  if (lastField_ != nullptr && lastField_->isEnabled() && lastField_->isVisible()) {
    lastField_->setFocus(Qt::OtherFocusReason);
    return;
  }
  for (const Row& row : rows_)
    if (row.value != nullptr && row.value->isEnabled() && (row.value->focusPolicy() & Qt::TabFocus) != 0) {
      row.value->setFocus(Qt::OtherFocusReason);
      return;
    }
}

void CFormView::keyPressEvent(QKeyEvent* event) {
  // F1 reaches here from whichever field has the focus, as the Help button does.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    services_.ShowHelp(setup_.helpTopic);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CFormView::ShowHelpOf(QObject* widget) {
  const int row = RowOf(widget);
  int message = setup_.otherHelpMessage;
  if (row >= 0 && page_.items[static_cast<std::size_t>(row)].helpMessage != 0)
    message = page_.items[static_cast<std::size_t>(row)].helpMessage;
  services_.ShowStatusMessage(message != 0 ? Ctx().Tr(message) : QString());
}

void CFormView::OpenSharedList(std::size_t index) {
  QWidget* box = rows_[index].value;
  sharedRow_ = static_cast<int>(index);
  FillList(sharedList_, index);
  // A screen reader names the list after the row it stands for, not after its entry.
  if (rows_[index].label != nullptr) {
    sharedList_->setAccessibleName(rows_[index].label->text().remove(QLatin1Char('&')));
    sharedList_->view()->setAccessibleName(sharedList_->accessibleName());
  }
  sharedList_->setGeometry(box->geometry());
  sharedList_->show();
  sharedList_->raise();
  sharedList_->setFocus(Qt::OtherFocusReason);
}

void CFormView::CloseSharedList() {
  if (sharedRow_ < 0) return;
  sharedRow_ = -1;
  sharedList_->hide();
}

bool CFormView::eventFilter(QObject* watched, QEvent* event) {
  const int row = RowOf(watched);
  switch (event->type()) {
    case QEvent::FocusIn: {
      // The focus coming back to its field with the window (after a dialog) leaves what the
      // status bar says now: the dialog's outcome ("saved to ...").
      const bool back =
          static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && watched == awayWithWindow_;
      awayWithWindow_ = nullptr;
      if (!back) ShowHelpOf(watched);
      if (row >= 0 && rows_[static_cast<std::size_t>(row)].value != nullptr)
        lastField_ = rows_[static_cast<std::size_t>(row)].value;
      // The focus coming back from the open list: the choice is on its way, and a refill
      // now would drop the entry it points at.
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
      if (hopping_ || row < 0 || watched == sharedList_) break;
      const FormItem& item = page_.items[static_cast<std::size_t>(row)];
      if (item.kind == ItemKind::kSelection && watched == rows_[static_cast<std::size_t>(row)].value)
        OpenSharedList(static_cast<std::size_t>(row));
      else if (item.kind == ItemKind::kListOrText || item.kind == ItemKind::kList)
        // The offered entries follow the other rows (the programmed channels, the priority).
        FillList(static_cast<QComboBox*>(watched), static_cast<std::size_t>(row));
      break;
    }
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason) awayWithWindow_ = watched;
      if (reason == Qt::PopupFocusReason) break;
      if (sharedList_ && watched == sharedList_) {
        if (!sharedList_->view()->isVisible()) CloseSharedList();
      } else if (row >= 0 && watched == rows_[static_cast<std::size_t>(row)].value) {
        CommitRow(static_cast<std::size_t>(row));
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsCtrlTab(key)) {
        if (setup_.passCtrlTab) break;
        return true;  // the form has one page: Ctrl+Tab keeps it
      }
      const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
      const bool enter = IsEnter(key) && qobject_cast<QPushButton*>(watched) == nullptr;
      if (watched == sharedList_ && (tab || enter)) {
        // On from the row the list lies over, not from the list's own place.
        QWidget* box = rows_[static_cast<std::size_t>(sharedRow_)].value;
        const bool forward = !(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
        CloseSharedList();
        hopping_ = true;
        box->setFocus(Qt::OtherFocusReason);
        hopping_ = false;
        focusNextPrevChild(enter || forward);
        return true;
      }
      if (enter) {
        focusNextPrevChild(true);
        return true;
      }
      break;
    }
    case QEvent::ShortcutOverride: {
      // Ctrl+Tab belongs to the form's pages before the window's shortcuts.
      auto* key = static_cast<QKeyEvent*>(event);
      if (IsCtrlTab(key) && !setup_.passCtrlTab) {
        event->accept();
        return true;
      }
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace qrt
