// The base of every scene controller (skin, animation, cloth, wind): a scene
// object that a 3D node lists among its controllers and the scene root's
// controller library steps every frame. Owned by that library.
#pragma once

#include "Ingredient/Scene/SceneObject.h"

namespace Tandrel {

class Controller : public SceneObject {
public:
    // One time step in seconds; the settings depend on the kind (the cloth
    // controller takes the solver settings, the motion controller a mode).
    // True when something changed.
    virtual bool Update(double dt, void* settings);
    // The controller's own 3D content (the cloth controller draws its cloth).
    virtual void DrawController(cwc::glShader* shader);
    virtual void SetEnabled(bool enabled);
    // Leaves the controller list of a 3D parent node.
    void DetachFromParent() override;

    bool IsActive() const { return m_Active; }

protected:
    bool m_Active = true;
};

} // namespace Tandrel
