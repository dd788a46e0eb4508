// The scene root: the one program-wide object (g_Library) that owns the
// root node of the scene tree, every asset list, the simulation settings and
// presets, the animation controllers, the avatar, the records of the files
// the scene came from and the program-wide display and import settings.
// Built before main and destroyed at exit; a scene is cleared through the
// release and remove operations, never by rebuilding the root.
#pragma once

#include "Avatar/Avatar.h"
#include "Cloth/SimulationProperties.h"
#include "Common/PerformanceTimer.h"
#include "Common/TDFileInfo.h"
#include "Common/Vector.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/ControllerLibrary.h"
#include "Ingredient/Scene/ElementVector.h"
#include "Ingredient/Scene/ModelParameters.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Scene/ObjectSelectionState.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/SceneObjectVector.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Transformer.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Patterns/PatternPhysicalProperty.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "Simulation/Meshes/GroundTriangle.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

class GLUquadric;

namespace Tandrel {

class ClothController;
class MatMesh;
class MtlMaterial;
class PatternEditor;
class WindController;

// What ResetAnimationRecords deletes, kept instead by a caller that takes
// the garment out of the scene and may give it back: the recorded garments
// (a recording in progress ended into the motion) and the animation file
// record.
struct HeldAnimationRecords {
    HeldAnimations m_ClothAnimations;
    QString m_AnimationFile;
};

// The stress display's pressure units.
enum PressureUnit {
    PressureUnitKilopascal = 0,
    PressureUnitGramForcePerSquareCentimetre = 1,
    PressureUnitMillimetreOfMercury = 2,
};

// The files the scene was loaded from, in the order of the file records.
enum SceneFile {
    SceneFileAvatar = 0,
    SceneFileGarment,
    SceneFileAvatarModel,
    SceneFileAvatarSize,
    SceneFilePose,
    SceneFileMotion,
    SceneFilePan,
    SceneFileArrangement,
    SceneFileAccessory0,
    SceneFileAccessory1,
    SceneFileAccessory2,
    SceneFileCount
};

// The program-wide drawing colours, named by what draws with them.
enum DrawingColour {
    ColourGrid2D = 0, // 2D GL state, bounding rectangle, split preview
    ColourPatternPin, // cloth pins, 2D pattern drawing
    ColourPinDark,
    ColourEditorDark,
    ColourEditorRed,
    ColourEditorBlue,
    ColourGrey,
    ColourOrange,
    ColourEditorOrange,
    ColourEditorViolet,
    ColourEditorPurple,
    ColourMark, // 2D shapes, transform box, lines, points
    ColourSelection,
    ColourHighlight, // lines, indexed line strips, points
    ColourSeamHighlight,
    ColourSeamError,
    ColourLightGrey,
    ColourDummyShape,
    DrawingColourCount
};

// How imported files map to the scene.
struct ImportSettings {
    float m_Scale = 1.0f;
    std::array<int, 3> m_Axes {0, 1, 2}; // the source axis for x, y and z
    std::array<bool, 3> m_Negate {false, false, false};
    bool m_Flag = false;
};

struct AnimationImportSettings : ImportSettings {
    float m_FrameRate = 30.0f;
    int m_StartFrame = 0;
    float m_TimeScale = 1.0f;
    // The last vertex-cache import: its file and the object it went onto.
    TDFileInfo m_CacheFile;
    QString m_TargetName;
};

// The node tree of one loaded scene prop.
struct ScenePropHolder {
    Transformer3D* m_Root = nullptr;
};

class Library {
public:
    static constexpr int kSeamColourCount = 23;

    // Builds the members and their defaults; needs no GUI, OpenGL or files.
    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    virtual ~Library();

    void InitDefaults();
    // With an OpenGL context current, once: the registry's null entry, the
    // GLU quadric, the default material, the presets, the colours, the
    // label fonts and the hooks of the asset classes.
    void InitScene();
    // Empties the scene the way tear-down does: deletes the controllers,
    // patterns, seam-line pairs, render shapes, shapes, materials, the
    // default material, textures, images, cameras, pans and arrangements,
    // then the quadric. Also forgets the current controllers and the
    // presets, so that InitScene may run again.
    void Clear();

