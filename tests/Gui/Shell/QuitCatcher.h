// Swallows the quit events posted to the application while it lives and
// counts them: a test sees that the program asked to end without the test
// process's windows closing.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace TandrelTest {

class QuitCatcher : public QObject {
public:
    QuitCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Count()
    {
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::Quit);
        return m_Count;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++m_Count;
            return true;
        }
        return false;
    }

private:
    int m_Count = 0;
};

} // namespace TandrelTest
