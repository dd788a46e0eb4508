#include "PropertyBrowser/Tree/QtTreePropertyBrowser.h"

#include "PropertyBrowser/Core/QtProperty.h"
#include "PropertyBrowser/Tree/QtPropertyEditorDelegate.h"
#include "PropertyBrowser/Tree/QtPropertyEditorView.h"
#include "PropertyBrowser/Tree/QtTreePropertyBrowserData.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

const QSize kRowIconSize(18, 18);
const int kExpandIconSize = 14;
const QRect kBranchIndicatorRect(2, 2, 9, 9);
const QColor kHighlightColour(200, 100, 50, 255);

QIcon DrawExpandIcon(const QPalette& palette)
{
    QStyleOption option;
    option.rect = kBranchIndicatorRect;
    option.palette = palette;
    option.state = QStyle::State_Children;
    QPixmap closed(kExpandIconSize, kExpandIconSize);
    closed.fill(Qt::transparent);
    {
        QPainter painter(&closed);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter);
    }
    option.state |= QStyle::State_Open;
    QPixmap open(kExpandIconSize, kExpandIconSize);
    open.fill(Qt::transparent);
    {
        QPainter painter(&open);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter);
    }
    QIcon icon;
    icon.addPixmap(closed, QIcon::Normal, QIcon::Off);
    icon.addPixmap(closed, QIcon::Selected, QIcon::Off);
    icon.addPixmap(open, QIcon::Normal, QIcon::On);
    icon.addPixmap(open, QIcon::Selected, QIcon::On);
    return icon;
}

} // namespace

// --- Private part ---

QtProperty* QtTreePropertyBrowserData::indexToProperty(const QModelIndex& index) const
{
    QtBrowserItem* item = indexToBrowserItem(index);
    return item ? item->property() : nullptr;
}

QtBrowserItem* QtTreePropertyBrowserData::indexToBrowserItem(const QModelIndex& index) const
{
    return rowToItem.value(indexToRow(index), nullptr);
}

QTreeWidgetItem* QtTreePropertyBrowserData::indexToRow(const QModelIndex& index) const
{
    return tree->indexToRow(index);
}

bool QtTreePropertyBrowserData::hasValue(QTreeWidgetItem* row) const
{
    QtBrowserItem* item = rowToItem.value(row, nullptr);
    return item ? item->property()->hasValue() : false;
}

bool QtTreePropertyBrowserData::lastColumn(int column) const
{
    return tree->header()->visualIndex(column) == tree->columnCount() - 1;
}

QTreeWidgetItem* QtTreePropertyBrowserData::editedRow() const
{
    return delegate->editedItem();
}

QColor QtTreePropertyBrowserData::effectiveBackgroundColor(QtBrowserItem* item) const
{
    for (QtBrowserItem* current = item; current != nullptr; current = current->parent()) {
        const auto found = itemToBackground.constFind(current);
        if (found != itemToBackground.cend())
            return found.value();
    }
    return QColor();
}

QWidget* QtTreePropertyBrowserData::createEditor(QtProperty* property, QWidget* parent) const
{
    return q_ptr->createEditor(property, parent);
}

void QtTreePropertyBrowserData::updateItem(QTreeWidgetItem* row)
{
    QtProperty* property = rowToItem.value(row)->property();
    QIcon nameIcon;
    if (property->hasValue()) {
        const QString toolTip = property->toolTip();
        row->setToolTip(1, toolTip.isEmpty() ? property->valueText() : toolTip);
        row->setIcon(1, property->valueIcon());
        row->setText(1, property->valueText());
    } else if (markPropertiesWithoutValue && !tree->rootIsDecorated()) {
        nameIcon = expandIcon;
    }
    row->setIcon(0, nameIcon);
    row->setFirstColumnSpanned(!property->hasValue());
    row->setToolTip(0, property->propertyName());
    row->setStatusTip(0, property->statusTip());
    row->setWhatsThis(0, property->whatsThis());
    row->setText(0, property->propertyName());

    const bool wasEnabled = row->flags() & Qt::ItemIsEnabled;
    bool shouldBeEnabled = property->isEnabled();
    if (shouldBeEnabled) {
        QTreeWidgetItem* parentRow = row->parent();
        shouldBeEnabled = parentRow == nullptr || (parentRow->flags() & Qt::ItemIsEnabled);
    }
    if (wasEnabled != shouldBeEnabled) {
        if (shouldBeEnabled)
            enableItem(row);
        else
            disableItem(row);
    }
    tree->viewport()->update();
}

