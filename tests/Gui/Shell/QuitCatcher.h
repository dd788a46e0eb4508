// Swallows the quit events posted to the application while it lives and
// counts them: a test sees that the program asked to end without the test
// process's windows closing, or does in its place what the application's
// quit does (close the windows, QApplication::closeAllWindows).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

namespace TandrelTest {

class QuitCatcher : public QObject {
public:
    explicit QuitCatcher(std::function<void()> onQuit = {})
        : m_OnQuit(std::move(onQuit))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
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
            if (m_OnQuit)
                m_OnQuit();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_OnQuit;
    int m_Count = 0;
};

} // namespace TandrelTest
