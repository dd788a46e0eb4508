// The object browser: a tree widget that mirrors part of the scene and
// through which the user selects scene elements. The main window makes
// three: the scene tree (the scene root's node hierarchy with the objects
// and controllers of each 3D node, the meshes of each render shape and the
// pattern editor's seam-line pairs; its "Show" column shows and hides
// patterns in the 3D window and seam lines), the arrangement-point tree
// ("Placement") and the board tree ("Board"). A selection the user makes
// in a tree becomes the scene's selection as one undo step; builds and
// re-marks made in code run with the tree's own handlers disconnected, so
// they never select or record anything. Every item carries its element's
// id under the first user role; the items belong to the tree.
#pragma once

#include "Ingredient/Scene/ElementVector.h"

#include <QTreeWidget>

#include <map>
#include <vector>

class TandrelKeldar;

namespace Tandrel {
class Arrangement;
class Element;
class Pan;
class Pattern;
class SeamLinePair;
class Transformer;
} // namespace Tandrel

class SelectTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    // The role under which an item keeps its element's id.
    static constexpr int kElementIdRole = Qt::UserRole;
    // The type of the group items and their children.
    static constexpr int kGroupItemType = QTreeWidgetItem::UserType;

    // mainWindow may be null: the tree then shows nothing in the panels
    // and records no undo.
    SelectTreeCtrl(QWidget* parent, TandrelKeldar* mainWindow);
    ~SelectTreeCtrl() override;

    // Rebuilds the scene tree from the root, then shows the elements that
    // stand for the given one (or none) in the property panel.
    void BuildSceneTree(Tandrel::Transformer* root, Tandrel::Element* select);
    // The "Placement" group with one item per arrangement point, and the
    // "Board" group with one item per arrangement board; then the given
    // element and its selected siblings in the property panel.
    void BuildPlacementTree(Tandrel::ElementVector<Tandrel::Arrangement*>& points, Tandrel::Element* select);
    void BuildBoardTree(Tandrel::ElementVector<Tandrel::Pan*>& boards, Tandrel::Element* select);
    // Re-marks the items from the scene's selection, makes the element's
    // item current and returns the elements to show for it.
    std::vector<Tandrel::Element*> SetCurrentElement(Tandrel::Element* element);
    // Appends the selected siblings of the element's item that are of the
    // element's type, then the element when selected; nothing when the tree
    // does not hold it or holds it at the top.
    void CollectSelectedSiblings(Tandrel::Element* element, std::vector<Tandrel::Element*>& out);
    // Text colour and "Show" icon of the listed seam-line pairs again.
    void UpdateSeamLineItems(const std::vector<Tandrel::Element*>& elements);
    // The elements of the selected items, in the tree's selection order.
    std::vector<Tandrel::Element*> GetSelectedElements() const;
    // The item holding the element in the current build; null when none.
    QTreeWidgetItem* FindItem(const Tandrel::Element* element) const;

public slots:
    void OnUpdateSelectedItem();
    void OnAddPan();
    void OnDeletePan();
    void OnSavePan();
    void OnLoadPan();
    void OnFitPan();
    void OnAdd();
    void OnDelete();
    void OnSave();
    void OnLoad();
    // A click in the "Show" column of a seam-line pair shows or hides the
    // pattern editor's selected pairs; of a pattern, that pattern and the
    // other selected ones in the 3D window.
    void OnValueChanged(QTreeWidgetItem* item, int column);

protected:
    // The tree's own press first; a right press over selected seam-line
    // pairs then opens the seam-line menu.
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Disconnects the tree's two handlers for its lifetime.
    class HandlersOff;

    void ConnectHandlers();
    void DisconnectHandlers();
    void Clear();
    QTreeWidgetItem* AddElementItem(QTreeWidgetItem* parent, Tandrel::Element& element, int itemType);
    void BuildItemTree(Tandrel::Transformer& node, QTreeWidgetItem* parent);
    void DecorateSeamLineItem(QTreeWidgetItem& item, const Tandrel::SeamLinePair& pair);
    void DecoratePatternItem(QTreeWidgetItem& item, const Tandrel::Pattern& pattern);
    // Shows the clicked pattern and the selected ones when it is hidden,
    // else hides them.
    void ShowPatterns(Tandrel::Pattern& clicked);
    template <typename List> void BuildGroupTree(const char* label, List& elements, Tandrel::Element* select);
    void CollectElementsToShow(Tandrel::Element* element, std::vector<Tandrel::Element*>& out);
    void SyncItemSelection(QTreeWidgetItem* item);
    std::vector<int> GetSelectedIds() const;
    static int IdOf(const QTreeWidgetItem* item);

    // The item of every element of the current build, by element id.
    std::map<int, QTreeWidgetItem*> m_ItemMap;
    TandrelKeldar* m_MainWindow = nullptr;
};
