#include "Dialogs/DialogGraphicOption.h"

#include "Common/SettingsStore.h"
#include "Dialogs/TitleBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char* const kArea = "Graphic Option";
constexpr int kWidth = 360;
constexpr int kHeight = 217;
// The first start's antialiasing choice: 4 samples.
constexpr int kFirstStartSamples = 2;

struct Choice {
    const char* name;
    const char* text;
};

// In the order of their ids.
const Choice kChoices[DialogGraphicOption::kSampleChoices]
    = {{"OffButton", QT_TRANSLATE_NOOP("DialogGraphicOption", "Off")},
        {"XTwoButton", QT_TRANSLATE_NOOP("DialogGraphicOption", "X2")},
        {"XFourButton", QT_TRANSLATE_NOOP("DialogGraphicOption", "X4")},
        {"XEightButton", QT_TRANSLATE_NOOP("DialogGraphicOption", "X8")},
        {"XSixTeenButton", QT_TRANSLATE_NOOP("DialogGraphicOption", "X16")},
        {"XThirtyTwoButton", QT_TRANSLATE_NOOP("DialogGraphicOption", "X32")}};

} // namespace

QGroupBox* BuildAntialiasingBox(QWidget* parent, QButtonGroup& group, AntialiasingButtons& buttons)
{
    auto* box = new QGroupBox(DialogGraphicOption::tr("Antialiasing"), parent);
    box->setObjectName(QStringLiteral("AntiAliasing"));
    auto* row = new QHBoxLayout(box);
    for (int id = 0; id < DialogGraphicOption::kSampleChoices; ++id) {
        auto* button = new QRadioButton(DialogGraphicOption::tr(kChoices[id].text), box);
        button->setObjectName(QLatin1String(kChoices[id].name));
        row->addWidget(button);
        group.addButton(button, id);
        buttons[static_cast<std::size_t>(id)] = button;
    }
    buttons.back()->setChecked(true);
    return box;
}

DialogGraphicOption::DialogGraphicOption()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("DialogGraphicOption"));
    setWindowTitle(tr("Graphic Option"));
    resize(kWidth, kHeight);
    setSizeGripEnabled(true);
    setStyleSheet(QString());
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ViewShadow = new QCheckBox(tr("Show Shadow"), this);
    ViewShadow->setObjectName(QStringLiteral("ViewShadow"));
    ViewShadow->setChecked(true);
    verticalLayout->addWidget(ViewShadow);
    UseShader = new QCheckBox(tr("Use Shader"), this);
    UseShader->setObjectName(QStringLiteral("UseShader"));
    UseShader->setChecked(true);
    verticalLayout->addWidget(UseShader);
    m_ButtonGroup = new QButtonGroup(this);
    AntialiasingButtons buttons;
    AntiAliasing = BuildAntialiasingBox(this, *m_ButtonGroup, buttons);
    OffButton = buttons[0];
    XTwoButton = buttons[1];
    XFourButton = buttons[2];
    XEightButton = buttons[3];
    XSixTeenButton = buttons[4];
    XThirtyTwoButton = buttons[5];
    verticalLayout->addWidget(AntiAliasing);
    TurnOffOption = new QCheckBox(tr("Don't show again"), this);
    TurnOffOption->setObjectName(QStringLiteral("TurnOffOption"));
    verticalLayout->addWidget(TurnOffOption);
    auto* buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("hboxLayout"));
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonRow->addWidget(buttonBox);
    verticalLayout->addLayout(buttonRow);

    m_ButtonGroup->button(m_Samples)->setChecked(true);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &DialogGraphicOption::WriteSettings);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DialogGraphicOption::~DialogGraphicOption() = default;

void DialogGraphicOption::ShowValues()
{
    ViewShadow->setChecked(m_ViewShadow);
    UseShader->setChecked(m_UseShader);
    TurnOffOption->setChecked(m_TurnOffOption);
    if (QAbstractButton* button = m_ButtonGroup->button(m_Samples))
        button->setChecked(true);
}

void DialogGraphicOption::WriteSettings()
{
    m_ViewShadow = ViewShadow->isChecked();
    m_UseShader = UseShader->isChecked();
    m_Samples = qMax(0, m_ButtonGroup->checkedId());
    Tandrel::SettingsArea settings(kArea);
    settings.setValue(QStringLiteral("registryVersion"), kRegistryVersion);
    settings.setValue(QStringLiteral("viewShadow"), m_ViewShadow);
    settings.setValue(QStringLiteral("useShader"), m_UseShader);
    settings.setValue(QStringLiteral("samples"), m_Samples);
    settings.setValue(QStringLiteral("turnOffOption"), TurnOffOption->isChecked());
}

void ReadGraphicOptionSettings(DialogGraphicOption& dialog)
{
    Tandrel::SettingsArea settings(kArea);
    const int version = settings.value(QStringLiteral("registryVersion"), 0).toInt();
    if (version > DialogGraphicOption::kRegistryVersion)
        return;
    if (version == DialogGraphicOption::kRegistryVersion) {
        dialog.m_ViewShadow = settings.value(QStringLiteral("viewShadow"), false).toBool();
        dialog.m_UseShader = settings.value(QStringLiteral("useShader"), false).toBool();
        dialog.m_TurnOffOption = settings.value(QStringLiteral("turnOffOption"), false).toBool();
        dialog.m_Samples = settings.value(QStringLiteral("samples"), 0).toInt();
        if (dialog.m_Samples < 0 || dialog.m_Samples >= DialogGraphicOption::kSampleChoices)
            dialog.m_Samples = 0;
    } else {
        dialog.m_ViewShadow = true;
        dialog.m_UseShader = true;
        dialog.m_TurnOffOption = false;
        dialog.m_Samples = kFirstStartSamples;
    }
    dialog.ShowValues();
}
