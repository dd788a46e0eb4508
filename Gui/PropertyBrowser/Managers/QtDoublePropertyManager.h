// Real-number properties with a range, a single step and a number of
// decimals (0 to 13) for their text. Values outside the range are clamped;
// the blocking form of setValue stores and repaints but does not emit
// valueChanged.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QMap>

class QtDoublePropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtDoublePropertyManager(QObject* parent = nullptr);
    ~QtDoublePropertyManager() override;

    // 0 for a property of another manager.
    double value(const QtProperty* property) const;
    double minimum(const QtProperty* property) const;
    double maximum(const QtProperty* property) const;
    double singleStep(const QtProperty* property) const;
    int decimals(const QtProperty* property) const;

public Q_SLOTS:
    void setValue(QtProperty* property, double val, bool bSignalBlock = false);
    void setMinimum(QtProperty* property, double minVal);
    void setMaximum(QtProperty* property, double maxVal);
    void setRange(QtProperty* property, double minVal, double maxVal);
    void setSingleStep(QtProperty* property, double step);
    void setDecimals(QtProperty* property, int prec);

Q_SIGNALS:
    void valueChanged(QtProperty* property, double val);
    void rangeChanged(QtProperty* property, double minVal, double maxVal);
    void singleStepChanged(QtProperty* property, double step);
    void decimalsChanged(QtProperty* property, int prec);

protected:
    // Fixed-point with exactly the property's decimals.
    QString valueText(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    struct Record {
        double val = 0.0;
        double minVal = -2147483647.0;
        double maxVal = 2147483647.0;
        double singleStep = 1.0;
        int decimals = 2;
    };
    QMap<const QtProperty*, Record> m_Values;
};
