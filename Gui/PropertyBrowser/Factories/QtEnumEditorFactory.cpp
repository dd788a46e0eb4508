#include "PropertyBrowser/Factories/QtEnumEditorFactory.h"

#include "PropertyBrowser/Factories/FactoryEdits.h"

#include <QAbstractItemView>

namespace {

void FillItems(QComboBox* editor, const QStringList& names, const QMap<int, QIcon>& icons)
{
    editor->addItems(names);
    for (int i = 0; i < names.count(); ++i)
        editor->setItemIcon(i, icons.value(i));
}

} // namespace

QtEnumEditorFactory::QtEnumEditorFactory(QObject* parent)
    : QtAbstractEditorFactory<QtEnumPropertyManager>(parent)
{
}

QtEnumEditorFactory::~QtEnumEditorFactory()
{
    m_Editors.deleteAllEditors();
}

void QtEnumEditorFactory::connectPropertyManager(QtEnumPropertyManager* manager)
{
    connect(manager, &QtEnumPropertyManager::valueChanged, this, &QtEnumEditorFactory::slotPropertyChanged);
    connect(manager, &QtEnumPropertyManager::enumNamesChanged, this, &QtEnumEditorFactory::slotEnumNamesChanged);
}

void QtEnumEditorFactory::disconnectPropertyManager(QtEnumPropertyManager* manager)
{
    disconnect(manager, &QtEnumPropertyManager::valueChanged, this, &QtEnumEditorFactory::slotPropertyChanged);
    disconnect(manager, &QtEnumPropertyManager::enumNamesChanged, this, &QtEnumEditorFactory::slotEnumNamesChanged);
}

QWidget* QtEnumEditorFactory::createEditor(QtEnumPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QComboBox* editor = m_Editors.createEditor(property, parent);
    editor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    editor->view()->setTextElideMode(Qt::ElideRight);
    FillItems(editor, manager->enumNames(property), manager->enumIcons(property));
    editor->setCurrentIndex(manager->value(property));
    connect(editor, &QComboBox::currentIndexChanged, this, &QtEnumEditorFactory::slotSetValue);
    connect(editor, &QObject::destroyed, this, &QtEnumEditorFactory::slotEditorDestroyed);
    return editor;
}

void QtEnumEditorFactory::slotPropertyChanged(QtProperty* property, int value)
{
    for (QComboBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] { editor->setCurrentIndex(value); });
    }
}

void QtEnumEditorFactory::slotEnumNamesChanged(QtProperty* property, const QStringList& names)
{
    QtEnumPropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    for (QComboBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            editor->clear();
            FillItems(editor, names, manager->enumIcons(property));
            editor->setCurrentIndex(manager->value(property));
        });
    }
}

void QtEnumEditorFactory::slotEnumIconsChanged(QtProperty* property, const QMap<int, QIcon>& icons)
{
    QtEnumPropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    const int count = manager->enumNames(property).count();
    for (QComboBox* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            for (int i = 0; i < count; ++i)
                editor->setItemIcon(i, icons.value(i));
            editor->setCurrentIndex(manager->value(property));
        });
    }
}

void QtEnumEditorFactory::slotSetValue(int value)
{
    QComboBox* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtEnumPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}

void QtEnumEditorFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}
