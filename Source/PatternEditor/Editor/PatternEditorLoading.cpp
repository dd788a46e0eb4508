// Loading into the editor: the import routine that makes one undo record
// of what it brings in. Only the garment stream of a garment file is read
// here; the DXF and partner-XML kinds return false until they are built.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QFile>

#include <utility>

namespace Tandrel {

bool PatternEditor::ImportDXF(FILE* file, std::uint32_t version, bool merge, const QString& path,
    const DxfImportOptions& /*options*/, int kind, bool /*synchronizeAfter*/)
{
    if (kind != IMPORT_GARMENT_STREAM || file == nullptr)
        return false;
    const bool autoSync = m_AutoSync;
    m_AutoSync = false;
    std::vector<ObjectSelectionState> selectionBefore;
    if (merge) {
        selectionBefore = SaveSceneSelection();
        Synchronize(true, false);
    } else {
        Clear();
    }
    g_Library.DeselectAll();

    PatternList patternsBefore;
    AssignView(patternsBefore, m_PatternList);
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, m_SeamLinePairList);
    const std::size_t firstPattern = m_PatternList.Size();
    const std::size_t firstPair = m_SeamLinePairList.Size();
    // The seam records name their patterns by child index in the saved
    // editor; the new patterns are appended behind the present children.
    const int baseIndex = static_cast<int>(m_Children.Size());
    auto* depositBefore = new HierarchyDeposit(this);
    const QByteArray garmentPath = QFile::encodeName(path);
    const bool ok = m_PatternList.Read(file, version, this, garmentPath.constData(), 0, baseIndex)
        && m_SeamLinePairList.Read(file, version, this, baseIndex, 0);

    PatternList addedPatterns;
    for (std::size_t i = firstPattern; i < m_PatternList.Size(); ++i)
        addedPatterns.PushBack(m_PatternList[i]);
    SeamLinePairList addedPairs;
    for (std::size_t i = firstPair; i < m_SeamLinePairList.Size(); ++i)
        addedPairs.PushBack(m_SeamLinePairList[i]);
    if (addedPatterns.IsEmpty() && addedPairs.IsEmpty()) {
        delete depositBefore;
    } else {
        // The record takes over the one count each read pattern and pair
        // holds.
        auto* depositAfter = new HierarchyDeposit(this);
        PushUndo(new UnReChangePatternAndSeamList(this, depositBefore, depositAfter, patternsBefore, pairsBefore,
            addedPatterns, addedPairs, std::move(selectionBefore), SaveSceneSelection()));
    }
    m_AutoSync = autoSync;
    return ok;
}

} // namespace Tandrel
