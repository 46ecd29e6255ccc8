/*
 * Makes F1 anywhere in the dialog's window click its Help button, but only while that button still
 * exists and is enabled and visible.
 */
#include "ui/help_key.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace qrt {

void BindHelpKey(QWidget* dialog, QAbstractButton* help) {
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, help, [button = QPointer<QAbstractButton>(help)] {
    if (button && button->isEnabled() && button->isVisible()) button->click();
  });
}

}  // namespace qrt
