// Check boxes (QtBoolEdit) for QtBoolPropertyManager properties; a toggle
// is written to the property at once.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Core/QtBoolEdit.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtBoolPropertyManager.h"

class QtCheckBoxFactory : public QtAbstractEditorFactory<QtBoolPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtBoolPropertyManager>::createEditor;
    explicit QtCheckBoxFactory(QObject* parent = nullptr);
    ~QtCheckBoxFactory() override;

protected:
    void connectPropertyManager(QtBoolPropertyManager* manager) override;
    QWidget* createEditor(QtBoolPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtBoolPropertyManager* manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty* property, bool value);
    void slotSetValue(bool value);
    void slotEditorDestroyed(QObject* object);

private:
    EditorRegistry<QtBoolEdit> m_Editors;
};
