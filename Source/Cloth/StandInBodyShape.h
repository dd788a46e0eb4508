// The stand-in body drawn in the 3D window in the avatar's place until
// avatars exist: its skin surface, lit, in a skin-grey material, under its
// element id for picking. Attached to the scene graph's root node; the
// body belongs to whoever made it and outlives the shape.
#pragma once

#include "Ingredient/Scene/SceneObject.h"

namespace Tandrel {

class StandInBody;

class StandInBodyShape : public SceneObject {
public:
    explicit StandInBodyShape(StandInBody& body);

    // Opaque: nothing in the transparent pass.
    void Draw(unsigned mode, cwc::glShader* shader) override;
    void DrawForPicking() override;

private:
    void DrawSurface() const;

    StandInBody& m_Body;
};

} // namespace Tandrel
