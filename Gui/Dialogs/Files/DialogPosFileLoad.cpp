#include "Dialogs/Files/DialogPosFileLoad.h"

#include "Dialogs/TitleBar.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(247, 123);

} // namespace

DialogPosFileLoad::DialogPosFileLoad(QWidget* parent, int)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogPosFileLoad"));
    setWindowTitle(tr("Load Pose"));
    resize(kInitialSize);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    label = new QLabel(tr("Do you want to load Pose file, too?"), this);
    label->setObjectName(QStringLiteral("label"));
    layout->addWidget(label);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* groupLayout = new QVBoxLayout(groupBox);
    groupLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    ui_Load_Pos_same_Avatar = new QRadioButton(tr("For the same Avatar"), groupBox);
    ui_Load_Pos_same_Avatar->setObjectName(QStringLiteral("ui_Load_Pos_same_Avatar"));
    ui_Load_Pos_different_size_Avatar = new QRadioButton(tr("For the different size Avatar"), groupBox);
    ui_Load_Pos_different_size_Avatar->setObjectName(QStringLiteral("ui_Load_Pos_different_size_Avatar"));
    groupLayout->addWidget(ui_Load_Pos_same_Avatar);
    groupLayout->addWidget(ui_Load_Pos_different_size_Avatar);
    layout->addWidget(groupBox);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttonBox);
    m_ButtonGroup = new QButtonGroup(this);
    m_ButtonGroup->addButton(ui_Load_Pos_same_Avatar, 0);
    m_ButtonGroup->addButton(ui_Load_Pos_different_size_Avatar, 1);
    ui_Load_Pos_different_size_Avatar->setChecked(true);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    groupBox->hide();
    resize(minimumSizeHint());
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

DialogPosFileLoad::~DialogPosFileLoad() = default;
