#include "Dialogs/Program/DialogPreference.h"

#include "Dialogs/TitleBar.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const QSize kInitialSize(712, 519);

} // namespace

DialogPreference::DialogPreference(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogPreference"));
    setWindowTitle(tr("Preference"));
    resize(kInitialSize);
    setSizeGripEnabled(true);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("gridLayout_3"));
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    CloseButton = new QPushButton(tr("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    layout->addWidget(CloseButton, 0, 1);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

DialogPreference::~DialogPreference() = default;
