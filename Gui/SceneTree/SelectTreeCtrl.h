// The object browser tree in its least form: a tree widget that lists the
// scene root's node hierarchy by name (each item carrying its element's id
// under the first user role), with the button-bar slots of the arrangement
// trees as empty handlers. Selection, the property panel link and the
// arrangement commands come with the object browser's own work.
#pragma once

#include <QTreeWidget>

namespace Tandrel {
class Element;
class Transformer;
}

class SelectTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    // The role under which an item keeps its element's id.
    static constexpr int kElementIdRole = Qt::UserRole;

    SelectTreeCtrl(QWidget* parent, QWidget* mainWindow);
    ~SelectTreeCtrl() override;

    // Clears and refills the tree from the root's children, signals blocked.
    void BuildSceneTree(Tandrel::Transformer* root, Tandrel::Element* select);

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

    QWidget* m_MainWindow = nullptr;
};
