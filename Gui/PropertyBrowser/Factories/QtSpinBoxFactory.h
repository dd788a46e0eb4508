// Integer spin boxes for QtIntPropertyManager properties. An edit commits
// when editing is finished, not on every keystroke; confirming an unchanged
// value of a highlighted row with Return applies it to every shown object.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <QSpinBox>

namespace Tandrel {
class PropertyEditHost;
}

class QtSpinBoxFactory : public QtAbstractEditorFactory<QtIntPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtIntPropertyManager>::createEditor;
    // The parent is the main window's panels (their edit host).
    explicit QtSpinBoxFactory(QObject* parent = nullptr);
    ~QtSpinBoxFactory() override;

protected:
    void connectPropertyManager(QtIntPropertyManager* manager) override;
    QWidget* createEditor(QtIntPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtIntPropertyManager* manager) override;

private Q_SLOTS:
    void setValueEdit();
    void slotPropertyChanged(QtProperty* property, int value);
    void slotRangeChanged(QtProperty* property, int min, int max);
    void slotSingleStepChanged(QtProperty* property, int step);
    void slotSetValue(int value);
    void slotEditorDestroyed(QObject* object);

private:
    Tandrel::PropertyEditHost* m_Host;
    EditorRegistry<QSpinBox> m_Editors;
    int m_PendingValue = 0;
};
