// An element that can be drawn and sits under a scene node: adds the parent
// link (not owning; the node's children or attached-object list holds it),
// the visible flag and the drawing and detaching operations.
#pragma once

#include "Ingredient/Scene/Element.h"

namespace cwc {
class glShader;
}

namespace Tandrel {

class Transformer;

class SceneObject : public Element {
public:
    SceneObject() = default;
    // The element copy (fresh id), then the parent link and visible flag.
    SceneObject(const SceneObject& other) = default;
    SceneObject& operator=(const SceneObject& other) = default;
    ~SceneObject() override = default;

    // mode: 0 plain and shadow map, 1 transparent pass, 2 opaque pass; a null
    // shader means the fixed pipeline alone.
    virtual void Draw(unsigned mode, cwc::glShader* shader);
    virtual void DrawOverlay();
    virtual void DrawForPicking();
    // Leaves the attached objects of a 3D parent node; other parents keep it.
    virtual void DetachFromParent();

    Transformer* GetParent() const { return m_Parent; }
    void SetParent(Transformer* parent) { m_Parent = parent; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }

private:
    Transformer* m_Parent = nullptr;
    bool m_Visible = true;
};

} // namespace Tandrel
