// A sewing pattern: the textured 2D outline of the pattern window with its
// internal shapes, pins and fabric, meshed and simulated as one piece of
// cloth. Registered in the scene root and counted by the lists that hold it;
// it owns its internal shapes and pins through its owner lists.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Arrangement.h"
#include "PatternEditor/PatternDynamicsProperties.h"
#include "PatternEditor/PinList.h"
#include "PatternEditor/Shape2D.h"
#include "PatternEditor/TextureShape2D.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Tandrel {

class ClothController;
class DeforZelm;
class MatMesh;

// What a pattern asks of the current cloth controller beyond the shape
// hooks: its place in the controller's pattern list and the thickness
// refresh. The scene root installs them; without them a pattern is never
// found in a controller.
struct PatternClothHooks {
    // Index in the controller's pattern list, -1 when absent.
    std::function<int(ClothController*, const Pattern*)> patternIndex;
    // Sum of the triangle counts of the patterns before it, -1 when absent.
    std::function<std::int64_t(ClothController*, const Pattern*)> firstTriangle;
    std::function<void(ClothController*)> updateThickness;
    // The pattern's render mesh in the controller's render shape, or null.
    std::function<MatMesh*(ClothController*, std::size_t index)> renderMesh;
    // Selects or deselects the render mesh when its state differs.
    std::function<void(MatMesh*, bool selected)> selectRenderMesh;
    std::function<bool(MatMesh*)> isRenderMeshVisible;
};

class Pattern : public TextureShape2D, public PatternDynamicsProperties {
public:
    // --- Construction (PatternConstruction.cpp) ---
    Pattern();
    // A copy of the source's outline, optionally mirrored and moved by the
    // world offset; the pattern gets its own name.
    Pattern(const Pattern& source, bool mirror, const vec2& offset);
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;
    ~Pattern() override;

    // The element's name; the fabric's preset name is m_Name.
    using TextureShape2D::GetName;
    using TextureShape2D::SetName;

    static void SetClothHooks(PatternClothHooks hooks);
    static const PatternClothHooks& ClothHooks();
    // The "ParticleDistance" preference that new patterns take as mesh
    // resolution.
    static void SetDefaultMeshResolution(float distance);

    void Init();

    // --- Cloth controller binding (Pattern.cpp) ---
    bool IsInClothController() const;
    void AttachToClothController(int reserved, ClothController* controller, const std::uint32_t* particleIndices);
    ClothController* GetClothController() const { return m_ClothController; }
    void SetClothController(ClothController* controller) { m_ClothController = controller; }
    void FetchParticlePositions();
    vec3 GetPosition();
    vec3 GetParticleBoxCenter() const;
    MatMesh* GetMatMesh() const;
    bool IsHidden() const;

    // --- Element and shape slots ---
    Material* GetMaterial() override { return m_Material; }
    void Select() override;
    void Deselect() override;
    void Transform(int kind, const float* amounts, int option, const vec2& pivot) override;

    // --- Texture mapping ---
    void UpdateTextureCoordinates() override;
    vec2 GetTextureCoordinate(std::uint32_t vertex) const { return m_TextureCoordinates[vertex]; }

    // --- Fabric and dynamics (PatternFabric.cpp). A non-null controller
    // vouches for the pattern's own controller reference; the values always
    // go to that reference. ---
    float GetDensity() const { return m_Density; }
    float GetSuK() const { return m_StretchWeft; }
    float GetSvK() const { return m_StretchWarp; }
    float GetHK() const { return m_Shear; }
    float GetBuK() const { return m_BendingWeft; }
    float GetBvK() const { return m_BendingWarp; }
    float GetBLR() const { return m_BucklingRatio; }
    float GetIDS() const { return m_InternalDamping; }
    float GetClothFriction() const { return m_Friction; }
    float GetClothPressure() const { return m_Pressure; }
    float GetBucklingStiffness() const { return m_BucklingStiffness; }
    float GetShrinkageWeft() const { return m_ShrinkageWeft; }
    float GetShrinkageWarp() const { return m_ShrinkageWarp; }
    float GetThickness() const { return m_Thickness; }
    int32_t GetLayer() const { return m_Layer; }
    bool IsSimulationActive() const { return m_SimulationActive; }
    bool IsFrozen() const { return m_Frozen; }
    float GetVisualThickness() const { return m_VisualThickness; }

    void SetDensity(float value, ClothController* controller);
    void SetSuK(float value, ClothController* controller);
    void SetSvK(float value, ClothController* controller);
    void SetHK(float value, ClothController* controller);
    void SetBuK(float value, ClothController* controller);
    void SetBvK(float value, ClothController* controller);
    void SetBLR(float value, ClothController* controller);
    void SetIDS(float value, ClothController* controller);
    void SetClothFriction(float value, ClothController* controller);
    void SetClothPressure(float value, ClothController* controller);
    void SetBucklingStiffness(float value, ClothController* controller);
    void SetShrinkageWeft(float value, ClothController* controller);
    void SetShrinkageWarp(float value, ClothController* controller);
    void SetThickness(float value, ClothController* controller);
    void SetLayer(int32_t value, ClothController* controller);
    void SetSimulationActive(bool active, ClothController* controller, bool restrictOnly);
    void SetFrozen(bool frozen, ClothController* controller, bool restrictOnly);

