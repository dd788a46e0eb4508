#include "SceneTree/SelectTreeCtrl.h"

#include "Cloth/ClothController.h"
#include "GuiBase/View2DBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Controller.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "MainWindow/FileKinds.h"
#include "MainWindow/TandrelKeldar.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QIcon>
#include <QMouseEvent>

namespace {

const int kShowColumn = 1;
const QColor kActiveSeamText(230, 230, 230);
const QColor kInactiveSeamText(85, 86, 78);
const QSize kSeamIconSize(10, 10);

// A tree paints the Off state: "Show.png" for a shown pair or pattern,
// "Hide.png" for a hidden one; the other picture is the On state.
const QIcon& ShowColumnIcon(bool visible)
{
    const auto make = [](const char* off, const char* on) {
        QIcon icon;
        icon.addFile(QLatin1String(off), kSeamIconSize, QIcon::Normal, QIcon::Off);
        icon.addFile(QLatin1String(on), kSeamIconSize, QIcon::Normal, QIcon::On);
        return icon;
    };
    static const QIcon shown
        = make(":/TandrelKeldar/Resources/Icon/Show.png", ":/TandrelKeldar/Resources/Icon/Hide.png");
    static const QIcon hidden
        = make(":/TandrelKeldar/Resources/Icon/Hide.png", ":/TandrelKeldar/Resources/Icon/Show.png");
    return visible ? shown : hidden;
}

// A pattern is shown or hidden in the 3D window: its cloth mesh, when it
// has one, and its own mark, which a cloth built later follows.
void ShowPatternIn3D(Tandrel::Pattern& pattern, bool shown)
{
    if (Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController()) {
        if (Tandrel::MatMesh* mesh = cloth->RenderMeshOf(pattern))
            mesh->SetVisible(shown);
    }
    pattern.SetVisible3D(shown);
}

} // namespace

class SelectTreeCtrl::HandlersOff {
public:
    explicit HandlersOff(SelectTreeCtrl& tree)
        : m_Tree(tree)
    {
        m_Tree.DisconnectHandlers();
    }
    HandlersOff(const HandlersOff&) = delete;
    HandlersOff& operator=(const HandlersOff&) = delete;
    ~HandlersOff() { m_Tree.ConnectHandlers(); }

private:
    SelectTreeCtrl& m_Tree;
};

SelectTreeCtrl::SelectTreeCtrl(QWidget* parent, TandrelKeldar* mainWindow)
    : QTreeWidget(parent)
    , m_MainWindow(mainWindow)
{
    // The items keep the default flags, which do not include editing, so
    // no editor opens.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHeaderHidden(false);
    ConnectHandlers();
}

SelectTreeCtrl::~SelectTreeCtrl() = default;

void SelectTreeCtrl::ConnectHandlers()
{
    connect(
        this, &QTreeWidget::itemSelectionChanged, this, &SelectTreeCtrl::OnUpdateSelectedItem, Qt::UniqueConnection);
    connect(this, &QTreeWidget::itemClicked, this, &SelectTreeCtrl::OnValueChanged, Qt::UniqueConnection);
}

void SelectTreeCtrl::DisconnectHandlers()
{
    disconnect(this, &QTreeWidget::itemSelectionChanged, this, &SelectTreeCtrl::OnUpdateSelectedItem);
    disconnect(this, &QTreeWidget::itemClicked, this, &SelectTreeCtrl::OnValueChanged);
}

int SelectTreeCtrl::IdOf(const QTreeWidgetItem* item)
{
    return static_cast<int>(item->data(0, kElementIdRole).toUInt());
}

void SelectTreeCtrl::Clear()
{
    clear();
    m_ItemMap.clear();
}

QTreeWidgetItem* SelectTreeCtrl::AddElementItem(QTreeWidgetItem* parent, Tandrel::Element& element, int itemType)
{
    auto* item = new QTreeWidgetItem(parent, itemType);
    item->setText(0, element.GetName());
    item->setData(0, kElementIdRole, static_cast<uint>(element.GetId()));
    m_ItemMap[element.GetId()] = item;
    if (element.IsSelected()) {
        // A single-selection tree selects it alone.
        setCurrentItem(item, 0,
            selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                  : QItemSelectionModel::Select);
    }
    return item;
}

void SelectTreeCtrl::DecorateSeamLineItem(QTreeWidgetItem& item, const Tandrel::SeamLinePair& pair)
{
    item.setForeground(0, pair.IsActive() ? kActiveSeamText : kInactiveSeamText);
    item.setIcon(kShowColumn, ShowColumnIcon(pair.IsVisible()));
}

