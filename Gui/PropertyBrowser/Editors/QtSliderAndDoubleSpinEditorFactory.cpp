#include "PropertyBrowser/Editors/QtSliderAndDoubleSpinEditorFactory.h"

#include "PropertyBrowser/Core/PropertyEditHost.h"
#include "PropertyBrowser/Factories/FactoryEdits.h"

#include <QDoubleSpinBox>
#include <QSlider>

namespace {
const int kLastPosition = 99;
}

QtSliderAndDoubleSpinEditorFactory::QtSliderAndDoubleSpinEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtDoublePropertyManager>(parent)
    , m_Host(dynamic_cast<Tandrel::PropertyEditHost*>(parent))
{
}

QtSliderAndDoubleSpinEditorFactory::~QtSliderAndDoubleSpinEditorFactory()
{
    m_Editors.deleteAllEditors();
}

void QtSliderAndDoubleSpinEditorFactory::connectPropertyManager(QtDoublePropertyManager* manager)
{
    connect(manager, &QtDoublePropertyManager::valueChanged, this,
        &QtSliderAndDoubleSpinEditorFactory::slotPropertyChanged);
}

void QtSliderAndDoubleSpinEditorFactory::disconnectPropertyManager(QtDoublePropertyManager* manager)
{
    disconnect(manager, &QtDoublePropertyManager::valueChanged, this,
        &QtSliderAndDoubleSpinEditorFactory::slotPropertyChanged);
}

QWidget* QtSliderAndDoubleSpinEditorFactory::createEditor(
    QtDoublePropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QtSliderAndDoubleSpinEditWidget* editor = m_Editors.createEditor(property, parent);
    editor->setRange(0, kLastPosition);
    editor->spinBox()->setRange(0, kLastPosition);
    editor->spinBox()->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    editor->spinBox()->setDecimals(manager->decimals(property));
    const double value = manager->value(property);
    editor->setValue(value, static_cast<int>(value), property);
    connect(
        editor->spinBox(), &QDoubleSpinBox::editingFinished, this, &QtSliderAndDoubleSpinEditorFactory::setValueEdit);
    ConnectSlider(editor);
    connect(editor, &QObject::destroyed, this, &QtSliderAndDoubleSpinEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtSliderAndDoubleSpinEditorFactory::ConnectSlider(QtSliderAndDoubleSpinEditWidget* editor)
{
    connect(editor->slider(), &QSlider::sliderReleased, this,
        &QtSliderAndDoubleSpinEditorFactory::SliderReleaseValueChanged);
    connect(editor->slider(), &QSlider::sliderMoved, this, &QtSliderAndDoubleSpinEditorFactory::setSliderValue);
}

void QtSliderAndDoubleSpinEditorFactory::Commit(QtSliderAndDoubleSpinEditWidget* editor, double value)
{
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtDoublePropertyManager* manager = propertyManager(property)) {
        m_PendingValue = value;
        manager->setValue(property, m_PendingValue);
    }
}

void QtSliderAndDoubleSpinEditorFactory::setValueEdit()
{
    QtSliderAndDoubleSpinEditWidget* editor = SendingEditor();
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    QtDoublePropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    QDoubleSpinBox* box = editor->spinBox();
    FactoryEdits::CommitNumberBox(manager, property, box, m_Host, m_PendingValue);
    // The slider follows the box without reporting; after a typed value a
    // drag still moves only the box until the release.
    QSlider* slider = editor->slider();
    disconnect(slider, nullptr, this, nullptr);
    slider->setValue(static_cast<int>(box->value()));
    ConnectSlider(editor);
}

void QtSliderAndDoubleSpinEditorFactory::SliderReleaseValueChanged()
{
    if (QtSliderAndDoubleSpinEditWidget* editor = SendingEditor())
        Commit(editor, editor->slider()->value());
}

void QtSliderAndDoubleSpinEditorFactory::setSliderValue(int position)
{
    QtSliderAndDoubleSpinEditWidget* editor = SendingEditor();
    if (editor == nullptr)
        return;
    QDoubleSpinBox* box = editor->spinBox();
    disconnect(box, nullptr, this, nullptr);
    box->setValue(position);
    connect(box, &QDoubleSpinBox::editingFinished, this, &QtSliderAndDoubleSpinEditorFactory::setValueEdit);
}

void QtSliderAndDoubleSpinEditorFactory::slotPropertyChanged(QtProperty* property, double value)
{
    for (QtSliderAndDoubleSpinEditWidget* editor : m_Editors.editorsOf(property))
        editor->setValue(value, static_cast<int>(value), property);
}

void QtSliderAndDoubleSpinEditorFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}

void QtSliderAndDoubleSpinEditorFactory::slotSetValue(int position)
{
    Commit(SendingEditor(), position);
}
