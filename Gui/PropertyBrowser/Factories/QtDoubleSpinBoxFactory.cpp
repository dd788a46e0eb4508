#include "PropertyBrowser/Factories/QtDoubleSpinBoxFactory.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Factories/FactoryEdits.h"

QtDoubleSpinBoxFactory::QtDoubleSpinBoxFactory(QObject* parent)
    : QtAbstractEditorFactory<QtDoublePropertyManager>(parent)
    , m_Host(dynamic_cast<Tandrel::PropertyEditHost*>(parent))
{
}

QtDoubleSpinBoxFactory::~QtDoubleSpinBoxFactory()
{
    m_Editors.deleteAllEditors();
}

void QtDoubleSpinBoxFactory::connectPropertyManager(QtDoublePropertyManager* manager)
{
    connect(manager, &QtDoublePropertyManager::valueChanged, this, &QtDoubleSpinBoxFactory::slotPropertyChanged);
    connect(manager, &QtDoublePropertyManager::rangeChanged, this, &QtDoubleSpinBoxFactory::slotRangeChanged);
    connect(manager, &QtDoublePropertyManager::singleStepChanged, this, &QtDoubleSpinBoxFactory::slotSingleStepChanged);
    connect(manager, &QtDoublePropertyManager::decimalsChanged, this, &QtDoubleSpinBoxFactory::slotDecimalsChanged);
}

void QtDoubleSpinBoxFactory::disconnectPropertyManager(QtDoublePropertyManager* manager)
{
    disconnect(manager, &QtDoublePropertyManager::valueChanged, this, &QtDoubleSpinBoxFactory::slotPropertyChanged);
    disconnect(manager, &QtDoublePropertyManager::rangeChanged, this, &QtDoubleSpinBoxFactory::slotRangeChanged);
    disconnect(
        manager, &QtDoublePropertyManager::singleStepChanged, this, &QtDoubleSpinBoxFactory::slotSingleStepChanged);
    disconnect(manager, &QtDoublePropertyManager::decimalsChanged, this, &QtDoubleSpinBoxFactory::slotDecimalsChanged);
}

QWidget* QtDoubleSpinBoxFactory::createEditor(QtDoublePropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QDoubleSpinBox* editor = m_Editors.createEditor(property, parent);
    editor->setSingleStep(manager->singleStep(property));
    editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    editor->setDecimals(manager->decimals(property));
    editor->setRange(manager->minimum(property), manager->maximum(property));
    editor->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    editor->setValue(manager->value(property));
    editor->setKeyboardTracking(false);
    connect(editor, &QDoubleSpinBox::editingFinished, this, &QtDoubleSpinBoxFactory::setValueEdit);
    connect(editor, &QObject::destroyed, this, &QtDoubleSpinBoxFactory::slotEditorDestroyed);
    return editor;
}

void QtDoubleSpinBoxFactory::setValueEdit()
{
    QDoubleSpinBox* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    FactoryEdits::CommitNumberBox(propertyManager(property), property, editor, m_Host, m_PendingValue);
}

void QtDoubleSpinBoxFactory::slotPropertyChanged(QtProperty* property, double value)
{
    for (QDoubleSpinBox* editor : m_Editors.editorsOf(property)) {
        // A NaN on either side compares unequal, so it counts as a change.
        if (editor->value() != value) {
            FactoryEdits::Blocked(editor, [&] { editor->setValue(value); });
        }
    }
}

void QtDoubleSpinBoxFactory::slotRangeChanged(QtProperty* property, double min, double max)
{
    QtDoublePropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    for (QDoubleSpinBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            editor->setRange(min, max);
            editor->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
            editor->setValue(manager->value(property));
        });
    }
}

void QtDoubleSpinBoxFactory::slotSingleStepChanged(QtProperty* property, double step)
{
    for (QDoubleSpinBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] { editor->setSingleStep(step); });
    }
}

void QtDoubleSpinBoxFactory::slotDecimalsChanged(QtProperty* property, int prec)
{
    QtDoublePropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    for (QDoubleSpinBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            editor->setDecimals(prec);
            editor->setValue(manager->value(property));
        });
    }
}

void QtDoubleSpinBoxFactory::slotSetValue(double value)
{
    QDoubleSpinBox* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtDoublePropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}

void QtDoubleSpinBoxFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}
