#include "PropertyBrowser/Factories/QtSpinBoxFactory.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Factories/FactoryEdits.h"

QtSpinBoxFactory::QtSpinBoxFactory(QObject* parent)
    : QtAbstractEditorFactory<QtIntPropertyManager>(parent)
    , m_Host(dynamic_cast<Tandrel::PropertyEditHost*>(parent))
{
}

QtSpinBoxFactory::~QtSpinBoxFactory()
{
    m_Editors.deleteAllEditors();
}

void QtSpinBoxFactory::connectPropertyManager(QtIntPropertyManager* manager)
{
    connect(manager, &QtIntPropertyManager::valueChanged, this, &QtSpinBoxFactory::slotPropertyChanged);
    connect(manager, &QtIntPropertyManager::rangeChanged, this, &QtSpinBoxFactory::slotRangeChanged);
    connect(manager, &QtIntPropertyManager::singleStepChanged, this, &QtSpinBoxFactory::slotSingleStepChanged);
}

void QtSpinBoxFactory::disconnectPropertyManager(QtIntPropertyManager* manager)
{
    disconnect(manager, &QtIntPropertyManager::valueChanged, this, &QtSpinBoxFactory::slotPropertyChanged);
    disconnect(manager, &QtIntPropertyManager::rangeChanged, this, &QtSpinBoxFactory::slotRangeChanged);
    disconnect(manager, &QtIntPropertyManager::singleStepChanged, this, &QtSpinBoxFactory::slotSingleStepChanged);
}

QWidget* QtSpinBoxFactory::createEditor(QtIntPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QSpinBox* editor = m_Editors.createEditor(property, parent);
    editor->setRange(manager->minimum(property), manager->maximum(property));
    editor->setSingleStep(manager->singleStep(property));
    editor->setValue(manager->value(property));
    editor->setKeyboardTracking(false);
    connect(editor, &QSpinBox::editingFinished, this, &QtSpinBoxFactory::setValueEdit);
    connect(editor, &QObject::destroyed, this, &QtSpinBoxFactory::slotEditorDestroyed);
    return editor;
}

void QtSpinBoxFactory::setValueEdit()
{
    // The editor that finished, never a remembered one that may be gone.
    QSpinBox* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    FactoryEdits::CommitNumberBox(propertyManager(property), property, editor, m_Host, m_PendingValue);
}

void QtSpinBoxFactory::slotPropertyChanged(QtProperty* property, int value)
{
    for (QSpinBox* editor : m_Editors.editorsOf(property)) {
        if (editor->value() != value) {
            FactoryEdits::Blocked(editor, [&] { editor->setValue(value); });
        }
    }
}

void QtSpinBoxFactory::slotRangeChanged(QtProperty* property, int min, int max)
{
    QtIntPropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    for (QSpinBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            editor->setRange(min, max);
            editor->setValue(manager->value(property));
        });
    }
}

void QtSpinBoxFactory::slotSingleStepChanged(QtProperty* property, int step)
{
    for (QSpinBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] { editor->setSingleStep(step); });
    }
}

void QtSpinBoxFactory::slotSetValue(int value)
{
    QSpinBox* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtIntPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}

void QtSpinBoxFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}
