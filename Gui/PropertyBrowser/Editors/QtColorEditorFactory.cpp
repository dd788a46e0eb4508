#include "PropertyBrowser/Editors/QtColorEditorFactory.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"

QtColorEditorFactory::QtColorEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtColorPropertyManager>(parent)
    , m_Host(dynamic_cast<Tandrel::PropertyEditHost*>(parent))
{
}

QtColorEditorFactory::~QtColorEditorFactory()
{
    m_Editors.deleteAllEditors();
}

void QtColorEditorFactory::connectPropertyManager(QtColorPropertyManager* manager)
{
    connect(manager, &QtColorPropertyManager::valueChanged, this, &QtColorEditorFactory::slotPropertyChanged);
}

void QtColorEditorFactory::disconnectPropertyManager(QtColorPropertyManager* manager)
{
    disconnect(manager, &QtColorPropertyManager::valueChanged, this, &QtColorEditorFactory::slotPropertyChanged);
}

QWidget* QtColorEditorFactory::createEditor(QtColorPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QtColorEditWidget* editor = m_Editors.createEditor(property, parent);
    editor->SetEditTarget(m_Host, property, manager);
    editor->setValue(manager->value(property));
    connect(editor, &QtColorEditWidget::valueChanged, this, &QtColorEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtColorEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtColorEditorFactory::slotPropertyChanged(QtProperty* property, const QColor& value)
{
    for (QtColorEditWidget* editor : m_Editors.editorsOf(property))
        editor->setValue(value);
}

void QtColorEditorFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}

void QtColorEditorFactory::slotSetValue(const QColor& value)
{
    QtColorEditWidget* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtColorPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}
