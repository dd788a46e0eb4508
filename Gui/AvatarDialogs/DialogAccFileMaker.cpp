#include "AvatarDialogs/DialogAccFileMaker.h"

#include "Dialogs/TitleBar.h"

#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const QSize kInitialSize(264, 185);

} // namespace

DialogAccFileMaker::DialogAccFileMaker(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogAccFileMaker"));
    setWindowTitle(tr("Accessory Map File Maker"));
    resize(kInitialSize);
    auto* layout = new QGridLayout(this);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    layout->addWidget(closeButton, 0, 1);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
}

DialogAccFileMaker::~DialogAccFileMaker() = default;
