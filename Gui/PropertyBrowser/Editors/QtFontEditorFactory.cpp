#include "PropertyBrowser/Editors/QtFontEditorFactory.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"

#include <QLineEdit>

QtFontEditorFactory::QtFontEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtStringPropertyManager>(parent)
    , m_Host(dynamic_cast<Tandrel::PropertyEditHost*>(parent))
{
}

QtFontEditorFactory::~QtFontEditorFactory()
{
    m_Editors.deleteAllEditors();
}

void QtFontEditorFactory::connectPropertyManager(QtStringPropertyManager* manager)
{
    connect(manager, &QtStringPropertyManager::valueChanged, this, &QtFontEditorFactory::slotPropertyChanged);
}

void QtFontEditorFactory::disconnectPropertyManager(QtStringPropertyManager* manager)
{
    disconnect(manager, &QtStringPropertyManager::valueChanged, this, &QtFontEditorFactory::slotPropertyChanged);
}

QWidget* QtFontEditorFactory::createEditor(QtStringPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QtFontEditWidget* editor = m_Editors.createEditor(property, parent);
    editor->lineEdit()->setText(manager->value(property));
    connect(editor->lineEdit(), &QLineEdit::returnPressed, this, &QtFontEditorFactory::setValue);
    connect(editor, &QtFontEditWidget::valueChanged, this, &QtFontEditorFactory::setValue);
    connect(editor, &QObject::destroyed, this, &QtFontEditorFactory::slotEditorDestroyed);
    return editor;
}

QtFontEditWidget* QtFontEditorFactory::SendingEditor() const
{
    return m_Editors.editorHolding(sender());
}

void QtFontEditorFactory::setValue()
{
    QtFontEditWidget* editor = SendingEditor();
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (property == nullptr)
        return;
    const QString text = editor->lineEdit()->text();
    if (property->m_bHighlight && text == property->valueText() && m_Host != nullptr) {
        m_Host->valueChanged(property, text);
        m_Host->SetPropertyHighlight(property, false);
        return;
    }
    Commit(editor, text);
}

void QtFontEditorFactory::slotPropertyChanged(QtProperty* property, const QString& value)
{
    for (QtFontEditWidget* editor : m_Editors.editorsOf(property)) {
        if (editor->lineEdit()->text() != value)
            editor->lineEdit()->setText(value);
    }
}

void QtFontEditorFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}

void QtFontEditorFactory::slotSetValue(const QString& value)
{
    Commit(SendingEditor(), value);
}

void QtFontEditorFactory::Commit(QtFontEditWidget* editor, const QString& value)
{
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtStringPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}
