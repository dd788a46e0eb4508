// The title a frameless dialog shows: that of the title bar installed as
// the menu bar of its layout.
#pragma once

#include "Dialogs/TitleBar.h"

#include <QDialog>
#include <QLayout>
#include <QString>

namespace TandrelTest {

inline QString TitleOf(const QDialog& dialog)
{
    const auto* bar = dialog.layout() ? dynamic_cast<const Tandrel::TitleBar*>(dialog.layout()->menuBar()) : nullptr;
    return bar ? bar->GetTitle() : QString();
}

} // namespace TandrelTest
