// What the editor does to seam-line pairs once they exist, and the click
// by click state machine of free sewing: show, hide and activate with
// undo, the menu predicates, moving a seam end in the seam-line tool (by a
// drag or a typed distance), the final check and commit of new pairs, the
// upkeep of pairs whose lines left the editor, and pairs from imported
// sewing records.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/SewingRecord.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Seams/UnReActivatePatternAndSeamLine.h"
#include "PatternEditor/Undo/Seams/UnReReverseSeamLine.h"
#include "PatternEditor/Undo/Seams/UnReShowHideSeamLine.h"
#include "PatternEditor/Undo/Seams/UnReTranslateSeamLine.h"

#include <QCoreApplication>

#include <algorithm>

namespace Tandrel {

namespace {

// The label of the move-by-distance dialog sits this fraction of the
// view's half width right of the seam line's middle.
constexpr float LABEL_OFFSET_DIVISOR = 50.0f;
// Given to both sides of each pair that LinkSeamPairFromRecord builds, in place of the
// per-position colour from SeamColour that free sewing uses.
const vec3 IMPORTED_SEAM_COLOUR(1.0f, 0.0f, 0.0f);

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

} // namespace

// Ends the whole sewing operation, not just the last click. The result is false in every case, so
// a caller can refuse and leave in one return statement.
bool PatternEditor::RefuseSeamConnection()
{
    Tandrel::ShowMessage(Tr("Abnormal seam connection."));
    StartOverOperation();
    return false;
}

// A pair counts when either side lies on the picked pattern, and a pair with both sides on it
// counts once. With nothing picked the answer is false.
bool PatternEditor::TouchesPickedPattern(const SeamLinePair& pair) const
{
    return m_PickedShape
        && (pair.GetFirst().GetPattern() == m_PickedShape || pair.GetSecond().GetPattern() == m_PickedShape);
}

// --- Show, hide, activate ---

void PatternEditor::SetSeamLineVisible(bool show)
{
    // Only pairs whose state really flips are collected. The undo record receives this list
    // without the show flag, so a pair that already had the wanted state must stay out of it.
    SeamLinePairList changed;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (pair->IsSelected() && pair->IsVisible() != show) {
            pair->SetVisible(show);
            changed.PushBack(pair);
        }
    }
    // When no pair changed, no record is pushed and the command leaves no empty undo step.
    if (!changed.IsEmpty())
        PushUndo(new UnReShowHideSeamLine(this, changed));
}

void PatternEditor::SetSeamLinesOfPatternVisible(bool show)
{
    if (!m_PickedShape)
        return;
    SeamLinePairList changed;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (TouchesPickedPattern(*pair) && pair->IsVisible() != show) {
            pair->SetVisible(show);
            changed.PushBack(pair);
        }
    }
    if (!changed.IsEmpty())
        PushUndo(new UnReShowHideSeamLine(this, changed));
}

void PatternEditor::ShowAllSeamLines()
{
    SeamLinePairList changed;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (!pair->IsVisible()) {
            pair->SetVisible(true);
            changed.PushBack(pair);
        }
    }
    if (!changed.IsEmpty())
        PushUndo(new UnReShowHideSeamLine(this, changed));
}

namespace {
// Shared body of the three activation commands; accept chooses the candidates. As with visibility,
// only pairs whose state flips are listed, because the record is not told which state was set.
template <typename Accept> void ActivatePairs(PatternEditor& editor, bool active, Accept accept)
{
    SeamLinePairList changed;
    for (SeamLinePair* pair : editor.GetSeamLinePairList()) {
        if (accept(*pair) && pair->IsActive() != active) {
            pair->SetActive(active);
            changed.PushBack(pair);
        }
    }
    if (changed.IsEmpty())
        return;
    // The pattern list and both selection states are empty because only seam-line pairs change
    // here. The record is pushed before the synchronisation, which is reached only when at least
    // one pair changed.
    editor.PushUndo(new UnReActivatePatternAndSeamLine(&editor, PatternList(), changed, {}, {}));
    editor.Synchronize(true, true);
}
} // namespace

void PatternEditor::ActivateSeamLine(bool active)
{
    ActivatePairs(*this, active, [](const SeamLinePair& pair) { return pair.IsSelected(); });
}

