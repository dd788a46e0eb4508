// Colour editors (QtColorEditWidget) for QtColorPropertyManager properties.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Editors/QtColorEditWidget.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtColorPropertyManager.h"

class QtColorEditorFactory : public QtAbstractEditorFactory<QtColorPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtColorPropertyManager>::createEditor;
    explicit QtColorEditorFactory(QObject* parent = nullptr);
    ~QtColorEditorFactory() override;

protected:
    void connectPropertyManager(QtColorPropertyManager* manager) override;
    QWidget* createEditor(QtColorPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtColorPropertyManager* manager) override;

private Q_SLOTS:
    void slotPropertyChanged(QtProperty* property, const QColor& value);
    void slotEditorDestroyed(QObject* object);
    void slotSetValue(const QColor& value);

private:
    Tandrel::PropertyEditHost* m_Host;
    EditorRegistry<QtColorEditWidget> m_Editors;
};
