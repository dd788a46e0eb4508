// The one avatar of the scene: the scene nodes of its loaded models (the
// skin root, the root joint and a rest-pose copy of the skeleton), the
// measurement definitions, the current body and the size presets, the body
// segments that reshape the skin, the state of the animated size morph and
// of a change to another body; the operations on all of its skins at once
// (collision properties, display, X-ray, re-skinning, look-ups) and the BVH
// motion import. A member of the scene root, built and destroyed with it.
// It owns the skin root's tree and the rest skeleton; the skin controllers
// and render shapes in that tree belong to the scene root's lists.
#pragma once

#include "Avatar/Body.h"
#include "Avatar/BodySegment.h"
#include "Avatar/Measurement.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QString>
#include <QStringList>

class QXmlStreamWriter;

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace Tandrel {

class ArticulatedBodyAnimation;
class InteractiveMesh;
class MatShape;
class SkinController;
struct PoseFile;
struct PacxAvatar;

class Avatar {
public:
    // The measurements exchanged with garment files, in the fixed order of
    // the measurement vector.
    static constexpr int MeasurementCount = 25;
    // How the skin is drawn.
    enum DisplayMode { DisplayTextured = 1, DisplaySolid = 2, DisplayWireframe = 3 };
    // The blend-in of a newly loaded motion from the present pose (s).
    static constexpr float PoseTransitionTime = 1.4999999f;

    // Empty lists, a default body, then InitDefaults.
    Avatar();
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;
    // Releases the lists; deletes no scene nodes (Clear or the scene does).
    virtual ~Avatar();

    // Node pointers null, display mode 1, target 1800 mm by 700 mm, the
    // default definitions, no id lists, morph off.
    void InitDefaults();
    // With a skin root: removes its skins from the cloth solver, deletes
    // the skin root's tree and the rest skeleton, sweeps the scene root's
    // unreferenced assets, empties presets, segments and definitions, runs
    // InitDefaults and sets the avatar's seven file records to "NULL". The
    // current body keeps its values.
    void Clear();

    // --- Skin root and joints: nothing, false, null or zero without a skin
    // root ---
    // A null node leaves the skin root unchanged.
    void SetSkinRoot(Transformer3D* node);
    Transformer3D* GetSkinRoot() const { return m_SkinRoot; }
    bool IsSkinRoot(const Element* object) const;
    Transformer3D* GetRootJoint() const { return m_RootJoint; }
    Transformer3D* GetRestSkeleton() const { return m_RestSkeleton; }
    bool IsXRay() const;
    // The root joint's world position; (0, 0, 0) without one.
    vec3 GetRootJointPosition() const;
    // Every skin controller of the skin root's subtree, once each.
    void CollectSkinControllers(std::vector<SkinController*>& controllers) const;
    void VisitSkinRoot(std::map<int, MatShape*>& shapes) const;
    // Every node of the skeleton under its name (a later node replacing an
    // earlier one of the same name).
    void VisitSkinRootAll(std::map<QString, Transformer3D*>& joints) const;
    // Depth-first: the first JOINT node becomes the root joint; the search
    // does not descend below a joint.
    void FindFirstJoint(Transformer3D* node, bool& found);
    // With a skin root: the first joint below the model root, or the model
    // root itself when it has none.
    void SelectRootJoint(Transformer3D* modelRoot);
    std::vector<int>& GetRootJointIds() { return m_RootJointIds; }
    std::vector<int>& GetModelRootIds() { return m_ModelRootIds; }

    // --- The measurement definitions for the avatar dialogs ---
    LengthMeasurement& GetHeightToHipRange() { return m_LengthMeasurements[Body::HeightToHip]; }
    LengthMeasurement& GetHeightToWaistRange() { return m_LengthMeasurements[Body::HeightToWaist]; }
    LengthMeasurement& GetHeightToNeckRange() { return m_LengthMeasurements[Body::HeightToNeck]; }
    LengthMeasurement& GetKneeToHeightRange() { return m_LengthMeasurements[Body::KneeToHeight]; }
    LengthMeasurement& GetNeckLengthRange() { return m_LengthMeasurements[Body::NeckLength]; }
    LengthMeasurement& GetHeadLengthRange() { return m_LengthMeasurements[Body::HeadLength]; }
    LengthMeasurement& GetShoulderLengthRange() { return m_LengthMeasurements[Body::ShoulderLength]; }
    LengthMeasurement& GetArmLengthRange() { return m_LengthMeasurements[Body::LeftArmLength]; }
    LengthMeasurement& GetUpperArmLengthRange() { return m_LengthMeasurements[Body::LeftUpperArmLength]; }
    GirthMeasurement& GetHeadWidthRange() { return m_GirthMeasurements[Body::HeadWidth]; }
    GirthMeasurement& GetNeckWidthRange() { return m_GirthMeasurements[Body::NeckWidth]; }
    GirthMeasurement& GetUpperChestWidthRange() { return m_GirthMeasurements[Body::UpperChestWidth]; }
    GirthMeasurement& GetUpperBackWidthRange() { return m_GirthMeasurements[Body::UpperBackWidth]; }
    GirthMeasurement& GetChestWidthRange() { return m_GirthMeasurements[Body::ChestWidth]; }
    GirthMeasurement& GetWaistWidthRange() { return m_GirthMeasurements[Body::WaistWidth]; }
    GirthMeasurement& GetHipWidthRange() { return m_GirthMeasurements[Body::HipWidth]; }
    GirthMeasurement& GetBicepWidthRange() { return m_GirthMeasurements[Body::BicepWidth]; }
    GirthMeasurement& GetElbowWidthRange() { return m_GirthMeasurements[Body::ElbowWidth]; }
    GirthMeasurement& GetForearmWidthRange() { return m_GirthMeasurements[Body::ForearmWidth]; }
    GirthMeasurement& GetWristWidthRange() { return m_GirthMeasurements[Body::WristWidth]; }
    GirthMeasurement& GetHandWidthRange() { return m_GirthMeasurements[Body::HandWidth]; }
    GirthMeasurement& GetThighWidthRange() { return m_GirthMeasurements[Body::ThighWidth]; }
    GirthMeasurement& GetKneeWidthRange() { return m_GirthMeasurements[Body::KneeWidth]; }
    GirthMeasurement& GetCalfWidthRange() { return m_GirthMeasurements[Body::CalfWidth]; }
    GirthMeasurement& GetAnkleWidthRange() { return m_GirthMeasurements[Body::AnkleWidth]; }
    GirthMeasurement& GetFootWidthRange() { return m_GirthMeasurements[Body::FootWidth]; }
    std::vector<LengthMeasurement>& GetLengthMeasurements() { return m_LengthMeasurements; }
    std::vector<GirthMeasurement>& GetGirthMeasurements() { return m_GirthMeasurements; }

    // --- Body, size presets and measurements ---
    Body& GetBody() { return m_Body; }
    std::vector<std::vector<Body>>& GetSizePresets() { return m_SizePresets; }
    std::vector<BodySegment>& GetBodySegments() { return m_BodySegments; }
    SkinController* GetMainSkinController() const { return m_MainSkinController; }
    void SetMainSkinController(SkinController* controller) { m_MainSkinController = controller; }
    float GetTargetHeight() const { return m_TargetHeight; } // mm
    float GetTargetWaist() const { return m_TargetWaist; } // mm
    // A preset grid of at least 2 x 2 and a main skin controller.
    bool HasSizePresets() const;
    // Stores the first MeasurementCount values, given in the unit (a
    // LengthUnit code), into the body in millimetres, then collects them
    // in that unit. Fewer values change nothing and give false.
    bool SetMeasurements(const std::vector<float>& values, int unit);
    // A size a file saved: SetMeasurements, then the height and waist
    // targets are the body's own, as a preset's choice makes them, so that
    // the size page shows the size the body has.
    bool SetSavedMeasurements(const std::vector<float>& values, int unit);
    // The body's measurements converted into the unit, in vector order.
    void CollectMeasurements(int unit);
    const std::vector<float>& GetCollectedMeasurements() const { return m_MorphCurrent; }

    // --- Skins and display ---
    // Negative values are ignored; the getters read the first skin (0
    // without one); the uniform tests compare every skin with the first.
    void SetSkinOffset(float offset);
    float GetSkinOffset() const;
    bool IsSkinOffsetUniform() const;
    void SetStaticFriction(float friction);
    float GetStaticFriction() const;
    bool IsStaticFrictionUniform() const;
    void SetKineticFriction(float friction);
    float GetKineticFriction() const;
    bool IsKineticFrictionUniform() const;
    // Re-skins every skin (when forced) and resets its collision motion.
    void UpdateSkins(bool force);
    int GetDisplayMode() const { return m_DisplayMode; }
    void SetDisplayMode(int mode);
    // Joint markers on the skin root and every joint; the skin's materials
    // become unpickable so that clicks reach the joints.
    void SetXRay(bool on);
    // With append: a copy of the tree is added to the rest skeleton;
    // without: the rest skeleton becomes a copy of the skin root.
    void AttachModelCopy(Transformer3D* tree, bool append);
    // The skin of the first render shape (in id order) whose skin has that
    // many vertices (and, for the second, whose render shape has the name
    // GetSkinControllerName gives).
    SkinController* FindSkinControllerByVertexCount(int count) const;
    SkinController* FindSkinController(int count, const QString& name) const;
    // The name of the render shape whose skin is the mesh; empty for none.
    QString GetSkinControllerName(const InteractiveMesh* mesh) const;

    // --- Motion ---
    // Makes a BVH file the avatar's motion: its joints drive the avatar's
    // nodes of the same names; with blend a transition from the present
    // pose leads into it. Each axis is 0 x, 1 y or 2 z. Nothing without a
    // skin root; "Failed to Load BVH!!!" and the motion kept when the file
    // cannot be read.
    bool LoadBvhFile(const QString& path, bool blend, float scale, int axisX, int axisY, int axisZ, bool negateX,
        bool negateY, bool negateZ);
    // A transition over time seconds from the nodes' current local matrices
    // to the first pose of the motion controller's animations; null
    // without a skin root. The caller owns it.
    ArticulatedBodyAnimation* BuildPoseTransition(float time);

    // --- Sizing (AvatarSizing.cpp) ---
    // The four presets around a target and the row (s) and column (t)
    // factors: A and B in the lower row, C and D in the upper; A and C in
    // the left column.
    struct PresetQuad {
        const Body* a = nullptr;
        const Body* b = nullptr;
        const Body* c = nullptr;
        const Body* d = nullptr;
        float s = 0.0f;
        float t = 0.0f;
    };
    // Null for an index outside the grid.
    Body* GetSizePreset(int row, int column);
    void SetSizePresetData(int row, int column, const QString& name, int jointCount, Transformer3D* const* joints,
        int pointCount, const vec3* positions);
    // Sums of the ranges of the lengths to the neck, of the neck and of
    // the head; the range of the waist girth.
    float GetMaxHeight() const;
    float GetMinHeight() const;
    float GetMaxWaist() const;
    float GetMinWaist() const;
    float NormalizeHeight(float height) const;
    float NormalizeWaist(float waist) const;
    float GetPresetNormalizedHeight(int row, int column);
    float GetPresetNormalizedWaist(int row, int column);
    // Need size data (HasSizePresets).
    PresetQuad LocateSizePreset() const;
    PresetQuad LocateFitPresets(float heightToNeck, float shoulderWidth) const;
    PresetQuad LocateSegmentPresets(const BodySegment& segment, float length, float girth) const;
    void SetTargetHeight(float height);
    void SetTargetWaist(float waist);
    void SelectSizePreset(int row, int column, bool blend);
    // Lengths and girths of the body from the presets around the target
    // height and waist, then UpdateSize.
    void BlendSizePresets();
    // One value of the measurement vector (mm), then UpdateSize.
    void SetMeasurement(int position, float millimetres);
    void SetHeightToNeck(float v) { SetMeasurement(0, v); }
    void SetHeightToWaist(float v) { SetMeasurement(1, v); }
    void SetHeightToHip(float v) { SetMeasurement(2, v); }
    void SetKneeToHeight(float v) { SetMeasurement(3, v); }
    void SetNeckLength(float v) { SetMeasurement(4, v); }
    void SetShoulderLength(float v) { SetMeasurement(5, v); }
    void SetArmLength(float v) { SetMeasurement(6, v); }
    void SetUpperArmLength(float v) { SetMeasurement(7, v); }
    void SetHeadWidth(float v) { SetMeasurement(8, v); }
    void SetNeckWidth(float v) { SetMeasurement(9, v); }
    void SetUpperChestWidth(float v) { SetMeasurement(10, v); }
    void SetUpperBackWidth(float v) { SetMeasurement(11, v); }
    void SetChestWidth(float v) { SetMeasurement(12, v); }
    void SetWaistWidth(float v) { SetMeasurement(13, v); }
    void SetHipWidth(float v) { SetMeasurement(14, v); }
    void SetBicepWidth(float v) { SetMeasurement(15, v); }
    void SetElbowWidth(float v) { SetMeasurement(16, v); }
    void SetForearmWidth(float v) { SetMeasurement(17, v); }
    void SetWristWidth(float v) { SetMeasurement(18, v); }
    void SetHandWidth(float v) { SetMeasurement(19, v); }
    void SetThighWidth(float v) { SetMeasurement(20, v); }
    void SetKneeWidth(float v) { SetMeasurement(21, v); }
    void SetCalfWidth(float v) { SetMeasurement(22, v); }
    void SetAnkleWidth(float v) { SetMeasurement(23, v); }
    void SetFootWidth(float v) { SetMeasurement(24, v); }
    // Values in cm under the measurement keys; a zero or absent one is
    // left. Then UpdateSize.
    void ApplyMeasurementMap(const std::map<QString, float>& centimetres);
    // The same from a read garment document's avatar element.
    void ApplyMeasurementMap(const PacxAvatar& avatar);
    // The exchanged measurement names, in the measurement vector's order.
    static const QStringList& MeasurementKeys();
    // Fits the skeleton to the body, rebuilds the main skin's rest shape
    // segment by segment and keeps the current pose; false, changing
    // nothing, without size data or with incomplete size data. A size set
    // by anything but the size morph's own step ends a morph on its way:
    // the body has the size it was given, and the morph would take it
    // back. A change of body on its way goes on from the shape the body
    // has reached to its own shape at the new size: nothing but the
    // change's own steps brings the body to its shape under the garment.
    bool UpdateSize();
    // The segment's vertices in the frame of its joint, blended from the
    // presets around it; an index outside the segments leaves the list.
    void ApplySizeDeformation(int segmentIndex, std::vector<vec3>& positions) const;
    void CapturePoseOffsets();
    void RestorePoseOffsets();
    // The morph's 25 measurements (in the unit the morph steps in); the
    // head length stays where it is unless SetSizeMorphHeadTarget follows.
    void SetSizeMorphTarget(const std::vector<float>& target, float frameCount);
    // The head length (mm) the morph takes the body to along with the 25
    // measurements, so that the body is of one size at every step.
    void SetSizeMorphHeadTarget(float millimetres);
    // The body given the size the morph heads for, head length included;
    // then UpdateSize, which ends the morph. Nothing without a target of
    // all 25 measurements.
    void ApplySizeMorphTarget(int unit);
    void SetSizeMorphActive(bool active);
    bool IsSizeMorphActive() const { return m_MorphActive; }
    float GetSizeMorphFrameCount() const { return m_MorphFrameCount; }
    const std::vector<float>& GetSizeMorphTarget() const { return m_MorphTarget; }
    // One tick of the size morph; false once it has reached its end.
    bool StepSizeMorph(float frameCount);

    // --- A change to another body with a garment on (AvatarBodyChange.cpp) ---
    // The skinned positions (world, mm) and the triangles of one skin.
    struct SkinShape {
        std::vector<vec3> positions;
        std::vector<uint32_t> indices;
    };
    // The shapes the body's skins have now, accessories left out: where a
    // new body starts from. Empty without a skin root.
    std::vector<SkinShape> CaptureBodyShape() const;
    // The body now loaded goes from the shapes given to its own over
    // frameCount steps of StepBodyChange: a skin with the triangles of one
    // of them starts vertex for vertex where that one was; the main skin of
    // other triangles starts as its own shape brought to the given body's
    // height and drawn in within the given body's outline, so that a
    // garment on that body lies outside it; any other skin (the hair)
    // rides on the main skin as it stands. The change is the garment's
    // with that element id. False, changing nothing, without shapes or a
    // skin to change.
    bool StartBodyChange(const std::vector<SkinShape>& from, float frameCount, int clothId);
    bool IsBodyChangeActive() const { return !m_BodyChange.empty(); }
    int GetBodyChangeClothId() const { return m_BodyChangeCloth; }
    // Skins that came to the body on the change's way (a hair chosen) ride
    // on the main skin as it stands and reach their own shape with it.
    void TakeIntoBodyChange();
    // The garment built again in place of the one the change carries
    // carries it on.
    void HandBodyChangeTo(int clothId);
    // One step; false, with the change over, on the call after the body
    // reached its own shape. Allocates nothing.
    bool StepBodyChange();
    // The body takes its own shape at once and the change is over.
    void EndBodyChange();

    // --- Size file and XML element (AvatarSizeFile.cpp) ---
    bool SaveAvatarSizeFile(const QString& path);
    // Refuses a damaged file or one that does not fit the loaded skin and
    // changes nothing then; with applySize the body is applied.
    bool LoadAvatarSizeFile(const QString& path, bool applySize);
    // Why LoadAvatarSizeFile would refuse the file once model is the most
    // recently loaded model (translated; empty when it would read it).
    // Changes nothing.
    static QString CheckAvatarSizeFile(const QString& path, Transformer3D* model);
    void ResizePresetGrid(unsigned rows, unsigned columns);
    void WritePacxAvatarElement(QXmlStreamWriter& writer, const QString& avatarName) const;

    // --- Pose and motion files (AvatarPoseFiles.cpp) ---
    // False when the file could not be written; an avatar without a
    // skeleton has no pose and writes nothing.
    bool SavePoseFile(const QString& path);
    // The same for a pose the user saves: a failure is said.
    bool SavePoseFileSaying(const QString& path);
    // Applies the pose, or with asAnimation returns a transition to it
    // (the caller owns it). Mode 1 applies the stored offsets from the
    // stored base pose on top of the avatar's rest pose.
    ArticulatedBodyAnimation* LoadPoseFile(const QString& path, bool asAnimation, int mode);
    // The same with the file at path already read (PoseFile::ReadFile).
    ArticulatedBodyAnimation* ApplyPoseFile(const PoseFile& pose, const QString& path, bool asAnimation, int mode);
    void SaveMotionFile(const QString& path);
    bool LoadMotionFile(const QString& path, bool blend);
    // Why LoadMotionFile would refuse the file as damaged (translated;
    // empty when it reads or does not open). Changes nothing.
    static QString CheckMotionFile(const QString& path);

    // --- Body models and pose operations (AvatarBodyModels.cpp) ---
    // The body segments from the weights of the "bodyShape_skin" skin of a
    // COLLADA model.
    bool LoadBodySegments(const QString& path);
    void BuildBodySegments(SkinController* skin);
    // A COLLADA model for the sizing dialog; the caller owns the tree.
    Transformer3D* LoadBodyForSizing(const QString& path);
    static void CopyJointPoses(
        Transformer3D* rest, Transformer3D* pose, const std::vector<int>& rootJointIds, bool belowRoot);
    // Sets (or, with collect, lists) the pose tree's local matrices on the
    // avatar's nodes; mismatch tells a differing child count.
    static void ApplyPoseTree(Transformer3D* avatarNode, Transformer3D* poseNode, std::vector<Transformer3D*>& nodes,
        std::vector<mat4>& matrices, bool collect, bool& mismatch);

private:
    // Every body has a landmark per joint of the main skin and a value per
    // definition, and every definition and segment names joints and girths
    // that exist: what the rebuild indexes. A grid being authored may not.
    bool IsSizeDataComplete() const;
    template <typename RowValue, typename ColumnValue>
    PresetQuad LocatePresets(float rowTarget, float columnTarget, RowValue rowValue, ColumnValue columnValue,
        bool narrowNearRows) const;
    void CollectPoseNodeLists(std::vector<Transformer3D*>& current, std::vector<Transformer3D*>& rest) const;
    void ApplyStoredPose(const PoseFile& pose, int mode, bool asAnimation, std::vector<Transformer3D*>& nodes,
        std::vector<mat4>& matrices);
    template <typename Visit> void ForEachSkin(Visit visit) const;
    template <typename Get> bool IsUniform(Get get) const;
    // get of the first skin; 0 without a skin.
    template <typename Get> float FirstSkinValue(Get get) const;
    template <typename Visit> void ForEachSkinShape(Visit visit) const;

    int m_DisplayMode = DisplayTextured;
    std::vector<std::vector<Body>> m_SizePresets;
    float m_TargetHeight = 1800.0f; // mm
    float m_TargetWaist = 700.0f; // mm
    std::vector<BodySegment> m_BodySegments;
    std::vector<LengthMeasurement> m_LengthMeasurements;
    std::vector<GirthMeasurement> m_GirthMeasurements;
    Body m_Body;
    SkinController* m_MainSkinController = nullptr;
    std::vector<float> m_MorphCurrent;
    std::vector<float> m_MorphTarget;
    float m_MorphProgress = 0.0f;
    bool m_MorphActive = false;
    float m_MorphFrameCount = 1.0f;
    // The head length the morph heads for (mm); none for a morph of the
    // 25 measurements alone.
    std::optional<float> m_MorphHeadTarget;
    // Set while StepSizeMorph resizes the body.
    bool m_MorphStepping = false;
    std::vector<int> m_RootJointIds;
    std::vector<int> m_ModelRootIds;
    Transformer3D* m_RestSkeleton = nullptr;
    Transformer3D* m_SkinRoot = nullptr;
    Transformer3D* m_RootJoint = nullptr;
    // Working lists of the rebuild, kept between calls.
    std::vector<mat4> m_PoseOffsets;
    std::vector<Transformer3D*> m_PoseNodes;
    std::vector<Transformer3D*> m_RestNodes;
    std::vector<bool> m_BelowRootFlags;
    std::vector<vec3> m_SegmentPositions;
    std::vector<SkinController*> m_Skins;
    // The body change: per skin (by element id) its rest positions at the
    // start and its own; the share of the way done, 0 to 1.
    struct SkinMorph {
        int skinId = 0;
        std::vector<vec3> from;
        std::vector<vec3> to;
    };
    void ApplyBodyChange(float progress);
    // Every skin skinned anew, the accessories after the body they follow.
    void UpdateAllSkinning();
    std::vector<SkinMorph> m_BodyChange;
    float m_BodyChangeProgress = 0.0f;
    float m_BodyChangeFrames = 1.0f;
    int m_BodyChangeCloth = 0;
};

// The frames (view timer ticks) over which a size change or a change of
// avatar brings the body to its new shape while a garment is on:
// "AvatarEditor"/"SizeMorphFrameCount", this default when missing or
// outside the bounds. Fewer frames would leave the size morph, which closes
// a growing share of the remaining distance each frame, short of its
// target.
inline constexpr int kDefaultSizeMorphFrames = 30;
inline constexpr int kMinSizeMorphFrames = 10;
inline constexpr int kMaxSizeMorphFrames = 600;
int SizeMorphFrameCount();

// Deletes the node's descendants, detaches the node and deletes it.
void DeleteTransformerChildren(Transformer3D* node);

template <typename Visit> void Avatar::ForEachSkin(Visit visit) const
{
    std::vector<SkinController*> skins;
    CollectSkinControllers(skins);
    for (SkinController* skin : skins)
        visit(skin);
}

} // namespace Tandrel