void SelectTreeCtrl::DecoratePatternItem(QTreeWidgetItem& item, const Tandrel::Pattern& pattern)
{
    item.setIcon(kShowColumn, ShowColumnIcon(!pattern.IsHidden()));
}

// Children in this order: attached objects (each followed by its meshes),
// controllers, child nodes, seam-line pairs.
void SelectTreeCtrl::BuildItemTree(Tandrel::Transformer& node, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* item = AddElementItem(parent, node, QTreeWidgetItem::Type);
    if (auto* pattern = dynamic_cast<Tandrel::Pattern*>(&node))
        DecoratePatternItem(*item, *pattern);
    if (auto* node3D = dynamic_cast<Tandrel::Transformer3D*>(&node)) {
        for (Tandrel::SceneObject* object : node3D->GetSceneObjects()) {
            if (object == nullptr)
                continue;
            QTreeWidgetItem* objectItem = AddElementItem(item, *object, QTreeWidgetItem::Type);
            if (auto* shape = dynamic_cast<Tandrel::MatShape*>(object)) {
                for (Tandrel::MatMesh* mesh : shape->Meshes()) {
                    if (mesh != nullptr)
                        AddElementItem(objectItem, *mesh, QTreeWidgetItem::Type);
                }
            }
        }
        for (Tandrel::Controller* controller : node3D->GetControllers()) {
            if (controller != nullptr)
                AddElementItem(item, *controller, QTreeWidgetItem::Type);
        }
    }
    for (Tandrel::Transformer* child : node.GetChildren()) {
        if (child != nullptr)
            BuildItemTree(*child, item);
    }
    if (auto* editor = dynamic_cast<Tandrel::PatternEditor*>(&node)) {
        for (Tandrel::SeamLinePair* pair : editor->GetSeamLinePairList()) {
            if (pair != nullptr)
                DecorateSeamLineItem(*AddElementItem(item, *pair, QTreeWidgetItem::Type), *pair);
        }
    }
}

void SelectTreeCtrl::BuildSceneTree(Tandrel::Transformer* root, Tandrel::Element* select)
{
    const HandlersOff off(*this);
    Clear();
    if (root != nullptr) {
        BuildItemTree(*root, invisibleRootItem());
        topLevelItem(0)->setExpanded(true);
    }
    std::vector<Tandrel::Element*> shown;
    CollectElementsToShow(select, shown);
    if (m_MainWindow != nullptr)
        m_MainWindow->UpdatePropertyPanel(shown);
}

template <typename List>
void SelectTreeCtrl::BuildGroupTree(const char* label, List& elements, Tandrel::Element* select)
{
    const HandlersOff off(*this);
    Clear();
    auto* group = new QTreeWidgetItem(this, kGroupItemType);
    group->setText(0, QLatin1String(label));
    for (Tandrel::Element* element : elements) {
        if (element != nullptr)
            AddElementItem(group, *element, kGroupItemType);
    }
    group->setExpanded(true);
    std::vector<Tandrel::Element*> shown;
    if (select != nullptr)
        CollectSelectedSiblings(select, shown);
    if (m_MainWindow != nullptr)
        m_MainWindow->UpdatePropertyPanel(shown);
}

void SelectTreeCtrl::BuildPlacementTree(Tandrel::ElementVector<Tandrel::Arrangement*>& points, Tandrel::Element* select)
{
    BuildGroupTree("Placement", points, select);
}

void SelectTreeCtrl::BuildBoardTree(Tandrel::ElementVector<Tandrel::Pan*>& boards, Tandrel::Element* select)
{
    BuildGroupTree("Board", boards, select);
}

QTreeWidgetItem* SelectTreeCtrl::FindItem(const Tandrel::Element* element) const
{
    if (element == nullptr)
        return nullptr;
    const auto found = m_ItemMap.find(element->GetId());
    return found != m_ItemMap.end() ? found->second : nullptr;
}

void SelectTreeCtrl::CollectSelectedSiblings(Tandrel::Element* element, std::vector<Tandrel::Element*>& out)
{
    QTreeWidgetItem* item = FindItem(element);
    if (item == nullptr || item->parent() == nullptr)
        return;
    QTreeWidgetItem* parent = item->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i) == item)
            continue;
        // A sibling whose element was deleted since the build is passed
        // over; its item goes with the next build.
        Tandrel::Element* sibling = Tandrel::Element::FindElement(IdOf(parent->child(i)));
        if (sibling != nullptr && sibling->IsSelected() && sibling->GetType() == element->GetType())
            out.push_back(sibling);
    }
    if (element->IsSelected())
        out.push_back(element);
}

