// A label that reports mouse presses as clicked(); the rectangle input
// dialog uses it.
#pragma once

#include <QLabel>

class ClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();

public slots:
    void labelClicked();

protected:
    // Emits clicked(); QLabel does not see the press.
    void mousePressEvent(QMouseEvent* event) override;
};
