/*
 * Builds a form with one check box and OK and Cancel buttons, and mirrors the box into a public
 * flag on each click. OK copies nothing, because the flag is already up to date by then.
 */
#include "Dialogs/Files/DialogExportDxf.h"

#include "Dialogs/TitleBar.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(219, 95);
constexpr int kSpacing = 6;
constexpr int kMargin = 11;

} // namespace

DialogExportDxf::DialogExportDxf(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogExportDxfClass"));
    setWindowTitle(tr("DXF Export"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(kSpacing);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* group = new QGroupBox(tr("Option"), this);
    group->setObjectName(QStringLiteral("groupBox_1"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setSpacing(kSpacing);
    groupLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    ui_swapOutLine = new QCheckBox(tr("Swap cutting line and sewing line"), group);
    ui_swapOutLine->setObjectName(QStringLiteral("ui_swapOutLine"));
    groupLayout->addWidget(ui_swapOutLine);
    layout->addWidget(group);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    m_TitleBar = Tandrel::InstallTitleBar(this);

    // The clicked signal comes from user action, not from setChecked(), so code that presets the
    // box must set m_SwapLines itself.
    connect(ui_swapOutLine, &QCheckBox::clicked, this, &DialogExportDxf::OnSwapOutLine);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DialogExportDxf::~DialogExportDxf() = default;

void DialogExportDxf::OnSwapOutLine()
{
    // The flag changes before the dialog closes and Cancel does not restore it, so the caller must
    // check the dialog's result before using it.
    m_SwapLines = ui_swapOutLine->isChecked();
}
