// Loading into the editor: the frame every load shares (auto-
// synchronisation held off, one record for what came in, the position
// marked saved, one synchronisation and a camera fit afterwards), the
// garment stream of a garment file, DXF (AAMA) drawings, partner XML
// documents and PacX documents; and the DXF export of all patterns.
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Editor/XmlGarmentUpdate.h"

#include "Common/ErrorReport.h"
#include "Files/Amx/AmxReader.h"
#include "Files/Dxf/DxfExporter.h"
#include "Files/Dxf/DxfModel.h"
#include "Files/Pacx/PacxFile.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>
#include <QFile>

#include <limits>
#include <memory>
#include <utility>

namespace Tandrel {

namespace {

constexpr int PACX_PROGRESS_READ = 30;
constexpr int PACX_PROGRESS_BUILT = 60;
constexpr int PACX_PROGRESS_RECORD = 80;
constexpr int PACX_PROGRESS_DONE = 90;
constexpr int DXF_PROGRESS_READ = 30;
constexpr int AMX_PROGRESS_READ = 20;
constexpr int IMPORT_PROGRESS_CONVERT = 50;

void ShowImportFailure(const char* text)
{
    ShowMessage(QCoreApplication::translate("PatternEditor", text) + SupportEmailAddress());
}

} // namespace

// One load: constructed before the editor changes, it holds auto-
// synchronisation off until Finish or Abort.
class EditorLoadFrame {
public:
    EditorLoadFrame(PatternEditor& editor, bool merge)
        : m_Editor(editor)
        , m_Merge(merge)
        , m_AutoSync(editor.m_AutoSync)
    {
        editor.m_AutoSync = false;
        if (merge)
            m_SelectionBefore = SaveSceneSelection();
        g_Library.DeselectAll();
    }
    EditorLoadFrame(const EditorLoadFrame&) = delete;
    EditorLoadFrame& operator=(const EditorLoadFrame&) = delete;
    ~EditorLoadFrame() { delete m_DepositBefore; }

