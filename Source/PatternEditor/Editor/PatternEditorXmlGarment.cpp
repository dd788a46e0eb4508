// An XML garment file applied to the current garment as an update: a PacX
// document or a partner XML document, matched with the editor's patterns,
// inner shapes, seam-line pairs and arrangements by file id; and the seams
// of partner sewing records.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/StoredValues.h"
#include "Common/Units.h"
#include "Files/Amx/AmxReader.h"
#include "Files/Pacx/PacxFile.h"
#include "Files/Pacx/PacxGarmentLoading.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/SewingRecord.h"
#include "PatternEditor/Editor/XmlGarmentUpdate.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/ImportGeometry.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// pi as the sewing records' fold values take it.
constexpr double FOLD_PI = 3.1415927;
// Outline end points closer than this are one point (as the part import
// takes them).
constexpr float SAME_END_DISTANCE = 1e-5f;

// The points of a run of lines with their kinds and the non-zero line ids,
// in the frame of one placement.
struct CollectedOutline {
    std::vector<vec2> positions;
    std::vector<std::int32_t> kinds;
    std::vector<std::int32_t> ids;
};

// Flattens the lines into one run of points and moves them by the placement. Ids are kept per
// line, not per point, and a zero id is left out, so the id list can be shorter than the list of
// lines.
CollectedOutline Collect(const std::vector<AmxLine>& lines, const AmxPlacement& placement, bool outline)
{
    CollectedOutline collected;
    for (const AmxLine& line : lines) {
        for (const AmxPoint& point : line.points) {
            collected.positions.push_back({point.x, point.y});
            collected.kinds.push_back(point.type);
        }
        if (line.gid != 0)
            collected.ids.push_back(line.gid);
    }
    // A closed outline may repeat its first point at the end. The repeated point is dropped with
    // its kind, which keeps the two lists equally long; a square given as five points becomes
    // four. Inner shapes are collected with outline false and keep all their points.
    if (outline && collected.positions.size() > 1
        && (collected.positions.front() - collected.positions.back()).Length() < SAME_END_DISTANCE) {
        collected.positions.pop_back();
        collected.kinds.pop_back();
    }
    // Comes after the end point test, so SAME_END_DISTANCE is measured in the coordinates of the
    // file and not in the placed ones.
    TransformPointsToFrame(collected.positions, placement);
    return collected;
}

// A cubic Bezier chain of k pieces has 3k - 1 control points; other counts
// run the chain back to its start (with one control point the line has no
// length at all).
constexpr std::size_t BEZIER_PIECE_POINTS = 3;
// Counts of 2, 5 and 8 leave 2 when divided by 3 and belong to one, two and three pieces; a count
// of 4 leaves 1 and is refused.
constexpr std::size_t BEZIER_CHAIN_REMAINDER = 2;
// Every line takes at least this share of its outline's length, so that
// the outline parameters, rounded in another frame, still give it a span
// of its own: the cloth build places its segments by those spans.
constexpr float MIN_LINE_SPAN = 1e-6f;

// The outline builder can build these points whole: positions the geometry
// takes, cubic Bezier lines of whole chains, and a span on the outline for
// every line. The probe is built in the garment's frame.
bool IsBuildable(const CollectedOutline& collected, bool closed)
{
    // Tested before the probe is built, so the shape constructor never sees a position that
    // IsStoredPosition rejects.
    if (!std::all_of(collected.positions.begin(), collected.positions.end(),
            [](const vec2& position) { return IsStoredPosition(position); }))
        return false;
    // The probe needs an id per line but its ids are not looked at, so zeros do. The count comes
    // from the kinds, as the collected ids may be fewer.
    const std::vector<std::int32_t> ids(Shape2D::CountImportedOutlineLines(collected.kinds, closed), 0);
    const Shape2D probe(collected.positions, collected.kinds, nullptr, closed, false, ids);
    for (const Line* line : probe.GetLineList()) {
        if (line->GetKind() == Line::CUBIC_BEZIER
            && line->GetControlPoints().Size() % BEZIER_PIECE_POINTS != BEZIER_CHAIN_REMAINDER)
            return false;
        // Written as a negated comparison so that a span that is not a number is refused too; a
        // plain "less than" test would let it pass.
        if (!(line->GetSpanEnd() - line->GetSpanStart() >= MIN_LINE_SPAN))
            return false;
    }
    return true;
}

