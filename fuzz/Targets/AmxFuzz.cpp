// The partner XML pattern document (".amx", AmxReader::Load), then its
// pieces made patterns (PatternList::ImportAmxParts). The input is the
// file; the patterns are released. Seeds: the document of seeds/amx/.
#include "FuzzTarget.h"
#include "ReadScope.h"

#include "Files/Amx/AmxReader.h"
#include "PatternEditor/Patterns/PatternList.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("pattern.amx"));
    TandrelFuzz::EditorScope scope;
    Tandrel::PatternEditor& editor = scope.Editor();
    Tandrel::AmxReader reader;
    if (!reader.Load(path))
        return;
    std::vector<const Tandrel::AmxPart*> parts;
    for (const Tandrel::AmxPart& part : reader.parts)
        parts.push_back(&part);
    Tandrel::PatternList& patterns = editor.GetPatternList();
    patterns.ImportAmxParts(&editor, parts, patterns.Size());
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    static_cast<void>(seeds);
}

} // namespace

TANDREL_FUZZ_TARGET(amx, Run, Seeds)
