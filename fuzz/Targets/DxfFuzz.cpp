// The DXF file (DxfModel::LoadStream over the reader of Files/Dxf), then
// what the program does with a read drawing: ImportDrawing and the blocks
// made patterns (PatternList::ImportDxfAama). The input is the file; the
// patterns it made are released, and the editor deletes its free shapes
// itself. Seeds: the drawings of seeds/dxf/ (AAMA R12 with LF, CR LF and CR
// ends, R2000, a cut inside an entity, duplicate empty blocks, top-level
// lines of a plain drawing, a binary file's header).
#include "FuzzTarget.h"
#include "ReadScope.h"

#include "Files/Dxf/DxfModel.h"
#include "PatternEditor/Patterns/PatternList.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    Tandrel::PatternEditor& editor = scope.Editor();
    {
        Tandrel::DxfModel model(1.0f, false);
        FILE* file = TandrelFuzz::OpenBytes(data, size);
        const bool read = model.LoadStream(file);
        std::fclose(file);
        if (read) {
            model.ImportDrawing();
            Tandrel::PatternList& patterns = editor.GetPatternList();
            patterns.ImportDxfAama(&editor, model, patterns.Size());
        }
    }
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    static_cast<void>(seeds);
}

} // namespace

TANDREL_FUZZ_TARGET(dxf, Run, Seeds)
