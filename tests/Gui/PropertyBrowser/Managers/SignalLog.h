// Records the signals of a value manager in emission order as short texts
// ("changed", "value 4", "range 0 10", ...), so a test reads what went out.
#pragma once

#include "PropertyBrowser/Core/QtAbstractPropertyManager.h"

#include <QObject>
#include <QStringList>

namespace TandrelTest {

class SignalLog {
public:
    explicit SignalLog(QtAbstractPropertyManager& manager)
    {
        QObject::connect(&manager, &QtAbstractPropertyManager::propertyChanged, [this] { events << "changed"; });
    }

    template <class Manager, class... Args>
    void Follow(Manager& manager, void (Manager::*signal)(QtProperty*, Args...), const char* name)
    {
        QObject::connect(&manager, signal, [this, name](QtProperty*, Args... args) {
            QStringList parts {QString::fromLatin1(name)};
            (parts << ... << Text(args));
            events << parts.join(QLatin1Char(' '));
        });
    }

    QStringList Take()
    {
        QStringList taken = events;
        events.clear();
        return taken;
    }

    QStringList events;

private:
    static QString Text(int value) { return QString::number(value); }
    static QString Text(double value) { return QString::number(value); }
    static QString Text(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString Text(const QString& value) { return QLatin1Char('"') + value + QLatin1Char('"'); }
    template <class Other> static QString Text(const Other&) { return QStringLiteral("..."); }
};

} // namespace TandrelTest
