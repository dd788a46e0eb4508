// What the factories share in moving values between editors and managers:
// pushing a change into an editor with its signals blocked, and the commit
// rule of the number editors when their editing is finished.
#pragma once

#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Core/QtProperty.h"

#include <QObject>
#include <QString>

#include <type_traits>

namespace FactoryEdits {

// Runs the change on the object with its signals blocked, so that it does
// not come back as an edit.
template <class Object, class Change> void Blocked(Object* object, Change&& change)
{
    const bool wasBlocked = object->blockSignals(true);
    change();
    object->blockSignals(wasBlocked);
}

// The commit of a number box when its editing is finished: a value that
// differs from the row's text (at the row's decimals) is written through
// the manager, which clamps and announces it; the unchanged value of a
// highlighted row, confirmed in the focused box, goes to the panels
// directly and clears the highlight. Anything else (the box lost the focus
// with an unchanged value) does nothing. pending keeps the value written.
template <class Manager, class Box, class Value>
void CommitNumberBox(Manager* manager, QtProperty* property, Box* box, Tandrel::PropertyEditHost* host, Value& pending)
{
    if (manager == nullptr || property == nullptr || box == nullptr)
        return;
    const QString text = property->valueText();
    Value shown;
    if constexpr (std::is_integral_v<Value>)
        shown = text.toInt(nullptr, 10);
    else
        shown = text.toDouble();
    const Value value = box->value();
    if (shown != value) {
        pending = value;
        manager->setValue(property, pending);
    } else if (box->hasFocus() && property->m_bHighlight && host != nullptr) {
        host->valueChanged(property, value);
        host->SetPropertyHighlight(property, false);
    }
}

} // namespace FactoryEdits