void QtTreePropertyBrowserData::enableItem(QTreeWidgetItem* row) const
{
    row->setFlags(row->flags() | Qt::ItemIsEnabled);
    for (int i = 0; i < row->childCount(); ++i) {
        QTreeWidgetItem* child = row->child(i);
        if (rowToItem.value(child)->property()->isEnabled())
            enableItem(child);
        else
            // QTreeWidgetItem re-enables rows that were disabled only through
            // their parent: a disabled property's row stays disabled.
            child->setFlags(child->flags() & ~Qt::ItemIsEnabled);
    }
}

void QtTreePropertyBrowserData::disableItem(QTreeWidgetItem* row) const
{
    if (row->flags() & Qt::ItemIsEnabled)
        disableSubtree(row);
}

void QtTreePropertyBrowserData::disableSubtree(QTreeWidgetItem* row) const
{
    // QTreeWidgetItem clears the children's flags with the parent's; each
    // row is still disabled explicitly and its editor closed.
    row->setFlags(row->flags() & ~Qt::ItemIsEnabled);
    delegate->closeEditor(rowToItem.value(row)->property());
    for (int i = 0; i < row->childCount(); ++i)
        disableSubtree(row->child(i));
}

void QtTreePropertyBrowserData::updateRowsWithoutValue()
{
    const QList<QTreeWidgetItem*> rows = rowToItem.keys();
    for (QTreeWidgetItem* row : rows) {
        if (!rowToItem.value(row)->property()->hasValue())
            updateItem(row);
    }
}

// --- Browser ---

QtTreePropertyBrowser::QtTreePropertyBrowser(QWidget* parent)
    : QtAbstractPropertyBrowser(parent)
    , d_ptr(new QtTreePropertyBrowserData)
{
    d_ptr->q_ptr = this;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    d_ptr->tree = new QtPropertyEditorView(this);
    d_ptr->tree->setBrowserData(d_ptr);
    d_ptr->tree->setIconSize(kRowIconSize);
    layout->addWidget(d_ptr->tree);
    d_ptr->tree->setColumnCount(2);
    d_ptr->tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    d_ptr->tree->setAlternatingRowColors(true);
    d_ptr->tree->setEditTriggers(QAbstractItemView::EditKeyPressed);

    d_ptr->delegate = new QtPropertyEditorDelegate(this);
    d_ptr->delegate->setBrowserData(d_ptr);
    d_ptr->tree->setItemDelegate(d_ptr->delegate);
    d_ptr->tree->header()->setSectionsMovable(false);
    d_ptr->tree->header()->setSectionResizeMode(QHeaderView::Stretch);
    d_ptr->expandIcon = DrawExpandIcon(palette());

    connect(d_ptr->tree, &QTreeView::collapsed, this, &QtTreePropertyBrowser::slotCollapsed);
    connect(d_ptr->tree, &QTreeView::expanded, this, &QtTreePropertyBrowser::slotExpanded);
    connect(d_ptr->tree, &QTreeWidget::currentItemChanged, this, &QtTreePropertyBrowser::slotCurrentTreeItemChanged);
    connect(this, &QtAbstractPropertyBrowser::currentItemChanged, this,
        &QtTreePropertyBrowser::slotCurrentBrowserItemChanged);
}

