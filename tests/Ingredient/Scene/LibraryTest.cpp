#include "Ingredient/Scene/Library.h"

#include "Cloth/ClothController.h"
#include "Common/GLHelpers.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Simulation/Meshes/InteractiveMesh.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/Point.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Shapes/TextureShape2D.h"
#include "Support/GLTestFixture.h"
#include "Ingredient/Content/TestPictures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

class LibraryTest : public ::testing::Test {
protected:
    void TearDown() override { TandrelTest::ResetSceneRoot(); }
};

// Start-up needs a current context for the quadric and the textures.
class LibrarySceneTest : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(TandrelTest::WritePng(PathOf("cloth.png"), 4, 4, 24));
        g_Library.InitScene();
    }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }
    QString PathOf(const QString& name) const { return QDir(m_Folder.path()).absoluteFilePath(name); }

    QTemporaryDir m_Folder;
};

bool IsAlive(int id)
{
    return Element::FindElement(id) != nullptr;
}

} // namespace

TEST(Library, NewRootHasOwningEmptyListsGramForceUnitAndNullFileRecords)
{
    Library library;
    EXPECT_TRUE(library.GetCameras().Owns() && library.GetMatShapes().Owns() && library.GetImages().Owns()
        && library.GetShapes().Owns() && library.GetControllers().Owns() && library.GetMaterials().Owns()
        && library.GetPans().Owns() && library.GetArrangements().Owns() && library.GetPatterns().Owns()
        && library.GetSeamLinePairs().Owns() && library.GetTextures().Owns());
    EXPECT_TRUE(library.GetPatterns().IsEmpty() && library.GetTextures().IsEmpty() && library.GetPans().IsEmpty());
    EXPECT_EQ(library.GetPressureUnit(), PressureUnitGramForcePerSquareCentimetre);
    for (int file = 0; file < SceneFileCount; ++file)
        EXPECT_EQ(library.GetFileRecord(static_cast<SceneFile>(file)).FilePath(), "NULL") << file;
    EXPECT_EQ(library.GetPointCachePath(), "NULL");
    EXPECT_EQ(library.GetDefaultMaterial(), nullptr);
    EXPECT_EQ(library.GetRunState(), 1);
    EXPECT_FLOAT_EQ(library.GetParticleDistance(), 20.0f);
}

TEST(Library, OneKilopascalInEachPressureUnitAndBack)
{
    struct Case {
        int unit;
        const char* name;
        float fromOneKilopascal;
    };
    const Case cases[] = {
        {PressureUnitKilopascal, "kPa", 1.0f}, {PressureUnitGramForcePerSquareCentimetre, "gf/cm2", 10.204082f},
        {PressureUnitMillimetreOfMercury, "mmHg", 7.510204f}, {7, "mmHg", 7.510204f}, // any other unit counts as mmHg
    };
    Library library;
    for (const Case& c : cases) {
        library.SetPressureUnit(c.unit);
        EXPECT_EQ(library.GetPressureUnitName(), c.name) << c.unit;
        EXPECT_FLOAT_EQ(library.FromKilopascal(1.0f), c.fromOneKilopascal) << c.unit;
        EXPECT_NEAR(library.ToKilopascal(library.FromKilopascal(1.0f)), 1.0f, 1e-5f) << c.unit;
    }
}

TEST_F(LibraryTest, SharedPatternSurvivesFirstReleaseAndGoesWithTheSecond)
{
    auto* pattern = new Pattern();
    const int id = pattern->GetId();
    g_Library.AddPattern(pattern);
    g_Library.AddPattern(nullptr);
    pattern->AddReference();
    pattern->AddReference();

    g_Library.ReleasePattern(pattern);
    EXPECT_TRUE(IsAlive(id));
    EXPECT_EQ(g_Library.GetPatterns().Size(), 1u);

    g_Library.ReleasePattern(pattern);
    EXPECT_FALSE(IsAlive(id));
    EXPECT_TRUE(g_Library.GetPatterns().IsEmpty());
}

