// A seam line in the pattern window and on the simulated cloth: the run,
// its two end points, the selection, a direction tick one fifth of the way
// from the start and, in 2D, the length label.
#include "Common/TDGL.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Shapes/LabelText.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLine.h"

#include <span>

namespace Tandrel {

namespace {

constexpr float DIMMED_ALPHA = 0.6f;
constexpr float CLOTH_ALPHA = 0.6f;
constexpr float TICK_FRACTION = 0.2f;
constexpr float LABEL_FRACTION = 0.5f;
// Tick and label offset as a share of the 2D camera's half width.
constexpr float TICK_SIZE_DIVISOR = 50.0f;
// Tick size on the cloth as a share of the camera distance.
constexpr float CLOTH_TICK_DIVISOR = 200.0f;
const vec3 END_POINT_COLOUR {0.1f, 0.5f, 0.7f};
// Given unnormalised on purpose: OpenGL clamps it, so inactive seams show
// white.
const vec3 INACTIVE_COLOUR {182.0f, 182.0f, 182.0f};

// One piece of the run on one line, between two line parameters.
struct LinePiece {
    Line* line;
    float from;
    float to;
};

float WrapPosition(float p)
{
    if (p < 0.0f)
        return p + 1.0f;
    if (p > 1.0f)
        return p - 1.0f;
    return p;
}

void SetGLColour(const vec3& colour, float alpha)
{
    glColor4f(colour.x, colour.y, colour.z, alpha);
}

// Local line parameters of the line's particles: their normalised arc
// lengths when the cloth has measured them, else evenly spread.
std::vector<float> ParticleParameters(const Line& line)
{
    const std::size_t m = line.GetParticlePath().size();
    if (line.GetParticleArcLengths().size() == m)
        return line.GetParticleArcLengths();
    std::vector<float> parameters(m, 0.0f);
    for (std::size_t k = 1; k < m; ++k)
        parameters[k] = static_cast<float>(k) / static_cast<float>(m - 1);
    return parameters;
}

// Cloth positions along the particle paths of the pattern's lines.
class ClothPath {
public:
    ClothPath(const Pattern& pattern, std::span<const vec3> positions)
        : m_Map(pattern.GetParticleIndices())
        , m_MapSize(pattern.GetMeshVertexCount())
        , m_Positions(positions)
    {
    }

    bool IsUsable() const { return m_Map != nullptr; }

    // The particle of path entry k; entries outside the mesh or the
    // positions give the origin.
    vec3 Particle(const Line& line, std::size_t k) const
    {
        const std::uint32_t vertex = line.GetParticlePath()[k];
        if (vertex >= m_MapSize || m_Map[vertex] >= m_Positions.size())
            return vec3(0.0f, 0.0f, 0.0f);
        return m_Positions[m_Map[vertex]];
    }

    // The point at local parameter x, interpolated in its interval.
    vec3 PointAt(const Line& line, const std::vector<float>& parameters, float x) const
    {
        const std::size_t i = IntervalOf(parameters, x);
        const float width = parameters[i + 1] - parameters[i];
        const float s = width > 0.0f ? (x - parameters[i]) / width : 0.0f;
        return Particle(line, i) * (1.0f - s) + Particle(line, i + 1) * s;
    }

    // The run's polyline on one line: the point at from, the particles
    // strictly between, the point at to.
    void AppendPiece(const LinePiece& piece, std::vector<vec3>& out) const
    {
        const Line& line = *piece.line;
        if (line.GetParticlePath().size() < 2)
            return;
        const std::vector<float> parameters = ParticleParameters(line);
        out.push_back(PointAt(line, parameters, piece.from));
        const std::size_t m = parameters.size();
        if (piece.from <= piece.to) {
            for (std::size_t k = 0; k < m; ++k) {
                if (parameters[k] > piece.from && parameters[k] < piece.to)
                    out.push_back(Particle(line, k));
            }
        } else {
            for (std::size_t k = m; k-- > 0;) {
                if (parameters[k] < piece.from && parameters[k] > piece.to)
                    out.push_back(Particle(line, k));
            }
        }
        out.push_back(PointAt(line, parameters, piece.to));
    }

private:
    static std::size_t IntervalOf(const std::vector<float>& parameters, float x)
    {
        const std::size_t m = parameters.size();
        std::size_t i = 0;
        for (std::size_t k = 0; k + 1 < m; ++k) {
            if ((parameters[k] <= x && x < parameters[k + 1]) || x == parameters[k + 1]) {
                i = k;
                break;
            }
        }
        return std::min(i, m - 2);
    }

