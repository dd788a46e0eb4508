#include "PatternEditor/Patterns/Pattern.h"

namespace Tandrel {

namespace {

// Without a source (no scene root), new patterns take this distance (mm).
constexpr float kUnsetMeshResolution = 10.0f;
Pattern::DefaultMeshResolutionSource s_DefaultMeshResolutionSource = nullptr;

float DefaultMeshResolution()
{
    return s_DefaultMeshResolutionSource ? s_DefaultMeshResolutionSource() : kUnsetMeshResolution;
}

} // namespace

void Pattern::SetDefaultMeshResolutionSource(DefaultMeshResolutionSource source)
{
    s_DefaultMeshResolutionSource = source;
}

Pattern::Pattern()
{
    Init();
}

Pattern::Pattern(const Pattern& source, bool mirror, const vec2& offset, CopyKind kind)
{
    CopyFrom(source, mirror, offset, nullptr);
    Init();
    if (kind == CopyKind::Full)
        CopyMembersFrom(source);
}

Pattern::Pattern(const Shape2D& outline)
{
    CopyFrom(outline, false, vec2(0.0f, 0.0f), nullptr);
    Init();
    SetHole(false);
    ResetColor();
}

Pattern::Pattern(const std::vector<vec2>& positions, PatternEditor* editor)
{
    BuildPolygon(positions, nullptr, editor, true, false);
    Init();
}

Pattern::Pattern(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, PatternEditor* editor)
{
    BuildCurvedOutline(positions, curveKinds, nullptr, editor, true, false);
    Init();
}

Pattern::Pattern(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, PatternEditor* editor,
    const std::vector<std::int32_t>& lineIds, bool clearFirst)
{
    BuildImportedOutline(positions, curveKinds, editor, true, false, lineIds, clearFirst);
    Init();
}

Pattern::Pattern(const DrawnOutlineRecord& record, Shape2D* parent, PatternEditor* editor)
{
    BuildFromShapeRecord(record, parent, editor);
    Init();
}

Pattern::~Pattern()
{
    if (m_InternalShapeOwners.Owns())
        m_InternalShapeOwners.Clear(true);
    m_InternalShapeOwners.Clear();
    if (m_PinOwners.Owns())
        m_PinOwners.Clear(true);
    m_PinOwners.Clear();
    if (m_PrintTextureOwners.Owns())
        m_PrintTextureOwners.Clear(true);
    m_PrintTextureOwners.Clear();
    if (m_TextureShapeOwners.Owns())
        m_TextureShapeOwners.Clear(true);
    m_TextureShapeOwners.Clear();
    m_RetiredShapes.Clear(true);
    // The working lists only repeat what the owner lists held.
    m_InternalShapes.SetOwns(false);
    m_InternalShapes.Clear();
    m_Pins.SetOwns(false);
    m_Pins.Clear();
    m_PrintTextures.SetOwns(false);
    m_PrintTextures.Clear();
    m_TextureShapes.SetOwns(false);
    m_TextureShapes.Clear();
    delete[] m_MeshPoints2D;
    m_MeshPoints2D = nullptr;
    delete[] m_ParticleIndices;
    m_ParticleIndices = nullptr;
}

void Pattern::Init()
{
    SetType(ElementType2DPattern);
    SetName(QStringLiteral("Pattern2D_%1").arg(GetId()));
    m_VisualThickness = 1.0f;
    m_MeshResolution = DefaultMeshResolution();
    m_ClothController = nullptr;
    delete[] m_MeshPoints2D;
    m_MeshPoints2D = nullptr;
    delete[] m_ParticleIndices;
    m_ParticleIndices = nullptr;
    m_Draped = false;
    m_ShowDummyShapes = true;
    m_PlacementPending = true;
    m_Visible3D = true;
    m_PlacementMatrix = mat4::Identity();
    m_PickedTriangle = -1;
    ResetColor();
    m_FirstLabel = QStringLiteral("Default");
    m_SecondLabel = QStringLiteral("L0");
}

} // namespace Tandrel
