/*
 * Fills the scope's editor by reading back the seed garment's records, and aborts the process if
 * they do not read.
 */
#include "ReadScope.h"

#include "FuzzTarget.h"
#include "SeedGarment.h"

#include <cstdlib>

namespace TandrelFuzz {

bool EditorScope::ReadSeedGarment(bool withPairs)
{
    const SeedRecords& records = Records();
    // Both lists share one stream: the pair reader starts where the pattern reader stopped, so the
    // patterns must come first.
    std::string bytes = records.patternList;
    if (withPairs)
        bytes += records.seamPairList;
    FILE* file = OpenBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    bool ok = m_Editor.GetPatternList().Read(file, SeedRecords::Version, &m_Editor, "/garments/a.pac", 0, 0);
    if (ok && withPairs)
        ok = m_Editor.GetSeamLinePairList().Read(file, SeedRecords::Version, &m_Editor, 0, 0);
    std::fclose(file);
    if (!ok) {
        std::fprintf(stderr, "tandrel-fuzz: the seed garment does not read back\n");
        std::abort();
    }
    return ok;
}

} // namespace TandrelFuzz
