#include "PropertyBrowser/Factories/QtCheckBoxFactory.h"

#include "PropertyBrowser/Factories/FactoryEdits.h"

#include <QCheckBox>

QtCheckBoxFactory::QtCheckBoxFactory(QObject* parent)
    : QtAbstractEditorFactory<QtBoolPropertyManager>(parent)
{
}

QtCheckBoxFactory::~QtCheckBoxFactory()
{
    m_Editors.deleteAllEditors();
}

void QtCheckBoxFactory::connectPropertyManager(QtBoolPropertyManager* manager)
{
    connect(manager, &QtBoolPropertyManager::valueChanged, this, &QtCheckBoxFactory::slotPropertyChanged);
}

void QtCheckBoxFactory::disconnectPropertyManager(QtBoolPropertyManager* manager)
{
    disconnect(manager, &QtBoolPropertyManager::valueChanged, this, &QtCheckBoxFactory::slotPropertyChanged);
}

QWidget* QtCheckBoxFactory::createEditor(QtBoolPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QtBoolEdit* editor = m_Editors.createEditor(property, parent);
    editor->setChecked(manager->value(property));
    connect(editor, &QtBoolEdit::toggled, this, &QtCheckBoxFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtCheckBoxFactory::slotEditorDestroyed);
    return editor;
}

void QtCheckBoxFactory::slotPropertyChanged(QtProperty* property, bool value)
{
    for (QtBoolEdit* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor->checkBox(), [&] { editor->setChecked(value); });
    }
}

void QtCheckBoxFactory::slotSetValue(bool value)
{
    QtBoolEdit* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtBoolPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}

void QtCheckBoxFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}
