#include "PropertyBrowser/Tree/QtPropertyEditorDelegate.h"

#include "PropertyBrowser/Core/QtProperty.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowserData.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QTreeWidgetItem>

namespace {
const int kAlternateLighter = 112;
const QSize kExtraCellSize(3, 4);
} // namespace

bool QtPropertyEditorDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Switching to another window keeps the editor open.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        return false;
    return QItemDelegate::eventFilter(object, event);
}

void QtPropertyEditorDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QtProperty* property = m_Browser ? m_Browser->indexToProperty(index) : nullptr;
    const bool hasValue = property ? property->hasValue() : true;
    QStyleOptionViewItem cell = option;
    if ((index.column() == 0 || !hasValue) && property && property->isModified()) {
        cell.font.setBold(true);
        cell.fontMetrics = QFontMetrics(cell.font);
    }
    QColor fill;
    if (!hasValue && m_Browser && m_Browser->markPropertiesWithoutValue) {
        fill = cell.palette.color(QPalette::Dark);
        cell.palette.setColor(QPalette::Text, cell.palette.color(QPalette::BrightText));
    } else if (m_Browser != nullptr) {
        fill = m_Browser->effectiveBackgroundColor(m_Browser->indexToBrowserItem(index));
        if (fill.isValid() && (cell.features & QStyleOptionViewItem::Alternate))
            fill = fill.lighter(kAlternateLighter);
    }
    if (fill.isValid())
        painter->fillRect(option.rect, fill);
    cell.state &= ~QStyle::State_HasFocus;
    QItemDelegate::paint(painter, cell, index);

    cell.palette.setCurrentColorGroup(QPalette::Active);
    const QColor grid = static_cast<QRgb>(QApplication::style()->styleHint(QStyle::SH_Table_GridLineColor, &cell));
    if (m_Browser == nullptr || (!m_Browser->lastColumn(index.column()) && hasValue)) {
        painter->save();
        painter->setPen(QPen(grid));
        const int edge = option.direction == Qt::LeftToRight ? option.rect.right() : option.rect.left();
        painter->drawLine(edge, option.rect.y(), edge, option.rect.bottom());
        painter->restore();
    }
}

QSize QtPropertyEditorDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QItemDelegate::sizeHint(option, index) + kExtraCellSize;
}

QWidget* QtPropertyEditorDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (index.column() != 1 || m_Browser == nullptr)
        return nullptr;
    QtProperty* property = m_Browser->indexToProperty(index);
    QTreeWidgetItem* row = m_Browser->indexToRow(index);
    if (property == nullptr || row == nullptr || !(row->flags() & Qt::ItemIsEnabled))
        return nullptr;
    QWidget* editor = m_Browser->createEditor(property, parent);
    if (editor == nullptr)
        return nullptr;
    editor->setAutoFillBackground(true);
    editor->installEventFilter(const_cast<QtPropertyEditorDelegate*>(this));
    connect(editor, &QObject::destroyed, this, &QtPropertyEditorDelegate::slotEditorDestroyed);
    m_PropertyToEditor[property] = editor;
    m_EditorToProperty[editor] = property;
    m_EditedRow = row;
    m_EditedWidget = editor;
    return editor;
}

void QtPropertyEditorDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(0, 0, 0, -1));
}

void QtPropertyEditorDelegate::closeEditor(QtProperty* property)
{
    if (QObject* editor = m_PropertyToEditor.value(property, nullptr))
        editor->deleteLater();
}

QWidget* QtPropertyEditorDelegate::editorOf(QtProperty* property) const
{
    return qobject_cast<QWidget*>(m_PropertyToEditor.value(property, nullptr));
}

void QtPropertyEditorDelegate::slotEditorDestroyed(QObject* object)
{
    const auto found = m_EditorToProperty.find(object);
    if (found == m_EditorToProperty.end())
        return;
    QtProperty* property = found.value();
    m_EditorToProperty.erase(found);
    if (m_PropertyToEditor.value(property) == object)
        m_PropertyToEditor.remove(property);
    if (m_EditedWidget == object) {
        m_EditedWidget = nullptr;
        m_EditedRow = nullptr;
    }
}
