#include "Common/TDGL.h"

#include "Cloth/ClothController.h"

#include "Common/GLHelpers.h"
#include "GuiBase/TextureModes.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Shape.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Geometry/Pin.h"

#include <cmath>
#include <span>

namespace Tandrel {

namespace {

constexpr float kOverlayFactor = -2.5f;
constexpr float kOverlayUnits = -10.0f;
constexpr float kPointSize = 4.0f;
constexpr float kContactPointSize = 6.0f;
constexpr float kSeamSpringWidth = 1.0f;
constexpr float kStripWidth = 4.0f;
// Vertices lighter than this (g) are marked as massless.
constexpr float kMasslessVertex = 1e-5f;
// Stretch shorter than this (mm) carries no stress.
constexpr float kNoStretch = 1e-6f;
constexpr float kPascalsPerKilopascal = 0.001f;
// The label floats this far (mm) off the picked point along the normal.
constexpr float kLabelLift = 50.0f;
constexpr float kPinRadius = 5.0f;
constexpr int kPinSlices = 10;
constexpr int kPinStacks = 10;

// Application modes of the views.
constexpr int kPatternEditIn3D = 2;
// Tool modes of the pattern editor that sew.
bool IsSewingTool(int mode)
{
    return mode == 5 || mode == 6 || mode == 9;
}
constexpr int kShiftModifier = 0x02000000;

// Unclamped on purpose: the seam springs take the raw float triples.
const vec3 kActiveSpringColour {204.0f, 0.0f, 0.0f};
const vec3 kInactiveSpringColour {182.0f, 182.0f, 182.0f};
const vec3 kFixedPinColour {218.0f / 255.0f, 88.0f / 255.0f, 90.0f / 255.0f};
const vec3 kAttachedPinColour {0.5f, 0.0f, 0.0f};

ClothController::DrawingHooks& Hooks()
{
    static ClothController::DrawingHooks hooks;
    return hooks;
}

int ApplicationMode()
{
    return Hooks().applicationMode ? Hooks().applicationMode() : 1;
}

bool LiesOnPattern(const SeamLine& seamLine)
{
    const Shape2D* shape = seamLine.GetShape();
    return shape && shape->GetType() == ElementType2DPattern;
}

void Colour(const vec3& c)
{
    glColor3f(c.x, c.y, c.z);
}

void Vertex(const vec3& p)
{
    glVertex3f(p.x, p.y, p.z);
}

} // namespace

void ClothController::SetDrawingHooks(DrawingHooks hooks)
{
    Hooks() = std::move(hooks);
}

const ClothController::DrawingHooks& ClothController::GetDrawingHooks()
{
    return Hooks();
}

// ---- The stress and strain map ----

vec3 ClothController::MapColour(float s)
{
    if (s > 0.75f) {
        const float t = 4.0f * (s - 0.75f);
        return {1.0f, 1.0f - t, 0.0f};
    }
    if (s > 0.5f)
        return {4.0f * (s - 0.5f), 1.0f, 0.0f};
    if (s > 0.25f) {
        const float t = 4.0f * (s - 0.25f);
        return {0.0f, t, 1.0f - t};
    }
    const float t = 4.0f * s;
    return {0.627f * (1.0f - t), 0.125f * (1.0f - t), 0.941f * (1.0f - t) + t};
}

QString ClothController::FormatMapLabel(bool stress, float value)
{
    if (stress)
        return QStringLiteral("%1 ").arg(double(g_Library.FromKilopascal(value)), 0, 'f', 2)
            + g_Library.GetPressureUnitName();
    return QStringLiteral("%1 %").arg(double(100.0f * value), 0, 'f', 1);
}

float ClothController::NormaliseMapValue(float value, float minimum, float maximum)
{
    // An empty or reversed range has no scale: everything shows as its low end.
    if (!(maximum > minimum))
        return 0.0f;
    const float clamped = std::fmin(std::fmax(value, minimum), maximum);
    return (clamped - minimum) / (maximum - minimum);
}

float ClothController::ComputeTriangleMapValue(uint32_t triangle, bool stress, bool weft, bool warp, bool shear) const
{
    const DeforZelmTriangle& fabric = m_Triangles[triangle];
    const vec3& xa = m_Positions[m_Indices[3 * triangle]];
    const vec3& xb = m_Positions[m_Indices[3 * triangle + 1]];
    const vec3& xc = m_Positions[m_Indices[3 * triangle + 2]];
    const float* m = fabric.m_InverseRest;
    const vec3 weftVector = xa * (-m[0] - m[1]) + xb * m[0] + xc * m[1];
    const vec3 warpVector = xa * (-m[2] - m[3]) + xb * m[2] + xc * m[3];
    const float weftRest = fabric.m_ShrinkageWeft;
    const float warpRest = fabric.m_ShrinkageWarp;
    const float diagonalRest = std::sqrt(weftRest * weftRest + warpRest * warpRest);

    struct Direction {
        bool counted;
        vec3 w;
        float rest;
        float stiffness;
    };
    const Direction directions[4] = {
        {weft, weftVector, weftRest, fabric.m_StretchWeft},
        {warp, warpVector, warpRest, fabric.m_StretchWarp},
        {shear, weftVector + warpVector, diagonalRest, fabric.m_Shear},
        {shear, weftVector - warpVector, diagonalRest, fabric.m_Shear},
    };
    float sum = 0.0f;
    int counted = 0;
    for (const Direction& d : directions) {
        if (!d.counted)
            continue;
        ++counted;
        const float length = d.w.Length();
        if (!stress) {
            sum += length / d.rest;
            continue;
        }
        if (length < kNoStretch)
            continue;
        float stiffness = d.stiffness;
        if (length <= d.rest * fabric.m_BucklingRatio) {
            // Buckled: the bending stiffness of the weft resists. A
            // degenerate triangle (no rest area) carries none.
            const float ratio = length / d.rest;
            stiffness = fabric.m_RestArea > 0.0f
                ? fabric.m_BendingWeft / fabric.m_RestArea * std::sqrt(std::fmax(0.0f, 1.0f - ratio * ratio))
                : 0.0f;
        }
        const float term = std::fabs(stiffness * (length - d.rest));
        sum += d.rest > length ? -term : term;
    }
    if (stress)
        return sum * kPascalsPerKilopascal;
    return counted == 0 ? 1.0f : sum / static_cast<float>(counted);
}

void ClothController::ComputeMapValues(bool stress, std::vector<float>& values, float& pickedValue) const
{
    const bool weft = g_Library.GetShowWeft();
    const bool warp = g_Library.GetShowWarp();
    const bool shear = g_Library.GetShowShear();
    const float minimum = stress ? g_Library.GetPressureMinimum() : g_Library.GetStrainMinimum();
    const float maximum = stress ? g_Library.GetPressureMaximum() : g_Library.GetStrainMaximum();
    values.assign(m_Positions.size(), 0.0f);
    const uint32_t triangleCount = GetTriangleCount();
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const float value = ComputeTriangleMapValue(t, stress, weft, warp, shear);
        if (static_cast<int64_t>(t) == m_PickedTriangle)
            pickedValue = value;
        const float s = NormaliseMapValue(value, minimum, maximum);
        for (int corner = 0; corner < 3; ++corner)
            values[m_Indices[3 * t + corner]] += s;
    }
    for (size_t v = 0; v < values.size(); ++v) {
        const size_t around = v < m_VertexRecords.size() ? m_VertexRecords[v].m_Triangles.size() : 0;
        values[v] = around == 0 ? 0.0f : values[v] / static_cast<float>(around);
    }
}