// The outline builder makes one line per id of it, and can build it whole.
bool IsApplicable(const CollectedOutline& collected, bool closed)
{
    // The ids are handed out line by line, so their number must match exactly. Four lines of which
    // one has a zero id give three ids, and the outline is refused before anything is built.
    return !collected.positions.empty() && !collected.ids.empty()
        && Shape2D::CountImportedOutlineLines(collected.kinds, closed) == collected.ids.size()
        && IsBuildable(collected, closed);
}

// Collected points are in the garment's frame, while a shape keeps its points in its own. The list
// is taken by value, so the caller's positions stay as they are.
std::vector<vec2> InFrameOf(const Shape2D& shape, std::vector<vec2> positions)
{
    const mat3 toShape = shape.GetInverseWorldMatrix();
    for (vec2& position : positions)
        position = LineGeometry::Transform(toShape, position);
    return positions;
}

// Every part placement that names an editor pattern, with every internal
// line record of its part, can be applied; the parts that become new
// patterns hold only outlines the builder can build whole.
bool IsApplicable(const AmxReader& reader, const PatternList& patterns)
{
    // Only reads, and covers every placement, so ImportXmlGarment can refuse a document before the
    // first pattern has been touched.
    for (const AmxPart& part : reader.parts) {
        for (const AmxPlacement& placement : part.placements) {
            // A placement that names no pattern of the editor becomes a new one. There are no
            // existing lines to match, so only the building is tested and missing ids do not
            // matter.
            if (patterns.FindByGid(placement.gid) == nullptr) {
                if (!IsBuildable(Collect(part.sewLines, placement, true), true))
                    return false;
                for (const AmxInternalShape& record : part.internalShapes) {
                    if (!IsBuildable(Collect(record.lines, placement, false), record.closed))
                        return false;
                }
                continue;
            }
            if (!IsApplicable(Collect(part.sewLines, placement, true), true))
                return false;
            for (const AmxInternalShape& record : part.internalShapes) {
                if (!IsApplicable(Collect(record.lines, placement, false), record.closed))
                    return false;
            }
        }
    }
    return true;
}

// Shapes are compared by file id and by pointer, since different shapes can carry equal file ids;
// an absent shape or line counts as id 0. Lines are compared by id, and the parameters with a
// tolerance so that rounding is not taken for a change.
bool HasDifferentEnds(const SeamLine& a, const SeamLine& b)
{
    const auto fileId = [](const SeamLine& s) { return s.GetShape() ? s.GetShape()->GetFileId() : 0; };
    const auto lineId = [](const Line* line) { return line ? line->GetGid() : 0; };
    return fileId(a) != fileId(b) || a.GetShape() != b.GetShape() || lineId(a.GetStartLine()) != lineId(b.GetStartLine())
        || lineId(a.GetEndLine()) != lineId(b.GetEndLine())
        || !EqualWithEpsilon(a.GetStartParameter(), b.GetStartParameter())
        || !EqualWithEpsilon(a.GetEndParameter(), b.GetEndParameter()) || a.IsForward() != b.IsForward();
}