TEST_F(LibraryTest, SharedSeamLinePairGoesWithTheLastRelease)
{
    auto* pair = new SeamLinePair();
    const int id = pair->GetId();
    g_Library.AddSeamLinePair(pair);
    pair->AddReference();
    pair->AddReference();
    g_Library.ReleaseSeamLinePair(pair);
    EXPECT_TRUE(IsAlive(id));
    g_Library.ReleaseSeamLinePair(pair);
    EXPECT_FALSE(IsAlive(id));
}

TEST_F(LibraryTest, AddingAPanSelectsOnlyItAndShowsEveryPan)
{
    EXPECT_FALSE(g_Library.ArePansVisible());
    auto* first = new Pan();
    g_Library.AddPan(first);
    first->SetVisible(false);
    auto* second = new Pan();
    g_Library.AddPan(second);
    EXPECT_FALSE(first->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_TRUE(first->IsVisible() && second->IsVisible());
    EXPECT_TRUE(g_Library.ArePansVisible());

    g_Library.RemovePans({first});
    EXPECT_EQ(g_Library.GetPans().Size(), 1u);
    EXPECT_EQ(g_Library.GetPans()[0], second);
}

TEST_F(LibraryTest, PanIsFoundByNameIgnoringCase)
{
    auto* pan = new Pan();
    pan->SetName("Front");
    g_Library.AddPan(pan);
    EXPECT_EQ(g_Library.FindPanByName("FRONT"), pan);
    EXPECT_EQ(g_Library.FindPanByName("Back"), nullptr);
}

TEST_F(LibraryTest, DeselectAllClearsTreePansArrangementsAndMaterials)
{
    auto* node = new Transformer3D();
    g_Library.GetRoot().AddChild(node);
    node->Select();
    g_Library.AddPan(new Pan());
    g_Library.AddArrangement(new Arrangement());
    g_Library.AddMaterial(new Material());
    g_Library.DeselectAll();
    EXPECT_FALSE(node->IsSelected());
    EXPECT_FALSE(g_Library.GetPans()[0]->IsSelected());
    EXPECT_FALSE(g_Library.GetArrangements()[0]->IsSelected());
    EXPECT_FALSE(g_Library.GetMaterials()[0]->IsSelected());
    g_Library.GetRoot().RemoveChild(node);
    delete node;
}

TEST_F(LibraryTest, CameraAndEditorAreFoundUnderTheRoot)
{
    Transformer3D scene;
    Camera camera;
    PatternEditor editor;
    EXPECT_EQ(g_Library.FindCamera(), nullptr);
    EXPECT_EQ(g_Library.GetPatternEditor(), nullptr);
    g_Library.GetRoot().AddChild(&editor);
    g_Library.GetRoot().AddChild(&scene);
    scene.AddChild(&camera);
    EXPECT_EQ(g_Library.FindCamera(), &camera);
    EXPECT_EQ(g_Library.GetPatternEditor(), &editor);
    scene.RemoveChild(&camera);
    g_Library.GetRoot().RemoveChild(&scene);
    g_Library.GetRoot().RemoveChild(&editor);
}

TEST_F(LibraryTest, AddedControllersBecomeCurrentByKind)
{
    auto* cloth = new ClothController();
    auto* wind = new WindController();
    g_Library.AddController(cloth);
    g_Library.AddController(wind);
    EXPECT_EQ(g_Library.GetClothController(), cloth);
    EXPECT_EQ(g_Library.GetWindController(), wind);
    EXPECT_EQ(g_Library.GetControllers().Size(), 2u);
}

TEST_F(LibraryTest, RemovingTheCurrentClothDropsItsRenderShapeAndThePointer)
{
    auto* current = new ClothController();
    auto* shape = new MatShape();
    g_Library.AddMatShape(shape);
    current->SetRenderShape(shape);
    g_Library.AddController(current);

    // A controller that is not the current one leaves the current in place.
    auto* other = new ClothController();
    g_Library.GetControllers().PushBack(other);
    const int otherId = other->GetId();
    g_Library.RemoveClothController(other);
    EXPECT_FALSE(IsAlive(otherId));
    EXPECT_EQ(g_Library.GetClothController(), current);

    const int currentId = current->GetId();
    g_Library.RemoveClothController(current);
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    EXPECT_FALSE(IsAlive(currentId));
    EXPECT_TRUE(g_Library.GetMatShapes().IsEmpty());
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), "NULL");
    g_Library.RemoveClothController(nullptr);
}

