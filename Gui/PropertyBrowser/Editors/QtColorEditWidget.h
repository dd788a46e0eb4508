// The colour editor: a swatch, the colour's text and a "..." button that
// opens the program's colour dialog with a live preview on the row's
// objects. An accepted colour is stored without valueChanged and handed to
// the panels directly.
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;
class QtColorPropertyManager;
class QtProperty;

namespace Tandrel {
class PropertyEditHost;
}

class QtColorEditWidget : public QWidget {
    Q_OBJECT

public:
    explicit QtColorEditWidget(QWidget* parent = nullptr);

    // Filled in by the factory right after creation.
    void SetEditTarget(Tandrel::PropertyEditHost* host, QtProperty* property, QtColorPropertyManager* manager);
    QColor value() const { return m_Colour; }
    QToolButton* button() const { return m_Button; }

    bool eventFilter(QObject* object, QEvent* event) override;

public Q_SLOTS:
    void setValue(const QColor& colour);
    void buttonClicked();

Q_SIGNALS:
    void valueChanged(const QColor& colour);

private:
    Tandrel::PropertyEditHost* m_Host = nullptr;
    QtProperty* m_Property = nullptr;
    QtColorPropertyManager* m_Manager = nullptr;
    QColor m_Colour;
    QLabel* m_SwatchLabel;
    QLabel* m_TextLabel;
    QToolButton* m_Button;
};