// The parts' patterns appended by the converter (which centres the whole
// list), with one record that holds the count each new pattern took.
void AddAmxPartsWithUndo(PatternEditor& editor, const std::vector<const AmxPart*>& parts)
{
    PatternList& list = editor.GetPatternList();
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    PatternList patternsBefore;
    AssignView(patternsBefore, list);
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, editor.GetSeamLinePairList());
    // The import appends, so everything from this index on is new: with four patterns before and
    // two imported, the record lists those at 4 and 5.
    const std::size_t first = list.Size();
    // The deposit has to be made before the import, as it stands for the state an undo returns to.
    auto* depositBefore = new HierarchyDeposit(&editor);
    list.ImportAmxParts(&editor, parts, 0);
    PatternList added;
    for (std::size_t i = first; i < list.Size(); ++i)
        added.PushBack(list[i]);
    // No record takes over the first deposit when nothing was added, so it is deleted here and the
    // undo stack stays as it was.
    if (added.IsEmpty()) {
        delete depositBefore;
        return;
    }
    editor.PushUndo(new UnReChangePatternAndSeamList(&editor, depositBefore, new HierarchyDeposit(&editor),
        patternsBefore, pairsBefore, added, SeamLinePairList(), std::move(before), SaveSceneSelection()));
}

} // namespace

// Checks a document without regard to the editor's patterns. It asks less than IsApplicable: empty
// outlines and shapes pass, and line ids are not counted.
bool HasBuildableParts(const AmxReader& reader)
{
    for (const AmxPart& part : reader.parts) {
        for (const AmxPlacement& placement : part.placements) {
            const CollectedOutline outline = Collect(part.sewLines, placement, true);
            if (!outline.positions.empty() && !IsBuildable(outline, true))
                return false;
            for (const AmxInternalShape& record : part.internalShapes) {
                const CollectedOutline shape = Collect(record.lines, placement, false);
                if (!shape.positions.empty() && !IsBuildable(shape, record.closed))
                    return false;
            }
        }
    }
    return true;
}

// Maps the fold angle to a value from -1 to 1 with the flat seam at zero: 180 degrees gives 0, 0
// gives -1, 360 gives 1, and 90 gives about -0.707. The angle is halved on its way to the sine, so
// the value rises steadily over the whole turn.
float SewingFoldValue(float angleDegrees)
{
    return static_cast<float>(std::sin((static_cast<double>(angleDegrees) - 180.0) / 360.0 * FOLD_PI));
}

// On false the record may be half filled, as the sides are written one after the other; the
// callers here then leave it unused.
bool SewingRecordFromAmxSeam(const AmxSeam& seam, SewingRecord& record)
{
    // A position on a line is a fraction of it.
    const auto onLine = [](float ratio) { return ratio >= 0.0f && ratio <= 1.0f; };
    // The record has a fixed number of sides, and the loop below indexes both lists with one
    // counter.
    if (seam.sides.size() != record.m_Sides.size())
        return false;
    for (std::size_t i = 0; i < record.m_Sides.size(); ++i) {
        const AmxSeamSide& from = seam.sides[i];
        SewingSide& side = record.m_Sides[i];
        side.m_PatternId = from.posId;
        side.m_OnInnerShape = from.onInternalShape;
        side.m_Reverse = from.isReverse;
        // The id of a side means different things. On an inner shape it names the shape, and the
        // first and last segments name the lines; on an outline it names the line itself, which is
        // then both start and end.
        if (from.onInternalShape) {
            if (from.segments.empty())
                return false;
            side.m_InnerShapeId = from.gid;
            side.m_StartLineId = from.segments.front().gid;
            side.m_EndLineId = from.segments.back().gid;
            side.m_StartParameter = from.segments.front().ratio;
            side.m_EndParameter = from.segments.back().ratio;
        } else {
            side.m_StartLineId = from.gid;
            side.m_EndLineId = from.gid;
            // With fewer than two segments an outline side covers its whole line, from 0 to 1.
            // Segments with the ratios 0.25 and 0.75 would sew the middle half.
            const bool spanned = from.segments.size() >= 2;
            side.m_StartParameter = spanned ? from.segments.front().ratio : 0.0f;
            side.m_EndParameter = spanned ? from.segments.back().ratio : 1.0f;
        }
        // A ratio that is not a number fails both comparisons and is refused as well.
        if (!onLine(side.m_StartParameter) || !onLine(side.m_EndParameter))
            return false;
    }
    return true;
}

