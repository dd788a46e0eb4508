/*
 * Makes a two-panel skirt from pattern-editor objects and lists it in an editor, with its
 * arrangement board listed in g_Library. Both constructors end in Build, which creates the board,
 * then the panels, then the seams, because a seam takes pointers to lines of panels that exist.
 * The lists hold raw pointers while the garment owns the patterns and seams, so teardown order
 * matters. CollectSewnPoints finds points only once MeshPatterns has given the panels vertices.
 */
#include "Cloth/SampleGarment.h"

#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Pan.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentSet.h"

#include <algorithm>

namespace Tandrel {

namespace {

// Outline lines of a panel, counter-clockwise from the hem.
constexpr int RightSideLine = 1;
constexpr int LeftSideLine = 3;

// The panels lie side by side in the pattern window.
constexpr float PanelSpacing = 800.0f;

std::vector<vec2> PanelOutline(const vec2& centre)
{
    const float hem = 0.5f * SampleGarment::HemWidth;
    const float waist = 0.5f * SampleGarment::WaistWidth;
    const float half = 0.5f * SampleGarment::PanelHeight;
    return {centre + vec2(-hem, -half), centre + vec2(hem, -half), centre + vec2(waist, half),
        centre + vec2(-waist, half)};
}

SeamLine AlongLine(Pattern& pattern, int line, bool forward)
{
    SeamLine seam;
    Line* l = pattern.GetLineList()[static_cast<std::size_t>(line)];
    // The seam starts and ends on the same line, so the two fractions cover it whole: 0 to 1 along
    // the outline, 1 to 0 against it.
    seam.Setup(&pattern, SeamLine::DefaultColour(), l, l, forward ? 0.0f : 1.0f, forward ? 1.0f : 0.0f, forward);
    return seam;
}

} // namespace

// m_OwnEditor is declared before m_Editor, so the editor exists when the reference binds to it;
// swapping the two members would break this.
SampleGarment::SampleGarment(float particleDistance)
    : m_OwnEditor(std::make_unique<PatternEditor>())
    , m_Editor(*m_OwnEditor)
{
    Build(particleDistance);
}

SampleGarment::SampleGarment(PatternEditor& editor, float particleDistance)
    : m_Editor(editor)
{
    Build(particleDistance);
}

void SampleGarment::Build(float particleDistance)
{
    m_Board = new Pan();
    m_BoardId = m_Board->GetId();
    m_Board->SetName(QString::fromLatin1(BoardName));
    m_Board->SetRadiusX(BoardRadius);
    m_Board->SetRadiusZ(BoardRadius);
    m_Board->SetHeight(BoardHeight);
    ElementVector<Pan*>& boards = g_Library.GetPans();
    boards.PushBack(m_Board);

    // Arc 0 faces +z; the back panel sits half way round, where the
    // board's arc runs towards -x, so each panel's right side meets the
    // other's left side.
    AddPanel(vec2(-0.5f * PanelSpacing, 0.0f), 0.0f);
    AddPanel(vec2(0.5f * PanelSpacing, 0.0f), 0.5f);
    // Both sides of a seam run from the hem up.
    AddSideSeam(GetFront(), RightSideLine, GetBack(), LeftSideLine);
    AddSideSeam(GetBack(), RightSideLine, GetFront(), LeftSideLine);
    // Comes after the panels, since it goes through m_Patterns and would otherwise reach none.
    SetParticleDistance(particleDistance);
}

SampleGarment::~SampleGarment()
{
    // The editor is cleared while the patterns and pairs it points to are still alive. The seams
    // are then freed before the patterns whose lines they use.
    m_Editor.Clear();
    for (const std::unique_ptr<Pattern>& pattern : m_Patterns)
        pattern->ClearSegments();
    m_Seams.clear();
    m_Patterns.clear();
    // Only the board this garment listed, and only while it is still there.
    ElementVector<Pan*>& boards = g_Library.GetPans();
    // Looks for the pointer without reading through it, as the board may already be deleted. The
    // id is read from the listed board instead.
    const int index = boards.IndexOf(m_Board);
    if (index < 0 || boards[static_cast<std::size_t>(index)]->GetId() != m_BoardId)
        return;
    boards.RemoveAt(static_cast<std::size_t>(index));
    delete m_Board;
}

std::vector<Mesh*> SampleGarment::GetColliders()
{
    return {&m_Body.GetSkin(), &g_Library.GetGround()};
}

void SampleGarment::AddPanel(const vec2& centre, float arcPosition)
{
    auto pattern = std::make_unique<Pattern>(PanelOutline(centre), &m_Editor);
    // The first panel added becomes the front, which GetFront relies on by taking index 0.
    pattern->SetName(m_Patterns.empty() ? QStringLiteral("Front") : QStringLiteral("Back"));
    Arrangement arrangement;
    arrangement.SetBoardName(QString::fromLatin1(BoardName));
    arrangement.SetArrangementType(Arrangement::ArrangementCurved);
    arrangement.SetPositionX(arcPosition);
    // The height of the panel's centre as a fraction of the board's height: (1010 - 225) / 1000 =
    // 0.785, which puts the hem at 560 mm.
    arrangement.SetPositionY((WaistHeight - 0.5f * PanelHeight) / BoardHeight);
    pattern->SetArrangement(arrangement);
    m_Editor.AddChild(pattern.get());
    m_Editor.GetPatternList().PushBack(pattern.get());
    // Must come last, since the move leaves the local pointer null and the calls above need it.
    m_Patterns.push_back(std::move(pattern));
}

void SampleGarment::AddSideSeam(Pattern& first, int firstLine, Pattern& second, int secondLine)
{
    // The first side runs up its right side, the second down its left
    // side, walked backwards.
    auto pair = std::make_unique<SeamLinePair>(AlongLine(first, firstLine, true), AlongLine(second, secondLine, false));
    pair->SetName(m_Seams.empty() ? QStringLiteral("Side Seam +x") : QStringLiteral("Side Seam -x"));
    m_Editor.GetSeamLinePairList().PushBack(pair.get());
    m_Seams.push_back(std::move(pair));
}

std::vector<SampleGarment::SewnPoint> SampleGarment::CollectSewnPoints()
{
    std::vector<SewnPoint> points;
    // Goes through the editor's list, not m_Seams, so in an editor given from outside its other
    // seams are included.
    for (SeamLinePair* pair : m_Editor.GetSeamLinePairList()) {
        SeamLine& first = pair->GetFirst();
        SeamLine& second = pair->GetSecond();
        auto* firstPattern = dynamic_cast<Pattern*>(first.GetShape());
        auto* secondPattern = dynamic_cast<Pattern*>(second.GetShape());
        if (!firstPattern || !secondPattern || firstPattern->GetMeshVertexCount() == 0
            || secondPattern->GetMeshVertexCount() == 0)
            continue;
        // The shorter side sets the limit for segments and again for points: with 12 and 10 mesh
        // points, 10 pairs come out and nothing is read past an end.
        const std::size_t segments = std::min(first.GetSegments().size(), second.GetSegments().size());
        for (std::size_t i = 0; i < segments; ++i) {
            const std::size_t count = std::min(first.GetSegments()[i]->GetMeshIndices().size(),
                second.GetSegments()[i]->GetMeshIndices().size());
            for (std::size_t k = 0; k < count; ++k) {
                points.push_back({firstPattern, first.GetSegmentPointIndex(unsigned(i), unsigned(k)), secondPattern,
                    second.GetSegmentPointIndex(unsigned(i), unsigned(k))});
            }
        }
    }
    return points;
}

void SampleGarment::SetParticleDistance(float distance)
{
    for (const std::unique_ptr<Pattern>& pattern : m_Patterns)
        pattern->SetMeshResolution(distance);
}

bool SampleGarment::MeshPatterns()
{
    // The editor's own chain: seam preparation, outline check, matching and
    // triangulation.
    if (!m_Editor.BuildClothMeshes(false, false))
        return false;
    bool meshed = true;
    // One pattern without triangles makes the result false, and in an editor given from outside
    // that includes patterns other than the two panels.
    for (Pattern* pattern : m_Editor.GetPatternList())
        meshed = meshed && pattern->GetTriangleCount() > 0;
    return meshed;
}

} // namespace Tandrel
