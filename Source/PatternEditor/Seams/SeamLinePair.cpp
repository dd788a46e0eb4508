#include "Common/TDGL.h"

#include "PatternEditor/Seams/SeamLinePair.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"

namespace Tandrel {

namespace {

constexpr GLint STIPPLE_FACTOR = 4;
constexpr GLushort STIPPLE_PATTERN = 0xAAAA;
// Unnormalised on purpose: OpenGL clamps it, so inactive seams show white.
const vec3 INACTIVE_COLOUR {182.0f, 182.0f, 182.0f};
// How far the ribbon floats above the cloth along the vertex normal, mm.
constexpr float RIBBON_LIFT = 0.5f;

SeamLinePair::SolverIndexOffsetSource& OffsetSource()
{
    static SeamLinePair::SolverIndexOffsetSource source;
    return source;
}

ClothController* CurrentController()
{
    const ShapeSceneHooks& hooks = Shape2D::SceneHooks();
    return hooks.currentClothController ? hooks.currentClothController() : nullptr;
}

vec3 UnitOrX(vec3 v)
{
    v.Normalize();
    return v;
}

} // namespace

SeamLinePair::SeamLinePair()
{
    Init();
}

SeamLinePair::SeamLinePair(const SeamLine& first, const SeamLine& second)
{
    Init();
    m_First = first;
    m_Second = second;
}

SeamLinePair::SeamLinePair(const SeamLinePair& source, const PatternList& oldPatterns, const PatternList& newPatterns)
{
    Init();
    m_First = SeamLine(source.m_First, oldPatterns, newPatterns);
    m_Second = SeamLine(source.m_Second, oldPatterns, newPatterns);
    m_BendingScale = source.m_BendingScale;
    m_FoldValue = source.m_FoldValue;
    m_Visible = source.m_Visible;
    m_Active = source.m_Active;
}

SeamLinePair::SeamLinePair(
    const SeamLinePair& source, const Shape2DList& oldShapes, Pattern* newPattern, const Shape2DList& newShapes)
{
    Init();
    m_First = SeamLine(source.m_First, oldShapes, newPattern, newShapes);
    m_Second = SeamLine(source.m_Second, oldShapes, newPattern, newShapes);
    m_BendingScale = source.m_BendingScale;
    m_FoldValue = source.m_FoldValue;
}

SeamLinePair::SeamLinePair(const SeamLinePair& other)
    : Element(other)
    , m_First(other.m_First)
    , m_Second(other.m_Second)
    , m_BendingWings(other.m_BendingWings)
    , m_FirstSolverWing(other.m_FirstSolverWing)
    , m_Visible(other.m_Visible)
    , m_Active(other.m_Active)
    , m_SeamSpringIndices(other.m_SeamSpringIndices)
    , m_Excluded(other.m_Excluded)
    , m_BendingScale(other.m_BendingScale)
    , m_FoldValue(other.m_FoldValue)
    , m_SerialId(other.m_SerialId)
{
    SetType(ElementType2DSeamLine);
    SetName(other.GetName());
}

void SeamLinePair::Init()
{
    SetType(ElementType2DSeamLine);
    SetName(QStringLiteral("SeamLinePair_%1").arg(GetId()));
    m_FirstSolverWing = -1;
    m_FoldValue = 0.0f;
    m_BendingScale = 1.0f;
    FreeDisplayArrays();
    m_Visible = true;
    m_Active = true;
    m_SerialId = Library::TakeSeamLinePairSerial();
    m_First.Init();
    m_Second.Init();
    m_Excluded = false;
}

void SeamLinePair::SetSolverIndexOffsetSource(SolverIndexOffsetSource source)
{
    OffsetSource() = std::move(source);
}

bool SeamLinePair::IsSelected() const
{
    return m_First.GetSelectionState() != SeamLine::SELECT_NONE
        || m_Second.GetSelectionState() != SeamLine::SELECT_NONE;
}

void SeamLinePair::Select()
{
    SetSelectedFlag(true);
    m_First.SetSelectionState(SeamLine::SELECT_ALL);
    m_Second.SetSelectionState(SeamLine::SELECT_ALL);
}

void SeamLinePair::Deselect()
{
    SetSelectedFlag(false);
    m_First.SetSelectionState(SeamLine::SELECT_NONE);
    m_Second.SetSelectionState(SeamLine::SELECT_NONE);
}

bool SeamLinePair::IsOutlineToOutline() const
{
    const Shape2D* a = m_First.GetShape();
    const Shape2D* b = m_Second.GetShape();
    if (!a || !b)
        return false;
    if (a->GetType() == ElementType2DPattern && b->GetType() == ElementType2DPattern)
        return true;
    return a->GetType() == ElementType2DShape && b->GetType() == ElementType2DShape && a->IsHole() && b->IsHole();
}

bool SeamLinePair::IsValid(bool cached) const
{
    if (m_Excluded)
        return false;
    return m_First.IsValid(cached) && m_Second.IsValid(cached) && !m_First.Overlaps(&m_Second, cached);
}

bool SeamLinePair::LiesWithinSeam(const SeamLine* seamLine) const
{
    return m_First.LiesWithin(seamLine) && m_Second.LiesWithin(seamLine);
}

template <typename Write> void SeamLinePair::ForEachSolverWing(ClothController* controller, Write write) const
{
    if (!controller || !HasSolverBendingWings())
        return;
    for (std::size_t i = 0; i < m_BendingWings.size(); ++i) {
        const std::size_t wing = static_cast<std::size_t>(m_FirstSolverWing) + i;
        // Wing indices come from garment files: one beyond the solver's
        // table is skipped.
        if (wing < controller->m_Wings.size())
            write(controller->m_Wings[wing]);
    }
}

void SeamLinePair::SetFoldValue(float value)
{
    m_FoldValue = value;
    ForEachSolverWing(CurrentController(), [value](BendingWing& wing) { wing.m_RestBend = value; });
}

void SeamLinePair::SetBendingScale(float scale)
{
    m_BendingScale = scale;
    ApplyBendingScale(CurrentController());
}

void SeamLinePair::ApplyBendingScale(ClothController* controller)
{
    const float scale = m_BendingScale;
    ForEachSolverWing(controller, [scale](BendingWing& wing) { wing.m_StiffnessScale = scale; });
}

void SeamLinePair::AllocateDisplayArrays()
{
    AllocateDisplayArraysFor(m_First.GetMeshPointIndices().size());
}

void SeamLinePair::AllocateDisplayArraysFor(std::size_t meshPointCount)
{
    const std::size_t n = 2 * meshPointCount;
    m_RibbonVertices.assign(n, vec3(0.0f, 0.0f, 0.0f));
    m_RibbonTextureCoordinates.assign(n, vec2(0.0f, 0.0f));
    m_RibbonIndices.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_RibbonIndices[i] = static_cast<std::uint32_t>(i);
    m_HasDisplayArrays = true;
}

void SeamLinePair::FreeDisplayArrays()
{
    m_RibbonVertices.clear();
    m_RibbonTextureCoordinates.clear();
    m_RibbonIndices.clear();
    m_HasDisplayArrays = false;
    m_SeamSpringIndices.clear();
}

void SeamLinePair::UpdateRibbon(std::span<const vec3> positions, std::span<const vec3> normals)
{
    if (m_First.GetMeshPointIndices().empty() || m_Second.GetMeshPointIndices().empty())
        return;
    TD_CHECK(m_HasDisplayArrays);
    // The ribbon follows the side that lies on a pattern outline. The
    // indices are read, never written back: the first seam line keeps its
    // own mesh points, and the ribbon is sized by the list in use.
    const SeamLine* side = &m_First;
    const Shape2D* firstShape = m_First.GetShape();
    const Shape2D* secondShape = m_Second.GetShape();
    if (firstShape && firstShape->GetType() != ElementType2DPattern && secondShape
        && secondShape->GetType() == ElementType2DPattern)
        side = &m_Second;
    const std::vector<std::int32_t>& meshPoints = side->GetMeshPointIndices();
    const std::size_t m = meshPoints.size();
    if (m_RibbonVertices.size() != 2 * m)
        AllocateDisplayArraysFor(m);
    for (std::size_t i = 0; i < m; ++i) {
        m_RibbonTextureCoordinates[2 * i] = vec2(0.0f, 0.0f);
        m_RibbonTextureCoordinates[2 * i + 1] = vec2(1.0f, 1.0f);
    }
    const Pattern* pattern = side->GetPattern();
    const std::uint32_t offset = OffsetSource() && pattern ? OffsetSource()(pattern) : 0;
    if (m == 1)
        return;
    // Mesh point indices come from garment files: a particle outside the
    // solver's arrays leaves the ribbon as it was. Runs every tick: nothing
    // is allocated here.
    for (std::size_t i = 0; i < m; ++i) {
        const std::int64_t particle = static_cast<std::int64_t>(offset) + meshPoints[i];
        if (particle < 0 || static_cast<std::size_t>(particle) >= positions.size()
            || static_cast<std::size_t>(particle) >= normals.size())
            return;
    }
    const auto particleAt = [&](std::size_t i) {
        return static_cast<std::size_t>(static_cast<std::int64_t>(offset) + meshPoints[i]);
    };
    // The side direction of span i, from point i to point i + 1.
    const auto spanSide = [&](std::size_t i) {
        const vec3 t = UnitOrX(positions[particleAt(i + 1)] - positions[particleAt(i)]);
        return t.Cross(normals[particleAt(i)]);
    };
    vec3 previous(0.0f, 0.0f, 0.0f);
    for (std::size_t i = 0; i < m; ++i) {
        const bool hasNext = i + 1 < m;
        const vec3 current = hasNext ? spanSide(i) : previous;
        vec3 side;
        if (i == 0)
            side = current;
        else if (!hasNext)
            side = previous;
        else
            side = UnitOrX(previous + current);
        const std::size_t particle = particleAt(i);
        const vec3 base = positions[particle] + normals[particle] * RIBBON_LIFT;
        m_RibbonVertices[2 * i] = base + side;
        m_RibbonVertices[2 * i + 1] = base - side;
        previous = current;
    }
}

void SeamLinePair::DrawTexturedStrip(Texture* texture) const
{
    if (m_First.GetMeshPointIndices().empty() || m_Second.GetMeshPointIndices().empty() || m_RibbonIndices.empty())
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        texture->Bind();
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(vec3), m_RibbonVertices.data());
    glTexCoordPointer(2, GL_FLOAT, sizeof(vec2), m_RibbonTextureCoordinates.data());
    glDrawElements(
        GL_QUAD_STRIP, static_cast<GLsizei>(m_RibbonIndices.size()), GL_UNSIGNED_INT, m_RibbonIndices.data());
    glPopClientAttrib();
    glPopAttrib();
}

