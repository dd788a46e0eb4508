// The item delegate of QtTreePropertyBrowser: paints cells (bold modified
// names, background colours, grid lines) and creates the value editors
// through the browser. The editors are owned by the tree; the delegate only
// records the open ones.
#pragma once

#include <QItemDelegate>
#include <QMap>

class QTreeWidgetItem;
class QtProperty;
class QtTreePropertyBrowserData;

class QtPropertyEditorDelegate : public QItemDelegate {
    Q_OBJECT

public:
    explicit QtPropertyEditorDelegate(QObject* parent = nullptr)
        : QItemDelegate(parent)
    {
    }

    void setBrowserData(QtTreePropertyBrowserData* data) { m_Browser = data; }

    bool eventFilter(QObject* object, QEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget*, const QModelIndex&) const override { }
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override { }
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Schedules the property's open editor for deletion.
    void closeEditor(QtProperty* property);
    // The row whose editor was created last, while that editor lives.
    QTreeWidgetItem* editedItem() const { return m_EditedRow; }
    QWidget* editorOf(QtProperty* property) const;

private Q_SLOTS:
    void slotEditorDestroyed(QObject* object);

private:
    // Editors are keyed by their QObject part: a destroyed editor is found
    // by the address its destroyed() signal carries.
    mutable QMap<QObject*, QtProperty*> m_EditorToProperty;
    mutable QMap<QtProperty*, QObject*> m_PropertyToEditor;
    QtTreePropertyBrowserData* m_Browser = nullptr;
    mutable QTreeWidgetItem* m_EditedRow = nullptr;
    mutable QObject* m_EditedWidget = nullptr;
};
