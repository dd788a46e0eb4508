/*
 * Builds small input forms on a grid layout the caller owns. A dialog adds its number rows first
 * and calls FinishInputDialog last, since the button box goes below the rows present at that
 * moment.
 */
#include "Dialogs/InputDialogSupport.h"

#include "Dialogs/TitleBar.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace Tandrel {

QDoubleSpinBox* AddLengthRow(QGridLayout& layout, int row, const QString& label, const char* objectName,
    double minimum, double maximum, double value)
{
    QWidget* parent = layout.parentWidget();
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The range goes in before the value: a new spin box ends at 99.99, so 250 would be clamped to
    // that.
    box->setRange(minimum, maximum);
    box->setValue(value);
    layout.addWidget(new QLabel(label, parent), row, 0);
    layout.addWidget(box, row, 1);
    layout.addWidget(new QLabel(QStringLiteral("mm"), parent), row, 2);
    return box;
}

QDialogButtonBox* FinishInputDialog(QDialog& dialog, QGridLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // With rows 0 and 1 filled, rowCount() is 2, so the box lands in row 2 across the three
    // columns.
    layout.addWidget(buttons, layout.rowCount(), 0, 1, 3);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    InstallTitleBar(&dialog);
    return buttons;
}

} // namespace Tandrel
