// The scene root is one program-wide object: every test that touches it
// leaves it empty (no animations, no avatar), with its defaults and without
// the asset hooks it installs, so that no state leaks into the next test.
#pragma once

#include "Common/GLHelpers.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Shapes/TextureShape2D.h"

namespace TandrelTest {

inline void ResetSceneRoot()
{
    // The animations and the avatar's tree refer to the scene root's
    // controllers and shapes: they go first.
    for (Tandrel::AnimationController* controller :
        {&Tandrel::g_Library.GetMotion(), &Tandrel::g_Library.GetClothRecording()}) {
        controller->DeleteAllInstances();
        controller->Reset();
    }
    Tandrel::g_Library.GetAvatar().Clear();
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
    Tandrel::g_Library.SetRunState(1);
    Tandrel::Texture::SetImageLibrary(nullptr);
    Tandrel::Material::SetTextureHooks(nullptr, nullptr);
    Tandrel::Pan::SetJointMapSource(nullptr);
    Tandrel::Arrangement::SetDefaultTypeSource(nullptr);
    Tandrel::SetGluQuadric(nullptr);
    Tandrel::Shape2D::SetSceneHooks({});
    Tandrel::Pattern::SetClothHooks({});
    Tandrel::Pattern::SetPlacementHooks({});
    Tandrel::PatternList::SetRegisterHook({});
    Tandrel::TextureShape2D::SetHooks({});
    Tandrel::TextureShape::SetLibraryHooks({});
}

} // namespace TandrelTest
