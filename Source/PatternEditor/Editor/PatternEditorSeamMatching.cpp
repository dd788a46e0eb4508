// Seam matching: the two sides of every seam line pair end up with equally
// many segments, the k-th of one side in one segment set with the k-th of
// the other. Sides that already share a set overlap and are not sewn.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Element.h"
#include "PatternEditor/Editor/EdgeNeighbours.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/Segment.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Tandrel {

struct PatternEditor::SeamSide {
    SeamLine* seam = nullptr;
    // Per segment in seam order: its set, the seam position of its first
    // point, and that point's fixed and mark flags.
    std::vector<SegmentSet*> sets;
    std::vector<float> positions;
    std::vector<bool> fixed;
    std::vector<bool> marks;
};

namespace {

// Matching tolerance: a share of the smallest point spacing, never below
// the floor (pattern units).
constexpr float SPACING_SHARE = 0.3f;
constexpr float MIN_TOLERANCE = 0.1f;

QString Translate(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

void ShowOverlapMessage(const SeamLinePair& pair)
{
    ShowMessage(Translate("Seam is overlapped.") + QStringLiteral(" %1 %2 ").arg(Translate("Seam Name:"), pair.GetName()));
}

bool OnPattern(const UBP* vertex)
{
    return vertex && vertex->GetShape() && vertex->GetShape()->GetType() == ElementType2DPattern;
}

std::vector<SegmentSet*> CollectSets(const SeamLine& seam, bool cached)
{
    std::vector<Segment*> segments;
    seam.CollectSegmentsInto(segments, cached);
    std::vector<SegmentSet*> sets;
    for (Segment* segment : segments)
        sets.push_back(segment->GetSet());
    return sets;
}

bool ShareASet(const std::vector<SegmentSet*>& a, const std::vector<SegmentSet*>& b)
{
    return std::any_of(a.begin(), a.end(), [&](SegmentSet* set) { return std::find(b.begin(), b.end(), set) != b.end(); });
}

// The processing order: editor pairs that lie within no other editor pair,
// then those that do, then the generated pairs.
std::vector<SeamLinePair*> ProcessingOrder(SeamLinePairList& all, SeamLinePairList& editorPairs)
{
    const auto within = [&](SeamLinePair* pair) {
        for (SeamLinePair* other : editorPairs) {
            if (other != pair && (pair->LiesWithinSeam(&other->GetFirst()) || pair->LiesWithinSeam(&other->GetSecond())))
                return true;
        }
        return false;
    };
    std::vector<SeamLinePair*> outer, inner, rest;
    for (SeamLinePair* pair : all) {
        if (!editorPairs.Contains(pair))
            rest.push_back(pair);
        else if (within(pair))
            inner.push_back(pair);
        else
            outer.push_back(pair);
    }
    outer.insert(outer.end(), inner.begin(), inner.end());
    outer.insert(outer.end(), rest.begin(), rest.end());
    return outer;
}

float SmallestSpacing(const SegmentSet& a, const SegmentSet& b, bool meshed)
{
    float spacing = INFINITY;
    for (const SegmentSet* set : {&a, &b}) {
        for (const Segment* segment : *set)
            spacing = std::min(spacing, segment->MinSpacing(meshed));
    }
    return spacing;
}

// The side's point at its far end in its seam's direction.
UBPOnSegment* FarPoint(const Segment& segment, bool forward)
{
    const UBPOnSegmentList& entries = segment.GetEntries();
    return forward ? entries.Back() : entries.Front();
}

UBPOnSegment* NearPoint(const Segment& segment, bool forward)
{
    const UBPOnSegmentList& entries = segment.GetEntries();
    return forward ? entries.Front() : entries.Back();
}

// Point k of the two segments faces point k (same direction) or point k
// from the other end; only as many as the shorter segment holds.
void MergeFacingVertices(const Segment& a, const Segment& b, bool sameDirection)
{
    const UBPOnSegmentList& pa = a.GetEntries();
    const UBPOnSegmentList& pb = b.GetEntries();
    const std::size_t count = std::min(pa.Size(), pb.Size());
    for (std::size_t k = 0; k < count; ++k) {
        UBP* va = pa[k]->GetRootUBP();
        UBP* vb = (sameDirection ? pb[k] : pb[pb.Size() - 1 - k])->GetRootUBP();
        if (va == vb || (OnPattern(va) && OnPattern(vb)))
            continue;
        if (OnPattern(va))
            vb->MergeInto(va);
        else
            va->MergeInto(vb);
    }
}

void CheckDistinctConsecutiveRoots(const Segment& segment)
{
    const UBPOnSegmentList& entries = segment.GetEntries();
    for (std::size_t i = 0; i + 1 < entries.Size(); ++i)
        TD_CHECK(entries[i]->GetRootUBP() != entries[i + 1]->GetRootUBP());
}

} // namespace

bool PatternEditor::MatchPairSides(SeamLinePair& pair, SeamSide& side1, SeamSide& side2, bool generated, bool meshed)
{
    SeamLine& first = pair.GetFirst();
    SeamLine& second = pair.GetSecond();
    const std::vector<float>& p1 = side1.positions;
    const std::vector<float>& p2 = side2.positions;
    // Positions, flags and sets go together, one entry per segment.
    if (p1.empty() || p2.empty() || p1.size() != side1.sets.size() || p2.size() != side2.sets.size()
        || side1.fixed.size() < p1.size() || side2.fixed.size() < p2.size() || side1.marks.size() < p1.size()
        || side2.marks.size() < p2.size() || first.GetSegments().empty() || second.GetSegments().empty())
        return false;
    auto i1 = static_cast<std::ptrdiff_t>(p1.size()) - 1;
    auto i2 = static_cast<std::ptrdiff_t>(p2.size()) - 1;
    float a = 1.0f;
    Segment* current1 = first.GetSegments().back();
    Segment* current2 = second.GetSegments().back();
    const bool sameSeamDirection = first.IsForward() == second.IsForward();
    while (i1 >= 0 && i2 >= 0) {
        TD_CHECK(a > 0.0f);
        const auto k1 = static_cast<std::size_t>(i1);
        const auto k2 = static_cast<std::size_t>(i2);
        SegmentSet* s1 = side1.sets[k1];
        SegmentSet* s2 = side2.sets[k2];
        if (!current1 || !current2)
            return false;
        if (!meshed) {
            s1->UnifyDivisionCounts();
            s2->UnifyDivisionCounts();
        }
        const float tolerance = std::max(MIN_TOLERANCE, SPACING_SHARE * SmallestSpacing(*s1, *s2, meshed));
        const float d = std::fabs(p2[k2] - p1[k1]);
        const bool near = first.GetLength(meshed) * d < tolerance || second.GetLength(meshed) * d < tolerance;
        const bool sameCount = (*s1->begin())->GetEntries().Size() == (*s2->begin())->GetEntries().Size();
        // 0 match, 1 cut side 1, 2 cut side 2.
        int decision = 0;
        const auto closeEnough = [&](std::size_t lead, const std::vector<float>& leadPositions, float behind) {
            return near && behind != 0.0f && lead > 0 && leadPositions[lead - 1] < behind;
        };
        if (!meshed) {
            if (p2[k2] > p1[k1])
                decision = closeEnough(k2, p2, p1[k1]) ? 0 : 1;
            else if (p1[k1] > p2[k2])
                decision = closeEnough(k1, p1, p2[k2]) ? 0 : 2;
        } else {
            const auto meshedDecision = [&](bool fixedLead, bool fixedBehind, bool bothAgree, int cut) {
                if (!fixedLead)
                    return 0;
                if (!fixedBehind)
                    return cut;
                return bothAgree ? 0 : cut;
            };
            const bool marksAgree = side1.marks[k1] == side2.marks[k2];
            if (p2[k2] > p1[k1])
                decision = meshedDecision(side2.fixed[k2], side1.fixed[k1],
                    closeEnough(k2, p2, p1[k1]) && sameCount && marksAgree, 1);
            else if (p1[k1] > p2[k2])
                decision = meshedDecision(side1.fixed[k1], side2.fixed[k2],
                    closeEnough(k1, p1, p2[k2]) && sameCount && marksAgree, 2);
        }
        const bool keepDirections = sameSeamDirection == (current1->GetDirection() == current2->GetDirection());
        if (decision == 0) {
            // The overlap test keeps the two sides' sets apart.
            if (s1 == s2)
                return false;
            SegmentSet::Merge(*s1, *s2, keepDirections);
            if (generated && current1->GetPattern() == current2->GetPattern())
                MergeFacingVertices(*current1, *current2, sameSeamDirection);
            const bool listedBelow = std::find(side2.sets.begin(), side2.sets.begin() + i2, s2) != side2.sets.begin() + i2;
            if (!listedBelow)
                m_SegmentSetList.Erase(s2);
            if (meshed) {
                CheckDistinctConsecutiveRoots(*current1);
                CheckDistinctConsecutiveRoots(*current2);
            }
            a = std::max(p1[k1], p2[k2]);
            --i1;
            --i2;
            current1 = first.GetPreviousSegment(current1);
            current2 = second.GetPreviousSegment(current2);
            continue;
        }
        // Cut the side whose point lies further back at the other side's
        // position; the cut-off part joins the other side's set.
        const bool cutFirst = decision == 1;
        SeamLine& cutSeam = cutFirst ? first : second;
        SeamSide& cutSide = cutFirst ? side1 : side2;
        SeamSide& otherSide = cutFirst ? side2 : side1;
        Segment* cutSegment = cutFirst ? current1 : current2;
        Segment* otherSegment = cutFirst ? current2 : current1;
        SeamLine& otherSeam = cutFirst ? second : first;
        const std::size_t cutIndex = cutFirst ? k1 : k2;
        const std::size_t otherIndex = cutFirst ? k2 : k1;
        const float from = cutSide.positions[cutIndex];
        const float at = otherSide.positions[otherIndex];
        std::vector<float> pointPositions;
        for (const UBPOnSegment* point : cutSegment->GetEntries())
            pointPositions.push_back(generated ? point->GetRootUBP()->GetSeamPosition() : point->GetChainPosition());
        UBP* vertex = generated ? NearPoint(*otherSegment, otherSeam.IsForward())->GetVertex() : nullptr;
        SegmentSet* pieces = cutSide.sets[cutIndex]->Split((at - from) / (a - from), at,
            cutSeam.IsForward() == cutSegment->GetDirection(), meshed, generated || otherSide.marks[otherIndex],
            cutSegment->GetDirection(), pointPositions, vertex);
        if (!pieces)
            return false;
        SegmentSet::Merge(*otherSide.sets[otherIndex], *pieces, keepDirections);
        delete pieces;
        a = at;
        if (cutFirst) {
            --i2;
            current2 = second.GetPreviousSegment(current2);
        } else {
            --i1;
            current1 = first.GetPreviousSegment(current1);
        }
    }
    return true;
}

bool PatternEditor::MatchSeamSegments(SeamLinePairList& all, SeamLinePairList& editorPairs,
    SeamLinePairList& generated, bool report, bool meshed)
{
    if (!meshed)
        UpdateMeshPointCounts();
    for (SeamLinePair* pair : ProcessingOrder(all, editorPairs)) {
        if (!pair->IsValid(meshed))
            continue;
        const bool isEditorPair = editorPairs.Contains(pair);
        SeamLine& first = pair->GetFirst();
        SeamLine& second = pair->GetSecond();
        SeamSide side1;
        SeamSide side2;
        side1.seam = &first;
        side2.seam = &second;
        side1.sets = CollectSets(first, meshed);
        side2.sets = CollectSets(second, meshed);

        std::vector<SeamLine*> sides1 {&first};
        std::vector<SeamLine*> sides2 {&second};
        if (isEditorPair) {
            for (SeamLinePair* made : generated) {
                for (SeamLine* g : {&made->GetFirst(), &made->GetSecond()}) {
                    SeamLine* other = g == &made->GetFirst() ? &made->GetSecond() : &made->GetFirst();
                    if (g->LiesWithin(&first))
                        sides1.push_back(other);
                    if (g->LiesWithin(&second))
                        sides2.push_back(other);
                }
            }
        }
        bool overlaps = false;
        for (SeamLine* a : sides1) {
            const std::vector<SegmentSet*> setsA = a == &first ? side1.sets : CollectSets(*a, meshed);
            for (SeamLine* b : sides2) {
                const std::vector<SegmentSet*> setsB = b == &second ? side2.sets : CollectSets(*b, meshed);
                overlaps = overlaps || ShareASet(setsA, setsB);
            }
        }
        if (overlaps) {
            if (report && isEditorPair) {
                ShowOverlapMessage(*pair);
                return false;
            }
            pair->SetExcluded(true);
            continue;
        }

        const bool isGenerated = first.IsBuilt();
        if (isGenerated) {
            first.CollectSegments(true);
            second.CollectSegments(true);
            bool refused = false;
            if (std::any_of(side1.sets.begin(), side1.sets.end(),
                    [&](SegmentSet* set) { return set->HasOutlineSegmentOf(first.GetPattern()); })) {
                for (std::size_t i = 0; i + 1 < side2.sets.size() && !refused; ++i) {
                    for (const Segment* segment : *side2.sets[i]) {
                        if (!segment->GetEntries().IsEmpty()
                            && OnPattern(FarPoint(*segment, second.IsForward())->GetRootUBP()))
                            refused = true;
                    }
                }
            }
            if (refused) {
                pair->SetExcluded(true);
                continue;
            }
            first.ResetSegmentPointMarks();
            second.ResetSegmentPointMarks();
            first.MatchPointsWith(second, side1.fixed, side2.fixed, side1.positions, side2.positions);
            side1.marks.assign(side1.positions.size(), false);
            side2.marks.assign(side2.positions.size(), false);
        } else if (meshed) {
            for (SegmentSet* set : side1.sets) {
                for (Segment* segment : *set) {
                    for (UBPOnSegment* point : segment->GetEntries())
                        point->SetChainPosition(-1.0f);
                }
            }
            for (SegmentSet* set : side2.sets) {
                for (Segment* segment : *set) {
                    for (UBPOnSegment* point : segment->GetEntries())
                        point->SetChainPosition(-1.0f);
                }
            }
            first.CollectSegments(true);
            second.CollectSegments(true);
            first.ComputePointFractions(false);
            first.CopyPointFractionsTo(second);
            first.InterpolateMarkedFractions();
            second.InterpolateMarkedFractions();
            first.CollectSegmentStartFractions(side1.positions, true);
            second.CollectSegmentStartFractions(side2.positions, true);
            first.CollectSegmentStartFlags(side1.fixed, side1.marks, true);
            second.CollectSegmentStartFlags(side2.fixed, side2.marks, true);
        } else {
            first.CollectSegments(false);
            second.CollectSegments(false);
            first.CollectSegmentStartFractions(side1.positions, false);
            second.CollectSegmentStartFractions(side2.positions, false);
            // The segments have no points yet; the unmeshed walk reads no
            // flags.
            side1.fixed.assign(side1.positions.size(), false);
            side2.fixed.assign(side2.positions.size(), false);
            side1.marks = side1.fixed;
            side2.marks = side2.fixed;
        }
        if (!MatchPairSides(*pair, side1, side2, isGenerated, meshed))
            pair->SetExcluded(true);
    }
    if (!meshed && !report) {
        for (Pattern* pattern : m_PatternList) {
            TD_CHECK(pattern->AreIntervalListsOrdered());
            pattern->LinkSegmentsToLines();
        }
    }
    return true;
}

bool PatternEditor::CheckSeamLinePair(SeamLinePairList& pairs)
{
    pairs.SnapAllSeamEnds(SEAM_END_SNAP);
    FindLineJunctions(pairs);
    SeamLinePairList generated(true);
    RebuildSegmentsFromJunctions(generated);
    SeamLinePairList local(false);
    for (SeamLinePair* pair : pairs)
        local.PushBack(pair);
    for (SeamLinePair* pair : generated)
        local.PushBack(pair);
    bool failed = !MatchSeamSegments(local, pairs, generated, true, false);
    for (std::size_t i = 0; i < local.Size() && !failed; ++i) {
        SeamLinePair& pair = *local[i];
        if (!pair.IsValid(false))
            continue;
        SeamLine& first = pair.GetFirst();
        SeamLine& second = pair.GetSecond();
        first.CollectSegments(false);
        second.CollectSegments(false);
        const bool matched = AreSidesMatched(pair);
        if (!matched) {
            ShowOverlapMessage(pair);
            failed = true;
        }
    }
    ClearSegmentSetList();
    return failed;
}

float PatternEditor::SumPendingSeamLengths(bool firstSide) const
{
    float sum = 0.0f;
    for (const SeamLinePair* pair : m_NewSeamLinePairList) {
        const SeamLine& seamLine = firstSide ? pair->GetFirst() : pair->GetSecond();
        if (seamLine.IsValid(false))
            sum += seamLine.GetLength(false);
    }
    return sum;
}

} // namespace Tandrel