// Writes only what differs and sets changed for it, never clearing it, so one flag can gather the
// result of many calls. A pattern to be deleted is only put on the removals list, as the caller is
// still walking through the patterns.
void ApplyArrangementFromXml(PatternEditor& /*editor*/, Pattern& pattern, const AmxArrangement& record, bool& changed,
    std::vector<std::int32_t>& removals)
{
    // When no arrangement of the library has the recorded name, the pattern keeps the one it has
    // and nothing counts as changed.
    if (pattern.GetArrangement().GetName() != record.placement) {
        for (const Arrangement* point : g_Library.GetArrangements()) {
            if (point->GetName() == record.placement) {
                changed = true;
                pattern.SetArrangement(*point);
            }
        }
    }
    if (!record.visible) {
        changed = true;
        removals.push_back(pattern.GetFileId());
    }
    // The file's scale has its middle at 50, the pattern's at 0: 50 becomes 0, 0 becomes -100 and
    // 75 becomes 50. The 64-bit step keeps extreme values from overflowing in the subtraction and
    // the doubling.
    const float offset = static_cast<float>((static_cast<std::int64_t>(record.offset) - 50) * 2);
    if (offset != pattern.GetArrangementOffset()) {
        changed = true;
        pattern.SetArrangementOffset(offset);
    }
    if (record.orientation != pattern.GetArrangementAngle()) {
        changed = true;
        pattern.SetArrangementAngle(record.orientation);
    }
}

// The last four characters of the path choose the format, in upper or lower case: "coat.PACX" is
// read as a PacX document, and everything else goes to the XML reader. False can mean a failed
// load as well as a refused update.
bool PatternEditor::LoadXmlGarment(const QString& path)
{
    if (path.right(4).compare(QLatin1String("pacx"), Qt::CaseInsensitive) == 0) {
        PacxFile document(this, true);
        if (!document.Read(path) || document.patterns.empty()) {
            ShowMessage(QCoreApplication::translate("PatternEditor", "Failed to load PacX File"));
            return false;
        }
        return ImportPacX(document);
    }
    AmxReader reader;
    // The reader reports its own failures.
    if (!reader.Load(path) || reader.parts.empty())
        return false;
    return ImportXmlGarment(reader);
}

bool PatternEditor::ImportPacX(PacxFile& document)
{
    if (document.patterns.empty())
        return false;
    LoadPacxDocumentAvatar(document.avatar, document.path);
    if (m_PatternList.IsEmpty())
        return false;

    bool changed = false;
    std::vector<std::int32_t> removals;
    PatternList patterns;
    AssignView(patterns, m_PatternList);
    // Walks a copy of the list, so that the editor's own list is free to change while patterns are
    // rebuilt.
    for (Pattern* pattern : patterns) {
        bool named = false;
        for (const PacxPattern& record : document.patterns) {
            for (const PacxInstance& instance : record.instances) {
                // A record can have several instances, each standing for a pattern of its own, so
                // the match is made on the instance's id and not on the record.
                if (static_cast<std::int32_t>(instance.gid) != pattern->GetFileId())
                    continue;
                named = true;
                if (pattern->GetName() != instance.patternName)
                    pattern->SetName(instance.patternName);
                pattern->BuildFromPacX(record, instance, this, changed);
            }
        }
        if (!named) {
            removals.push_back(pattern->GetFileId());
            changed = true;
        }
    }
    // Deleting waits until the walk is over. Each id is looked up again, and one that no longer
    // leads to a pattern is passed over.
    for (std::int32_t gid : removals) {
        if (Pattern* pattern = m_PatternList.FindByGid(gid))
            DeletePatternWithUndo(pattern);
    }

    // Drops the instances whose pattern is in the editor and was updated above; what is left over
    // describes new patterns.
    for (PacxPattern& record : document.patterns) {
        std::erase_if(record.instances, [this](const PacxInstance& instance) {
            return m_PatternList.FindByGid(static_cast<std::int32_t>(instance.gid)) != nullptr;
        });
    }
    changed = true;
    for (const PacxPattern& record : document.patterns) {
        for (const PacxInstance& instance : record.instances) {
            auto* pattern = new Pattern();
            // The pattern belongs to this loop until AddPatternWithUndo takes it. One that cannot
            // be built, or does not pass validation, is deleted without reaching the list or the
            // undo stack.
            if (pattern->BuildFromRecords(record, instance, this, document.version) && pattern->Validate(true)) {
                AddPatternWithUndo(pattern);
            } else {
                delete pattern;
            }
        }
    }
    return changed;
}

