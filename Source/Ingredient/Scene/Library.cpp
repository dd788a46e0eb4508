#include "Common/TDGL.h"

#include "Ingredient/Scene/Library.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Common/GLHelpers.h"
#include "Files/Mesh/MtlLoader.h"
#include "GuiBase/Text.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/WindController.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Geometry/Point.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Shapes/TextureShape.h"
#include "PatternEditor/Shapes/TextureShape2D.h"

namespace Tandrel {

Library g_Library;

std::array<vec3, Library::kSeamColourCount> Library::s_SeamColours {};
std::array<vec3, DrawingColourCount> Library::s_DrawingColours {};
int Library::s_SeamLinePairSerial = 0;

namespace {

// Constant-initialised: g_Library, built above, sets its records with it.
constexpr QLatin1String kNoPath("NULL");

// Pressure conversions from kPa.
constexpr float kGramForcePerSquareCentimetrePerKilopascal = 10.204082f;
constexpr float kMillimetresOfMercuryPerKilopascal = 7.510204f;
constexpr float kKilopascalPerGramForcePerSquareCentimetre = 0.098f;
constexpr float kKilopascalPerMillimetreOfMercury = 0.13315217f;

vec3 Rgb255(float r, float g, float b)
{
    return vec3(r / 255.0f, g / 255.0f, b / 255.0f);
}

// Lowers the count the caller held; releasing a count of 0 is fatal.
void ReleaseCounted(Element* element)
{
    TD_CHECK(element->GetReferenceCount() > 0);
    element->ReleaseReference();
}

void DeleteTransformerTree(Transformer3D*& node)
{
    if (!node)
        return;
    // A node deletes no children: a COLLADA prop's meshes hang below it, and
    // their shapes would stay referenced.
    node->DeleteChildrenRecursive();
    node->DetachFromParent();
    delete node;
    node = nullptr;
}

} // namespace

Library::Library()
{
    InitDefaults();
}

Library::~Library()
{
    ClearAssets();
    ClearKeyedRecords();
    for (auto& entry : m_KeyedObjects)
        delete entry.second;
}

void Library::InitDefaults()
{
    m_Cameras.SetOwns(true);
    m_MatShapes.SetOwns(true);
    m_Images.SetOwns(true);
    m_Shapes.SetOwns(true);
    m_Controllers.SetOwns(true);
    m_Materials.SetOwns(true);
    m_Pans.SetOwns(true);
    m_Arrangements.SetOwns(true);
    m_Patterns.SetOwns(true);
    m_SeamLinePairs.SetOwns(true);
    m_Textures.SetOwns(true);
    m_DefaultMaterial = nullptr;
    m_ClothController = nullptr;
    m_WindController = nullptr;

    m_StrainMaximum = 1.05f;
    m_StrainMinimum = 0.95f;
    m_PressureMaximum = 10.0f;
    m_PressureMinimum = -10.0f;
    m_StressDisplayMode = 0;
    m_PressureUnit = PressureUnitGramForcePerSquareCentimetre;
    m_ShowWeft = m_ShowWarp = m_ShowShear = true;
    m_ArrangementType = Arrangement::ArrangementCurved;
    m_ArrangementPointRadius = 18.0f;
    m_ParticleDistance = 20.0f;
    for (TDFileInfo& record : m_FileRecords)
        record.SetFile(kNoPath);
    m_AvatarImport = ModelParameters();
    m_AnimationImport = AnimationImportSettings();
    m_ScenePropImport = ModelParameters();
    m_PointCachePath = kNoPath;
    m_PointCacheShapeName = kNoPath;
    // The playback settings of a fresh start, which the window's controls
    // show when it opens.
    m_Motion.SetStatus(AnimationControllerStatus());
    m_ClothRecording.SetStatus(AnimationControllerStatus());
}

void Library::InitScene()
{
    // The registry's id 0 already finds no element: ids start above it.
    m_Quadric = gluNewQuadric();
    SetGluQuadric(m_Quadric);
    m_DefaultMaterial = new Material();
    m_Root.SetName(QStringLiteral("Root"));
    InstallHooks();
    LoadPhysicalPropertyPresets();
    LoadSimulationPresets();
    SetColours();
    LoadProgramFonts();
}

void Library::InstallHooks()
{
    Texture::SetImageLibrary(&m_Images);
    PatternList::SetRegisterHook([](Pattern* pattern) { g_Library.AddPattern(pattern); });
    Material::SetTextureHooks([](Texture* texture) { g_Library.AddTexture(texture); },
        [](Texture* texture) { g_Library.ReleaseTexture(texture); });
    Pan::SetJointMapSource([](Pan::JointMap& joints) { g_Library.CollectAvatarJoints(joints); });
    Arrangement::SetDefaultTypeSource(
        [] { return static_cast<Arrangement::ArrangementType>(g_Library.GetArrangementType()); });
    Pattern::SetDefaultMeshResolutionSource([] { return g_Library.GetParticleDistance(); });
    ShapeSceneHooks shapeHooks;
    shapeHooks.deselectAll = [] { g_Library.DeselectAll(); };
    shapeHooks.currentClothController = [] { return g_Library.GetClothController(); };
    ClothController::FillShapeHooks(shapeHooks);
    PatternClothHooks clothHooks = Pattern::ClothHooks();
    ClothController::FillPatternHooks(clothHooks);
    ClothController::FillRenderHooks(shapeHooks, clothHooks);
    Shape2D::SetSceneHooks(shapeHooks);
    Pattern::SetClothHooks(clothHooks);

    PatternPlacementHooks placement = Pattern::PlacementHooks();
    placement.updateRenderData = [](ClothController* cloth, bool withNormals) { cloth->UpdateRenderData(withNormals); };
    placement.deletePatternWithUndo = [](PatternEditor* editor, Pattern* pattern) {
        if (editor)
            editor->DeletePatternWithUndo(pattern);
    };
    placement.removeDanglingSeamLinePairs = [](PatternEditor* editor) {
        if (editor)
            editor->RemoveDanglingSeamLinePairs();
    };
    Pattern::SetPlacementHooks(placement);
    TextureShapeHooks textureShapes;
    textureShapes.createMaterial = [] { return g_Library.CopyMaterial(static_cast<Texture*>(nullptr)); };
    textureShapes.setMeshTexture = [](MatMesh* mesh, Texture* texture) { mesh->SetTexture(texture); };
    textureShapes.clearMeshTextures = [](MatMesh* mesh) { mesh->ClearTextures(); };
    textureShapes.removeAllMeshTextures = [](MatMesh* mesh) { mesh->RemoveAllTextures(); };
    TextureShape2D::SetHooks(textureShapes);
    TextureShape::SetLibraryHooks({[](const QString& path, const QString& name) { return g_Library.LoadTexture(path, name); },
        [](Texture* texture) { g_Library.ReleaseTexture(texture); }});
}

void Library::SetColours()
{
    static const float seamPalette[kSeamColourCount][3] = {{184, 38, 71}, {11, 109, 183}, {249, 105, 55}, {22, 170, 82},
        {109, 27, 67}, {241, 91, 91}, {0, 181, 227}, {156, 73, 152}, {159, 73, 76}, {0, 166, 208}, {46, 103, 78},
        {45, 122, 255}, {186, 65, 96}, {255, 70, 217}, {68, 140, 203}, {219, 78, 156}, {246, 58, 8}, {105, 121, 187},
        {154, 107, 49}, {93, 52, 98}, {24, 180, 233}, {111, 96, 110}, {49, 182, 117}};
    for (int i = 0; i < kSeamColourCount; ++i)
        s_SeamColours[i] = Rgb255(seamPalette[i][0], seamPalette[i][1], seamPalette[i][2]);

    s_DrawingColours = {Rgb255(199, 199, 199), Rgb255(218, 88, 90), vec3(0.5f, 0.0f, 0.0f), Rgb255(51, 51, 51),
        vec3(0.55f, 0.2f, 0.2f), vec3(0.2f, 0.2f, 0.55f), vec3(0.5f, 0.5f, 0.5f), Rgb255(255, 147, 92),
        Rgb255(202, 69, 3), Rgb255(149, 97, 177), Rgb255(94, 17, 189), Rgb255(46, 170, 241), Rgb255(255, 255, 0),
        Rgb255(255, 255, 0), Rgb255(185, 255, 0), Rgb255(255, 0, 0), Rgb255(199, 199, 199), Rgb255(127, 117, 188)};
    Point::SetDisplayColours(s_DrawingColours[ColourSelection], s_DrawingColours[ColourMark]);
    Line::SetDisplayColours(s_DrawingColours[ColourSelection], s_DrawingColours[ColourHighlight],
        s_DrawingColours[ColourMark], s_DrawingColours[ColourEditorOrange]);
    ShapeDisplayColours shapeColours;
    shapeColours.pattern = s_DrawingColours[ColourEditorDark];
    shapeColours.internalShape = s_DrawingColours[ColourEditorRed];
    shapeColours.hole = s_DrawingColours[ColourEditorBlue];
    shapeColours.mark = s_DrawingColours[ColourMark];
    shapeColours.selection = s_DrawingColours[ColourSelection];
    shapeColours.handleFill = s_DrawingColours[ColourGrid2D];
    Shape2D::SetDisplayColours(shapeColours);
    SeamLine::SetDisplayColours(
        s_SeamColours[0], s_DrawingColours[ColourSeamHighlight], s_DrawingColours[ColourSeamError]);
}

void Library::Clear()
{
    ClearAssets();
    m_ClothController = nullptr;
    m_WindController = nullptr;
    // So that a following InitScene loads the presets once, not twice.
    m_PhysicalPropertyPresets.clear();
    m_SimulationPresets.clear();
}

void Library::ClearAssets()
{
    m_Controllers.Clear();
    m_Patterns.Clear();
    m_SeamLinePairs.Clear();
    m_MatShapes.Clear();
    m_Shapes.Clear();
    m_Materials.Clear();
    delete m_DefaultMaterial;
    m_DefaultMaterial = nullptr;
    m_Textures.Clear();
    m_Images.Clear();
    m_Cameras.Clear();
    m_Pans.Clear();
    m_Arrangements.Clear();
    if (m_Quadric) {
        if (GetGluQuadric() == m_Quadric)
            SetGluQuadric(nullptr);
        gluDeleteQuadric(m_Quadric);
        m_Quadric = nullptr;
    }
}

// Adding assets.

void Library::AddPattern(Pattern* pattern)
{
    if (pattern)
        m_Patterns.PushBack(pattern);
}

void Library::AddSeamLinePair(SeamLinePair* pair)
{
    if (pair)
        m_SeamLinePairs.PushBack(pair);
}

void Library::AddController(Controller* controller)
{
    if (auto* cloth = dynamic_cast<ClothController*>(controller))
        m_ClothController = cloth;
    else if (auto* wind = dynamic_cast<WindController*>(controller))
        m_WindController = wind;
    m_Controllers.PushBack(controller);
}

void Library::AddPan(Pan* pan)
{
    m_Pans.DeselectAll();
    m_Pans.PushBack(pan);
    pan->Select();
    SetPansVisible(true);
}

void Library::AddArrangement(Arrangement* arrangement)
{
    m_Arrangements.DeselectAll();
    m_Arrangements.PushBack(arrangement);
    arrangement->Select();
    SetArrangementsShown(true);
}

void Library::AddMaterial(Material* material)
{
    m_Materials.DeselectAll();
    m_Materials.PushBack(material);
    material->Select();
}

Material* Library::CopyMaterial(const Material& source)
{
    auto* material = new Material(source);
    m_Materials.PushBack(material);
    return material;
}

Material* Library::CopyMaterial(Texture* texture)
{
    auto* material = new Material(texture);
    m_Materials.PushBack(material);
    return material;
}

Material* Library::ReadMaterial(FILE* file, const QString& folder, unsigned version)
{
    bool whole = false;
    auto* material = new Material(file, folder, version, &whole);
    if (!whole) {
        delete material;
        return nullptr;
    }
    m_Materials.PushBack(material);
    return material;
}

Material* Library::CreateMaterialFromMtl(const MtlMaterial& record)
{
    auto* material = new Material(record.m_Material);
    const std::pair<const QString*, int> maps[]
        = {{&record.m_AmbientMapPath, TextureKindAmbient}, {&record.m_DiffuseMapPath, TextureKindDiffuse},
            {&record.m_SpecularMapPath, TextureKindSpecular}, {&record.m_AlphaMapPath, TextureKindTransparent}};
    for (const auto& [path, kind] : maps) {
        if (path->isEmpty())
            continue;
        // A picture found nowhere or that does not load leaves the channel
        // without a map.
        const QString found = record.FindMap(*path);
        if (found.isEmpty())
            continue;
        if (Texture* texture = LoadTexture(found, record.m_Folder)) {
            texture->SetKind(kind);
            material->AddTexture(texture);
        }
    }
    material->WhitenTexturedChannels();
    material->AddAmbientMapFromDiffuse();
    m_Materials.PushBack(material);
    return material;
}

void Library::AddTexture(Texture* texture)
{
    m_Textures.PushBack(texture);
}

Texture* Library::LoadTexture(const QString& path, const QString& folder)
{
    auto* texture = new Texture(path, folder);
    if (!texture->HasLoadedImage()) {
        delete texture;
        // The image an unloadable file left behind belongs to nobody.
        m_Images.DeleteUnreferenced();
        return nullptr;
    }
    m_Textures.PushBack(texture);
    return texture;
}

void Library::AddShape(Shape* shape)
{
    m_Shapes.PushBack(shape);
}

void Library::AddMatShape(MatShape* shape)
{
    m_MatShapes.PushBack(shape);
}

void Library::AddCamera(Camera* camera)
{
    m_Cameras.PushBack(camera);
}

void Library::AddKeyedFileRecord(int key, const QString& path)
{
    ScenePropHolder*& holder = m_KeyedObjects[key];
    // A holder still there from before keeps its tree until ClearKeyedRecords.
    if (!holder)
        holder = new ScenePropHolder();
    m_KeyedFileRecords[key].SetFile(path);
}

// Releasing assets.

void Library::ReleasePattern(Element* pattern)
{
    if (!pattern)
        return;
    ReleaseCounted(pattern);
    m_Patterns.DeleteUnreferenced();
    m_Materials.DeleteUnreferenced();
    m_Textures.DeleteUnreferenced();
    m_Images.DeleteUnreferenced();
}

void Library::ReleaseSeamLinePair(Element* pair)
{
    if (!pair)
        return;
    ReleaseCounted(pair);
    m_SeamLinePairs.DeleteUnreferenced();
}

void Library::ReleaseTexture(Texture* texture)
{
    if (!texture)
        return;
    ReleaseCounted(texture);
    m_Textures.DeleteUnreferenced();
    m_Images.DeleteUnreferenced();
}

void Library::RemovePans(const std::vector<Pan*>& pans)
{
    for (Pan* pan : pans)
        m_Pans.Erase(pan);
    SetPansVisible(true);
}

void Library::RemoveArrangements(const std::vector<Arrangement*>& arrangements)
{
    for (Arrangement* arrangement : arrangements)
        m_Arrangements.Erase(arrangement);
    SetArrangementsShown(true);
}

void Library::RemoveMatShape(MatShape*& shape)
{
    m_MatShapes.Erase(shape);
    m_Shapes.DeleteUnreferenced();
    m_Materials.DeleteUnreferenced();
    shape = nullptr;
}

void Library::RemoveClothController(ClothController* controller)
{
    if (!controller)
        return;
    if (controller == m_ClothController) {
        ResetAnimationRecords();
        if (MatShape* shape = controller->GetRenderShape()) {
            shape->DetachFromParent();
            m_MatShapes.Erase(shape);
            controller->SetRenderShape(nullptr);
            m_Shapes.DeleteUnreferenced();
            m_Materials.DeleteUnreferenced();
        }
        m_ClothController = nullptr;
    }
    controller->DetachFromParent();
    // Only this controller goes: a sweep of the whole list would also delete
    // the other uncounted controllers, the current ones among them.
    if (controller->GetReferenceCount() == 0)
        m_Controllers.Erase(controller);
}

void Library::DeleteUnreferencedAssets()
{
    m_Controllers.DeleteUnreferenced();
    ForgetDeletedControllers();
    m_Patterns.DeleteUnreferenced();
    m_SeamLinePairs.DeleteUnreferenced();
    m_MatShapes.DeleteUnreferenced();
    m_Shapes.DeleteUnreferenced();
    m_Materials.DeleteUnreferenced();
    m_Textures.DeleteUnreferenced();
    m_Images.DeleteUnreferenced();
    m_Cameras.DeleteUnreferenced();
}

void Library::ForgetDeletedControllers()
{
    if (m_ClothController && !m_Controllers.Contains(m_ClothController))
        m_ClothController = nullptr;
    if (m_WindController && !m_Controllers.Contains(m_WindController))
        m_WindController = nullptr;
}

void Library::ClearKeyedRecords()
{
    m_KeyedFileRecords.clear();
    for (auto& entry : m_KeyedObjects) {
        if (!entry.second)
            continue;
        DeleteTransformerTree(entry.second->m_Root);
        delete entry.second;
        entry.second = nullptr;
    }
}

void Library::ResetAnimationRecords()
{
    m_ClothRecording.RemoveClothAnimations();
    m_Motion.RemoveClothAnimations();
}

HeldAnimationRecords Library::TakeAnimationRecords()
{
    HandRecordingToMotion();
    m_Motion.SetRecording(false);
    HeldAnimationRecords held;
    held.m_ClothAnimations = m_Motion.TakeClothAnimations();
    held.m_AnimationFile = GetFileRecord(SceneFileMotion).FilePath();
    return held;
}

void Library::RestoreAnimationRecords(HeldAnimationRecords& held)
{
    m_Motion.PutBack(held.m_ClothAnimations);
    TDFileInfo& record = GetFileRecord(SceneFileMotion);
    if (record.FilePath() == QLatin1String("NULL"))
        record.SetFile(held.m_AnimationFile);
}

void Library::HandRecordingToMotion()
{
    for (const AnimationInstance& instance : m_ClothRecording.TakeInstances())
        m_Motion.AddInstanceAt(instance.m_Animation, 0.0f, false);
}

void Library::ClearAnimationData()
{
    m_Motion.RemoveMotions();
    m_Avatar.Clear();
}

// Look-ups.

Camera* Library::FindCamera() const
{
    for (Transformer* child : m_Root.GetChildren()) {
        if (!dynamic_cast<Transformer3D*>(child))
            continue;
        for (Transformer* grandChild : child->GetChildren()) {
            if (auto* camera = dynamic_cast<Camera*>(grandChild))
                return camera;
        }
    }
    return nullptr;
}

PatternEditor* Library::GetPatternEditor() const
{
    for (Transformer* child : m_Root.GetChildren()) {
        if (auto* editor = dynamic_cast<PatternEditor*>(child))
            return editor;
    }
    return nullptr;
}

Pattern* Library::FindClothControllerOf(MatMesh* mesh) const
{
    return m_ClothController ? m_ClothController->GetPatternOfMatMesh(mesh) : nullptr;
}

Pan* Library::FindPanByName(const QString& name) const
{
    for (Pan* pan : m_Pans) {
        if (pan->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return pan;
    }
    return nullptr;
}

void Library::CollectAvatarJoints(std::map<QString, Transformer3D*>& joints)
{
    m_Avatar.VisitSkinRootAll(joints);
}

// Selection and visibility.

void Library::DeselectAll()
{
    m_Root.DeselectAll();
    m_Pans.DeselectAll();
    m_Arrangements.DeselectAll();
    m_Materials.DeselectAll();
}

void Library::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    m_Root.SaveSelectionState(states);
    for (Pan* pan : m_Pans)
        pan->SaveSelectionState(states);
    for (Arrangement* arrangement : m_Arrangements)
        arrangement->SaveSelectionState(states);
    for (Material* material : m_Materials)
        material->SaveSelectionState(states);
}

void Library::SetPansVisible(bool visible)
{
    for (Pan* pan : m_Pans)
        pan->SetVisible(visible);
}

bool Library::ArePansVisible() const
{
    return !m_Pans.IsEmpty() && m_Pans.Front()->IsVisible();
}

void Library::SetArrangementsShown(bool shown)
{
    for (Arrangement* arrangement : m_Arrangements)
        arrangement->SetVisible(shown);
}

bool Library::AreArrangementsShown() const
{
    return !m_Arrangements.IsEmpty() && m_Arrangements.Front()->IsVisible();
}

void Library::SetStrainRange(float minimum, float maximum)
{
    m_StrainMinimum = minimum;
    m_StrainMaximum = maximum;
}

void Library::SetPressureRange(float minimum, float maximum)
{
    m_PressureMinimum = minimum;
    m_PressureMaximum = maximum;
}

void Library::SetShowStrains(bool weft, bool warp, bool shear)
{
    m_ShowWeft = weft;
    m_ShowWarp = warp;
    m_ShowShear = shear;
}

// Pressure units.

QString Library::GetPressureUnitName() const
{
    switch (m_PressureUnit) {
    case PressureUnitKilopascal:
        return QStringLiteral("kPa");
    case PressureUnitGramForcePerSquareCentimetre:
        return QStringLiteral("gf/cm2");
    default:
        return QStringLiteral("mmHg");
    }
}

float Library::FromKilopascal(float kilopascal) const
{
    switch (m_PressureUnit) {
    case PressureUnitKilopascal:
        return kilopascal;
    case PressureUnitGramForcePerSquareCentimetre:
        return kilopascal * kGramForcePerSquareCentimetrePerKilopascal;
    default:
        return kilopascal * kMillimetresOfMercuryPerKilopascal;
    }
}

float Library::ToKilopascal(float value) const
{
    switch (m_PressureUnit) {
    case PressureUnitKilopascal:
        return value;
    case PressureUnitGramForcePerSquareCentimetre:
        return value * kKilopascalPerGramForcePerSquareCentimetre;
    default:
        return value * kKilopascalPerMillimetreOfMercury;
    }
}

} // namespace Tandrel
