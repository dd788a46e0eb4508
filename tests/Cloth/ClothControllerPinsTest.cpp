#include "Cloth/ClothController.h"

#include "Cloth/PinnedClothFixture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Simulation/Collision/CollisionMeshes.h"

#include <gtest/gtest.h>

using namespace Tandrel;
using TandrelTest::PinnedCloth;

namespace {

// The pinned cloth read from its record, with a one-triangle collider
// under the small square; the scene hooks find the controller as the
// current one, so that undo re-applies its pins.
class ClothControllerPins : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::BuildCollisionMesh(m_Collider, {{-5, -5, -1}, {20, -5, -1}, {-5, 20, -1}}, {0, 1, 2});
        Read();
    }
    void TearDown() override
    {
        m_Controller.reset();
        Shape2D::SetSceneHooks({});
        if (m_EditorInScene)
            g_Library.GetRoot().GetChildren().Remove(&m_Editor);
    }

    void Read()
    {
        m_Controller.reset();
        FILE* file = TandrelTest::FileWith(m_Cloth.RecordBytes());
        bool notFitted = false;
        m_Controller = m_Cloth.Read(file, notFitted, {&m_Collider});
        std::fclose(file);
        ASSERT_TRUE(m_Controller->HasValidRecord());
        ShapeSceneHooks hooks;
        hooks.currentClothController = [this] { return m_Controller.get(); };
        Shape2D::SetSceneHooks(hooks);
    }
    // The scene's pattern editor, which takes the undo records.
    PatternEditor& EditorInScene()
    {
        g_Library.GetRoot().GetChildren().PushBack(&m_Editor);
        m_EditorInScene = true;
        return m_Editor;
    }

    int Kind(int vertex) const { return m_Controller->m_ConstraintKinds[static_cast<std::size_t>(vertex)]; }
    bool Attached(int vertex) const { return m_Controller->IsVertexAttached(static_cast<std::uint32_t>(vertex)); }

    PinnedCloth m_Cloth;
    InteractiveMesh m_Collider;
    PatternEditor m_Editor;
    bool m_EditorInScene = false;
    std::unique_ptr<ClothController> m_Controller;
};

} // namespace

TEST_F(ClothControllerPins, ApplyPinsFixesAttachesOrFreesEveryPinnedVertex)
{
    Pattern& small = m_Cloth.Small();
    Pattern& large = m_Cloth.Large();
    auto* fixed = new Pin(vec2(10, 10), 3);
    auto* onLine = new Pin(0.5f, 1);
    auto* stored = new Pin(vec2(30, 10), 4);
    stored->SetStoredPosition(vec3(1, 2, 3));
    auto* attached = new Pin(vec2(0, 0), 0);
    attached->Activate(0, 0, vec3(1, 0, 0), 1, 3);
    auto* stale = new Pin(vec2(10, 0), 1);
    stale->Activate(0, 0, vec3(1, 0, 0), 2, 3);
    auto* outside = new Pin(vec2(0, 0), 99);
    for (Pin* pin : {fixed, attached, stale, outside}) {
        small.GetPins().PushBack(pin);
        small.GetPinOwners().PushBack(pin);
    }
    small.GetPinOwners().SetOwns(true);
    large.GetLineList()[0]->GetPins().PushBack(onLine);
    large.GetPins().PushBack(stored);
    large.GetPinOwners().PushBack(onLine);
    large.GetPinOwners().PushBack(stored);
    large.GetPinOwners().SetOwns(true);

    m_Controller->ApplyPins();
    EXPECT_EQ(Kind(3), DeforZelm::ConstraintPinned);
    EXPECT_FALSE(Attached(3));
    EXPECT_EQ(Kind(5), DeforZelm::ConstraintPinned) << "line pin on the large square's mesh vertex 1";
    EXPECT_EQ(Kind(8), DeforZelm::ConstraintPinned);
    EXPECT_EQ(m_Controller->m_Positions[8], vec3(1, 2, 3));
    EXPECT_EQ(Kind(0), DeforZelm::ConstraintPinned);
    EXPECT_TRUE(Attached(0));
    // A collider with other counts than at attaching leaves the vertex free;
    // the pin of mesh vertex 99 holds nothing.
    EXPECT_EQ(Kind(1), DeforZelm::ConstraintFree);
    for (int vertex : {2, 4, 6, 7, 9, 10, 11, 12})
        EXPECT_EQ(Kind(vertex), DeforZelm::ConstraintFree) << vertex;

    // Pins are derived state: removing one from its list and re-applying
    // frees its vertex.
    small.GetPins().Remove(fixed);
    m_Controller->ApplyPins();
    EXPECT_EQ(Kind(3), DeforZelm::ConstraintFree);
}

