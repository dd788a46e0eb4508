// The pattern and shape hooks that reach the current cloth controller, as
// the scene root installs them at start-up, for the life of the scope.
#pragma once

#include "Cloth/ClothController.h"
#include "Ingredient/Scene/Library.h"

namespace TandrelTest {

inline void InstallClothHooks()
{
    Tandrel::ShapeSceneHooks scene;
    scene.currentClothController = [] { return Tandrel::g_Library.GetClothController(); };
    Tandrel::ClothController::FillShapeHooks(scene);
    Tandrel::Shape2D::SetSceneHooks(scene);
    Tandrel::PatternClothHooks cloth;
    Tandrel::ClothController::FillPatternHooks(cloth);
    Tandrel::Pattern::SetClothHooks(cloth);
}

// The scene and pattern hooks as they are, with the cloth controller's
// render-mesh hooks added, so that patterns built into a cloth get render
// meshes.
inline void AddClothRenderHooks()
{
    Tandrel::ShapeSceneHooks scene = Tandrel::Shape2D::SceneHooks();
    Tandrel::PatternClothHooks cloth = Tandrel::Pattern::ClothHooks();
    Tandrel::ClothController::FillRenderHooks(scene, cloth);
    Tandrel::Shape2D::SetSceneHooks(scene);
    Tandrel::Pattern::SetClothHooks(cloth);
}

struct ClothHooksScope {
    ClothHooksScope() { InstallClothHooks(); }
    ClothHooksScope(const ClothHooksScope&) = delete;
    ClothHooksScope& operator=(const ClothHooksScope&) = delete;
    ~ClothHooksScope()
    {
        Tandrel::Pattern::SetClothHooks({});
        Tandrel::Shape2D::SetSceneHooks({});
    }
};

} // namespace TandrelTest