    const std::uint32_t* m_Map;
    std::uint32_t m_MapSize;
    std::span<const vec3> m_Positions;
};

// The pieces of the run line by line, from the start line on. A whole
// loop is every line completely.
std::vector<LinePiece> RunPieces(const SeamLine& seam)
{
    std::vector<LinePiece> pieces;
    const LineList& lines = seam.GetShape()->GetLineList();
    const int n = static_cast<int>(lines.Size());
    if (seam.IsWholeLoop(false)) {
        for (Line* line : lines)
            pieces.push_back({line, 0.0f, 1.0f});
        return pieces;
    }
    const bool forward = seam.IsForward();
    int index = lines.IndexOf(seam.GetStartLine());
    float from = seam.GetStartParameter();
    // Every line at most once, and the start line once more for a run that
    // goes round and ends before its start.
    for (int step = 0; step <= n && index >= 0; ++step) {
        Line* line = lines[static_cast<std::size_t>(index)];
        const float end = seam.GetEndParameter();
        const bool endAhead = line == seam.GetEndLine() && (forward ? end >= from : end <= from);
        const float to = endAhead ? end : (forward ? 1.0f : 0.0f);
        pieces.push_back({line, from, to});
        if (endAhead)
            break;
        index = forward ? (index + 1) % n : (index + n - 1) % n;
        from = forward ? 0.0f : 1.0f;
    }
    return pieces;
}

void DrawPoint(const vec2& p, float size)
{
    glPointSize(size);
    glBegin(GL_POINTS);
    glVertex2f(p.x, p.y);
    glEnd();
}

float EndPointSize(bool enlarged)
{
    return enlarged ? 8.0f : 6.0f;
}

// The outline point at position p in world space, and the direction of its
// line there.
void WorldPointAt(const SeamLine& seam, float p, vec2& point, vec2& direction)
{
    const Shape2D& shape = *seam.GetShape();
    const mat3 world = shape.GetWorldMatrix();
    float t = 0.0f;
    const Line* line = shape.GetLineList().LineAtOutlineParameter(p, t);
    point = LineGeometry::Transform(world, line->PointAtParameter(t));
    direction = LineGeometry::Transform(world, line->GetEnd()->GetPosition())
        - LineGeometry::Transform(world, line->GetStart()->GetPosition());
    Normalize2D(direction);
}

} // namespace

void SeamLine::Draw2D(int mode, bool showLength, bool active) const
{
    const float alpha = mode != 0 ? 1.0f : DIMMED_ALPHA;
    if (!m_Shape)
        return;
    const mat4 world = mat4::FromMat3(m_Shape->GetWorldMatrix());
    if (!IsValid(false)) {
        if (!m_StartLine)
            return;
        glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT);
        glPushMatrix();
        glMultMatrixf(world.Data());
        SetGLColour(END_POINT_COLOUR, alpha);
        DrawPoint(GetStartPoint(), EndPointSize(false));
        glPopMatrix();
        glPopAttrib();
        return;
    }
    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glPushMatrix();
    glMultMatrixf(world.Data());
    glLineWidth(m_SelectionState == SELECT_ALL ? 4.0f : 2.0f);
    const vec3 colour
        = mode == 2 ? (m_ErrorMark ? ErrorColour() : HighlightColour()) : (active ? m_Colour : INACTIVE_COLOUR);
    SetGLColour(colour, alpha);
    glBegin(GL_LINES);
    for (const LinePiece& piece : RunPieces(*this))
        piece.line->DrawSpan(piece.from, piece.to);
    glEnd();
    SetGLColour(END_POINT_COLOUR, alpha);
    DrawPoint(GetStartPoint(), EndPointSize(m_SelectionState == SELECT_START || m_SelectionState == SELECT_ALL));
    DrawPoint(GetEndPoint(), EndPointSize(m_SelectionState == SELECT_END || m_SelectionState == SELECT_ALL));
    glPopMatrix();
    SetGLColour(colour, alpha);

