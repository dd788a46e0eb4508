#include "PropertyBrowser/Editors/QtSliderAndSpinEditorFactory.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Factories/FactoryEdits.h"

#include <QSlider>
#include <QSpinBox>

namespace {
const int kPressPhase = 1;
const int kReleasePhase = 0;
} // namespace

QtSliderAndSpinEditorFactory::QtSliderAndSpinEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtIntPropertyManager>(parent)
    , m_Host(dynamic_cast<Tandrel::PropertyEditHost*>(parent))
{
}

QtSliderAndSpinEditorFactory::~QtSliderAndSpinEditorFactory()
{
    m_Editors.deleteAllEditors();
}

void QtSliderAndSpinEditorFactory::connectPropertyManager(QtIntPropertyManager* manager)
{
    connect(manager, &QtIntPropertyManager::valueChanged, this, &QtSliderAndSpinEditorFactory::slotPropertyChanged);
}

void QtSliderAndSpinEditorFactory::disconnectPropertyManager(QtIntPropertyManager* manager)
{
    disconnect(manager, &QtIntPropertyManager::valueChanged, this, &QtSliderAndSpinEditorFactory::slotPropertyChanged);
}

QWidget* QtSliderAndSpinEditorFactory::createEditor(
    QtIntPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QtSliderAndSpinEditWidget* editor = m_Editors.createEditor(property, parent);
    editor->setRange(manager->minimum(property), manager->maximum(property));
    editor->setValue(manager->value(property), property);
    editor->spinBox()->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    if (m_Host != nullptr)
        m_Host->SetSliderPressed(false);
    connect(editor->spinBox(), &QSpinBox::editingFinished, this, &QtSliderAndSpinEditorFactory::setValueEdit);
    connect(editor->slider(), &QSlider::sliderReleased, this, &QtSliderAndSpinEditorFactory::SliderReleaseValueChanged);
    connect(editor->slider(), &QSlider::sliderPressed, this, &QtSliderAndSpinEditorFactory::SliderPressValueChanged);
    connect(editor->slider(), &QSlider::sliderMoved, this, &QtSliderAndSpinEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtSliderAndSpinEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtSliderAndSpinEditorFactory::setValueEdit()
{
    QtSliderAndSpinEditWidget* editor = SendingEditor();
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    QSpinBox* box = editor ? editor->spinBox() : nullptr;
    FactoryEdits::CommitNumberBox(propertyManager(property), property, box, m_Host, m_PendingValue);
}

void QtSliderAndSpinEditorFactory::SliderPressValueChanged()
{
    QtSliderAndSpinEditWidget* editor = SendingEditor();
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (property == nullptr || m_Host == nullptr)
        return;
    m_Host->SetSliderPressed(true);
    m_Host->SliderValueChanged(property, editor->spinBox()->value(), kPressPhase);
}

void QtSliderAndSpinEditorFactory::SliderReleaseValueChanged()
{
    QtSliderAndSpinEditWidget* editor = SendingEditor();
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (property == nullptr || m_Host == nullptr)
        return;
    m_Host->SliderValueChanged(property, editor->spinBox()->value(), kReleasePhase);
    m_Host->SetSliderPressed(false);
}

void QtSliderAndSpinEditorFactory::slotPropertyChanged(QtProperty* property, int value)
{
    for (QtSliderAndSpinEditWidget* editor : m_Editors.editorsOf(property))
        editor->setValue(value, property);
}

void QtSliderAndSpinEditorFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}

void QtSliderAndSpinEditorFactory::slotSetValue(int value)
{
    QtSliderAndSpinEditWidget* editor = SendingEditor();
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtIntPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}
