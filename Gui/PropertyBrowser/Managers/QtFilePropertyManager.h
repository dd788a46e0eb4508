// File-path properties: the path is stored and announced on every call,
// also when it equals the stored one, so that choosing the same file again
// reaches the listeners again.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QMap>

class QtFilePropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtFilePropertyManager(QObject* parent = nullptr);
    ~QtFilePropertyManager() override;

    QString value(const QtProperty* property) const;

public Q_SLOTS:
    void setValue(QtProperty* property, const QString& val);

Q_SIGNALS:
    void valueChanged(QtProperty* property, const QString& val);

protected:
    QString valueText(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    QMap<const QtProperty*, QString> m_Values;
};
