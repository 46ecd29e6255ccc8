#include "app/accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include "app/help_window.h"
#include "editors/form_view.h"

namespace qrt {
namespace {

// A selection row's read-only field: a drop-down list opens over it as soon as it has the
// focus, so it is a combo box whose value is the option shown.
class SelectionFieldInterface : public QAccessibleWidget {
 public:
  explicit SelectionFieldInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return static_cast<const QLineEdit*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
};

// Qt names a drop-down list on Linux by its current entry and leaves its label to a
// relation ("Normal", not "Mic Sense"). Here the name is the list's own name or its label
// (the buddy), as for every other field, and the entry is the value.
class NamedComboInterface : public QAccessibleWidget {
 public:
  explicit NamedComboInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}
  QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Entry();
    QString own = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && own.isEmpty()) return Entry();
    return own;
  }
  QString Entry() const {
    return Combo()->isEditable() && Combo()->lineEdit() != nullptr ? Combo()->lineEdit()->text()
                                                                   : Combo()->currentText();
  }
  // The popup's list, then the edit line of an editable list.
  int childCount() const override { return Combo()->isEditable() && Combo()->lineEdit() != nullptr ? 2 : 1; }
  QAccessibleInterface* child(int index) const override {
    if (index == 0) {
      // The opened list speaks as its field, unless it was named already.
      QAbstractItemView* list = Combo()->view();
      const QString own = QAccessibleWidget::text(QAccessible::Name);
      if (list->accessibleName().isEmpty() && !own.isEmpty()) list->setAccessibleName(own);
      return QAccessible::queryAccessibleInterface(list);
    }
    if (index == 1 && childCount() == 2) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (child->object() == Combo()->view()) return 0;
    if (childCount() == 2 && child->object() == Combo()->lineEdit()) return 1;
    return -1;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action != showMenuAction() && action != pressAction()) return;
    if (Combo()->view()->isVisible())
      Combo()->hidePopup();
    else
      Combo()->showPopup();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  if (className == QLatin1String("QComboBox")) return new NamedComboInterface(widget);
  if (className == QLatin1String(SelectionField::staticMetaObject.className()))
    return new SelectionFieldInterface(widget);
  // A window of its own, not a filler inside another.
  if (className == QLatin1String(CHelpWindow::staticMetaObject.className()))
    return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

}  // namespace qrt
