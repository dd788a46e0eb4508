// Small helpers of the dialogs that build their forms in code: a widget
// given its form's object name as it is made.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace Tandrel {

template <typename Widget> Widget* Named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    return Named(widget, QString::fromLatin1(name));
}

// A combo box of the parent with its items, the first current.
inline QComboBox* NamedCombo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

} // namespace Tandrel
