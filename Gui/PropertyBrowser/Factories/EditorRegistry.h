// The open editors of one factory: each property's editors in creation
// order and each editor's property. Editors are also keyed by their QObject
// part, so that a destroyed editor (of which only that part is left when its
// destroyed() signal arrives) and a signal's sender are found by address.
#pragma once

#include "PropertyBrowser/Core/QtProperty.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QWidget>

template <class Editor> class EditorRegistry {
public:
    // A new editor with the parent, registered for the property.
    Editor* createEditor(QtProperty* property, QWidget* parent)
    {
        auto* editor = new Editor(parent);
        registerEditor(property, editor);
        return editor;
    }

    void registerEditor(QtProperty* property, Editor* editor)
    {
        m_EditorsOfProperty[property].append(editor);
        m_PropertyOfEditor[editor] = property;
        m_EditorOfObject[editor] = editor;
    }

    // Forgets a destroyed editor; any other object changes nothing.
    void editorDestroyed(QObject* object)
    {
        Editor* editor = m_EditorOfObject.take(object);
        if (editor == nullptr)
            return;
        QtProperty* property = m_PropertyOfEditor.take(editor);
        const auto found = m_EditorsOfProperty.find(property);
        if (found != m_EditorsOfProperty.end()) {
            found.value().removeAll(editor);
            if (found.value().isEmpty())
                m_EditorsOfProperty.erase(found);
        }
    }

    QList<Editor*> editorsOf(QtProperty* property) const { return m_EditorsOfProperty.value(property); }
    QList<Editor*> allEditors() const { return m_PropertyOfEditor.keys(); }
    bool isEmpty() const { return m_PropertyOfEditor.isEmpty(); }

    // The registered editor that is the object, or null.
    Editor* editorOf(QObject* object) const { return m_EditorOfObject.value(object, nullptr); }
    // The registered editor that is the object or holds it (a signal of a
    // composite editor's child), or null.
    Editor* editorHolding(QObject* object) const
    {
        for (QObject* current = object; current != nullptr; current = current->parent()) {
            if (Editor* editor = editorOf(current))
                return editor;
        }
        return nullptr;
    }
    QtProperty* propertyOf(Editor* editor) const { return m_PropertyOfEditor.value(editor, nullptr); }

    // Deletes every open editor (each deletion reaches editorDestroyed
    // through the factory's slot).
    void deleteAllEditors()
    {
        const QList<Editor*> editors = allEditors();
        for (Editor* editor : editors)
            delete editor;
    }

private:
    QMap<QtProperty*, QList<Editor*>> m_EditorsOfProperty;
    QMap<Editor*, QtProperty*> m_PropertyOfEditor;
    QHash<QObject*, Editor*> m_EditorOfObject;
};
