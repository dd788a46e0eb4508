#include "Dialogs/Files/DialogPacFileSave.h"

#include "Dialogs/TitleBar.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(377, 127);

} // namespace

DialogPacFileSave::DialogPacFileSave(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogPacFileSave"));
    setWindowTitle(tr("Save Option"));
    resize(kInitialSize);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_ButtonGroup = new QButtonGroup(this);
    const auto makeChoice = [&](const char* name, const QString& text, int id) {
        auto* button = new QRadioButton(text, group);
        button->setObjectName(QLatin1String(name));
        groupLayout->addWidget(button);
        m_ButtonGroup->addButton(button, id);
        return button;
    };
    ui_Save_Pac = makeChoice("ui_Save_Pac", tr("Pac file only"), 0);
    ui_Save_Pac_Texture = makeChoice("ui_Save_Pac_Texture", tr("Pac file with a folder containing texture images"), 1);
    ui_Save_Pac_Texture_For_Zip
        = makeChoice("ui_Save_Pac_Texture_For_Zip", tr("ZPac (zipped file including Pac file and texture images)"), 2);
    layout->addWidget(group);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    ui_Save_Pac->setChecked(true);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DialogPacFileSave::~DialogPacFileSave() = default;
