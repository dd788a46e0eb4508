// Counts the ticks a running QTimer has delivered, so that a test waits for
// ticks that really ran rather than for a stretch of wall-clock time: a
// loaded machine runs fewer ticks in the same time. Counted after the
// slots connected before the counter, so a counted tick has finished what
// those slots do.
#pragma once

#include <QObject>
#include <QTest>
#include <QTimer>

namespace TandrelTest {

class TimerTicks {
public:
    // A loaded machine with sanitizers can take seconds per tick.
    static constexpr int kWaitMs = 120000;

    explicit TimerTicks(QTimer* timer)
    {
        if (timer != nullptr)
            m_Connection = QObject::connect(timer, &QTimer::timeout, timer, [this] { ++m_Count; });
    }
    ~TimerTicks() { QObject::disconnect(m_Connection); }
    TimerTicks(const TimerTicks&) = delete;
    TimerTicks& operator=(const TimerTicks&) = delete;

    int Count() const { return m_Count; }
    // Runs the event loop until count more ticks have run, within the bound;
    // false when they did not (the timer stopped or never ran).
    bool Wait(int count, int boundMs = kWaitMs)
    {
        const int target = m_Count + count;
        return QTest::qWaitFor([this, target] { return m_Count >= target; }, boundMs);
    }

private:
    QMetaObject::Connection m_Connection;
    int m_Count = 0;
};

} // namespace TandrelTest