void PatternEditor::ActivateConnectedSeamLines(bool active)
{
    if (!m_PickedShape)
        return;
    ActivatePairs(*this, active, [this](const SeamLinePair& pair) { return TouchesPickedPattern(pair); });
}

void PatternEditor::ActivateAllSeamLinePairs()
{
    ActivatePairs(*this, true, [](const SeamLinePair&) { return true; });
}

// True when no connected pair is inactive, so a picked pattern without seams gives true here and
// in AreConnectedSeamsInactive alike. With one active and one inactive seam both answer false, as
// they do with nothing picked. The two are therefore not opposites of each other.
bool PatternEditor::AreConnectedSeamsActive() const
{
    if (!m_PickedShape)
        return false;
    return std::none_of(m_SeamLinePairList.begin(), m_SeamLinePairList.end(),
        [this](const SeamLinePair* pair) { return TouchesPickedPattern(*pair) && !pair->IsActive(); });
}

bool PatternEditor::AreConnectedSeamsInactive() const
{
    if (!m_PickedShape)
        return false;
    return std::none_of(m_SeamLinePairList.begin(), m_SeamLinePairList.end(),
        [this](const SeamLinePair* pair) { return TouchesPickedPattern(*pair) && pair->IsActive(); });
}

// An editor without any pairs also counts as showing them all.
bool PatternEditor::AreAllSeamLinesShown() const
{
    return std::all_of(m_SeamLinePairList.begin(), m_SeamLinePairList.end(),
        [](const SeamLinePair* pair) { return pair->IsVisible(); });
}

void PatternEditor::ReverseSelectedSeamLines()
{
    SeamLinePairList reversed;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (!pair->IsSelected())
            continue;
        // Only the first side is turned. Turning both would leave the same points facing each
        // other, since a point at a quarter of one side would still meet the one at a quarter of
        // the other.
        pair->GetFirst().Reverse();
        reversed.PushBack(pair);
    }
    PushUndo(new UnReReverseSeamLine(this, reversed));
}

// --- Moving a seam end (tool 9) ---

bool PatternEditor::TranslateSeamLine(vec2 move)
{
    // The new place of the seam is not computed here: it is read from the first temporary seam
    // line, which the caller has already edited. The move itself only serves to tell that
    // something moved. False means there was nothing to apply; true is also returned when the edit
    // was tried and taken back.
    SeamLine* picked = m_SeamLinePairList.GetPickedSeamLine();
    SeamLinePair* pair = m_SeamLinePairList.GetPickedPair();
    const SeamLine& edited = m_TempSeamLines[0];
    if (!picked || !pair || move == vec2(0.0f, 0.0f) || !edited.GetShape() || !picked->GetStartLine()
        || !picked->GetEndLine())
        return false;
    // The old ends are taken as outline parameters before Set overwrites the lines and parameters
    // they are derived from; the undo record needs them.
    const float oldStart = picked->GetStartLine()->ToOutlineParameter(picked->GetStartParameter());
    const float oldEnd = picked->GetEndLine()->ToOutlineParameter(picked->GetEndParameter());
    const SeamLine backup = *picked;
    // The edit goes into the live seam line first because the check below runs over the editor's
    // whole pair list. Each refusal must therefore put the backup back.
    picked->Set(edited.GetShape(), edited.GetStartLine(), edited.GetEndLine(), edited.GetStartParameter(),
        edited.GetEndParameter(), edited.IsForward());
    // A true result from CheckSeamLinePair means the pairs conflict, so it leads to the restore
    // and not to the commit.
    if (CheckSeamLinePair(m_SeamLinePairList)) {
        *picked = backup;
    } else if (pair->IsValid(false)) {
        PushUndo(new UnReTranslateSeamLine(this, pair, picked, oldStart, oldEnd));
    } else {
        Tandrel::ShowMessage(Tr("Abnormal seam connection."));
        *picked = backup;
    }
    return true;
}