void SelectTreeCtrl::CollectElementsToShow(Tandrel::Element* element, std::vector<Tandrel::Element*>& out)
{
    if (element == nullptr)
        return;
    if (dynamic_cast<Tandrel::Shape2D*>(element) != nullptr
        || dynamic_cast<Tandrel::PatternMatMesh*>(element) != nullptr) {
        if (m_MainWindow != nullptr)
            m_MainWindow->CollectRelatedElements(element, out);
        return;
    }
    CollectSelectedSiblings(element, out);
}

void SelectTreeCtrl::SyncItemSelection(QTreeWidgetItem* item)
{
    if (Tandrel::Element* element = Tandrel::Element::FindElement(IdOf(item))) {
        if (element->IsSelected())
            setCurrentItem(item, 0,
                selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                      : QItemSelectionModel::Select);
        else
            item->setSelected(false);
    }
    for (int i = 0; i < item->childCount(); ++i)
        SyncItemSelection(item->child(i));
}

std::vector<Tandrel::Element*> SelectTreeCtrl::SetCurrentElement(Tandrel::Element* element)
{
    const HandlersOff off(*this);
    SyncItemSelection(invisibleRootItem());
    if (QTreeWidgetItem* item = FindItem(element))
        setCurrentItem(item, 0,
            selectionMode() == QAbstractItemView::SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                                  : QItemSelectionModel::Select);
    std::vector<Tandrel::Element*> shown;
    CollectElementsToShow(element, shown);
    return shown;
}

void SelectTreeCtrl::UpdateSeamLineItems(const std::vector<Tandrel::Element*>& elements)
{
    const HandlersOff off(*this);
    for (Tandrel::Element* element : elements) {
        if (element == nullptr || element->GetType() != Tandrel::ElementType2DSeamLine)
            continue;
        auto* pair = dynamic_cast<Tandrel::SeamLinePair*>(element);
        if (QTreeWidgetItem* item = FindItem(element); item != nullptr && pair != nullptr)
            DecorateSeamLineItem(*item, *pair);
    }
}

std::vector<int> SelectTreeCtrl::GetSelectedIds() const
{
    std::vector<int> ids;
    for (const QTreeWidgetItem* item : selectedItems()) {
        if (const int id = IdOf(item); id != 0)
            ids.push_back(id);
    }
    return ids;
}

std::vector<Tandrel::Element*> SelectTreeCtrl::GetSelectedElements() const
{
    std::vector<Tandrel::Element*> elements;
    for (int id : GetSelectedIds()) {
        if (Tandrel::Element* element = Tandrel::Element::FindElement(id))
            elements.push_back(element);
    }
    return elements;
}

void SelectTreeCtrl::OnUpdateSelectedItem()
{
    std::vector<Tandrel::ObjectSelectionState> before = Tandrel::SaveSceneSelection();
    Tandrel::g_Library.DeselectAll();
    for (Tandrel::Element* element : GetSelectedElements())
        element->Select();
    if (m_MainWindow == nullptr)
        return;
    Tandrel::View2DBase* view = m_MainWindow->GetView2D();
    Tandrel::PatternEditor* editor = view != nullptr ? view->GetPatternEditor() : nullptr;
    // A record shows the new selection in the trees and the panel; an
    // unchanged selection, or one of arrangement points (which a selection
    // record does not hold), is shown here.
    if (editor != nullptr && Tandrel::PushSelectionChange(*editor, std::move(before)))
        return;
    std::vector<Tandrel::Element*> shown;
    if (QTreeWidgetItem* item = currentItem(); item != nullptr && item->isSelected())
        CollectElementsToShow(Tandrel::Element::FindElement(IdOf(item)), shown);
    m_MainWindow->UpdatePropertyPanel(shown);
}

void SelectTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (event->button() != Qt::RightButton || m_MainWindow == nullptr)
        return;
    for (Tandrel::Element* element : GetSelectedElements()) {
        if (element->GetType() == Tandrel::ElementType2DSeamLine) {
            const QPoint global = event->globalPosition().toPoint();
            m_MainWindow->Popup2DSeamLineMenu(global.x(), global.y());
            return;
        }
    }
}

