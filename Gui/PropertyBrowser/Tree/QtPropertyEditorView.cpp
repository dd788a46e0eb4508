#include "PropertyBrowser/Tree/QtPropertyEditorView.h"

#include "PropertyBrowser/Core/QtProperty.h"
#include "PropertyBrowser/Tree/QtPropertyEditorDelegate.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowserData.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A press this close to the left edge of a marked row without a value
// toggles its expansion (the expand icon stands there).
const int kExpandIconReach = 20;
// Alternate rows are lighter by 12 per cent.
const int kAlternateLighter = 112;

bool EditableAndEnabled(const QTreeWidgetItem* row)
{
    const Qt::ItemFlags both = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return (row->flags() & both) == both;
}

} // namespace

QtPropertyEditorView::QtPropertyEditorView(QWidget* parent)
    : QTreeWidget(parent)
{
    connect(header(), &QHeaderView::sectionDoubleClicked, this, &QTreeView::resizeColumnToContents);
}

void QtPropertyEditorView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (m_Browser == nullptr)
        return;
    const QPoint position = event->position().toPoint();
    QTreeWidgetItem* row = itemAt(position);
    if (row == nullptr)
        return;
    if (row != m_Browser->editedRow() && event->button() == Qt::LeftButton
        && header()->logicalIndexAt(position.x()) == 1 && EditableAndEnabled(row)) {
        editItem(row, 1);
    } else if (!m_Browser->hasValue(row) && m_Browser->markPropertiesWithoutValue && !rootIsDecorated()) {
        if (position.x() + header()->offset() < kExpandIconReach)
            row->setExpanded(!row->isExpanded());
    }
}

void QtPropertyEditorView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_Browser != nullptr && m_Browser->editedRow() == nullptr) {
            const QTreeWidgetItem* row = currentItem();
            if (row != nullptr && row->columnCount() >= 2 && EditableAndEnabled(row)) {
                event->accept();
                QModelIndex index = currentIndex();
                if (index.column() == 0) {
                    index = index.sibling(index.row(), 1);
                    setCurrentIndex(index);
                }
                edit(index);
                return;
            }
        }
        break;
    default:
        break;
    }
    QTreeWidget::keyPressEvent(event);
}

void QtPropertyEditorView::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem rowOption = option;
    bool hasValue = true;
    if (m_Browser != nullptr) {
        if (const QtProperty* property = m_Browser->indexToProperty(index))
            hasValue = property->hasValue();
    }
    if (!hasValue && m_Browser && m_Browser->markPropertiesWithoutValue) {
        const QColor dark = option.palette.color(QPalette::Dark);
        painter->fillRect(option.rect, dark);
        rowOption.palette.setColor(QPalette::AlternateBase, dark);
    } else if (m_Browser != nullptr) {
        const QColor colour = m_Browser->effectiveBackgroundColor(m_Browser->indexToBrowserItem(index));
        if (colour.isValid()) {
            painter->fillRect(option.rect, colour);
            rowOption.palette.setColor(QPalette::AlternateBase, colour.lighter(kAlternateLighter));
        }
    }
    QTreeWidget::drawRow(painter, rowOption, index);
    const QColor grid = static_cast<QRgb>(QApplication::style()->styleHint(QStyle::SH_Table_GridLineColor, &rowOption));
    painter->save();
    painter->setPen(QPen(grid));
    painter->drawLine(rowOption.rect.x(), rowOption.rect.bottom(), rowOption.rect.right(), rowOption.rect.bottom());
    painter->restore();
}
