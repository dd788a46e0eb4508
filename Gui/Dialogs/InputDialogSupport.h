// The parts the small input dialogs of the pattern window share: their
// number fields ("mm" after each) and the frameless frame with the
// program's title bar and an OK / Cancel button box.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGridLayout;

namespace Tandrel {

// Right-aligned, no up/down buttons; two decimals and a step of 1 unless
// changed.
QDoubleSpinBox* AddLengthRow(QGridLayout& layout, int row, const QString& label, const char* objectName,
    double minimum, double maximum, double value);
// Adds the button box "buttonBox" under the rows (accepted() to accept(),
// rejected() to reject()), then makes the dialog frameless with its title
// bar showing the dialog's window title.
QDialogButtonBox* FinishInputDialog(QDialog& dialog, QGridLayout& layout);

} // namespace Tandrel
