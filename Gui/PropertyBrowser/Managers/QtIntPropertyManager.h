// Whole-number properties with a range and a single step. Values outside the
// range are clamped; the blocking form of setValue stores and repaints but
// does not emit valueChanged.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QMap>

class QtIntPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtIntPropertyManager(QObject* parent = nullptr);
    ~QtIntPropertyManager() override;

    // 0 for a property of another manager.
    int value(const QtProperty* property) const;
    int minimum(const QtProperty* property) const;
    int maximum(const QtProperty* property) const;
    int singleStep(const QtProperty* property) const;

public Q_SLOTS:
    void setValue(QtProperty* property, int val, bool bSignalBlock = false);
    void setMinimum(QtProperty* property, int minVal);
    void setMaximum(QtProperty* property, int maxVal);
    // Reversed borders are swapped.
    void setRange(QtProperty* property, int minVal, int maxVal);
    // A negative step becomes 0.
    void setSingleStep(QtProperty* property, int step);

Q_SIGNALS:
    void valueChanged(QtProperty* property, int val);
    void rangeChanged(QtProperty* property, int minVal, int maxVal);
    void singleStepChanged(QtProperty* property, int step);

protected:
    QString valueText(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    struct Record {
        int val = 0;
        int minVal = -2147483647;
        int maxVal = 2147483647;
        int singleStep = 1;
    };
    QMap<const QtProperty*, Record> m_Values;
};