void ClothController::DrawMap()
{
    const bool stress = g_Library.GetStressDisplayMode() == 1;
    std::vector<float> values;
    float pickedValue = 0.0f;
    ComputeMapValues(stress, values, pickedValue);

    if (m_PickedTriangle >= 0 && static_cast<uint32_t>(m_PickedTriangle) < GetTriangleCount()
        && Hooks().renderText) {
        glColor3f(0.0f, 0.0f, 0.0f);
        Hooks().renderText(m_PickedPoint + m_TriangleNormals[static_cast<size_t>(m_PickedTriangle)] * kLabelLift,
            FormatMapLabel(stress, pickedValue));
    }

    glBegin(GL_TRIANGLES);
    for (uint32_t i = 0; i < GetIndexCount(); ++i) {
        const uint32_t v = m_Indices[i];
        Colour(MapColour(values[v]));
        Vertex(m_Positions[v]);
    }
    glEnd();
}

// ---- The overlay pass ----

void ClothController::DrawController(cwc::glShader* shader)
{
    Draw(shader);
}

void ClothController::Draw(cwc::glShader* shader)
{
    const bool mapMode = m_DisplayMode == DisplayStressMap || m_DisplayMode == DisplayStrainMap;
    glPushAttrib(GL_POINT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, mapMode ? GL_FILL : GL_LINE);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_POINT);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(kOverlayFactor, kOverlayUnits);
    for (int unit = 0; unit < g_TextureUnitCount; ++unit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    if (shader)
        shader->setUniform1i("bUseLight", 0);

    if (mapMode)
        DrawMap();

    glPointSize(kPointSize);
    if (m_ShowSeamLineSprings)
        DrawSeamSprings();
    glLineWidth(kStripWidth);
    if (m_ShowContactPoints)
        DrawContactPoints();
    if (m_ShowFixedPoints)
        DrawPins(m_PatternList);

    glBegin(GL_POINTS);
    for (size_t v = 0; v < m_Masses.size() && v < m_Positions.size(); ++v) {
        if (m_Masses[v] < kMasslessVertex)
            Vertex(m_Positions[v]);
    }
    glEnd();

    if (m_ShowSeamLines) {
        glDisable(GL_POLYGON_OFFSET_POINT);
        glDisable(GL_POLYGON_OFFSET_LINE);
        if (shader) {
            const int modes[1] = {0};
            EncodeTextureModes(shader, 1, modes);
        }
        for (const SeamLinePair* pair : m_SeamLinePairList) {
            const bool firstOnPattern = LiesOnPattern(pair->GetFirst());
            const bool secondOnPattern = LiesOnPattern(pair->GetSecond());
            if (firstOnPattern == secondOnPattern)
                pair->DrawTexturedStrip(m_DefaultTexture);
        }
    }

    const Shape* renderShape = m_RenderShape ? m_RenderShape->GetShape() : nullptr;
    const std::span<const vec3> renderPositions = renderShape && renderShape->GetPositionArray()
        ? std::span<const vec3>(
              reinterpret_cast<const vec3*>(renderShape->GetPositionArray()), renderShape->GetVertexCount())
        : std::span<const vec3>();
    PatternEditor* editor = g_Library.GetPatternEditor();
    const int applicationMode = ApplicationMode();
    const bool editing3D = applicationMode == kPatternEditIn3D && editor
        && editor->GetMode() == PatternEditor::MODE_EDIT_PATTERN;
    for (Pattern* pattern : m_PatternList)
        pattern->DrawLineMeshStripsGL(renderPositions, editing3D ? 1 : 0);
    if (m_ShowLineLength) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawLineMeshPointsGL(renderPositions);
    }

    const bool sewing3D = editor && IsSewingTool(editor->GetMode()) && applicationMode == kPatternEditIn3D;
    if (sewing3D)
        DrawSeamLines3D(1, editor);
    glDisable(GL_DEPTH_TEST);
    if (sewing3D)
        DrawNewSeamLines((MatMesh::GetKeyboardModifiers() & kShiftModifier) ? 2 : 1, editor);
    if (m_ShowPatternName) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawName3D();
    }
    if (m_ShowMemo) {
        for (Pattern* pattern : m_PatternList)
            pattern->DrawMemos3D(renderPositions);
    }

    if (shader)
        shader->setUniform1i("bUseLight", 1);
    glPopAttrib();
}

