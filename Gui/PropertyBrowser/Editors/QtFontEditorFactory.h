// Image-path editors (QtFontEditWidget) for the texture-map rows of a
// QtStringPropertyManager. A chosen file commits at once, a typed path on
// Return; Return on the unchanged path of a highlighted row applies it to
// every shown object.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Editors/QtFontEditWidget.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

namespace Tandrel {
class PropertyEditHost;
}

class QtFontEditorFactory : public QtAbstractEditorFactory<QtStringPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtStringPropertyManager>::createEditor;
    explicit QtFontEditorFactory(QObject* parent = nullptr);
    ~QtFontEditorFactory() override;

protected:
    void connectPropertyManager(QtStringPropertyManager* manager) override;
    QWidget* createEditor(QtStringPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtStringPropertyManager* manager) override;

private Q_SLOTS:
    void setValue();
    void slotPropertyChanged(QtProperty* property, const QString& value);
    void slotEditorDestroyed(QObject* object);
    void slotSetValue(const QString& value);

private:
    // The editor whose child sent the signal being handled.
    QtFontEditWidget* SendingEditor() const;
    void Commit(QtFontEditWidget* editor, const QString& value);

    Tandrel::PropertyEditHost* m_Host;
    EditorRegistry<QtFontEditWidget> m_Editors;
};
