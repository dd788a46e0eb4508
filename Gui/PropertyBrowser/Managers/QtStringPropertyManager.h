// Text properties with a pattern: a text that a valid pattern does not match
// as a whole is refused silently. The default pattern accepts every text.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QMap>
#include <QRegularExpression>

class QtStringPropertyManager : public QtAbstractPropertyManager {
    Q_OBJECT

public:
    explicit QtStringPropertyManager(QObject* parent = nullptr);
    ~QtStringPropertyManager() override;

    // Empty for a property of another manager.
    QString value(const QtProperty* property) const;
    // An empty pattern for a property of another manager.
    QRegularExpression regExp(const QtProperty* property) const;

    // The pattern of a new property: anything, whole text.
    static QRegularExpression AcceptEveryText();

public Q_SLOTS:
    void setValue(QtProperty* property, const QString& val, bool bSignalBlock = false);
    // The stored text is not tested against the new pattern.
    void setRegExp(QtProperty* property, const QRegularExpression& regExp);

Q_SIGNALS:
    void valueChanged(QtProperty* property, const QString& val);
    void regExpChanged(QtProperty* property, const QRegularExpression& regExp);

protected:
    QString valueText(const QtProperty* property) const override;
    void createValueRecord(QtProperty* property) override;
    void removeValueRecord(QtProperty* property) override;

private:
    struct Record {
        QString val;
        QRegularExpression regExp = AcceptEveryText();
    };
    QMap<const QtProperty*, Record> m_Values;
};