bool PatternEditor::TranslateSeamLineByDistance(vec2 position, float distance)
{
    if (!m_PickedShape)
        return false;
    // A shape whose outline has no length gives no fraction to move by.
    const float length = m_PickedShape->GetOutlineLength();
    // Written as a negated comparison so that a length that is not a number is refused along with
    // zero.
    if (!(length > 0.0f))
        return false;
    SeamLine& edited = m_TempSeamLines[0];
    if (m_PickedShape->PickLine(position, SeamPickTolerance()) && m_PickedShape->GetPickedLine()) {
        // The change is a fraction of the outline. On an outline of 200, a seam of 50 that shall
        // become 80 gives 0.4 - 0.25 = 0.15. A forward seam then moves its start by -0.15 or its
        // end by +0.15; on a backward seam both signs are the other way round. Either way the seam
        // grows by 30 at the end being moved.
        float delta = distance / length - edited.GetLength(false) / length;
        if (edited.IsForward())
            delta = -delta;
        // The end picked in the seam-line list is the one that moves; the other stays in place.
        const std::int32_t end = m_SeamLinePairList.GetPickResult();
        TD_CHECK(end == SeamLine::SELECT_START || end == SeamLine::SELECT_END);
        if (end == SeamLine::SELECT_START)
            edited.ShiftEndPoints(true, false, delta);
        else
            edited.ShiftEndPoints(false, true, -delta);
    }
    m_SeamLinePairList.SnapSeamEnds(edited, SEAM_END_SNAP);
    return TranslateSeamLine(position);
}

// The seam line being drawn now. With one pair the index decides: 0 is the first side, anything
// else the second. From the second pair on it is the second side of the last pair. Null means no
// pair has been started.
SeamLine* PatternEditor::FreeSewingSeamLine()
{
    if (m_NewSeamLinePairList.Size() > 1)
        return &m_NewSeamLinePairList.Back()->GetSecond();
    if (m_NewSeamLinePairList.Size() == 1) {
        SeamLinePair& pair = *m_NewSeamLinePairList[0];
        return m_SeamLineIndex == 0 ? &pair.GetFirst() : &pair.GetSecond();
    }
    return nullptr;
}

bool PatternEditor::GetSeamMoveVector(float& currentLength, float& editedLength, vec2& labelPosition)
{
    const SeamLine* seamLine = nullptr;
    if (m_Mode == MODE_EDIT_SEAM_LINE) {
        const SeamLine* picked = m_SeamLinePairList.GetPickedSeamLine();
        if (!picked)
            return false;
        // Both lengths are reported while an end is moved: the picked seam as it stands and the
        // temporary copy as edited.
        seamLine = &m_TempSeamLines[0];
        currentLength = picked->GetLength(false);
        editedLength = seamLine->GetLength(false);
    } else if (m_Mode == MODE_FREE_SEWING) {
        seamLine = FreeSewingSeamLine();
        if (!seamLine)
            return false;
        // Free sewing has no earlier length to compare with, so editedLength keeps whatever the
        // caller put in it.
        currentLength = seamLine->GetLength(false);
    } else {
        return false;
    }
    Shape2D* shape = seamLine->GetShape();
    float t = 0.0f;
    // The label belongs to the middle of the seam, at half its length. The outline position found
    // there is turned into a line and a parameter t on that line.
    Line* line = shape ? shape->GetLineList().LineAtOutlineParameter(seamLine->GetPositionAt(0.5f, false), t) : nullptr;
    if (!line)
        return false;
    labelPosition = LineGeometry::Transform(shape->GetWorldMatrix(), line->PointAtParameter(t));
    // The offset follows the zoom: a half width of 500 shifts the label by 10.
    if (m_Camera)
        labelPosition.x += m_Camera->GetHalfWidth() / LABEL_OFFSET_DIVISOR;
    return true;
}

// --- Free sewing (tool 6) ---

