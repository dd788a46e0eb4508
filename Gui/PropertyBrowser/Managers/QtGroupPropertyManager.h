// Headings without a value: the groups and sub-groups of the panels.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

class QtGroupPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtGroupPropertyManager(QObject* parent = nullptr)
        : QtAbstractPropertyManager(parent)
    {
    }

protected:
    bool hasValue(const QtProperty*) const override { return false; }
    void createValueRecord(QtProperty*) override { }
};
