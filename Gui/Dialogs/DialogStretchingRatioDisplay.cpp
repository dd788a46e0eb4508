#include "Dialogs/DialogStretchingRatioDisplay.h"

#include "Dialogs/TitleBar.h"

#include <QVBoxLayout>

DialogStretchingRatioDisplay::DialogStretchingRatioDisplay(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogStretchingRatioDisplay"));
    setWindowTitle(tr("Stress/Strain Map Preference"));
    new QVBoxLayout(this);
    m_TitleBar = Tandrel::InstallTitleBar(this);
    hide();
}

DialogStretchingRatioDisplay::~DialogStretchingRatioDisplay() = default;
