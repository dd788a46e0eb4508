// Switch properties, shown as "On" or "Off" beside the style's check box.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QMap>

class QtBoolPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtBoolPropertyManager(QObject* parent = nullptr);
    ~QtBoolPropertyManager() override;

    bool value(const QtProperty* property) const;

public Q_SLOTS:
    void setValue(QtProperty* property, bool val);

Q_SIGNALS:
    void valueChanged(QtProperty* property, bool val);

protected:
    QString valueText(const QtProperty* property) const override;
    // The style's check box, drawn once per state for the whole run.
    QIcon valueIcon(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    QMap<const QtProperty*, bool> m_Values;
};
