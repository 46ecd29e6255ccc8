#pragma once
// The Close and Help buttons every editor window ends with, made in one place so that the
// form editors and the grids close their frame and take their keys alike.
#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qrt {

struct EditorButtons {
  QPushButton* close = nullptr;
  QPushButton* help = nullptr;
  QHBoxLayout* row = nullptr;  // right-aligned, for the owner's layout
};

// Buttons owned by `editor`, which filters their events (F1, Enter and the status-bar help
// follow the focus there). Close closes the MDI frame around the editor, or the editor
// itself outside one.
EditorButtons MakeEditorButtons(QWidget* editor, const QString& closeText, const QString& helpText,
                                std::function<void()> showHelp);

}  // namespace qrt