    // Adding assets; null arguments are ignored where the list takes no null.
    void AddPattern(Pattern* pattern);
    void AddSeamLinePair(SeamLinePair* pair);
    // A cloth controller becomes the current one, else a wind controller.
    void AddController(Controller* controller);
    // Only the new pan ends up selected; every pan is made visible.
    void AddPan(Pan* pan);
    void AddArrangement(Arrangement* arrangement);
    void AddMaterial(Material* material);
    Material* CopyMaterial(const Material& source);
    // A material holding the texture (its count raised), or none.
    Material* CopyMaterial(Texture* texture);
    // Null when the record was cut short or damaged.
    Material* ReadMaterial(FILE* file, const QString& folder, unsigned version);
    // A new material of the library record's colours with a texture for each
    // of its maps that loads (looked for in the record's folder), listed.
    Material* CreateMaterialFromMtl(const MtlMaterial& record);
    void AddTexture(Texture* texture);
    // Null when the image cannot be found or decoded.
    Texture* LoadTexture(const QString& path, const QString& folder);
    void AddShape(Shape* shape);
    void AddMatShape(MatShape* shape);
    void AddCamera(Camera* camera);
    void AddKeyedFileRecord(int key, const QString& path);

    // Releasing assets; releasing a count of 0 is fatal.
    void ReleasePattern(Element* pattern);
    void ReleaseSeamLinePair(Element* pair);
    void ReleaseTexture(Texture* texture);
    void RemovePans(const std::vector<Pan*>& pans);
    void RemoveArrangements(const std::vector<Arrangement*>& arrangements);
    void RemoveMatShape(MatShape*& shape);
    void RemoveClothController(ClothController* controller);
    void DeleteUnreferencedAssets();
    void ClearKeyedRecords();
    void ResetAnimationRecords();
    HeldAnimationRecords TakeAnimationRecords();
    // The held garments back in the motion at their places, and the file
    // record unless a later load has named another file.
    void RestoreAnimationRecords(HeldAnimationRecords& held);
    // A recording ends: the recording controller's animations go to the
    // motion at instance start 0, the range as it is.
    void HandRecordingToMotion();
    void ClearAnimationData();

    // Look-ups.
    Camera* FindCamera() const;
    PatternEditor* GetPatternEditor() const;
    Pattern* FindClothControllerOf(MatMesh* mesh) const;
    // Ignoring case.
    Pan* FindPanByName(const QString& name) const;
    // The joints of the current avatar's skeleton by name.
    void CollectAvatarJoints(std::map<QString, Transformer3D*>& joints);

    // Selection and visibility.
    void DeselectAll();
    void SaveSelectionState(std::vector<ObjectSelectionState>& states);
    void SetPansVisible(bool visible);
    bool ArePansVisible() const;
    void SetArrangementsShown(bool shown);
    bool AreArrangementsShown() const;

    // The pan file (text) and the arrangement file (binary), gzip-compressed.
    // A writer that fails returns false and leaves the old file as it was; a
    // reader that fails returns false with the lists unchanged. Each records
    // the path of the file it wrote or read.
    bool WritePanFile(const QString& path);
    bool ReadPanFile(const QString& path);
    bool WriteArrangementFile(const QString& path);
    bool ReadArrangementFile(const QString& path);
    // Whether the readers above would read the file whole; nothing changes.
    static bool IsReadablePanFile(const QString& path);
    static bool IsReadableArrangementFile(const QString& path);
    // Re-attaches every pan to the avatar's current skeleton, keeping its
    // relative frame; the avatar loaders call it after the skeleton changed.
    void UpdatePanAttachments();

    // Pressure units of the stress display.
    QString GetPressureUnitName() const;
    float FromKilopascal(float kilopascal) const;
    float ToKilopascal(float value) const;

    // Controller stepping (one tick of the 3D view's timer).
    void StepControllers(unsigned frames, double dt, int mode, bool& motionEnded);
    void UpdateControllersOfType(int type, double dt);
    void UpdateSkinControllers();
    bool HasSkinUpdatePending() const;

    // Presets.
    void LoadPhysicalPropertyPresets();
    void LoadSimulationPresets();
    // Exact, case-sensitive; -1 when none.
    int FindPhysicalPropertyPreset(const QString& name) const;
    int FindSimulationPreset(const QString& name) const;
    void ApplySimulationPreset(unsigned index);
    void ApplySimulationProperties(const SimulationProperties& record);

