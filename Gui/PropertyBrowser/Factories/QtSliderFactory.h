// Horizontal sliders for QtIntPropertyManager properties; every move is
// written to the property at once.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <QSlider>

class QtSliderFactory : public QtAbstractEditorFactory<QtIntPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtIntPropertyManager>::createEditor;
    explicit QtSliderFactory(QObject* parent = nullptr);
    ~QtSliderFactory() override;

protected:
    void connectPropertyManager(QtIntPropertyManager* manager) override;
    QWidget* createEditor(QtIntPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtIntPropertyManager* manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty* property, int value);
    void slotRangeChanged(QtProperty* property, int min, int max);
    void slotSingleStepChanged(QtProperty* property, int step);
    void slotSetValue(int value);
    void slotEditorDestroyed(QObject* object);

private:
    EditorRegistry<QSlider> m_Editors;
};
