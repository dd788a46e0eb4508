// The object browser tree in its least form: a tree widget that lists the
// scene root's node hierarchy, or the arrangement points or surfaces, by
// name (each item carrying its element's id under the first user role),
// makes an element's item current, with the button-bar slots of the
// arrangement trees as empty handlers. The selection signals, the property
// panel link, the seam-line items and the arrangement commands come with the
// object browser's own work.
#pragma once

#include "Ingredient/Scene/ElementVector.h"

#include <QTreeWidget>

#include <vector>

namespace Tandrel {
class Arrangement;
class Element;
class Pan;
class Transformer;
} // namespace Tandrel

class SelectTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    // The role under which an item keeps its element's id.
    static constexpr int kElementIdRole = Qt::UserRole;

    SelectTreeCtrl(QWidget* parent, QWidget* mainWindow);
    ~SelectTreeCtrl() override;

    // Clears and refills the tree from the root's children, signals blocked.
    void BuildSceneTree(Tandrel::Transformer* root, Tandrel::Element* select);
    // The "Placement" root with one item per arrangement point, and the
    // "Board" root with one item per arrangement surface; signals blocked.
    void BuildPlacementTree(Tandrel::ElementVector<Tandrel::Arrangement*>& points, Tandrel::Element* select);
    void BuildBoardTree(Tandrel::ElementVector<Tandrel::Pan*>& surfaces, Tandrel::Element* select);
    // Makes the element's item current with signals blocked and returns the
    // elements to show: the element when the tree holds it; otherwise no
    // item is current and the list is empty.
    std::vector<Tandrel::Element*> SetCurrentElement(Tandrel::Element* element);
    // Appends the element and the selected items beside it that hold
    // elements of its kind; nothing when the tree does not hold it.
    void CollectSelectedSiblings(Tandrel::Element* element, std::vector<Tandrel::Element*>& out);
    // The items of the listed seam-line pairs; the least tree lists none.
    void UpdateSeamLineItems(const std::vector<Tandrel::Element*>& elements);
    // The item holding the element; null when none does.
    QTreeWidgetItem* FindItem(const Tandrel::Element* element) const;

public slots:
    void OnAddPan() { }
    void OnDeletePan() { }
    void OnSavePan() { }
    void OnLoadPan() { }
    void OnFitPan() { }
    void OnAdd() { }
    void OnDelete() { }
    void OnSave() { }
    void OnLoad() { }

private:
    void AddChildren(QTreeWidgetItem* parent, Tandrel::Transformer& node, Tandrel::Element* select);
    QTreeWidgetItem* AddElementItem(QTreeWidgetItem* parent, Tandrel::Element& element, Tandrel::Element* select);
    template <typename List> void BuildListTree(const QString& rootText, List& elements, Tandrel::Element* select);

    QWidget* m_MainWindow = nullptr;
};