TEST_F(ClothControllerPins, AddPinGoesToTheLineOrThePatternAndUndoesThroughTheEditor)
{
    PatternEditor& editor = EditorInScene();
    Pattern& large = m_Cloth.Large();
    // Solver triangle 2 is the large square's triangle 0 (mesh 0, 1, 4):
    // solver vertex 5 is its corner 1, on the bottom line; solver vertex 8,
    // the square's centre, is a corner of triangle 2 as well.
    m_Controller->AddPin(5, 2);
    ASSERT_EQ(large.GetLineList()[0]->GetPins().Size(), 1u);
    Pin* linePin = large.GetLineList()[0]->GetPins()[0];
    EXPECT_EQ(linePin->GetVertex(), 1);
    EXPECT_NEAR(linePin->GetParameter(), 0.5f, 1e-5f);
    EXPECT_EQ(Kind(5), DeforZelm::ConstraintPinned);

    m_Controller->AddPin(8, 2);
    ASSERT_EQ(large.GetPins().Size(), 1u);
    EXPECT_EQ(large.GetPins()[0]->GetVertex(), 4);
    EXPECT_EQ(large.GetPins()[0]->GetPosition(), vec2(30, 10));
    EXPECT_EQ(Kind(8), DeforZelm::ConstraintPinned);

    editor.Undo();
    EXPECT_TRUE(large.GetPins().IsEmpty());
    EXPECT_EQ(Kind(8), DeforZelm::ConstraintFree);
    EXPECT_EQ(Kind(5), DeforZelm::ConstraintPinned);
    editor.Undo();
    EXPECT_TRUE(large.GetLineList()[0]->GetPins().IsEmpty());
    EXPECT_EQ(Kind(5), DeforZelm::ConstraintFree);
    editor.Redo();
    ASSERT_EQ(large.GetLineList()[0]->GetPins().Size(), 1u);
    EXPECT_EQ(large.GetLineList()[0]->GetPins()[0], linePin);
    EXPECT_EQ(Kind(5), DeforZelm::ConstraintPinned);
}

TEST_F(ClothControllerPins, AddPinOutsideTheClothChangesNothing)
{
    for (const auto& [vertex, triangle] : {std::pair {-1, 0}, {13, 0}, {0, -1}, {0, 10}})
        m_Controller->AddPin(vertex, triangle);
    EXPECT_FALSE(m_Controller->VisitPins([](Pattern&, Pin&) { return true; }));
}

TEST_F(ClothControllerPins, RemovePinTakesOnePinAndFreesTheVertex)
{
    PatternEditor& editor = EditorInScene();
    Pattern& small = m_Cloth.Small();
    m_Controller->AddPin(3, 1);
    m_Controller->AddPin(3, 1);
    ASSERT_EQ(small.GetLineList()[1]->GetPins().Size(), 2u) << "mesh vertex 3 lies on the right line first";

    m_Controller->RemovePin(3);
    EXPECT_EQ(small.GetLineList()[1]->GetPins().Size(), 1u);
    EXPECT_EQ(Kind(3), DeforZelm::ConstraintFree) << "freed although a pin remains";
    m_Controller->ApplyPins();
    EXPECT_EQ(Kind(3), DeforZelm::ConstraintPinned);

    editor.Undo();
    EXPECT_EQ(small.GetLineList()[1]->GetPins().Size(), 2u);

    // A vertex without a pin: nothing, and no record.
    editor.Redo();
    m_Controller->RemovePin(2);
    editor.Undo();
    EXPECT_EQ(small.GetLineList()[1]->GetPins().Size(), 2u) << "the undo took back the remove, not a new record";
}

