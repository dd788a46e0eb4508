// The check-box editor of switch properties: a check box captioned "On" or
// "Off" that a single left click anywhere on the editor toggles.
#pragma once

#include <QWidget>

class QCheckBox;

class QtBoolEdit : public QWidget {
    Q_OBJECT

public:
    explicit QtBoolEdit(QWidget* parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    // For a factory that blocks its signals while pushing a value in.
    QCheckBox* checkBox() const { return m_CheckBox; }

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QCheckBox* m_CheckBox;
};
