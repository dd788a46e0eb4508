#include "PropertyBrowser/Editors/QtPresetFileFactory.h"

#include <QLineEdit>

QtPresetFileFactory::QtPresetFileFactory(QObject* parent, bool saveMode)
    : QtAbstractEditorFactory<QtFilePropertyManager>(parent)
    , m_SaveMode(saveMode)
{
}

QtPresetFileFactory::~QtPresetFileFactory()
{
    m_Editors.deleteAllEditors();
}

void QtPresetFileFactory::connectPropertyManager(QtFilePropertyManager* manager)
{
    connect(manager, &QtFilePropertyManager::valueChanged, this, &QtPresetFileFactory::slotPropertyChanged);
}

void QtPresetFileFactory::disconnectPropertyManager(QtFilePropertyManager* manager)
{
    disconnect(manager, &QtFilePropertyManager::valueChanged, this, &QtPresetFileFactory::slotPropertyChanged);
}

QWidget* QtPresetFileFactory::createEditor(QtFilePropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QtPresetFileWidget* editor = MakeWidget(parent);
    editor->SetSaveMode(m_SaveMode);
    m_Editors.registerEditor(property, editor);
    editor->lineEdit()->setText(manager->value(property));
    connect(editor->lineEdit(), &QLineEdit::textChanged, this, &QtPresetFileFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtPresetFileFactory::slotEditorDestroyed);
    return editor;
}

void QtPresetFileFactory::slotPropertyChanged(QtProperty* property, const QString& value)
{
    // Blocked: the copied path must not come back as a second choice.
    for (QtPresetFileWidget* editor : m_Editors.editorsOf(property)) {
        if (editor->lineEdit()->text() != value) {
            const bool blocked = editor->lineEdit()->blockSignals(true);
            editor->lineEdit()->setText(value);
            editor->lineEdit()->blockSignals(blocked);
        }
    }
}

void QtPresetFileFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}

void QtPresetFileFactory::slotSetValue(const QString& value)
{
    QtPresetFileWidget* editor = m_Editors.editorHolding(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtFilePropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}