// What removing the cloth would delete, taken out instead: a recording in
// progress ends into the held garments, the motion keeps its rows, and
// given back the garments and the animation file record return.
TEST_F(LibraryTest, TakenAnimationRecordsEndARecordingAndComeBackWithTheFileRecord)
{
    auto* cloth = new ClothController();
    const float coordinates[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t triangle[] = {0, 1, 2};
    static_cast<InteractiveMesh&>(*cloth).Build(3, coordinates, 3, 1, triangle);
    g_Library.AddController(cloth);
    AnimationController& motion = g_Library.GetMotion();
    AnimationController& recording = g_Library.GetClothRecording();
    auto* recorded = new DeformableBodyAnimation(cloth);
    auto* inProgress = new DeformableBodyAnimation(cloth);
    motion.AddInstance(recorded, true);
    recording.AddInstance(inProgress, true);
    motion.SetRecording(true);
    g_Library.GetFileRecord(SceneFileMotion).SetFile(QStringLiteral("/saved/scene.anm"));

    HeldAnimationRecords held = g_Library.TakeAnimationRecords();
    EXPECT_FALSE(motion.IsRecording());
    EXPECT_EQ(motion.GetInstanceCount(), 0u);
    EXPECT_EQ(recording.GetInstanceCount(), 0u);
    // Out of the scene and back, as the undo record of an open carries it.
    cloth->AddReference();
    g_Library.RemoveClothController(cloth);
    g_Library.GetControllers().Remove(cloth);
    g_Library.AddController(cloth);
    cloth->ReleaseReference();
    g_Library.RestoreAnimationRecords(held);
    ASSERT_EQ(motion.GetInstanceCount(), 2u);
    EXPECT_EQ(motion.GetInstance(0).m_Animation, recorded);
    EXPECT_EQ(motion.GetInstance(1).m_Animation, inProgress);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), QStringLiteral("/saved/scene.anm"));

    // A record a later load set stays.
    held = g_Library.TakeAnimationRecords();
    g_Library.GetFileRecord(SceneFileMotion).SetFile(QStringLiteral("/later/motion.bvh"));
    g_Library.RestoreAnimationRecords(held);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), QStringLiteral("/later/motion.bvh"));
    EXPECT_EQ(motion.GetInstanceCount(), 2u);
}

TEST_F(LibraryTest, SweepOfUnreferencedAssetsForgetsTheCurrentControllersItDeleted)
{
    auto* cloth = new ClothController();
    auto* wind = new WindController();
    g_Library.AddController(cloth);
    g_Library.AddController(wind);
    wind->AddReference();
    g_Library.DeleteUnreferencedAssets();
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    EXPECT_EQ(g_Library.GetWindController(), wind);
    wind->ReleaseReference();
}

TEST_F(LibraryTest, ClearEmptiesEveryListAndForgetsTheCurrentControllers)
{
    g_Library.AddController(new ClothController());
    g_Library.AddPattern(new Pattern());
    g_Library.AddPan(new Pan());
    g_Library.AddCamera(new Camera());
    g_Library.Clear();
    EXPECT_EQ(g_Library.GetClothController(), nullptr);
    EXPECT_TRUE(g_Library.GetControllers().IsEmpty() && g_Library.GetPatterns().IsEmpty()
        && g_Library.GetPans().IsEmpty() && g_Library.GetCameras().IsEmpty());
}