    void OnDensityChanged(float value) { SetDensity(value, nullptr); }
    void OnSuKChanged(float value) { SetSuK(value, nullptr); }
    void OnSvKChanged(float value) { SetSvK(value, nullptr); }
    void OnHKChanged(float value) { SetHK(value, nullptr); }
    void OnBuKChanged(float value) { SetBuK(value, nullptr); }
    void OnBvKChanged(float value) { SetBvK(value, nullptr); }
    void OnBLRChanged(float value) { SetBLR(value, nullptr); }
    void OnIDSChanged(float value) { SetIDS(value, nullptr); }
    void OnClothFrictionChanged(float value) { SetClothFriction(value, nullptr); }
    void OnClothPressureChanged(float value) { SetClothPressure(value, nullptr); }
    void OnBucklingStiffnessChanged(float value) { SetBucklingStiffness(value, nullptr); }
    void OnShrinkageWeftChanged(float value) { SetShrinkageWeft(value, nullptr); }
    void OnShrinkageWarpChanged(float value) { SetShrinkageWarp(value, nullptr); }
    void OnThicknessChanged(float value) { SetThickness(value, nullptr); }
    void OnLayerChanged(int32_t value) { SetLayer(value, nullptr); }
    void OnSimulationActiveChanged(bool value) { SetSimulationActive(value, nullptr, false); }
    void OnVisualThicknessChanged(float value);

    void ApplyPhysicalProperties(ClothController* controller);
    void ApplyAllProperties(ClothController* controller);
    PatternPhysicalProperty GetPhysicalProperty() const { return *this; }
    void SetPhysicalProperty(PatternPhysicalProperty property);
    PatternDynamicsProperties GetDynamicsProperties() const { return *this; }
    void SetDynamicsProperties(PatternDynamicsProperties properties);
    void RefreshSolverBending();

    // --- Members used by the lists, the undo records and the readers ---
    Shape2DList& GetInternalShapes() { return m_InternalShapes; }
    const Shape2DList& GetInternalShapes() const { return m_InternalShapes; }
    Shape2DList& GetInternalShapeOwners() { return m_InternalShapeOwners; }
    PinList& GetPins() { return m_Pins; }
    PinList& GetPinOwners() { return m_PinOwners; }
    const vec2* GetMeshPoints2D() const { return m_MeshPoints2D; }
    const std::uint32_t* GetParticleIndices() const { return m_ParticleIndices; }
    // Takes ownership of the 2D mesh points (new[]).
    void SetMeshPoints2D(vec2* points);
    // Replaces the mesh arrays as a whole (each new[]).
    void SetMesh(std::uint32_t vertexCount, std::uint32_t triangleCount, std::uint32_t* triangleIndices,
        vec3* positions, vec2* meshPoints2D);
    float GetMeshResolution() const { return m_MeshResolution; }
    void SetMeshResolution(float distance) { m_MeshResolution = distance; }
    Arrangement& GetArrangement() { return m_Arrangement; }
    const mat4& GetPlacementMatrix() const { return m_PlacementMatrix; }
    void SetPlacementMatrix(const mat4& matrix) { m_PlacementMatrix = matrix; }
    bool IsDraped() const { return m_Draped; }
    void SetDraped(bool draped) { m_Draped = draped; }
    bool IsPlacementPending() const { return m_PlacementPending; }
    void SetPlacementPending(bool pending) { m_PlacementPending = pending; }
    bool IsVisible3D() const { return m_Visible3D; }
    void SetVisible3D(bool visible) { m_Visible3D = visible; }
    bool GetShowDummyShapes() const { return m_ShowDummyShapes; }
    void SetShowDummyShapes(bool show) { m_ShowDummyShapes = show; }
    std::vector<vec2>& GetNotchPoints() { return m_NotchPoints; }
    const QString& GetFirstLabel() const { return m_FirstLabel; }
    const QString& GetSecondLabel() const { return m_SecondLabel; }
    std::int32_t GetPickedTriangle() const { return m_PickedTriangle; }

private:
    // The pattern's first solver triangle, -1 when the controller does not
    // list it or the controller argument and the membership test fail.
    std::int64_t SolverFirstTriangle(ClothController* controller) const;
    // Calls apply with the pattern's solver triangle range when it has one.
    void ForEachSolverRange(
        ClothController* controller, const std::function<void(DeforZelm&, std::uint32_t, const std::uint32_t*)>& apply);
    void UpdateDisplayMode();

    Shape2DList m_InternalShapeOwners;
    Shape2DList m_InternalShapes;
    bool m_ShowDummyShapes = true;
    PinList m_Pins;
    PinList m_PinOwners;
    float m_VisualThickness = 1.0f;
    float m_MeshResolution = 0.0f;
    Arrangement m_Arrangement;
    ClothController* m_ClothController = nullptr;
    vec2* m_MeshPoints2D = nullptr;
    std::uint32_t* m_ParticleIndices = nullptr;
    bool m_Draped = false;
    mat4 m_PlacementMatrix = mat4::Identity();
    std::vector<vec2> m_NotchPoints;
    std::int32_t m_PickedTriangle = -1;
    float m_PickedWeights[2] = {0.0f, 0.0f};
    QString m_FirstLabel;
    QString m_SecondLabel;
    bool m_Visible3D = true;
    bool m_PlacementPending = true;
};

// Angle in degrees between two 2D vectors, in [0, 180]; both are normalised
// in place.
float AngleBetweenVectors(vec2& a, vec2& b);
// The smaller difference in degrees of two angles given in degrees.
float AngleDifference(float a, float b);

} // namespace Tandrel