    // Merging builds the present patterns first; otherwise the editor is
    // emptied.
    void Prepare()
    {
        if (m_Merge)
            m_Editor.Synchronize(true, false);
        else
            m_Editor.Clear();
    }
    // What the record restores: the tree and the two lists before.
    void Start()
    {
        AssignView(m_PatternsBefore, m_Editor.m_PatternList);
        AssignView(m_PairsBefore, m_Editor.m_SeamLinePairList);
        m_FirstPattern = m_Editor.m_PatternList.Size();
        m_FirstPair = m_Editor.m_SeamLinePairList.Size();
        m_DepositBefore = new HierarchyDeposit(&m_Editor);
    }
    std::size_t FirstPattern() const { return m_FirstPattern; }
    // One record of the patterns and pairs appended since Start (pairs up to
    // pairEnd); it takes over the count each of them holds. Nothing when
    // nothing was added. A load that replaced the garment started from no
    // cloth, so its record carries the cloth too.
    void Push(std::size_t pairEnd = std::numeric_limits<std::size_t>::max())
    {
        PatternList addedPatterns;
        for (std::size_t i = m_FirstPattern; i < m_Editor.m_PatternList.Size(); ++i)
            addedPatterns.PushBack(m_Editor.m_PatternList[i]);
        SeamLinePairList addedPairs;
        for (std::size_t i = m_FirstPair; i < std::min(pairEnd, m_Editor.m_SeamLinePairList.Size()); ++i)
            addedPairs.PushBack(m_Editor.m_SeamLinePairList[i]);
        if (addedPatterns.IsEmpty() && addedPairs.IsEmpty())
            return;
        auto* depositAfter = new HierarchyDeposit(&m_Editor);
        HierarchyDeposit* depositBefore = std::exchange(m_DepositBefore, nullptr);
        m_Editor.PushUndo(new UnReChangePatternAndSeamList(&m_Editor, depositBefore, depositAfter, m_PatternsBefore,
            m_PairsBefore, addedPatterns, addedPairs, std::move(m_SelectionBefore),
            m_Merge ? SaveSceneSelection() : std::vector<ObjectSelectionState>(), !m_Merge));
    }
    // Auto-synchronisation back; the saved position marked when asked.
    void Restore(bool markSaved)
    {
        m_Editor.m_AutoSync = m_AutoSync;
        if (markSaved)
            m_Editor.MarkSaved();
    }
    // The end-of-load synchronisation, which switches auto-synchronisation
    // off when it fails.
    void Synchronize()
    {
        if (m_Editor.m_AutoSync)
            m_Editor.m_AutoSync = m_Editor.Synchronize(true, false);
    }
    void Fit()
    {
        m_Editor.m_ViewDummyShape = true;
        m_Editor.FitScreen();
    }
    // A load that brought nothing: no record.
    void Abort()
    {
        Restore(false);
        delete std::exchange(m_DepositBefore, nullptr);
        Synchronize();
        RebuildTree();
    }
    void RebuildTree()
    {
        if (MainFrameBase* frame = m_Editor.GetMainFrame())
            frame->RebuildSceneTree(nullptr);
    }

private:
    PatternEditor& m_Editor;
    bool m_Merge;
    bool m_AutoSync;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    PatternList m_PatternsBefore;
    SeamLinePairList m_PairsBefore;
    std::size_t m_FirstPattern = 0;
    std::size_t m_FirstPair = 0;
    HierarchyDeposit* m_DepositBefore = nullptr;
};

bool PatternEditor::ImportDXF(FILE* file, std::uint32_t version, bool merge, const QString& path,
    const DxfImportOptions& options, int kind, bool synchronizeAfter)
{
    if (kind == IMPORT_GARMENT_STREAM) {
        if (file == nullptr)
            return false;
        EditorLoadFrame frame(*this, merge);
        frame.Prepare();
        frame.Start();
        // The seam records name their patterns by child index in the saved
        // editor; the new patterns are appended behind the present children.
        const int baseIndex = static_cast<int>(m_Children.Size());
        const bool intoCloth = merge && g_Library.GetClothController() != nullptr;
        const QByteArray garmentPath = QFile::encodeName(path);
        const bool ok = m_PatternList.Read(file, version, this, garmentPath.constData(), intoCloth, baseIndex)
            && m_SeamLinePairList.Read(file, version, this, baseIndex, 0);
        m_SeamColorIndex = static_cast<int>(m_SeamLinePairList.Size());
        frame.Push();
        frame.Restore(!merge);
        ClearChangeFlags();
        return ok;
    }

    // The file is read whole before the editor changes.
    std::unique_ptr<DxfModel> model;
    std::unique_ptr<AmxReader> reader;
    if (kind == IMPORT_DXF) {
        SetProgressValue(DXF_PROGRESS_READ);
        model = std::make_unique<DxfModel>(options.scale, options.swap != 0);
        if (!model->LoadFile(path)) {
            if (model->IsBinary())
                ShowMessage(QCoreApplication::translate("PatternEditor",
                    "Failed to Load DXF File. It is a binary DXF file, which is not read; save the drawing as an "
                    "ASCII DXF file."));
            else
                ShowImportFailure("Failed to Load DXF File. Please send us the file to quickly solve this problem at ");
            return false;
        }
        // Sorted before the editor changes: a drawing that gives no line
        // would leave the editor emptied for nothing.
        model->ImportDrawing();
        if (!model->HasImportableLines()) {
            ShowMessage(QCoreApplication::translate("PatternEditor",
                "Nothing could be imported from the DXF file: it holds no polyline, and no line or circle inside "
                "a block."));
            return false;
        }
    } else if (kind == IMPORT_PARTNER_XML) {
        SetProgressValue(AMX_PROGRESS_READ);
        reader = std::make_unique<AmxReader>();
        if (!reader->Load(path) || reader->parts.empty() || !HasBuildableParts(*reader)) {
            ShowImportFailure("Failed to Load AMX File. Please send us the file to quickly solve this problem at ");
            if (MainFrameBase* frame = GetMainFrame())
                frame->RebuildSceneTree(nullptr);
            return false;
        }
    } else {
        return false;
    }
    SetProgressValue(IMPORT_PROGRESS_CONVERT);

    // The file is usable: the garment it replaces goes, cloth first.
    if (!merge)
        g_Library.RemoveClothController(g_Library.GetClothController());
    EditorLoadFrame frame(*this, merge);
    frame.Prepare();
    if (!merge)
        g_Library.GetFileRecord(SceneFileGarment).SetFile(path);
    frame.Start();
    std::size_t loadPairs = std::numeric_limits<std::size_t>::max();
    if (model) {
        m_PatternList.ImportDxfAama(this, *model, frame.FirstPattern());
    } else {
        frame.RebuildTree();
        std::vector<const AmxPart*> parts;
        for (const AmxPart& part : reader->parts)
            parts.push_back(&part);
        m_PatternList.ImportAmxParts(this, parts, frame.FirstPattern());
        m_PatternList.ApplyArrangementRecords(reader->arrangements, this);
        // The sewing step's record holds the pairs it adds.
        loadPairs = m_SeamLinePairList.Size();
        AddSeamPairsFromSewingRecords(reader->seams);
        if (synchronizeAfter)
            Synchronize(true, false);
    }
    if (m_PatternList.IsEmpty()) {
        frame.Abort();
        return true;
    }
    frame.Push(loadPairs);
    frame.Restore(!merge);
    frame.Synchronize();
    frame.Fit();
    return true;
}

bool PatternEditor::LoadCloth(PacxFile& document, float version, bool merge)
{
    if (document.patterns.empty())
        return false;
    EditorLoadFrame frame(*this, merge);
    frame.Prepare();
    if (!merge)
        frame.RebuildTree();
    frame.Start();
    SetProgressValue(PACX_PROGRESS_READ);
    m_PatternList.BuildFromPacX(document.patterns, this, version);
    m_SeamColorIndex = static_cast<int>(m_SeamLinePairList.Size());
    SetProgressValue(PACX_PROGRESS_BUILT);
    SetProgressValue(PACX_PROGRESS_RECORD);
    frame.Push();
    SetProgressValue(PACX_PROGRESS_DONE);
    frame.Restore(true);
    frame.Synchronize();
    frame.Fit();
    return true;
}

bool PatternEditor::ExportDXF(const QString& path, int option)
{
    if (m_PatternList.IsEmpty())
        return false;
    return DxfExportPatterns(DxfExporter(m_PatternList), path, option != 0);
}

} // namespace Tandrel
