// The image-path editor of the texture-map rows: the path in a line edit
// and a "..." button that opens an image file dialog.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class QtFontEditWidget : public QWidget {
    Q_OBJECT

public:
    explicit QtFontEditWidget(QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_LineEdit; }
    QToolButton* button() const { return m_Button; }

    bool eventFilter(QObject* object, QEvent* event) override;

    // The image files the dialog offers.
    static QString ImageFileFilter();

public Q_SLOTS:
    void setValue(const QString& path);
    void buttonClicked();

Q_SIGNALS:
    // A file chosen in the dialog.
    void valueChanged(const QString& path);

private:
    QLineEdit* m_LineEdit;
    QToolButton* m_Button;
};
