// The textile coordination file (PatternEditor::LoadTextileCoordinationFile)
// applied to the seed garment's patterns; the input is the file. Its image
// paths may name the picture of PictureFiles.h, by its whole path or
// relative to the input's folder; it is made before the first input, so
// that inputs reach the picture lookup and the image reader.
#include "FuzzTarget.h"
#include "PictureFiles.h"
#include "ReadScope.h"

#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Editor/TextileCoordinationFile.h"

#include <QFile>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    TandrelFuzz::PictureFolder();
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
    // Pictures named as other files name them: relative to the file's
    // folder with either separator, gone from where they were saved, and
    // a device, which refuses the file.
    TandrelFuzz::EditorScope scope;
    scope.ReadSeedGarment(false);
    const auto count = static_cast<std::int32_t>(scope.Editor().GetPatternList().Size());
    const QString named[] = {QStringLiteral("../scratch/pictures/seed.png"),
        QStringLiteral("..\\scratch\\pictures\\seed.png"), QStringLiteral("/gone/seed.png")};
    const std::pair<const char*, std::vector<QString>> files[]
        = {{"named-by-paths.tco", {std::begin(named), std::end(named)}}, {"names-a-device.tco", {"/dev/zero"}}};
    for (const auto& [name, paths] : files) {
        FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!file)
            continue;
        Tandrel::WriteTextileCoordinationHeader(file, {Tandrel::TEXTILE_COORDINATION_VERSION, count});
        for (std::int32_t i = 0; i < count; ++i) {
            Tandrel::TextileCoordinationRecord record;
            record.hasTexture = true;
            record.imagePath = paths[static_cast<std::size_t>(i) % paths.size()];
            Tandrel::WriteTextileCoordinationRecord(file, record);
        }
        std::fclose(file);
        seeds.Add(name, TandrelFuzz::FileBytes(path));
    }
}

} // namespace

TANDREL_FUZZ_TARGET(tco_file, Run, Seeds)
