#include "PropertyBrowser/Factories/QtLineEditFactory.h"

#include "PropertyBrowser/Factories/FactoryEdits.h"

#include <QRegularExpressionValidator>

QtLineEditFactory::QtLineEditFactory(QObject* parent)
    : QtAbstractEditorFactory<QtStringPropertyManager>(parent)
{
}

QtLineEditFactory::~QtLineEditFactory()
{
    m_Editors.deleteAllEditors();
}

void QtLineEditFactory::connectPropertyManager(QtStringPropertyManager* manager)
{
    connect(manager, &QtStringPropertyManager::valueChanged, this, &QtLineEditFactory::slotPropertyChanged);
    connect(manager, &QtStringPropertyManager::regExpChanged, this, &QtLineEditFactory::slotRegExpChanged);
}

void QtLineEditFactory::disconnectPropertyManager(QtStringPropertyManager* manager)
{
    disconnect(manager, &QtStringPropertyManager::valueChanged, this, &QtLineEditFactory::slotPropertyChanged);
    disconnect(manager, &QtStringPropertyManager::regExpChanged, this, &QtLineEditFactory::slotRegExpChanged);
}

QWidget* QtLineEditFactory::createEditor(QtStringPropertyManager* manager, QtProperty* property, QWidget* parent)
{
    QLineEdit* editor = m_Editors.createEditor(property, parent);
    const QRegularExpression regExp = manager->regExp(property);
    if (regExp.isValid())
        editor->setValidator(new QRegularExpressionValidator(regExp, editor));
    editor->setText(manager->value(property));
    connect(editor, &QLineEdit::editingFinished, this, &QtLineEditFactory::setValueEdit);
    connect(editor, &QObject::destroyed, this, &QtLineEditFactory::slotEditorDestroyed);
    return editor;
}

void QtLineEditFactory::setValueEdit()
{
    QLineEdit* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    QtStringPropertyManager* manager = propertyManager(property);
    if (manager == nullptr)
        return;
    m_PendingValue = editor->text();
    manager->setValue(property, m_PendingValue);
}

void QtLineEditFactory::slotPropertyChanged(QtProperty* property, const QString& value)
{
    for (QLineEdit* editor : m_Editors.editorsOf(property)) {
        if (editor->text() != value)
            editor->setText(value);
    }
}

void QtLineEditFactory::slotRegExpChanged(QtProperty* property, const QRegularExpression& regExp)
{
    if (propertyManager(property) == nullptr)
        return;
    for (QLineEdit* editor : m_Editors.editorsOf(property)) {
        FactoryEdits::Blocked(editor, [&] {
            const QValidator* previous = editor->validator();
            editor->setValidator(regExp.isValid() ? new QRegularExpressionValidator(regExp, editor) : nullptr);
            delete previous;
        });
    }
}

void QtLineEditFactory::slotSetValue(const QString& value)
{
    QLineEdit* editor = m_Editors.editorOf(sender());
    QtProperty* property = editor ? m_Editors.propertyOf(editor) : nullptr;
    if (QtStringPropertyManager* manager = propertyManager(property))
        manager->setValue(property, value);
}

void QtLineEditFactory::slotEditorDestroyed(QObject* object)
{
    m_Editors.editorDestroyed(object);
}