vec3 SeamLinePair::ConnectorColour(int mode) const
{
    if (mode == 2)
        return m_First.GetErrorMark() ? SeamLine::ErrorColour() : SeamLine::HighlightColour();
    return m_Active ? m_First.GetColour() : INACTIVE_COLOUR;
}

void SeamLinePair::Draw2D(int mode, bool showLength) const
{
    if (!m_Visible)
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(STIPPLE_FACTOR, STIPPLE_PATTERN);
    glLineWidth(GetSelectedFlag() ? 3.0f : 1.0f);
    const vec3 colour = ConnectorColour(mode);
    glColor3f(colour.x, colour.y, colour.z);
    const auto hasEnds = [](const SeamLine& s) { return s.GetShape() && s.GetStartLine() && s.GetEndLine(); };
    if (hasEnds(m_First) && hasEnds(m_Second)) {
        const mat3 a = m_First.GetShape()->GetWorldMatrix();
        const mat3 b = m_Second.GetShape()->GetWorldMatrix();
        const vec2 points[4] = {LineGeometry::Transform(a, m_First.GetStartPoint()),
            LineGeometry::Transform(b, m_Second.GetStartPoint()), LineGeometry::Transform(a, m_First.GetEndPoint()),
            LineGeometry::Transform(b, m_Second.GetEndPoint())};
        glBegin(GL_LINES);
        for (const vec2& p : points)
            glVertex2f(p.x, p.y);
        glEnd();
    }
    glPopAttrib();
    const bool withLength = GetSelectedFlag() || showLength;
    m_First.Draw2D(mode, withLength, m_Active);
    m_Second.Draw2D(mode, withLength, m_Active);
}

void SeamLinePair::DrawConnectors3D(int mode, std::span<const vec3> positions) const
{
    vec3 firstStart;
    vec3 firstEnd;
    vec3 secondStart;
    vec3 secondEnd;
    if (!m_First.GetClothEndPoints(positions, firstStart, firstEnd)
        || !m_Second.GetClothEndPoints(positions, secondStart, secondEnd))
        return;
    glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(STIPPLE_FACTOR, STIPPLE_PATTERN);
    glLineWidth(1.0f);
    const vec3 colour = ConnectorColour(mode);
    glColor4f(colour.x, colour.y, colour.z, 1.0f);
    glBegin(GL_LINES);
    glVertex3f(firstStart.x, firstStart.y, firstStart.z);
    glVertex3f(secondStart.x, secondStart.y, secondStart.z);
    glVertex3f(firstEnd.x, firstEnd.y, firstEnd.z);
    glVertex3f(secondEnd.x, secondEnd.y, secondEnd.z);
    glEnd();
    glPopAttrib();
}

} // namespace Tandrel