void SelectTreeCtrl::OnValueChanged(QTreeWidgetItem* item, int column)
{
    if (item == nullptr || column != kShowColumn || m_MainWindow == nullptr)
        return;
    Tandrel::Element* element = Tandrel::Element::FindElement(IdOf(item));
    if (auto* pattern = dynamic_cast<Tandrel::Pattern*>(element)) {
        ShowPatterns(*pattern);
        return;
    }
    auto* pair = dynamic_cast<Tandrel::SeamLinePair*>(element);
    Tandrel::View2DBase* view = m_MainWindow->GetView2D();
    Tandrel::PatternEditor* editor = view != nullptr ? view->GetPatternEditor() : nullptr;
    if (pair != nullptr && editor != nullptr)
        editor->SetSeamLineVisible(!pair->IsVisible());
}

void SelectTreeCtrl::ShowPatterns(Tandrel::Pattern& clicked)
{
    const bool shown = clicked.IsHidden();
    std::vector<Tandrel::Pattern*> patterns {&clicked};
    for (Tandrel::Element* element : GetSelectedElements()) {
        auto* pattern = dynamic_cast<Tandrel::Pattern*>(element);
        if (pattern != nullptr && pattern != &clicked)
            patterns.push_back(pattern);
    }
    const HandlersOff off(*this);
    for (Tandrel::Pattern* pattern : patterns) {
        ShowPatternIn3D(*pattern, shown);
        if (QTreeWidgetItem* item = FindItem(pattern))
            DecoratePatternItem(*item, *pattern);
    }
    if (Tandrel::View3DBase* view = m_MainWindow->GetView3D())
        view->Redraw(false);
}

void SelectTreeCtrl::OnAddPan()
{
    auto* board = new Tandrel::Pan();
    Tandrel::g_Library.AddPan(board);
    BuildBoardTree(Tandrel::g_Library.GetPans(), board);
    if (Tandrel::View3DBase* view = m_MainWindow != nullptr ? m_MainWindow->GetView3D() : nullptr)
        view->Redraw(false);
}

void SelectTreeCtrl::OnDeletePan()
{
    std::vector<Tandrel::Pan*> boards;
    for (Tandrel::Element* element : GetSelectedElements()) {
        if (auto* board = dynamic_cast<Tandrel::Pan*>(element))
            boards.push_back(board);
    }
    Tandrel::g_Library.RemovePans(boards);
    BuildBoardTree(Tandrel::g_Library.GetPans(), nullptr);
    if (Tandrel::View3DBase* view = m_MainWindow != nullptr ? m_MainWindow->GetView3D() : nullptr)
        view->DeselectAllWithUndo();
}

void SelectTreeCtrl::OnSavePan()
{
    if (m_MainWindow != nullptr)
        m_MainWindow->SaveFileByKind(Tandrel::FileKindArrangementSurfaces, false);
}

void SelectTreeCtrl::OnLoadPan()
{
    if (m_MainWindow != nullptr)
        m_MainWindow->OpenFileByKind(Tandrel::FileKindArrangementSurfaces, false);
}

void SelectTreeCtrl::OnFitPan()
{
    Tandrel::g_Library.UpdatePanAttachments();
    if (Tandrel::View3DBase* view = m_MainWindow != nullptr ? m_MainWindow->GetView3D() : nullptr)
        view->Redraw(false);
}

void SelectTreeCtrl::OnAdd()
{
    auto* point = new Tandrel::Arrangement();
    Tandrel::g_Library.AddArrangement(point);
    BuildPlacementTree(Tandrel::g_Library.GetArrangements(), point);
}

void SelectTreeCtrl::OnDelete()
{
    std::vector<Tandrel::Arrangement*> points;
    for (Tandrel::Element* element : GetSelectedElements()) {
        if (auto* point = dynamic_cast<Tandrel::Arrangement*>(element))
            points.push_back(point);
    }
    Tandrel::g_Library.RemoveArrangements(points);
    BuildPlacementTree(Tandrel::g_Library.GetArrangements(), nullptr);
}

void SelectTreeCtrl::OnSave()
{
    if (m_MainWindow != nullptr)
        m_MainWindow->SaveFileByKind(Tandrel::FileKindArrangementPoints, false);
}

void SelectTreeCtrl::OnLoad()
{
    if (m_MainWindow != nullptr)
        m_MainWindow->OpenFileByKind(Tandrel::FileKindArrangementPoints, false);
}