// Records that cannot be converted or linked to lines of the garment are skipped one by one, so a
// bad seam does not hold up the others.
void PatternEditor::AddSeamPairsFromSewingRecords(const std::vector<AmxSeam>& records)
{
    SeamLinePairList added;
    for (const AmxSeam& seam : records) {
        SewingRecord record;
        bool ok = SewingRecordFromAmxSeam(seam, record);
        if (!ok)
            continue;
        // The linked pair is a local value that only carries the two ends; the pair that joins the
        // garment is allocated from them.
        const SeamLinePair linked = LinkSeamPairFromRecord(record, ok);
        if (!ok)
            continue;
        auto* pair = new SeamLinePair(linked.GetFirst(), linked.GetSecond());
        // With the file id set, a later import of the same document finds this pair and updates it
        // instead of adding it a second time.
        pair->SetFileId(seam.gid);
        pair->SetFoldValue(SewingFoldValue(seam.foldAngle));
        added.PushBack(pair);
    }
    StartOverOperation();
    // One record, pushed even when no record was usable. It is the adding
    // record, not a delete record: a delete record holds no reference on
    // what its lists name, so pairs it took back by undo would keep the
    // reference SeamLinePairList::Add took and never go; the adding record
    // gives that reference back when it is dropped.
    AddPatternsAndSeamLinePairs(PatternList(), added);
}

// Both steps that can fail come before the first change, so a record that cannot be linked leaves
// the pair exactly as it was, fold value included.
void PatternEditor::AddSewingFromXml(SeamLinePair& pair, const AmxSeam& record, bool& changed)
{
    SewingRecord sewing;
    bool ok = SewingRecordFromAmxSeam(record, sewing);
    if (!ok)
        return;
    const SeamLinePair linked = LinkSeamPairFromRecord(sewing, ok);
    if (!ok)
        return;
    for (const bool first : {true, false}) {
        SeamLine& mine = first ? pair.GetFirst() : pair.GetSecond();
        const SeamLine& imported = first ? linked.GetFirst() : linked.GetSecond();
        // Only a side that really differs is set, so importing an unchanged seam does not by
        // itself ask for a synchronisation.
        if (!HasDifferentEnds(mine, imported))
            continue;
        mine.Set(imported.GetShape(), imported.GetStartLine(), imported.GetEndLine(), imported.GetStartParameter(),
            imported.GetEndParameter(), imported.IsForward());
        changed = true;
    }
    const float fold = SewingFoldValue(record.foldAngle);
    if (fold != pair.GetFoldValue()) {
        pair.SetFoldValue(fold);
        changed = true;
    }
}

