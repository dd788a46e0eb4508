#include "PropertyBrowser/Factories/QtSliderFactory.h"

#include "PropertyBrowser/Factories/FactoryEdits.h"

QtSliderFactory::QtSliderFactory(QObject* parent)
    : QtAbstractEditorFactory<QtIntPropertyManager>(parent)
{
}

QtSliderFactory::~QtSliderFactory()
{
    m_Editors.deleteAllEditors();
}

void QtSliderFactory::connectPropertyManager(QtIntPropertyManager* manager)
{
    connect(manager, &QtIntPropertyManager::valueChanged, this, &QtSliderFactory::slotPropertyChanged);
    connect(manager, &QtIntPropertyManager::rangeChanged, this, &QtSliderFactory::slotRangeChanged);
    connect(manager, &QtIntPropertyManager::singleStepChanged, this, &QtSliderFactory::slotSingleStepChanged);
}

void QtSliderFactory::disconnectPropertyManager(QtIntPropertyManager* manager)
{
    disconnect(manager, &QtIntPropertyManager::valueChanged, this, &QtSliderFactory::slotPropertyChanged);
    disconnect(manager, &QtIntPropertyManager::rangeChanged, this, &QtSliderFactory::slotRangeChanged);
    disconnect(manager, &QtIntPropertyManager::singleStepChanged, this, &QtSliderFactory::slotSingleStepChanged);
}

QWidget* QtSliderFactory::createEditor(QtIntPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QSlider* editor = m_Editors.createEditor(property, parent);
    editor->setOrientation(Qt::Horizontal);
    editor->setSingleStep(manager->singleStep(property));
    editor->setRange(manager->minimum(property), manager->maximum(property));
    editor->setValue(manager->value(property));
    connect(editor, &QSlider::valueChanged, this, &QtSliderFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtSliderFactory::slotEditorDestroyed);
    return editor;
}

void QtSliderFactory::slotPropertyChanged(QtProperty* property, int value)
{
    for (QSlider* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] { editor->setValue(value); });
    }
}

void QtSliderFactory::slotRangeChanged(QtProperty* property, int min, int max)
{
    QtIntPropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    for (QSlider* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            editor->setRange(min, max);
            editor->setValue(manager->value(property));
        });
    }
}

void QtSliderFactory::slotSingleStepChanged(QtProperty* property, int step)
{
    for (QSlider* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] { editor->setSingleStep(step); });
    }
}

void QtSliderFactory::slotSetValue(int value)
{
    QSlider* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtIntPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}

void QtSliderFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}
