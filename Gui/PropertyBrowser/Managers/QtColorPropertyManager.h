// Colour properties, shown as a swatch and "[r, g, b] (a)". A colour has no
// component sub-properties.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QColor>
#include <QMap>

class QtColorPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtColorPropertyManager(QObject* parent = nullptr);
    ~QtColorPropertyManager() override;

    // An invalid colour for a property of another manager.
    QColor value(const QtProperty* property) const;

public Q_SLOTS:
    void setValue(QtProperty* property, const QColor& val, bool bBlockSiganl = false);

Q_SIGNALS:
    void valueChanged(QtProperty* property, const QColor& val);

protected:
    QString valueText(const QtProperty* property) const override;
    QIcon valueIcon(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    QMap<const QtProperty*, QColor> m_Values;
};