TEST_F(ClothControllerPins, RemoveAllPinsEmptiesTheListsAndUndoRestoresThem)
{
    PatternEditor& editor = EditorInScene();
    Pattern& small = m_Cloth.Small();
    Pattern& large = m_Cloth.Large();
    m_Controller->AddPin(3, 1);
    m_Controller->AddPin(8, 2);
    m_Controller->AddPin(5, 2);

    // Nothing selected: selected-only changes nothing and pushes nothing.
    m_Controller->RemoveAllPins(true);
    EXPECT_EQ(large.GetPins().Size(), 1u);
    EXPECT_EQ(Kind(8), DeforZelm::ConstraintPinned);

    m_Controller->RemoveAllPins(false);
    EXPECT_TRUE(small.GetLineList()[1]->GetPins().IsEmpty());
    EXPECT_TRUE(large.GetPins().IsEmpty());
    EXPECT_TRUE(large.GetLineList()[0]->GetPins().IsEmpty());
    for (int vertex : {3, 5, 8})
        EXPECT_EQ(Kind(vertex), DeforZelm::ConstraintFree) << vertex;

    editor.Undo();
    EXPECT_EQ(small.GetLineList()[1]->GetPins().Size(), 1u);
    EXPECT_EQ(large.GetPins().Size(), 1u);
    EXPECT_EQ(large.GetLineList()[0]->GetPins().Size(), 1u);
    for (int vertex : {3, 5, 8})
        EXPECT_EQ(Kind(vertex), DeforZelm::ConstraintPinned) << vertex;
}

TEST_F(ClothControllerPins, AttachAndDetachSwitchBetweenAvatarAndSpace)
{
    m_Controller->AddPin(3, 1);
    m_Controller->AddPin(0, 0);
    Pin* pin = m_Controller->FindFirstPin(3, nullptr);
    ASSERT_NE(pin, nullptr);

    m_Controller->AttachPinToAvatar(3);
    EXPECT_TRUE(pin->IsAttached());
    EXPECT_EQ(pin->GetCollider(), 0);
    EXPECT_EQ(pin->GetTriangle(), 0);
    EXPECT_EQ(pin->GetColliderTriangleCount(), 1);
    EXPECT_EQ(pin->GetColliderVertexCount(), 3);
    EXPECT_TRUE(Attached(3));
    // The attachment survives re-applying the pins.
    m_Controller->ApplyPins();
    EXPECT_TRUE(Attached(3));

    m_Controller->DetachPinFromAvatar(3);
    EXPECT_FALSE(pin->IsAttached());
    EXPECT_FALSE(Attached(3));
    EXPECT_EQ(Kind(3), DeforZelm::ConstraintPinned);

    m_Controller->AttachAllPinsToAvatar();
    EXPECT_TRUE(Attached(0));
    EXPECT_TRUE(Attached(3));
    m_Controller->DetachAllPinsFromAvatar();
    m_Controller->DetachAllPinsFromAvatar();
    for (int vertex : {0, 3}) {
        EXPECT_FALSE(Attached(vertex));
        EXPECT_EQ(Kind(vertex), DeforZelm::ConstraintPinned) << "a detached pin stays fixed in space";
    }

    // Without a pin nothing happens.
    m_Controller->AttachPinToAvatar(2);
    EXPECT_EQ(Kind(2), DeforZelm::ConstraintFree);
}
