#include "SceneTree/SelectTreeCtrl.h"

#include "Ingredient/Scene/Transformer.h"

#include <QSignalBlocker>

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
        auto* item = new QTreeWidgetItem(parent);
        item->setText(0, child->GetName());
        item->setData(0, kElementIdRole, static_cast<uint>(child->GetId()));
        if (child == select)
            setCurrentItem(item);
        AddChildren(item, *child, select);
    }
}
