// Choice properties: an index into a list of names (-1 for no choice), with
// an optional icon per index.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QIcon>
#include <QMap>
#include <QStringList>

class QtEnumPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtEnumPropertyManager(QObject* parent = nullptr);
    ~QtEnumPropertyManager() override;

    // -1 for a property of another manager.
    int value(const QtProperty* property) const;
    QStringList enumNames(const QtProperty* property) const;
    QMap<int, QIcon> enumIcons(const QtProperty* property) const;

public Q_SLOTS:
    // An index at or beyond the number of names is refused; a negative one
    // becomes -1.
    void setValue(QtProperty* property, int val, bool bSignalBlocked = false);
    // The index becomes 0, or -1 for an empty list; valueChanged goes out
    // even when the index stays.
    void setEnumNames(QtProperty* property, const QStringList& names);
    // Stored and announced even when equal to the stored map.
    void setEnumIcons(QtProperty* property, const QMap<int, QIcon>& icons);

Q_SIGNALS:
    void valueChanged(QtProperty* property, int val);
    void enumNamesChanged(QtProperty* property, const QStringList& names);
    void enumIconsChanged(QtProperty* property, const QMap<int, QIcon>& icons);

protected:
    QString valueText(const QtProperty* property) const override;
    QIcon valueIcon(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    struct Record {
        int val = -1;
        QStringList enumNames;
        QMap<int, QIcon> enumIcons;
    };
    QMap<const QtProperty*, Record> m_Values;
};