bool PatternEditor::FreeSewingClick(bool continueSeam)
{
    if (m_NewSeamLinePairList.IsEmpty())
        return RefuseSeamConnection();
    // The number of clicks so far is the state. Click 1 starts the first side and 2 ends it; 3
    // starts the second side and 4 ends it. When the seam continues, each later odd click starts
    // another seam and each even click ends it. A false result means the click was refused.
    const std::size_t n = m_ClickPoints.size();
    SeamLinePair& first = *m_NewSeamLinePairList[0];
    if (n <= 1)
        return true;
    if (n == 2) {
        if (m_DoubleClick)
            first.GetFirst().SetWholeLoopFlag(true);
        if (!first.GetFirst().IsValid(false))
            return RefuseSeamConnection();
        // From here on FreeSewingSeamLine returns the second side of the pair.
        ++m_SeamLineIndex;
        m_HoverShape = nullptr;
        return true;
    }
    if (n == 3) {
        // The second side may not start strictly inside the first on the
        // same shape.
        const SeamLine& a = first.GetFirst();
        const SeamLine& b = first.GetSecond();
        if (a.GetShape() == b.GetShape() && a.ContainsPosition(b.GetStartPosition(false), false, false))
            return RefuseSeamConnection();
        return true;
    }
    // Without continuation the click that ends the second side also finishes the operation. The
    // side and the whole working list must be valid before they are committed.
    if (!continueSeam) {
        SeamLine& second = first.GetSecond();
        if (m_DoubleClick)
            second.SetWholeLoopFlag(true);
        if (!second.IsValid(false) || !m_NewSeamLinePairList.AreAllValid())
            return RefuseSeamConnection();
        CommitNewSeamLinePairs();
        return true;
    }
    if (n % 2 == 0) {
        SeamLine& last = m_NewSeamLinePairList.Back()->GetSecond();
        if (m_DoubleClick) {
            last.SetWholeLoopFlag(true);
            // A mark left from before the double click would make the HasMarkedSeam test below
            // refuse the seam, so it is cleared once the side really is a whole loop.
            if (last.IsWholeLoop(false))
                last.SetErrorMark(false);
            // The loop changes the extent of the last side, so with several pairs the distribution
            // is run again before validity is tested.
            if (m_NewSeamLinePairList.Size() >= 2)
                m_NewSeamLinePairList.DistributeSeam(m_SeamLinePairList, CombinedFirstSide(false), false, 0.0f);
        }
        if (m_NewSeamLinePairList.AreAllValid() && !m_NewSeamLinePairList.HasMarkedSeam()) {
            m_HoverShape = nullptr;
            ++m_SeamLineIndex;
            return true;
        }
        // A single bad pair ends the operation. With more pairs only the last is dropped, and the
        // earlier ones stay for the user to go on from.
        if (m_NewSeamLinePairList.Size() == 1)
            return RefuseSeamConnection();
        DropLastWorkingPair();
        return false;
    }
    // Odd: the next seam of the second side starts at the click.
    if (m_NewSeamLinePairList.Size() < static_cast<std::size_t>(m_SeamLineIndex) && m_HoverShape
        && m_HoverShape->GetPickedLine()) {
        // The index condition above lets one pair be added for each seam that was ended. With one
        // pair and an index of 2 a pair is added; the list then holds two, and the condition fails
        // until the next even click raises the index.
        auto* pair = new SeamLinePair;
        m_NewSeamLinePairList.PushBack(pair);
        m_SeamDirectionSet = false;
        Line* line = m_HoverShape->GetPickedLine();
        const float t = m_HoverShape->GetPickedParameter();
        const int position = static_cast<int>(m_NewSeamLinePairList.Size());
        // The new side starts with no length, both ends at the clicked parameter of the same line.
        // The colour index counts from zero, so the second pair uses 1.
        pair->GetSecond().Setup(m_HoverShape, SeamColour(position - 1), line, line, t, t, true);
        pair->GetSecond().SetWholeLoopFlag(false);
        m_NewSeamLinePairList.DistributeSeam(m_SeamLinePairList, CombinedFirstSide(true), false, SEAM_END_SNAP);
        // A bad start is only marked, on both sides, and not refused here. The following even
        // click tests the marks.
        const bool mark = !pair->IsValid(false) || m_NewSeamLinePairList.AnyOverlaps(&pair->GetSecond(), true);
        pair->GetFirst().SetErrorMark(mark);
        pair->GetSecond().SetErrorMark(mark);
    }
    return true;
}

