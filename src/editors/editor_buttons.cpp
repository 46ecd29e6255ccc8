/*
 * Creates the Close and Help buttons owned by the editor, with the editor filtering both buttons'
 * events, and puts them right-aligned in a new row that the caller must add to its own layout.
 * Close walks up the parents to the nearest MDI sub-window and closes it, or closes the editor
 * itself when there is none.
 */
#include "editors/editor_buttons.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWidget>

#include "ui/qt_text.h"

namespace qrt {

EditorButtons MakeEditorButtons(QWidget* editor, const QString& closeText, const QString& helpText,
                                std::function<void()> showHelp) {
  EditorButtons b;
  b.close = new QPushButton(closeText, editor);
  b.close->setObjectName(QStringLiteral("closeButton"));
  // Alt+H opens the main window's Help menu; the editor's Help button is F1 and a click.
  b.help = new QPushButton(SpokenLabel(helpText), editor);
  b.help->setObjectName(QStringLiteral("helpButton"));
  for (QPushButton* button : {b.close, b.help}) {
    // Without auto-default, Enter in the editor presses neither button.
    button->setAutoDefault(false);
    button->installEventFilter(editor);
  }
  QObject::connect(b.close, &QPushButton::clicked, editor, [editor] {
    for (QWidget* w = editor->parentWidget(); w != nullptr; w = w->parentWidget()) {
      if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
        frame->close();
        return;
      }
    }
    editor->close();
  });
  QObject::connect(b.help, &QPushButton::clicked, editor, std::move(showHelp));
  b.row = new QHBoxLayout;
  b.row->addStretch(1);
  b.row->addWidget(b.close);
  b.row->addWidget(b.help);
  return b;
}

}  // namespace qrt