    const Camera* camera = m_Shape->GetCamera();
    const float h = (camera ? camera->GetHalfWidth() : 1.0f) / TICK_SIZE_DIVISOR;
    const float span = GetSpanFraction(false);
    const float start = GetStartPosition(false);
    const float sign = m_Forward ? 1.0f : -1.0f;
    vec2 q;
    vec2 u;
    WorldPointAt(*this, WrapPosition(start + sign * TICK_FRACTION * span), q, u);
    const vec2 across(-u.y * h, u.x * h);
    glBegin(GL_LINES);
    glVertex2f(q.x + across.x, q.y + across.y);
    glVertex2f(q.x - across.x, q.y - across.y);
    glEnd();
    if (showLength) {
        SetGLColour(vec3(0.0f, 0.0f, 0.0f), alpha);
        WorldPointAt(*this, WrapPosition(start + sign * LABEL_FRACTION * span), q, u);
        RenderLabel(vec3(q.x + h, q.y, 0.0f), FormatLengthLabel(GetLength(false)), LENGTH_LABEL_POINT_SIZE);
    }
    glPopAttrib();
}

void SeamLine::Draw3D(int mode, std::span<const vec3> positions, bool active) const
{
    if (!IsValid(false) || !m_Pattern)
        return;
    const ClothPath path(*m_Pattern, positions);
    if (!path.IsUsable())
        return;
    std::vector<vec3> strip;
    for (const LinePiece& piece : RunPieces(*this))
        path.AppendPiece(piece, strip);
    if (strip.empty())
        return;

    glPushAttrib(GL_CURRENT_BIT | GL_POINT_BIT | GL_LINE_BIT);
    glLineWidth(m_SelectionState == SELECT_ALL ? 8.0f : 4.0f);
    const vec3 own = active ? m_Colour : INACTIVE_COLOUR;
    if (mode == 2)
        SetGLColour(m_ErrorMark ? ErrorColour() : HighlightColour(), 1.0f);
    else
        SetGLColour(own, CLOTH_ALPHA);
    glBegin(GL_LINE_STRIP);
    for (const vec3& p : strip)
        glVertex3f(p.x, p.y, p.z);
    glEnd();

    SetGLColour(END_POINT_COLOUR, CLOTH_ALPHA);
    const vec3& first = strip.front();
    const vec3& last = strip.back();
    glPointSize(EndPointSize(m_SelectionState == SELECT_START || m_SelectionState == SELECT_ALL));
    glBegin(GL_POINTS);
    glVertex3f(first.x, first.y, first.z);
    glEnd();
    glPointSize(EndPointSize(m_SelectionState == SELECT_END || m_SelectionState == SELECT_ALL));
    glBegin(GL_POINTS);
    glVertex3f(last.x, last.y, last.z);
    glEnd();

    SetGLColour(own, CLOTH_ALPHA);
    const Camera* camera = g_Library.FindCamera();
    if (camera && strip.size() >= 2) {
        float total = 0.0f;
        for (std::size_t i = 0; i + 1 < strip.size(); ++i)
            total += (strip[i + 1] - strip[i]).Length();
        // The vertex where a fifth of the run is passed: after the crossing
        // going forward, before it going backward.
        std::size_t k = 0;
        float sum = 0.0f;
        for (std::size_t i = 0; i + 1 < strip.size(); ++i) {
            const float next = sum + (strip[i + 1] - strip[i]).Length();
            if (total > 0.0f && next / total >= TICK_FRACTION) {
                k = m_Forward ? i + 1 : i;
                break;
            }
            sum = next;
        }
        const vec3& vertex = strip[k];
        vec3 e = k + 1 < strip.size() ? vertex - strip[k + 1] : vertex;
        e.Normalize();
        vec3 a = e.Cross(camera->GetViewDirection());
        a.Normalize();
        const float h = -camera->GetEyeMatrix(false).RigidInverse()[14] / CLOTH_TICK_DIVISOR;
        glLineWidth(2.0f);
        glBegin(GL_LINES);
        glVertex3f(vertex.x + h * a.x, vertex.y + h * a.y, vertex.z + h * a.z);
        glVertex3f(vertex.x - h * a.x, vertex.y - h * a.y, vertex.z - h * a.z);
        glEnd();
    }
    glPopAttrib();
}

bool SeamLine::GetClothEndPoints(std::span<const vec3> positions, vec3& start, vec3& end) const
{
    if (!m_Pattern || !m_StartLine || !m_EndLine)
        return false;
    const ClothPath path(*m_Pattern, positions);
    if (!path.IsUsable() || m_StartLine->GetParticlePath().size() < 2 || m_EndLine->GetParticlePath().size() < 2)
        return false;
    start = path.PointAt(*m_StartLine, ParticleParameters(*m_StartLine), m_StartParameter);
    end = path.PointAt(*m_EndLine, ParticleParameters(*m_EndLine), m_EndParameter);
    return true;
}

} // namespace Tandrel
