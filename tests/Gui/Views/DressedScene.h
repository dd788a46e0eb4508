// The sample skirt in the 2D view's editor of a view window, on the
// stand-in body, which is drawn in the avatar's place and collides with
// the cloth.
#pragma once

#include "Cloth/ClothController.h"
#include "Cloth/SampleGarment.h"
#include "Cloth/StandInBodyShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Views/View2D.h"
#include "Views/View3D.h"
#include "Views/ViewWindow.h"

#include <memory>

namespace TandrelTest {

class DressedScene {
public:
    explicit DressedScene(ViewWindow& window)
        : m_Window(window)
        , m_Garment(*window.Scene2D()->GetPatternEditor())
        , m_Body(std::make_unique<Tandrel::StandInBodyShape>(m_Garment.GetBody()))
    {
        View3D& scene = *window.Scene3D();
        scene.BuildDefaultScene();
        scene.GetRoot()->AddSceneObject(m_Body.get());
    }
    ~DressedScene()
    {
        m_Window.Scene3D()->StartTimer(false);
        m_Window.Scene3D()->ClearCloth();
        m_Body->DetachFromParent();
    }

    bool BuildCloth()
    {
        if (!m_Garment.MeshPatterns())
            return false;
        m_Window.Scene3D()->RebuildCloth(m_Garment.GetEditor(), false);
        Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
        if (cloth != nullptr)
            m_Garment.AddBodyCollider(*cloth);
        return cloth != nullptr;
    }

    Tandrel::SampleGarment& Garment() { return m_Garment; }
    Tandrel::StandInBodyShape& Body() { return *m_Body; }

private:
    ViewWindow& m_Window;
    Tandrel::SampleGarment m_Garment;
    std::unique_ptr<Tandrel::StandInBodyShape> m_Body;
};

} // namespace TandrelTest