QtTreePropertyBrowser::~QtTreePropertyBrowser()
{
    // The tree and the delegate outlive this part (they go with the widget's
    // children): cut them off from it first.
    disconnect(d_ptr->tree, nullptr, this, nullptr);
    d_ptr->tree->setBrowserData(nullptr);
    d_ptr->delegate->setBrowserData(nullptr);
    delete d_ptr;
    d_ptr = nullptr;
}

int QtTreePropertyBrowser::indentation() const
{
    return d_ptr->tree->indentation();
}

void QtTreePropertyBrowser::setIndentation(int indentation)
{
    d_ptr->tree->setIndentation(indentation);
}

bool QtTreePropertyBrowser::rootIsDecorated() const
{
    return d_ptr->tree->rootIsDecorated();
}

void QtTreePropertyBrowser::setRootIsDecorated(bool show)
{
    d_ptr->tree->setRootIsDecorated(show);
    d_ptr->updateRowsWithoutValue();
}

bool QtTreePropertyBrowser::alternatingRowColors() const
{
    return d_ptr->tree->alternatingRowColors();
}

void QtTreePropertyBrowser::setAlternatingRowColors(bool enable)
{
    d_ptr->tree->setAlternatingRowColors(enable);
}

bool QtTreePropertyBrowser::isHeaderVisible() const
{
    return d_ptr->headerVisible;
}

void QtTreePropertyBrowser::setHeaderVisible(bool visible)
{
    if (d_ptr->headerVisible == visible)
        return;
    d_ptr->headerVisible = visible;
    d_ptr->tree->header()->setVisible(visible);
}

QtTreePropertyBrowser::ResizeMode QtTreePropertyBrowser::resizeMode() const
{
    return static_cast<ResizeMode>(d_ptr->resizeMode);
}

void QtTreePropertyBrowser::setResizeMode(ResizeMode mode)
{
    if (d_ptr->resizeMode == mode)
        return;
    d_ptr->resizeMode = mode;
    QHeaderView::ResizeMode headerMode = QHeaderView::Stretch;
    switch (mode) {
    case Interactive:
        headerMode = QHeaderView::Interactive;
        break;
    case Fixed:
        headerMode = QHeaderView::Fixed;
        break;
    case ResizeToContents:
        headerMode = QHeaderView::ResizeToContents;
        break;
    default:
        break;
    }
    d_ptr->tree->header()->setSectionResizeMode(headerMode);
}

int QtTreePropertyBrowser::splitterPosition() const
{
    return d_ptr->tree->header()->sectionSize(0);
}

void QtTreePropertyBrowser::setSplitterPosition(int position)
{
    d_ptr->tree->header()->resizeSection(0, position);
}

bool QtTreePropertyBrowser::propertiesWithoutValueMarked() const
{
    return d_ptr->markPropertiesWithoutValue;
}

void QtTreePropertyBrowser::setPropertiesWithoutValueMarked(bool mark)
{
    if (d_ptr->markPropertiesWithoutValue == mark)
        return;
    d_ptr->markPropertiesWithoutValue = mark;
    d_ptr->updateRowsWithoutValue();
    d_ptr->tree->viewport()->update();
}

void QtTreePropertyBrowser::setExpanded(QtBrowserItem* item, bool expanded)
{
    if (QTreeWidgetItem* row = rowOf(item))
        row->setExpanded(expanded);
}

bool QtTreePropertyBrowser::isExpanded(QtBrowserItem* item) const
{
    QTreeWidgetItem* row = rowOf(item);
    return row ? row->isExpanded() : false;
}

void QtTreePropertyBrowser::setItemVisible(QtBrowserItem* item, bool visible)
{
    if (QTreeWidgetItem* row = rowOf(item))
        row->setHidden(!visible);
}

bool QtTreePropertyBrowser::isItemVisible(QtBrowserItem* item) const
{
    QTreeWidgetItem* row = rowOf(item);
    return row ? !row->isHidden() : false;
}

