// The avatar of the scene: its skinned body, skeleton and linked files.
// Held by value in the scene root.
#pragma once

#include "Ingredient/Transformer3D.h"

#include <QString>

#include <map>

namespace Tandrel {

class Avatar {
public:
    Avatar() = default;
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;
    virtual ~Avatar() = default;

    // Removes the skin colliders from the solver, deletes the node trees,
    // resets the lists and sets the linked file paths to "NULL".
    void Clear();
    // Every node of the skeleton under its name (a later node replacing an
    // earlier one of the same name); nothing without a skeleton.
    void VisitSkinRootAll(std::map<QString, Transformer3D*>& joints);

    Transformer3D* GetSkinRoot() const { return m_SkinRoot; }

private:
    Transformer3D* m_SkinRoot = nullptr; // the joint tree; not yet built here
};

} // namespace Tandrel
