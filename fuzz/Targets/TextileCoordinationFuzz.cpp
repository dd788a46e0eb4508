// The textile coordination file (PatternEditor::LoadTextileCoordinationFile)
// applied to the seed garment's patterns; the input is the file. Its image
// paths may name the picture of PictureFiles.h.
#include "FuzzTarget.h"
#include "PictureFiles.h"
#include "ReadScope.h"

#include "PatternEditor/Editor/PatternEditor.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::EditorScope scope;
    scope.ReadSeedGarment(false);
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("coordination.tco"));
    scope.Editor().LoadTextileCoordinationFile(path);
}

// The file the editor saves with every pattern textured, with only the
// first, and with none.
void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const QString picture = TandrelFuzz::PictureFolder() + QStringLiteral("seed.png");
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("seed.tco");
    for (const int textured : {-1, 1, 0}) {
        TandrelFuzz::EditorScope scope;
        scope.ReadSeedGarment(false);
        Tandrel::PatternList& patterns = scope.Editor().GetPatternList();
        std::vector<Tandrel::TextureShape2D*> shapes;
        for (Tandrel::Pattern* pattern : patterns) {
            pattern->RemoveTexture();
            if (textured < 0 || shapes.size() < static_cast<std::size_t>(textured))
                shapes.push_back(pattern);
        }
        if (!shapes.empty())
            scope.Editor().LoadTexture(shapes, picture, false);
        scope.Editor().SaveTextileCoordinationFile(path);
        const std::string name = textured < 0 ? "all" : textured == 0 ? "none" : "first";
        seeds.Add("textured-" + name + ".tco", TandrelFuzz::FileBytes(path));
    }
}

} // namespace

TANDREL_FUZZ_TARGET(tco_file, Run, Seeds)