// Works in a fixed order: existing patterns and their inner shapes, removals, new patterns, seams,
// synchronisation, arrangements. Seams come after the patterns because linking them needs the
// lines they name to exist. The reader is used up on the way: placements of existing patterns are
// erased from it.
bool PatternEditor::ImportXmlGarment(AmxReader& reader)
{
    if (m_PatternList.IsEmpty())
        return false;
    // The whole document is checked before the first edit, so a refused one leaves the garment and
    // the undo stack untouched.
    if (!IsApplicable(reader, m_PatternList)) {
        ShowMessage(QCoreApplication::translate("PatternEditor", "Invalid file format."));
        return false;
    }
    bool changed = false;

    // Existing patterns: names, outlines and inner shapes.
    std::vector<std::int32_t> patternRemovals;
    PatternList patterns;
    // The walk uses a copy of the list, and patterns without a placement are only noted by id, to
    // be deleted once it is done.
    AssignView(patterns, m_PatternList);
    for (Pattern* pattern : patterns) {
        bool named = false;
        for (const AmxPart& part : reader.parts) {
            for (const AmxPlacement& placement : part.placements) {
                if (placement.gid != pattern->GetFileId())
                    continue;
                named = true;
                if (pattern->GetName() != part.name)
                    pattern->SetName(part.name);
                const CollectedOutline outline = Collect(part.sewLines, placement, true);
                const std::vector<vec2> local = InFrameOf(*pattern, outline.positions);
                // A true result leads to a rebuild from the file; otherwise the outline stays and
                // nothing counts as changed for it.
                if (pattern->MatchLinesToImportIds(local, outline.kinds, true, outline.ids)) {
                    changed = true;
                    pattern->BuildImportedOutline(local, outline.kinds, this, true, false, outline.ids, true);
                    pattern->UpdateAll();
                    // Seam lines point at lines of the outline just rebuilt. Pairs left dangling
                    // go at once, before later steps walk through the pairs again.
                    RemoveDanglingSeamLinePairs();
                }
                std::vector<std::int32_t> shapeRemovals;
                for (Shape2D* shape : pattern->GetInternalShapes()) {
                    bool recorded = false;
                    for (const AmxInternalShape& record : part.internalShapes) {
                        if (record.gid != shape->GetFileId())
                            continue;
                        recorded = true;
                        const CollectedOutline lines = Collect(record.lines, placement, false);
                        // An inner shape has its own matrix, so its points are taken into the
                        // frame of the shape, not into that of the pattern as for the outline.
                        const std::vector<vec2> inShape = InFrameOf(*shape, lines.positions);
                        if (shape->MatchLinesToImportIds(inShape, lines.kinds, record.closed, lines.ids)) {
                            changed = true;
                            shape->BuildImportedOutline(
                                inShape, lines.kinds, this, record.closed, record.isHole, lines.ids, true);
                            shape->UpdateAll();
                            RemoveDanglingSeamLinePairs();
                        }
                    }
                    if (!recorded) {
                        changed = true;
                        shapeRemovals.push_back(shape->GetFileId());
                    }
                }
                // Removal changes the list of inner shapes, so it waits until the loop over that
                // list has ended.
                for (std::int32_t gid : shapeRemovals) {
                    if (Shape2D* shape = pattern->GetInternalShapes().FindByGid(gid))
                        RemoveInnerShapeWithUndo(pattern, shape);
                }
                for (const AmxInternalShape& record : part.internalShapes) {
                    // Shapes found by id were updated above; only records without a shape are
                    // built here. As each new shape joins the list, a second record with the same
                    // id is skipped.
                    if (pattern->GetInternalShapes().FindByGid(record.gid) != nullptr)
                        continue;
                    changed = true;
                    const CollectedOutline lines = Collect(record.lines, placement, false);
                    auto* shape = new Shape2D(InFrameOf(*pattern, lines.positions), lines.kinds, this, record.closed,
                        record.isHole, lines.ids);
                    // On a mirrored placement the shape is replaced by a mirrored copy and the
                    // first one is freed. This comes before the file id and fold value are set, so
                    // that they end up on the shape that stays.
                    if (placement.isMirrored) {
                        auto* mirrored = new Shape2D(*shape, true, vec2(0.0f, 0.0f), pattern);
                        delete shape;
                        shape = mirrored;
                    }
                    shape->SetFileId(record.gid);
                    pattern->GetInternalShapes().Attach(shape, pattern);
                    shape->SetFoldValue(SewingFoldValue(record.foldAngle));
                    shape->UpdateAll();
                }
                // Removed shapes stay among the owners, alive for their records.
                for (Shape2D* shape : pattern->GetInternalShapes()) {
                    // The owners list is what frees the shapes, so each one is entered only once;
                    // a shape listed twice would be freed twice.
                    if (!pattern->GetInternalShapeOwners().Contains(shape))
                        pattern->GetInternalShapeOwners().PushBack(shape);
                }
                pattern->GetInternalShapeOwners().SetOwns(true);
            }
        }
        if (!named) {
            changed = true;
            patternRemovals.push_back(pattern->GetFileId());
        }
    }
    for (std::int32_t gid : patternRemovals) {
        if (Pattern* pattern = m_PatternList.FindByGid(gid))
            DeletePatternWithUndo(pattern);
    }

    // New patterns: the instances that name none of the editor's.
    for (AmxPart& part : reader.parts) {
        // By now the patterns no placement names are gone, so a placement that still finds its
        // pattern has been dealt with above and must not be imported again.
        std::erase_if(part.placements,
            [this](const AmxPlacement& placement) { return m_PatternList.FindByGid(placement.gid) != nullptr; });
    }
    if (!reader.parts.empty()) {
        changed = true;
        std::vector<const AmxPart*> parts;
        // Parts whose placements were all erased are passed on too. If no pattern comes of the
        // list, AddAmxPartsWithUndo pushes no record.
        for (const AmxPart& part : reader.parts)
            parts.push_back(&part);
        AddAmxPartsWithUndo(*this, parts);
    }

    // Seams: existing pairs by file id, then the records no pair carries.
    std::vector<std::int32_t> pairRemovals;
    SeamLinePairList pairs;
    // Copied only now, since rebuilding outlines and deleting patterns above may already have
    // taken pairs away.
    AssignView(pairs, m_SeamLinePairList);
    for (SeamLinePair* pair : pairs) {
        bool named = false;
        for (const AmxSeam& seam : reader.seams) {
            if (seam.gid != pair->GetFileId())
                continue;
            named = true;
            AddSewingFromXml(*pair, seam, changed);
        }
        if (!named) {
            changed = true;
            // Pairs are matched by file id but removed by serial id, the key that
            // DeleteSeamLinePairsById is given.
            pairRemovals.push_back(pair->GetSerialId());
        }
    }
    if (!pairRemovals.empty())
        DeleteSeamLinePairsById(pairRemovals);
    std::vector<AmxSeam> newSeams;
    for (const AmxSeam& seam : reader.seams) {
        // Asks the current list, after the removals, so a seam counts as carried only if its pair
        // is still there. A seam whose pair was lost with a rebuilt outline is therefore added
        // anew.
        const bool carried = std::any_of(m_SeamLinePairList.begin(), m_SeamLinePairList.end(),
            [&](const SeamLinePair* pair) { return pair->GetFileId() == seam.gid; });
        if (!carried) {
            changed = true;
            newSeams.push_back(seam);
        }
    }
    if (!newSeams.empty())
        AddSeamPairsFromSewingRecords(newSeams);
    // One synchronisation for the whole update, without the question about the cloth animation and
    // without the progress bar.
    if (changed)
        Synchronize(true, false);

    // Arrangements, after the seams were synchronised.
    std::vector<std::int32_t> arrangementRemovals;
    // The copy is renewed, as patterns have been added and deleted since it was taken and the old
    // one could still name deleted patterns.
    AssignView(patterns, m_PatternList);
    for (Pattern* pattern : patterns) {
        for (const AmxArrangement& record : reader.arrangements) {
            if (record.gid == pattern->GetFileId())
                ApplyArrangementFromXml(*this, *pattern, record, changed, arrangementRemovals);
        }
    }
    // Patterns recorded as not visible are deleted here, each with its own undo record, after
    // every arrangement has been applied.
    for (std::int32_t gid : arrangementRemovals) {
        if (Pattern* pattern = m_PatternList.FindByGid(gid))
            DeletePatternWithUndo(pattern);
    }
    return changed;
}

} // namespace Tandrel