void ClothController::DrawSeamSprings()
{
    glLineWidth(kSeamSpringWidth);
    glBegin(GL_LINES);
    const auto line = [&](const Spring& spring) {
        if (spring.m_VertexA < m_Positions.size() && spring.m_VertexB < m_Positions.size()) {
            Vertex(m_Positions[spring.m_VertexA]);
            Vertex(m_Positions[spring.m_VertexB]);
        }
    };
    if (m_SeamLinePairList.AreSeamsBuilt()) {
        const bool seamColour = Hooks().sewingThreadColour && Hooks().sewingThreadColour() == 1;
        for (const SeamLinePair* pair : m_SeamLinePairList) {
            if (pair->IsOutlineToOutline() && pair->HasSolverBendingWings())
                continue;
            if (!pair->IsVisible())
                continue;
            if (!pair->IsActive())
                Colour(kInactiveSpringColour);
            else
                Colour(seamColour ? pair->GetFirst().GetColour() : kActiveSpringColour);
            for (int32_t index : pair->GetSeamSpringIndices()) {
                if (index >= 0 && static_cast<size_t>(index) < m_Springs.size())
                    line(m_Springs[static_cast<size_t>(index)]);
            }
        }
    } else {
        Colour(kActiveSpringColour);
        for (const Spring& spring : m_Springs) {
            if (spring.m_Type == Spring::Seam || spring.m_Type == Spring::Thickness)
                line(spring);
        }
    }
    glEnd();
}