bool PatternEditor::ReconnectSeamLine(vec2 position, float distance, bool continueSeam)
{
    SeamLine* seamLine = FreeSewingSeamLine();
    if (!seamLine || !m_PickedShape)
        return false;
    // A shape whose outline has no length gives no fraction to move by.
    const float length = m_PickedShape->GetOutlineLength();
    if (!(length > 0.0f))
        return false;
    // The wanted length is limited to the outline: 250 on an outline of 200 becomes 1.0, the full
    // way round. The start stays fixed and only the end moves.
    const float r = std::clamp(distance / length, 0.0f, 1.0f);
    const float delta = r - seamLine->GetLength(false) / length;
    seamLine->ShiftEndPoints(false, true, seamLine->IsForward() ? delta : -delta);
    // A typed distance counts as a click, since FreeSewingClick reads its state from the number of
    // points. The end is snapped first so that the validity tests see its final place.
    m_ClickPoints.push_back(position);
    m_SeamLinePairList.SnapSeamEnds(*seamLine, SEAM_END_SNAP);
    return FreeSewingClick(continueSeam);
}

// --- New pairs and upkeep ---

bool PatternEditor::CheckSeamPairs(SeamLinePairList& newPairs)
{
    SeamLinePairList all;
    AssignView(all, m_SeamLinePairList);
    // This temporary list shares its pairs with the editor's list and with newPairs, so it must
    // not own them when it goes out of scope.
    all.SetOwns(false);
    for (SeamLinePair* pair : newPairs)
        all.PushBack(pair);
    // True means a conflict. The editor is then unchanged and the new pairs remain with the
    // caller.
    if (CheckSeamLinePair(all))
        return false;
    m_SeamColorIndex += static_cast<int>(newPairs.Size());
    AddPatternsAndSeamLinePairs(PatternList(), newPairs);
    return true;
}

// Takes pairs out of the list without deleting them and records nothing itself. The delete
// commands call it after keeping their view of the old list and before pushing their record, so
// that undo can bring the pairs back.
void PatternEditor::RemoveDanglingSeamLinePairs()
{
    auto& items = m_SeamLinePairList.Items();
    items.erase(std::remove_if(items.begin(), items.end(),
                    [this](const SeamLinePair* pair) {
                        return !IsSeamPairAttached(&pair->GetFirst()) || !IsSeamPairAttached(&pair->GetSecond());
                    }),
        items.end());
}

// Tests one side of a pair, so callers ask once for each side. The shape must still be in the
// editor, and both end lines must still be in its outline; a missing seam line or shape counts as
// detached.
bool PatternEditor::IsSeamPairAttached(const SeamLine* seamLine) const
{
    Shape2D* shape = seamLine ? seamLine->GetShape() : nullptr;
    if (!shape || !Contains(shape))
        return false;
    const LineList& lines = shape->GetLineList();
    return !lines.IsEmpty() && lines.Contains(seamLine->GetStartLine()) && lines.Contains(seamLine->GetEndLine());
}

// The flag ok is written only on failure, so the caller must set it to true beforehand. A failed
// record returns a pair with neither side set up.
SeamLinePair PatternEditor::LinkSeamPairFromRecord(const SewingRecord& record, bool& ok) const
{
    SeamLinePair pair;
    struct Side {
        Shape2D* shape = nullptr;
        Line* start = nullptr;
        Line* end = nullptr;
    };
    // Both sides are looked up before either is set up, so a record whose second side cannot be
    // found does not yield a half-linked pair.
    std::array<Side, 2> sides;
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const SewingSide& from = record.m_Sides[i];
        Pattern* pattern = m_PatternList.FindByGid(from.m_PatternId);
        // Without an inner shape the side lies on the pattern itself. An unknown pattern leaves
        // the shape null and is caught by the same test as an unknown inner shape.
        Shape2D* shape = pattern;
        if (pattern && from.m_OnInnerShape)
            shape = pattern->GetInternalShapes().FindByGid(from.m_InnerShapeId);
        if (!shape) {
            ok = false;
            return pair;
        }
        sides[i] = {shape, shape->FindLineById(from.m_StartLineId), shape->FindLineById(from.m_EndLineId)};
        if (!sides[i].start || !sides[i].end) {
            ok = false;
            return pair;
        }
    }
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const SewingSide& from = record.m_Sides[i];
        SeamLine& seamLine = i == 0 ? pair.GetFirst() : pair.GetSecond();
        // The record stores whether the side is reversed, while Setup takes whether it runs
        // forward, hence the negation.
        seamLine.Setup(sides[i].shape, IMPORTED_SEAM_COLOUR, sides[i].start, sides[i].end, from.m_StartParameter,
            from.m_EndParameter, !from.m_Reverse);
    }
    return pair;
}

} // namespace Tandrel
