// The program started on its start-up project, and what the tests of the
// window do with it at the person's doors: the pattern names, the scene
// tree, the 3D view's mouse and an edit of the pattern in 3D.
#pragma once

#include "Common/TDGL.h"

#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "SceneTree/SelectTreeCtrl.h"

#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace TandrelTest {

inline QStringList PatternNames(Tandrel::PatternEditor& editor)
{
    QStringList names;
    for (const Tandrel::Pattern* pattern : editor.GetPatternList())
        names << pattern->GetName();
    return names;
}

class StartupProjectWindow : public StartedProgram {
protected:
    QStringList SceneTreeNames()
    {
        QStringList names;
        for (QTreeWidgetItemIterator item(Window().GetSceneTree()); *item != nullptr; ++item)
            names << (*item)->text(0);
        return names;
    }
    // The cloth collides with the avatar's skins and the ground, nothing
    // else.
    void ExpectOnlyAvatarColliders()
    {
        const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
        ASSERT_NE(cloth, nullptr);
        std::vector<Tandrel::SkinController*> skins;
        Tandrel::g_Library.GetAvatar().CollectSkinControllers(skins);
        ASSERT_FALSE(skins.empty());
        int skinColliders = 0;
        for (Tandrel::Mesh* collider : cloth->GetColliders()) {
            const bool skin = std::find(skins.begin(), skins.end(), collider) != skins.end();
            EXPECT_TRUE(skin || collider == &Tandrel::g_Library.GetGround());
            skinColliders += skin ? 1 : 0;
        }
        EXPECT_GT(skinColliders, 0);
    }
    // The widget pixel (y down) of a world point.
    QPoint WidgetPoint(const vec3& world)
    {
        const vec2 s = Scene().GetCamera()->WorldToScreen(world);
        return {qRound(s.x), Scene().GetViewHeight() - qRound(s.y)};
    }
    void Mouse(
        QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget& viewport = *Window().GetView3DWidget();
        QMouseEvent event(type, QPointF(at), QPointF(viewport.mapToGlobal(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(&viewport, &event);
    }
    // The 3D positions of the piece's particles, one per mesh vertex.
    static std::vector<vec3> PiecePositions(const Tandrel::Pattern& pattern)
    {
        const Tandrel::ClothController& cloth = *Tandrel::g_Library.GetClothController();
        std::vector<vec3> positions;
        for (std::uint32_t i = 0; i < pattern.GetMeshVertexCount(); ++i)
            positions.push_back(cloth.m_Positions[pattern.GetParticleIndices()[i]]);
        return positions;
    }
    // The pixel of the piece's particle nearest its middle on the screen: a
    // press there takes the whole piece, not one of its lines.
    QPoint OnPiece(const Tandrel::Pattern& pattern)
    {
        const std::vector<vec3> positions = PiecePositions(pattern);
        vec3 middle(0, 0, 0);
        for (const vec3& p : positions)
            middle += p;
        const QPoint target = WidgetPoint(middle * (1.0f / static_cast<float>(positions.size())));
        QPoint best;
        int bestDistance = 1 << 30;
        for (const vec3& p : positions) {
            const int distance = (WidgetPoint(p) - target).manhattanLength();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = WidgetPoint(p);
            }
        }
        return best;
    }
    // Edit Pattern in 3D chosen; the pixel just above the front piece's hem,
    // half way across, where a press takes the hem's edge. The origin when
    // there is no garment to edit.
    QPoint EditPatternIn3DAtFrontHem()
    {
        Window().actionEdit_Pattern_in_3D->trigger();
        EXPECT_EQ(Tandrel::g_RunMode, 2);
        EXPECT_TRUE(Editor().IsReadyFor3DEdit()) << "the tool synchronised the garment";
        const Tandrel::ClothController* cloth = Tandrel::g_Library.GetClothController();
        if (cloth == nullptr || Editor().GetPatternList().IsEmpty()) {
            ADD_FAILURE() << "no garment to edit";
            return {};
        }
        const Tandrel::Pattern& front = *Editor().GetPatternList()[0];
        vec3 hem(0, 1e9f, 0);
        for (const vec3& p : PiecePositions(front)) {
            if (std::fabs(p.x) < 40.0f && p.y < hem.y)
                hem = p;
        }
        return WidgetPoint(hem) + QPoint(0, -2);
    }
    // Edit Pattern in 3D, and the front piece's hem dragged 40 pixels down:
    // an edit of the pattern. The piece's centre in the pattern window
    // before and after.
    std::pair<vec2, vec2> DragFrontHemIn3D()
    {
        const QPoint press = EditPatternIn3DAtFrontHem();
        if (Editor().GetPatternList().IsEmpty())
            return {};
        Tandrel::Pattern& front = *Editor().GetPatternList()[0];
        const vec2 before = front.GetBoundingBoxCenter();
        Mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);

        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove, press + QPoint(0, 10 * step), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, press + QPoint(0, 40), Qt::NoButton);
        return {before, front.GetBoundingBoxCenter()};
    }
};

} // namespace TandrelTest
