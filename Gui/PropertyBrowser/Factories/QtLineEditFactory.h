// Line edits for QtStringPropertyManager properties, with a validator for
// the property's pattern; the text commits when editing is finished.
#pragma once

#include "PropertyBrowser/Core/QtAbstractEditorFactory.h"
#include "PropertyBrowser/Factories/EditorRegistry.h"
#include "PropertyBrowser/Managers/QtStringPropertyManager.h"

#include <QLineEdit>

class QtLineEditFactory : public QtAbstractEditorFactory<QtStringPropertyManager> {
    Q_OBJECT

public:
    using QtAbstractEditorFactory<QtStringPropertyManager>::createEditor;
    explicit QtLineEditFactory(QObject* parent = nullptr);
    ~QtLineEditFactory() override;

protected:
    void connectPropertyManager(QtStringPropertyManager* manager) override;
    QWidget* createEditor(QtStringPropertyManager* manager, QtProperty* property, QWidget* parent) override;
    void disconnectPropertyManager(QtStringPropertyManager* manager) override;

private Q_SLOTS:
    void setValueEdit();
    void slotPropertyChanged(QtProperty* property, const QString& value);
    void slotRegExpChanged(QtProperty* property, const QRegularExpression& regExp);
    void slotSetValue(const QString& value);
    void slotEditorDestroyed(QObject* object);

private:
    EditorRegistry<QLineEdit> m_Editors;
    QString m_PendingValue;
};