// The library's defaults hold the playback settings of a fresh start (Frame
// Stepping, 1x, no repeat), which a reset of the scene keeps.
TEST_F(LibraryTest, DefaultsGiveBothControllersTheFreshPlaybackSettings)
{
    for (AnimationController* controller : {&g_Library.GetMotion(), &g_Library.GetClothRecording()}) {
        controller->m_RealTime = true;
        controller->m_Loop = true;
        controller->m_Speed = 4.0f;
    }
    g_Library.InitDefaults();
    for (const AnimationController* controller : {&g_Library.GetMotion(), &g_Library.GetClothRecording()}) {
        EXPECT_FALSE(controller->m_RealTime);
        EXPECT_FALSE(controller->m_Loop);
        EXPECT_EQ(controller->m_Speed, 1.0f);
    }
}

TEST_F(LibraryTest, KeyedRecordsKeepTheirKeysWhenCleared)
{
    g_Library.AddKeyedFileRecord(5, "/tmp/prop.obj");
    auto* node = new Transformer3D();
    g_Library.GetKeyedObjects()[5]->m_Root = node;
    EXPECT_EQ(g_Library.GetKeyedFileRecords()[5].FilePath(), "/tmp/prop.obj");
    g_Library.ClearKeyedRecords();
    EXPECT_TRUE(g_Library.GetKeyedFileRecords().empty());
    ASSERT_EQ(g_Library.GetKeyedObjects().count(5), 1u);
    EXPECT_EQ(g_Library.GetKeyedObjects()[5], nullptr);
    g_Library.AddKeyedFileRecord(5, "/tmp/prop.obj");
    EXPECT_NE(g_Library.GetKeyedObjects()[5], nullptr);
}

TEST_F(LibrarySceneTest, StartUpWiresTheHooksOfTheAssetClasses)
{
    EXPECT_EQ(g_Library.GetRoot().GetName(), "Root");
    ASSERT_NE(g_Library.GetDefaultMaterial(), nullptr);
    ASSERT_NE(g_Library.GetQuadric(), nullptr);
    EXPECT_EQ(GetGluQuadric(), g_Library.GetQuadric());
    EXPECT_EQ(Texture::GetImageLibrary(), &g_Library.GetImages());

    g_Library.SetArrangementType(Arrangement::ArrangementFlat);
    EXPECT_EQ(Arrangement::DefaultType(), Arrangement::ArrangementFlat);

    const vec3 yellow(1, 1, 0);
    EXPECT_EQ(Point::SelectionColour().x, yellow.x);
    EXPECT_EQ(Point::SelectionColour().z, yellow.z);
    EXPECT_FLOAT_EQ(Point::MarkColour().y, 170.0f / 255.0f);
    EXPECT_FLOAT_EQ(Library::SeamColour(0).x, 184.0f / 255.0f);
    EXPECT_FLOAT_EQ(Library::Colour(ColourDummyShape).z, 188.0f / 255.0f);

    // Shapes reach the scene through the installed hooks.
    auto* pan = new Pan();
    g_Library.AddPan(pan);
    ASSERT_TRUE(Shape2D::SceneHooks().deselectAll);
    Shape2D::SceneHooks().deselectAll();
    EXPECT_FALSE(pan->IsSelected());
    auto* cloth = new ClothController();
    g_Library.AddController(cloth);
    ASSERT_TRUE(Shape2D::SceneHooks().currentClothController);
    EXPECT_EQ(Shape2D::SceneHooks().currentClothController(), cloth);

    // Assigning a material deep-copies its textures into the scene's list
    // through the installed hook.
    Texture* texture = g_Library.LoadTexture(PathOf("cloth.png"), m_Folder.path());
    ASSERT_NE(texture, nullptr);
    Material* source = g_Library.CopyMaterial(texture);
    Material copy;
    copy = *source;
    EXPECT_EQ(g_Library.GetTextures().Size(), 2u);
}

