#include "AvatarDialogs/DialogAvatarSizingController.h"

#include "Dialogs/TitleBar.h"

#include <QVBoxLayout>

DialogAvatarSizingController::DialogAvatarSizingController(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogAvatarSizingController"));
    setWindowTitle(tr("Avatar Size Editor"));
    new QVBoxLayout(this);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    hide();
}

DialogAvatarSizingController::~DialogAvatarSizingController() = default;