void ClothController::DrawContactPoints()
{
    glPointSize(kContactPointSize);
    glBegin(GL_POINTS);
    for (size_t v = 0; v < m_ConstraintKinds.size() && v < m_Positions.size(); ++v) {
        const int32_t kind = m_ConstraintKinds[v];
        if (kind & ConstraintStuck)
            glColor3f(0.0f, 0.0f, 1.0f);
        else if (kind == ConstraintSliding)
            glColor3f(1.0f, 0.0f, 0.0f);
        else
            continue;
        Vertex(m_Positions[v]);
    }
    glEnd();
}

void ClothController::DrawPins(const PatternList& patterns)
{
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    for (Pattern* pattern : patterns) {
        const uint32_t* particles = pattern->GetParticleIndices();
        if (!particles)
            continue;
        const auto drawPins = [&](const PinList& pins) {
            for (const Pin* pin : pins) {
                const int32_t vertex = pin->GetVertex();
                if (vertex < 0 || static_cast<uint32_t>(vertex) >= pattern->GetMeshVertexCount())
                    continue;
                const uint32_t solver = particles[vertex];
                if (solver >= m_Positions.size())
                    continue;
                Colour(pin->IsAttached() ? kAttachedPinColour : kFixedPinColour);
                const vec3& p = m_Positions[solver];
                glPushMatrix();
                glTranslatef(p.x, p.y, p.z);
                DrawGluSphere(kPinRadius, kPinSlices, kPinStacks, true);
                glPopMatrix();
            }
        };
        drawPins(pattern->GetPins());
        for (const Line* line : pattern->GetLineList())
            drawPins(line->GetPins());
    }
    glPopAttrib();
}

void ClothController::DrawSeamLines3D(int mode, PatternEditor* /*editor*/)
{
    const std::span<const vec3> positions(m_Positions);
    for (const SeamLinePair* pair : m_SeamLinePairList) {
        if (!pair->IsVisible())
            continue;
        pair->GetFirst().Draw3D(mode, positions, pair->IsActive());
        pair->GetSecond().Draw3D(mode, positions, pair->IsActive());
    }
}

void ClothController::DrawNewSeamLines(int mode, PatternEditor* editor)
{
    if (!editor)
        return;
    const std::span<const vec3> positions(m_Positions);
    for (const SeamLinePair* pair : editor->GetNewSeamLinePairList()) {
        pair->GetFirst().Draw3D(mode, positions, true);
        pair->GetSecond().Draw3D(mode, positions, true);
        if (editor->GetHoverShape() && editor->GetSeamLineIndex() >= 1)
            pair->DrawConnectors3D(mode, positions);
    }
}

} // namespace Tandrel