TEST_F(LibrarySceneTest, StartUpInstallsTheHooksTheProgramOnceLeftToTests)
{
    // Every hook a class declares for the scene root is set by start-up,
    // not by whoever happens to need it.
    ASSERT_TRUE(PatternList::GetRegisterHook());
    const PatternPlacementHooks& placement = Pattern::PlacementHooks();
    EXPECT_TRUE(placement.updateRenderData && placement.deletePatternWithUndo && placement.removeDanglingSeamLinePairs);
    const TextureShapeHooks& textureShapes = TextureShape2D::GetHooks();
    EXPECT_TRUE(textureShapes.createMaterial && textureShapes.setMeshTexture && textureShapes.clearMeshTextures
        && textureShapes.removeAllMeshTextures);
    const TextureShapeLibraryHooks& library = TextureShape::GetLibraryHooks();
    EXPECT_TRUE(library.loadTexture && library.releaseTexture);
    const PatternClothHooks& cloth = Pattern::ClothHooks();
    EXPECT_TRUE(cloth.patternIndex && cloth.firstTriangle && cloth.updateThickness && cloth.renderMesh
        && cloth.selectRenderMesh && cloth.isRenderMeshVisible && cloth.patternAt);

    // A pattern added to a list is registered with the scene root, and its
    // material is one of the scene's.
    PatternEditor editor;
    PatternList list;
    auto* pattern = new Pattern();
    list.Add(pattern, &editor);
    EXPECT_TRUE(g_Library.GetPatterns().Contains(pattern));
    EXPECT_TRUE(g_Library.GetMaterials().Contains(pattern->GetMaterial()));
    editor.RemoveChild(pattern);
    list.Clear();
    g_Library.ReleasePattern(pattern);
    EXPECT_FALSE(g_Library.GetPatterns().Contains(pattern));
}

TEST_F(LibrarySceneTest, UnloadableTextureIsNotKept)
{
    EXPECT_EQ(g_Library.LoadTexture(PathOf("missing.png"), m_Folder.path()), nullptr);
    EXPECT_TRUE(g_Library.GetTextures().IsEmpty());
    EXPECT_TRUE(g_Library.GetImages().IsEmpty());
}

TEST_F(LibrarySceneTest, TextureSharedByTwoHoldersGoesWithItsImageOnTheSecondRelease)
{
    Texture* texture = g_Library.LoadTexture(PathOf("cloth.png"), m_Folder.path());
    ASSERT_NE(texture, nullptr);
    const int textureId = texture->GetId();
    const int imageId = texture->GetImage()->GetId();
    texture->AddReference();
    texture->AddReference();

    g_Library.ReleaseTexture(texture);
    EXPECT_TRUE(IsAlive(textureId));
    EXPECT_TRUE(IsAlive(imageId));
    g_Library.ReleaseTexture(texture);
    EXPECT_FALSE(IsAlive(textureId));
    EXPECT_FALSE(IsAlive(imageId));
}

TEST_F(LibrarySceneTest, ReleasingTheLastPatternReferenceDeletesUnreferencedAssets)
{
    Texture* texture = g_Library.LoadTexture(PathOf("cloth.png"), m_Folder.path());
    ASSERT_NE(texture, nullptr);
    const int textureId = texture->GetId();
    Material* material = g_Library.CopyMaterial(texture);
    const int materialId = material->GetId();
    auto* pattern = new Pattern();
    g_Library.AddPattern(pattern);
    pattern->AddReference();

    // The material dropped by its last holder; its texture now has no holder.
    material->ClearTextures();
    g_Library.ReleasePattern(pattern);
    EXPECT_TRUE(g_Library.GetPatterns().IsEmpty());
    EXPECT_FALSE(IsAlive(materialId));
    EXPECT_FALSE(IsAlive(textureId));
    EXPECT_TRUE(g_Library.GetImages().IsEmpty());
}
