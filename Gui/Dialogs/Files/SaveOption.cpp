#include "Dialogs/Files/SaveOption.h"

#include "Dialogs/TitleBar.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const QSize kInitialSize(198, 129);

} // namespace

SaveOption::SaveOption()
{
    setObjectName(QStringLiteral("SaveOption"));
    setWindowTitle(tr("Animation Save"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout"));
    EntireRegion = new QRadioButton(tr("Entire Region"), group);
    EntireRegion->setObjectName(QStringLiteral("EntireRegion"));
    EntireRegion->setChecked(true);
    PlayRegion = new QRadioButton(tr("Play Region only"), group);
    PlayRegion->setObjectName(QStringLiteral("PlayRegion"));
    grid->addWidget(EntireRegion, 0, 0);
    grid->addWidget(PlayRegion, 1, 0);
    layout->addWidget(group);
    layout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(13, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setMinimumSize(156, 23);
    row->addWidget(buttonBox);
    row->addItem(new QSpacerItem(17, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(row);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

SaveOption::~SaveOption() = default;
