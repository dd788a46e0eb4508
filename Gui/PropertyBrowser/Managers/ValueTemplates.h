// The value operations that the typed managers share: storing a value
// clamped to a range, moving one or both borders of a range, and storing a
// plain value. Each is given the manager, its value table and the manager's
// valueChanged signal; the table maps a property to a record with the
// fields val, minVal and maxVal (the range operations) or to the value
// itself (StoreSimpleValue).
#pragma once

#include "PropertyBrowser/Core/QtProperty.h"

#include <utility>

namespace PropertyValues {

// A field of the property's record, or the fallback for a property the
// manager does not hold.
template <class Table, class Record, class Field>
Field FieldOf(const Table& table, const QtProperty* property, Field Record::*field, Field fallback)
{
    const auto found = table.constFind(property);
    return found == table.cend() ? fallback : found.value().*field;
}

// setSingleStep of the range managers: a negative step becomes 0; a change
// is announced alone.
template <class Manager, class Table, class Value>
void ChangeSingleStep(
    Manager* manager, Table& table, void (Manager::*stepChanged)(QtProperty*, Value), QtProperty* property, Value step)
{
    const auto found = table.find(property);
    if (found == table.end())
        return;
    if (step < 0)
        step = 0;
    if (found.value().singleStep == step)
        return;
    found.value().singleStep = step;
    Q_EMIT(manager->*stepChanged)(property, step);
}

template <class Record, class Value> void ApplyMinimum(Record& record, Value minimum)
{
    record.minVal = minimum;
    if (record.maxVal < minimum)
        record.maxVal = minimum;
    if (record.val < minimum)
        record.val = minimum;
}

template <class Record, class Value> void ApplyMaximum(Record& record, Value maximum)
{
    record.maxVal = maximum;
    if (record.minVal > maximum)
        record.minVal = maximum;
    if (record.val > maximum)
        record.val = maximum;
}

// The value bounded by the record's range; a value that no comparison orders
// (NaN) ends at the minimum.
template <class Record, class Value> Value Bounded(const Record& record, Value value)
{
    Value result = value;
    if (record.maxVal < result)
        result = record.maxVal;
    if (!(record.minVal < result))
        result = record.minVal;
    return result;
}

// setValue of the range managers: propertyChanged, then valueChanged unless
// blocked; nothing when the value does not change once bounded.
template <class Manager, class Table, class Value>
void StoreClampedValue(Manager* manager, Table& table, void (Manager::*valueChanged)(QtProperty*, Value),
    QtProperty* property, Value value, bool blockValueChanged)
{
    const auto found = table.find(property);
    if (found == table.end())
        return;
    auto& record = found.value();
    if (record.val == value)
        return;
    const Value previous = record.val;
    record.val = Bounded(record, value);
    if (record.val == previous)
        return;
    const Value stored = record.val;
    Q_EMIT manager->propertyChanged(property);
    if (!blockValueChanged)
        Q_EMIT(manager->*valueChanged)(property, stored);
}

// Announces a range change and, when the value moved, the value change;
// never blocked.
template <class Manager, class Record, class Value>
void AnnounceRange(Manager* manager, void (Manager::*rangeChanged)(QtProperty*, Value, Value),
    void (Manager::*valueChanged)(QtProperty*, Value), QtProperty* property, const Record& record, Value previous)
{
    const Value minimum = record.minVal;
    const Value maximum = record.maxVal;
    const Value value = record.val;
    Q_EMIT(manager->*rangeChanged)(property, minimum, maximum);
    if (value != previous) {
        Q_EMIT manager->propertyChanged(property);
        Q_EMIT(manager->*valueChanged)(property, value);
    }
}

template <class Manager, class Table, class Value>
void ChangeOneBorder(Manager* manager, Table& table, void (Manager::*rangeChanged)(QtProperty*, Value, Value),
    void (Manager::*valueChanged)(QtProperty*, Value), QtProperty* property, Value border, bool isMinimum)
{
    const auto found = table.find(property);
    if (found == table.end())
        return;
    auto& record = found.value();
    if ((isMinimum ? record.minVal : record.maxVal) == border)
        return;
    const Value previous = record.val;
    if (isMinimum)
        ApplyMinimum(record, border);
    else
        ApplyMaximum(record, border);
    const auto copy = record;
    AnnounceRange(manager, rangeChanged, valueChanged, property, copy, previous);
}

template <class Manager, class Table, class Value>
void ChangeBothBorders(Manager* manager, Table& table, void (Manager::*rangeChanged)(QtProperty*, Value, Value),
    void (Manager::*valueChanged)(QtProperty*, Value), QtProperty* property, Value minimum, Value maximum)
{
    const auto found = table.find(property);
    if (found == table.end())
        return;
    if (maximum < minimum)
        std::swap(minimum, maximum);
    auto& record = found.value();
    if (record.minVal == minimum && record.maxVal == maximum)
        return;
    const Value previous = record.val;
    ApplyMinimum(record, minimum);
    ApplyMaximum(record, maximum);
    const auto copy = record;
    AnnounceRange(manager, rangeChanged, valueChanged, property, copy, previous);
}

// setValue of the switch: both signals when the value changes.
template <class Manager, class Table, class Value>
void StoreSimpleValue(Manager* manager, Table& table, void (Manager::*valueChanged)(QtProperty*, Value),
    QtProperty* property, Value value)
{
    const auto found = table.find(property);
    if (found == table.end())
        return;
    if (found.value() == value)
        return;
    found.value() = value;
    Q_EMIT manager->propertyChanged(property);
    Q_EMIT(manager->*valueChanged)(property, value);
}

} // namespace PropertyValues
