// Plays the user's part in a modal dialog that a test opens: the action
// runs on the dialog once it is the active modal widget.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace TandrelTest {

inline void OnNextModal(std::function<void(QWidget*)> action)
{
    // Gives up after about two seconds (the test then fails on its own).
    constexpr int kTries = 400;
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < kTries)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal != nullptr)
            action(modal);
    });
    timer->start();
}

} // namespace TandrelTest