    // The scene's members.
    Transformer& GetRoot() { return m_Root; }
    Material* GetDefaultMaterial() const { return m_DefaultMaterial; }
    SceneObjectVector<Camera*>& GetCameras() { return m_Cameras; }
    SceneObjectVector<MatShape*>& GetMatShapes() { return m_MatShapes; }
    ImageLibrary& GetImages() { return m_Images; }
    ElementVector<Shape*>& GetShapes() { return m_Shapes; }
    ControllerLibrary& GetControllers() { return m_Controllers; }
    ElementVector<Material*>& GetMaterials() { return m_Materials; }
    ElementVector<Pan*>& GetPans() { return m_Pans; }
    ElementVector<Arrangement*>& GetArrangements() { return m_Arrangements; }
    PatternList& GetPatterns() { return m_Patterns; }
    SeamLinePairList& GetSeamLinePairs() { return m_SeamLinePairs; }
    ElementVector<Texture*>& GetTextures() { return m_Textures; }
    SimulationProperties& GetSimulationProperties() { return m_SimulationProperties; }
    std::vector<PatternPhysicalProperty>& GetPhysicalPropertyPresets() { return m_PhysicalPropertyPresets; }
    std::vector<SimulationProperties>& GetSimulationPresets() { return m_SimulationPresets; }
    double GetSkinStepTime() const { return m_SkinStepTime; }
    GLUquadric* GetQuadric() const { return m_Quadric; }
    AnimationController& GetClothRecording() { return m_ClothRecording; }
    AnimationController& GetMotion() { return m_Motion; }
    GroundTriangle& GetGround() { return m_Ground; }
    Avatar& GetAvatar() { return m_Avatar; }
    ClothController* GetClothController() const { return m_ClothController; }
    WindController* GetWindController() const { return m_WindController; }
    void SetWindController(WindController* controller) { m_WindController = controller; }
    TDFileInfo& GetFileRecord(SceneFile file) { return m_FileRecords[file]; }
    std::map<int, TDFileInfo>& GetKeyedFileRecords() { return m_KeyedFileRecords; }
    std::map<int, ScenePropHolder*>& GetKeyedObjects() { return m_KeyedObjects; }

    // Display and import settings.
    float GetStrainMaximum() const { return m_StrainMaximum; }
    float GetStrainMinimum() const { return m_StrainMinimum; }
    void SetStrainRange(float minimum, float maximum);
    float GetPressureMaximum() const { return m_PressureMaximum; }
    float GetPressureMinimum() const { return m_PressureMinimum; }
    void SetPressureRange(float minimum, float maximum);
    int GetStressDisplayMode() const { return m_StressDisplayMode; }
    void SetStressDisplayMode(int mode) { m_StressDisplayMode = mode; }
    int GetPressureUnit() const { return m_PressureUnit; }
    void SetPressureUnit(int unit) { m_PressureUnit = unit; }
    bool GetShowWeft() const { return m_ShowWeft; }
    bool GetShowWarp() const { return m_ShowWarp; }
    bool GetShowShear() const { return m_ShowShear; }
    void SetShowStrains(bool weft, bool warp, bool shear);
    int GetArrangementType() const { return m_ArrangementType; }
    void SetArrangementType(int type) { m_ArrangementType = type; }
    float GetArrangementPointRadius() const { return m_ArrangementPointRadius; } // mm
    void SetArrangementPointRadius(float radius) { m_ArrangementPointRadius = radius; }
    float GetParticleDistance() const { return m_ParticleDistance; } // mm
    void SetParticleDistance(float distance) { m_ParticleDistance = distance; }
    // Of the last avatar model or accessory loaded.
    ModelParameters& GetAvatarImport() { return m_AvatarImport; }
    AnimationImportSettings& GetAnimationImport() { return m_AnimationImport; }
    // Of the last scene prop loaded.
    ModelParameters& GetScenePropImport() { return m_ScenePropImport; }
    const QString& GetPointCachePath() const { return m_PointCachePath; }
    void SetPointCachePath(const QString& path) { m_PointCachePath = path; }
    // The shape the last vertex cache was applied to; "NULL" for none.
    const QString& GetPointCacheShapeName() const { return m_PointCacheShapeName; }
    void SetPointCacheShapeName(const QString& name) { m_PointCacheShapeName = name; }
    std::array<bool, 7>& GetProjectFlags() { return m_ProjectFlags; }
    // Whether the motion last loaded blends in from the present pose; the
    // project writer saves it.
    bool GetMotionBlend() const { return m_MotionBlend; }
    void SetMotionBlend(bool blend) { m_MotionBlend = blend; }
    int GetAnimationCounter() const { return m_AnimationCounter; }
    void SetAnimationCounter(int counter) { m_AnimationCounter = counter; }
    std::map<int, bool>& GetKeyStates() { return m_KeyStates; }
    uint32_t GetToolModes(int which) const { return m_ToolModes[which]; }
    void SetToolModes(int which, uint32_t modes) { m_ToolModes[which] = modes; }
    int GetRunState() const { return m_RunState; }
    void SetRunState(int state) { m_RunState = state; }
    int GetSecondState() const { return m_SecondState; }
    void SetSecondState(int state) { m_SecondState = state; }

