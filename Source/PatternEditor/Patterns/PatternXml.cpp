// The pattern's share of the PacX document: its "Pattern" element content,
// and the seam ends that follow its outline when an import replaces it.
#include "PatternEditor/Patterns/Pattern.h"

#include "Common/StringIO.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "PatternEditor/Seams/SeamLinePairList.h"

#include <QXmlStreamWriter>

namespace Tandrel {

namespace {

// The end's line moves from the outline's previous lines to the current
// line of the same index; false when that index is past the current lines.
bool RelinkEnd(SeamLine& seam, bool isStart, const LineList& previous, const LineList& current)
{
    Line* line = isStart ? seam.GetStartLine() : seam.GetEndLine();
    const int index = previous.IndexOf(line);
    if (index < 0)
        return true;
    if (static_cast<std::size_t>(index) >= current.Size())
        return false;
    seam.SetEndPoint(
        isStart, current[static_cast<std::size_t>(index)], isStart ? seam.GetStartParameter() : seam.GetEndParameter());
    return true;
}

} // namespace

void Pattern::WritePacX(
    QXmlStreamWriter& writer, int, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter)
{
    if (GetFileId() == 0)
        SetFileId(static_cast<int>(++gidCounter));
    writer.writeStartElement("Instance");
    writer.writeAttribute("GID", QString::number(GetFileId()));
    writer.writeAttribute("PatternName", GetName());
    WritePacXMatrix(writer);
    writtenGids.push_back(GetFileId());
    m_Arrangement.WriteXml(writer);
    writer.writeEndElement();

    writer.writeStartElement("BoundaryShape");
    Shape2D::WritePacX(writer, false, writtenGids, gidCounter);
    writer.writeEndElement();
    m_InternalShapes.WritePacX(writer, writtenGids, gidCounter);
    for (std::size_t i = 0; i + 1 < m_NotchPoints.size(); i += 2) {
        writer.writeStartElement("NotchPoint");
        writer.writeAttribute("StartPointX", XmlNumberText(m_NotchPoints[i].x));
        writer.writeAttribute("StartPointY", XmlNumberText(m_NotchPoints[i].y));
        writer.writeAttribute("EndPointX", XmlNumberText(m_NotchPoints[i + 1].x));
        writer.writeAttribute("EndPointY", XmlNumberText(m_NotchPoints[i + 1].y));
        writer.writeEndElement();
    }
    // Closes the "Pattern" element PatternList::WritePacX opened.
    writer.writeEndElement();
}

void PatternList::WritePacX(QXmlStreamWriter& writer, std::vector<std::int32_t>& writtenGids, std::uint32_t& gidCounter)
{
    for (Pattern* pattern : *this) {
        writer.writeStartElement("Pattern");
        pattern->WritePacX(writer, 0, writtenGids, gidCounter);
    }
}

void Pattern::RelinkSeamEnds(SeamLinePairList& pairs)
{
    // A pair whose end cannot follow the outline would keep a line that is
    // destroyed below: its seam lines let go of every line, and it leaves
    // the list through its owner (deleted by an owning list, released to
    // the scene root by the editor's list, which counts it), so that
    // whoever still holds it holds no line.
    for (std::size_t i = pairs.Size(); i-- > 0;) {
        SeamLinePair* pair = pairs[i];
        bool linked = true;
        for (SeamLine* seam : {&pair->GetFirst(), &pair->GetSecond()}) {
            linked = RelinkEnd(*seam, true, m_PreviousLines, m_LineList) && linked;
            linked = RelinkEnd(*seam, false, m_PreviousLines, m_LineList) && linked;
        }
        if (linked)
            continue;
        for (SeamLine* seam : {&pair->GetFirst(), &pair->GetSecond()}) {
            for (Line* line : m_LineList)
                std::erase(line->GetSeamLines(), seam);
            seam->Init();
        }
        if (pairs.Owns()) {
            pairs.EraseAt(i);
        } else {
            pairs.RemoveAt(i);
            g_Library.ReleaseSeamLinePair(pair);
        }
    }
    if (m_PreviousLines.Owns())
        m_PreviousLines.Clear(true);
    m_PreviousLines.Clear();
    m_PreviousLines.SetOwns(false);
}

} // namespace Tandrel
