#include "AvatarDialogs/DialogAvatarSizingLoader.h"

#include "Dialogs/TitleBar.h"

#include <QVBoxLayout>

DialogAvatarSizingLoader::DialogAvatarSizingLoader(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogAvatarSizingLoader"));
    setWindowTitle(tr("Avatar Size Loader"));
    new QVBoxLayout(this);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    hide();
}

DialogAvatarSizingLoader::~DialogAvatarSizingLoader() = default;
