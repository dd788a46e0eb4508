// Render meshes take the scene root's default material, which exists only
// once the scene is set up (with a current GL context for its quadric).
#pragma once

#include "Ingredient/Scene/Library.h"

#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/GLTestFixture.h"

namespace TandrelTest {

class SceneTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        ResetSceneRoot();
        Tandrel::g_Library.InitScene();
    }
    void TearDown() override { ResetSceneRoot(); }
};

} // namespace TandrelTest
