#include "SceneTree/SelectTreeCtrl.h"

#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Transformer.h"

#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

SelectTreeCtrl::SelectTreeCtrl(QWidget* parent, QWidget* mainWindow)
    : QTreeWidget(parent)
    , m_MainWindow(mainWindow)
{
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

SelectTreeCtrl::~SelectTreeCtrl() = default;

void SelectTreeCtrl::BuildSceneTree(Tandrel::Transformer* root, Tandrel::Element* select)
{
    const QSignalBlocker blocker(this);
    clear();
    if (root == nullptr)
        return;
    AddChildren(invisibleRootItem(), *root, select);
    expandAll();
}

void SelectTreeCtrl::AddChildren(QTreeWidgetItem* parent, Tandrel::Transformer& node, Tandrel::Element* select)
{
    for (std::size_t i = 0; i < node.GetChildren().Size(); ++i) {
        Tandrel::Transformer* child = node.GetChildren()[i];
        if (child == nullptr)
            continue;
        AddChildren(AddElementItem(parent, *child, select), *child, select);
    }
}

QTreeWidgetItem* SelectTreeCtrl::AddElementItem(
    QTreeWidgetItem* parent, Tandrel::Element& element, Tandrel::Element* select)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, element.GetName());
    item->setData(0, kElementIdRole, static_cast<uint>(element.GetId()));
    if (&element == select)
        setCurrentItem(item);
    return item;
}

template <typename List>
void SelectTreeCtrl::BuildListTree(const QString& rootText, List& elements, Tandrel::Element* select)
{
    const QSignalBlocker blocker(this);
    clear();
    auto* root = new QTreeWidgetItem(this);
    root->setText(0, rootText);
    for (Tandrel::Element* element : elements) {
        if (element != nullptr)
            AddElementItem(root, *element, select);
    }
    expandAll();
}

void SelectTreeCtrl::BuildPlacementTree(Tandrel::ElementVector<Tandrel::Arrangement*>& points, Tandrel::Element* select)
{
    BuildListTree(QStringLiteral("Placement"), points, select);
}

void SelectTreeCtrl::BuildBoardTree(Tandrel::ElementVector<Tandrel::Pan*>& surfaces, Tandrel::Element* select)
{
    BuildListTree(QStringLiteral("Board"), surfaces, select);
}

QTreeWidgetItem* SelectTreeCtrl::FindItem(const Tandrel::Element* element) const
{
    if (element == nullptr)
        return nullptr;
    const QVariant id = static_cast<uint>(element->GetId());
    for (QTreeWidgetItemIterator it(const_cast<SelectTreeCtrl*>(this)); *it != nullptr; ++it) {
        if ((*it)->data(0, kElementIdRole) == id)
            return *it;
    }
    return nullptr;
}

std::vector<Tandrel::Element*> SelectTreeCtrl::SetCurrentElement(Tandrel::Element* element)
{
    const QSignalBlocker blocker(this);
    QTreeWidgetItem* item = FindItem(element);
    setCurrentItem(item);
    if (item == nullptr)
        return {};
    return {element};
}

void SelectTreeCtrl::CollectSelectedSiblings(Tandrel::Element* element, std::vector<Tandrel::Element*>& out)
{
    QTreeWidgetItem* item = FindItem(element);
    if (item == nullptr)
        return;
    out.push_back(element);
    QTreeWidgetItem* parent = item->parent() != nullptr ? item->parent() : invisibleRootItem();
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* sibling = parent->child(i);
        if (sibling == item || !sibling->isSelected())
            continue;
        Tandrel::Element* other = Tandrel::Element::FindElement(sibling->data(0, kElementIdRole).toInt());
        if (other != nullptr && other->GetType() == element->GetType())
            out.push_back(other);
    }
}

void SelectTreeCtrl::UpdateSeamLineItems(const std::vector<Tandrel::Element*>& /*elements*/)
{
}
