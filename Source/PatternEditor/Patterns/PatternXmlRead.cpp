// A pattern filled or updated from the records of a parsed "Pattern"
// element of an XML garment document.
#include "PatternEditor/Patterns/Pattern.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Geometry/OwnerLists.h"
#include "PatternEditor/Patterns/PacxRecords.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <algorithm>

namespace Tandrel {

namespace {

// The first arrangement point of the scene with the record's name, or null.
const Arrangement* FindArrangementPoint(const QString& name)
{
    for (const Arrangement* point : g_Library.GetArrangements()) {
        if (point != nullptr && point->GetName() == name)
            return point;
    }
    return nullptr;
}

// The record's placement relative to the named point, on the point's board.
Arrangement ArrangementAt(const Arrangement& point, const PacxArrangement& record)
{
    Arrangement arrangement;
    arrangement.SetName(point.GetName());
    arrangement.SetBoardName(point.GetBoardName());
    arrangement.SetPositionX(point.GetPositionX() + record.positionX);
    arrangement.SetPositionY(point.GetPositionY() + record.positionY);
    arrangement.SetOffset(record.offset);
    arrangement.SetOrientation(record.orientation);
    arrangement.SetArrangementType(static_cast<Arrangement::ArrangementType>(record.type));
    arrangement.SetUpDownReverse(record.upDownReverse);
    arrangement.SetLeftRightReverse(record.leftRightReverse);
    return arrangement;
}

} // namespace

bool Pattern::BuildFromRecords(
    const PacxPattern& pattern, const PacxInstance& instance, PatternEditor* editor, float /*version*/)
{
    SetName(instance.patternName);
    bool built = BuildFromParsedRecords(static_cast<int>(instance.gid), instance.transform.m, pattern.boundaryLines,
        editor, false, false, pattern.boundaryClosed);
    built = m_InternalShapes.BuildFromRecords(pattern.internalShapes, editor, 0.0f, this) && built;
    m_NotchPoints = pattern.notchPoints;
    m_Arrangement.SetFromRecord(instance.arrangement, g_Library.GetArrangements());
    for (const PacxLinkMark& mark : pattern.linkMarks)
        UnfoldAboutLinkMark(FindLineById(static_cast<int>(mark.lineGid)));
    ClipPrintTextures();
    AdoptAsOwners(m_InternalShapeOwners, m_InternalShapes);
    AdoptAsOwners(m_BaseLineOwners, m_BaseLines);
    return built;
}

void Pattern::BuildFromPacX(
    const PacxPattern& pattern, const PacxInstance& instance, PatternEditor* editor, bool& changed)
{
    ApplyPacXRecords(
        static_cast<int>(instance.gid), pattern.boundaryLines, editor, false, false, pattern.boundaryClosed, changed);
    m_InternalShapes.BuildFromPacX(pattern.internalShapes, editor, this, changed);
    m_NotchPoints = pattern.notchPoints;
    for (const PacxLinkMark& mark : pattern.linkMarks) {
        m_PickedLine = FindLineById(static_cast<int>(mark.lineGid));
        UnfoldAboutLinkMark(m_PickedLine);
    }
    if (editor != nullptr)
        RelinkSeamEnds(editor->GetSeamLinePairList());
    if (instance.arrangement.forceToUpdate) {
        if (const Arrangement* point = FindArrangementPoint(instance.arrangement.name))
            SetArrangement(ArrangementAt(*point, instance.arrangement));
    }
    // The base lines leave the pattern; they stay alive with it.
    for (const DummyShape2DList* list : {&m_BaseLineOwners, &m_BaseLines}) {
        for (DummyShape2D* baseLine : *list) {
            if (!m_RetiredShapes.Contains(baseLine))
                m_RetiredShapes.PushBack(baseLine);
        }
    }
    m_BaseLines.Clear();
    AdoptAsOwners(m_BaseLineOwners, m_BaseLines);
    RetireRemovedInternalShapes();
}

void Pattern::RetireRemovedInternalShapes()
{
    for (Shape2D* shape : m_InternalShapeOwners) {
        if (!m_InternalShapes.Contains(shape) && !m_RetiredShapes.Contains(shape))
            m_RetiredShapes.PushBack(shape);
    }
    AdoptAsOwners(m_InternalShapeOwners, m_InternalShapes);
}

bool Pattern::UnfoldAboutLinkMark(Line* foldLine)
{
    if (foldLine == nullptr || !m_LineList.Contains(foldLine))
        return false;
    PointList newPoints;
    LineList newLines;
    Shape2DList newShapes;
    if (!UnfoldAboutLine(newPoints, newLines, foldLine, newShapes))
        return false;
    if (m_PickedLine == foldLine)
        m_PickedLine = nullptr;
    // The new points and lines are in the outline lists now, the fold line
    // no longer; the mirrored inner shapes join the shapes the pattern
    // deletes.
    AdoptOutlineLists();
    for (Shape2D* shape : newShapes)
        m_InternalShapeOwners.PushBack(shape);
    delete foldLine;
    return true;
}

} // namespace Tandrel
