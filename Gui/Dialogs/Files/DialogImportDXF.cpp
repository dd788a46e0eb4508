/*
 * Collects the scale, line swap and point count settings for an outline import. Choosing a unit
 * writes a preset percentage into the scale field, which the user may then overwrite, and
 * accepting turns the field's final content into the scale factor. The swap flag follows its check
 * box on each click, while the point count stays in its spin box.
 */
#include "Dialogs/Files/DialogImportDXF.h"

#include "Dialogs/TitleBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace {

const QSize kInitialSize(348, 305);
constexpr double kMinScalePercent = 1.0;
constexpr double kMaxScalePercent = 10000.0;
constexpr double kDefaultScalePercent = 100.0;
constexpr float kPercent = 0.01f;
// Millimetres per file unit by unit id; a metre file is capped by the
// field's range.
constexpr std::array<float, 4> kMillimetresPerUnit {25.4f, 1.0f, 10.0f, 100.0f};

} // namespace

DialogImportDXF::DialogImportDXF(const QString& path, QWidget* parent)
    : QDialog(parent)
    , m_FilePath(path)
{
    setObjectName(QStringLiteral("ImportDXF"));
    setWindowTitle(tr("Import DXF"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);

    auto* scaleGroup = new QGroupBox(tr("Scale"), this);
    scaleGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto* scaleLayout = new QVBoxLayout(scaleGroup);
    auto* unitGroupBox = new QGroupBox(tr("Unit in file to import"), scaleGroup);
    unitGroupBox->setObjectName(QStringLiteral("groupBox"));
    auto* unitLayout = new QVBoxLayout(unitGroupBox);
    m_UnitGroup = new QButtonGroup(this);
    // The id given here is the index into kMillimetresPerUnit that OnSelectScale uses, so the
    // buttons and the table must keep the same order. The lambda captures by reference and is used
    // only inside the constructor.
    const auto makeUnit = [&](const char* name, const QString& text, int id) {
        auto* button = new QRadioButton(text, unitGroupBox);
        button->setObjectName(QLatin1String(name));
        button->setMinimumSize(51, 16);
        unitLayout->addWidget(button);
        m_UnitGroup->addButton(button, id);
        return button;
    };
    ui_InchSelection = makeUnit("ui_InchSelection", tr("inch"), 0);
    ui_MmSelection = makeUnit("ui_MmSelection", tr("mm"), 1);
    ui_CmSelection = makeUnit("ui_CmSelection", tr("cm"), 2);
    ui_MSelection = makeUnit("ui_MSelection", tr("m"), 3);
    scaleLayout->addWidget(unitGroupBox);
    auto* valueRow = new QHBoxLayout;
    ui_ScaleValue = new QDoubleSpinBox(scaleGroup);
    ui_ScaleValue->setObjectName(QStringLiteral("ui_ScaleValue"));
    ui_ScaleValue->setMinimumWidth(80);
    ui_ScaleValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui_ScaleValue->setDecimals(2);
    ui_ScaleValue->setRange(kMinScalePercent, kMaxScalePercent);
    ui_ScaleValue->setValue(kDefaultScalePercent);
    valueRow->addWidget(ui_ScaleValue);
    valueRow->addWidget(new QLabel(QStringLiteral("%"), scaleGroup));
    valueRow->addStretch();
    scaleLayout->addLayout(valueRow);
    grid->addWidget(scaleGroup, 0, 0);

    auto* optionGroup = new QGroupBox(tr("Option"), this);
    optionGroup->setObjectName(QStringLiteral("groupBox_3"));
    auto* optionLayout = new QVBoxLayout(optionGroup);
    ui_changeLine = new QCheckBox(tr("Swap cutting line and sewing line"), optionGroup);
    ui_changeLine->setObjectName(QStringLiteral("ui_changeLine"));
    optionLayout->addWidget(ui_changeLine);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(tr("Curve point count control"), optionGroup));
    // This value has no member of its own and is not copied on OK, so it has to be read from the
    // spin box while the dialog still exists.
    doubleSpinBoxPointCountControl = new QDoubleSpinBox(optionGroup);
    doubleSpinBoxPointCountControl->setObjectName(QStringLiteral("doubleSpinBoxPointCountControl"));
    doubleSpinBoxPointCountControl->setDecimals(2);
    doubleSpinBoxPointCountControl->setRange(0.01, 10.0);
    doubleSpinBoxPointCountControl->setSingleStep(0.1);
    doubleSpinBoxPointCountControl->setValue(5.0);
    countRow->addWidget(doubleSpinBoxPointCountControl);
    countRow->addStretch();
    optionLayout->addLayout(countRow);
    grid->addWidget(optionGroup, 1, 0);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    // Matches the 100 percent already in the field and the initial factor of 1. The call emits no
    // clicked signal, so it would not run OnSelectScale in any case.
    ui_MmSelection->setChecked(true);
    m_TitleBar = Tandrel::InstallTitleBar(this);

    // Bound to the override, which has to store the factor before the base class closes the
    // dialog.
    connect(buttonBox, &QDialogButtonBox::accepted, this, &DialogImportDXF::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QAbstractButton* button : m_UnitGroup->buttons())
        connect(button, &QAbstractButton::clicked, this, &DialogImportDXF::OnSelectScale);
    connect(ui_changeLine, &QCheckBox::clicked, this, &DialogImportDXF::OnSwapOutLine);
    connect(ui_ScaleValue, &QDoubleSpinBox::valueChanged, this, &DialogImportDXF::OnChangeScale);
}

DialogImportDXF::~DialogImportDXF() = default;

void DialogImportDXF::accept()
{
    // The field is the one source of the factor; a unit only presets it.
    m_ScaleFactor = static_cast<float>(ui_ScaleValue->value()) * kPercent;
    QDialog::accept();
}

void DialogImportDXF::OnSelectScale()
{
    const int id = m_UnitGroup->checkedId();
    // checkedId() returns -1 when no button is checked; the field and the factor then keep their
    // values.
    if (id < 0 || id >= static_cast<int>(kMillimetresPerUnit.size()))
        return;
    m_ScaleFactor = kMillimetresPerUnit[static_cast<std::size_t>(id)];
    // The field holds percent with two decimals, so inch shows 2540.00 and centimetre 1000.00.
    // Both are inside the field's range, so accept() gets the same factor back.
    ui_ScaleValue->setValue(m_ScaleFactor * 100.0);
}

void DialogImportDXF::OnChangeScale()
{
}

void DialogImportDXF::OnSwapOutLine()
{
    // Updated on the click rather than on OK, so the flag also keeps a changed state after Cancel.
    m_SwapLines = ui_changeLine->isChecked();
}
