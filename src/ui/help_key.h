#pragma once
// F1 in a dialog does what its Help button does, whichever control has the focus, and
// nothing while the button is off (a dialog talking to the radio).
class QAbstractButton;
class QWidget;

namespace qrt {

void BindHelpKey(QWidget* dialog, QAbstractButton* help);

}  // namespace qrt