void QtTreePropertyBrowser::setBackgroundColor(QtBrowserItem* item, const QColor& colour)
{
    if (rowOf(item) == nullptr)
        return;
    if (colour.isValid())
        d_ptr->itemToBackground[item] = colour;
    else
        d_ptr->itemToBackground.remove(item);
    d_ptr->tree->viewport()->update();
}

QColor QtTreePropertyBrowser::backgroundColor(QtBrowserItem* item) const
{
    return d_ptr->itemToBackground.value(item);
}

QColor QtTreePropertyBrowser::highlightColor(QtBrowserItem* item, bool highlight)
{
    QTreeWidgetItem* row = rowOf(item);
    if (row == nullptr)
        return QColor();
    row->setSelected(false);
    return highlight ? kHighlightColour : m_normalColor;
}

void QtTreePropertyBrowser::clearValueText(QtBrowserItem* item)
{
    if (QTreeWidgetItem* row = rowOf(item))
        row->setText(1, QString());
}

QTreeWidgetItem* QtTreePropertyBrowser::rowOf(QtBrowserItem* item) const
{
    return d_ptr->itemToRow.value(item, nullptr);
}

QWidget* QtTreePropertyBrowser::treeWidget() const
{
    return d_ptr->tree;
}

void QtTreePropertyBrowser::itemInserted(QtBrowserItem* item, QtBrowserItem* afterItem)
{
    QTreeWidgetItem* afterRow = d_ptr->itemToRow.value(afterItem, nullptr);
    QTreeWidgetItem* parentRow = d_ptr->itemToRow.value(item->parent(), nullptr);
    QTreeWidgetItem* row
        = parentRow ? new QTreeWidgetItem(parentRow, afterRow) : new QTreeWidgetItem(d_ptr->tree, afterRow);
    d_ptr->itemToRow[item] = row;
    d_ptr->rowToItem[row] = item;
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    row->setExpanded(true);
    d_ptr->updateItem(row);
}

void QtTreePropertyBrowser::itemRemoved(QtBrowserItem* item)
{
    QTreeWidgetItem* row = d_ptr->itemToRow.value(item, nullptr);
    if (row == nullptr)
        return;
    if (d_ptr->tree->currentItem() == row)
        d_ptr->tree->setCurrentItem(nullptr);
    delete row;
    d_ptr->itemToRow.remove(item);
    d_ptr->rowToItem.remove(row);
    d_ptr->itemToBackground.remove(item);
}

void QtTreePropertyBrowser::itemChanged(QtBrowserItem* item)
{
    if (QTreeWidgetItem* row = rowOf(item))
        d_ptr->updateItem(row);
}

void QtTreePropertyBrowser::slotCollapsed(const QModelIndex& index)
{
    if (QtBrowserItem* item = d_ptr->indexToBrowserItem(index))
        Q_EMIT collapsed(item);
}

void QtTreePropertyBrowser::slotExpanded(const QModelIndex& index)
{
    if (QtBrowserItem* item = d_ptr->indexToBrowserItem(index))
        Q_EMIT expanded(item);
}

void QtTreePropertyBrowser::slotCurrentBrowserItemChanged(QtBrowserItem* item)
{
    if (d_ptr->browserChangeGuard || item == d_ptr->rowToItem.value(d_ptr->tree->currentItem(), nullptr))
        return;
    const bool blocked = d_ptr->tree->blockSignals(true);
    d_ptr->tree->setCurrentItem(rowOf(item));
    d_ptr->tree->blockSignals(blocked);
}

void QtTreePropertyBrowser::slotCurrentTreeItemChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    QtBrowserItem* item = current ? d_ptr->rowToItem.value(current, nullptr) : nullptr;
    d_ptr->browserChangeGuard = true;
    setCurrentItem(item);
    d_ptr->browserChangeGuard = false;
}