    // Program-wide colours, set by InitScene.
    static const vec3& SeamColour(int index) { return s_SeamColours[index]; }
    static const vec3& Colour(DrawingColour colour) { return s_DrawingColours[colour]; }
    // The serial number a new seam-line pair takes; then increased.
    static int TakeSeamLinePairSerial() { return s_SeamLinePairSerial++; }

private:
    void ClearAssets();
    // The current pointers of controllers a sweep deleted become null.
    void ForgetDeletedControllers();
    void SetColours();
    // The hooks by which the asset, shape and pattern classes reach the
    // scene root, the current cloth controller and the render meshes: the
    // program's own wiring, installed once by InitScene. Those that need a
    // view are installed by the views and the main window.
    void InstallHooks();
    DeforZelmProperties BuildClothSettings() const;
    template <typename Visit> void ForEachColliderOfCurrentCloth(Visit visit);
    template <typename Visit> void ForEachSkinController(Visit visit);

    // Declared in the order the tear-down destroys them backwards.
    Transformer m_Root;
    Material* m_DefaultMaterial = nullptr;
    SceneObjectVector<Camera*> m_Cameras;
    SceneObjectVector<MatShape*> m_MatShapes;
    ImageLibrary m_Images;
    ElementVector<Shape*> m_Shapes;
    ControllerLibrary m_Controllers;
    ElementVector<Material*> m_Materials;
    ElementVector<Pan*> m_Pans;
    ElementVector<Arrangement*> m_Arrangements;
    SimulationProperties m_SimulationProperties;
    std::vector<PatternPhysicalProperty> m_PhysicalPropertyPresets;
    std::vector<SimulationProperties> m_SimulationPresets;
    PerformanceTimer m_StepTimer {2};
    double m_SkinStepTime = 0.0; // seconds
    GLUquadric* m_Quadric = nullptr;
    AnimationController m_ClothRecording;
    float m_StrainMaximum = 1.05f; // ratios
    float m_StrainMinimum = 0.95f;
    float m_PressureMaximum = 10.0f; // kPa
    float m_PressureMinimum = -10.0f;
    int m_StressDisplayMode = 0; // 0 strain, 1 pressure
    int m_PressureUnit = PressureUnitGramForcePerSquareCentimetre;
    bool m_ShowWeft = true;
    bool m_ShowWarp = true;
    bool m_ShowShear = true;
    int m_ArrangementType = Arrangement::ArrangementCurved;
    float m_ArrangementPointRadius = 18.0f; // mm
    float m_ParticleDistance = 20.0f; // mm
    std::array<TDFileInfo, SceneFileCount> m_FileRecords;
    std::map<int, TDFileInfo> m_KeyedFileRecords;
    ModelParameters m_AvatarImport;
    AnimationImportSettings m_AnimationImport;
    ModelParameters m_ScenePropImport;
    QString m_PointCachePath;
    QString m_PointCacheShapeName;
    std::array<bool, 7> m_ProjectFlags {};
    int m_AnimationCounter = 0;
    bool m_MotionBlend = false;
    std::map<int, bool> m_KeyStates;
    std::array<uint32_t, 2> m_ToolModes {0, 0};
    GroundTriangle m_Ground;
    int m_RunState = 1; // 0 animation mode; 1 and 2 simulation modes
    int m_SecondState = 1;
    PatternList m_Patterns;
    SeamLinePairList m_SeamLinePairs;
    ElementVector<Texture*> m_Textures;
    ClothController* m_ClothController = nullptr;
    WindController* m_WindController = nullptr;
    Avatar m_Avatar;
    std::map<int, ScenePropHolder*> m_KeyedObjects;
    AnimationController m_Motion;

    static std::array<vec3, kSeamColourCount> s_SeamColours;
    static std::array<vec3, DrawingColourCount> s_DrawingColours;
    static int s_SeamLinePairSerial;
};

extern Library g_Library;

} // namespace Tandrel
