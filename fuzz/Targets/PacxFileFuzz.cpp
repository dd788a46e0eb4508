// The XML garment document (".pacx", PacxFile::Read), its records handed to
// the builders as the garment loader hands them (PatternList::BuildFromPacX
// at the document's version). The input is the file; the patterns are
// released. Seeds: the program's PacxFile::Write of the seed garment's
// patterns and the document of seeds/pacx_file/ (another producer's).
#include "FuzzTarget.h"
#include "ReadScope.h"

#include "Files/Pacx/PacxFile.h"
#include "PatternEditor/Patterns/PatternList.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("garment.pacx"));
    TandrelFuzz::EditorScope scope;
    Tandrel::PatternEditor& editor = scope.Editor();
    Tandrel::PacxFile document(&editor, false);
    if (document.Read(path))
        editor.GetPatternList().BuildFromPacX(document.patterns, &editor, document.version);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    TandrelFuzz::EditorScope scope;
    if (!scope.ReadSeedGarment(false))
        return;
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("seed.pacx");
    std::vector<std::int32_t> gids;
    if (Tandrel::PacxFile(&scope.Editor(), false).Write(path, gids))
        seeds.Add("seed-garment.pacx", TandrelFuzz::FileBytes(path));
}

} // namespace

TANDREL_FUZZ_TARGET(pacx_file, Run, Seeds)
