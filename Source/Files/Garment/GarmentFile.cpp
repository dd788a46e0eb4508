/*
 * Handles what surrounds a garment's records: the version and header fields before them, a trial
 * read of the records themselves, and the names of package members. A load follows the file's
 * order: ReadVersion, then ReadHeaderFields, which chooses its fields by that version, then the
 * body. IsReadableBody reads the body into a scratch editor and rewinds, so the real load starts
 * from the same position.
 */
#include "Files/Garment/GarmentFile.h"

#include "Cloth/ClothController.h"
#include "Common/BinaryIO.h"
#include "Common/StringIO.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QFile>

#include <cctype>
#include <cstring>

namespace Tandrel {

QString ClothId;

namespace GarmentFile {

namespace {

// The header line is "Tandrel Pattern and Cloth File Format " and a few
// digits; anything longer is no header of ours.
constexpr int LineBufferSize = 128;

void SkipWhitespace(FILE* file)
{
    int c = 0;
    while ((c = std::fgetc(file)) != EOF && std::isspace(c))
        ;
    // The first character that is not white space goes back to the stream, so the next read begins
    // with it; at the end of the file there is nothing to put back.
    if (c != EOF)
        std::ungetc(c, file);
}

// Reads the file's patterns, pairs and cloth record into an editor of its
// own and gives everything back to the scene root afterwards.
class ScratchRead {
public:
    ScratchRead() = default;
    ScratchRead(const ScratchRead&) = delete;
    ScratchRead& operator=(const ScratchRead&) = delete;
    ~ScratchRead()
    {
        SeamLinePairList& pairs = m_Editor.GetSeamLinePairList();
        PatternList& patterns = m_Editor.GetPatternList();
        // The pointers are copied and both lists emptied before anything is released, so the
        // editor's lists never hold a released object. This also runs after a failed read and
        // gives back whatever had been added by then.
        std::vector<SeamLinePair*> readPairs(pairs.begin(), pairs.end());
        std::vector<Pattern*> readPatterns(patterns.begin(), patterns.end());
        pairs.Clear();
        patterns.Clear();
        for (SeamLinePair* pair : readPairs)
            g_Library.ReleaseSeamLinePair(pair);
        for (Pattern* pattern : readPatterns) {
            m_Editor.RemoveChild(pattern);
            g_Library.ReleasePattern(pattern);
        }
    }

    bool Read(FILE* file, std::uint32_t version, const QString& path)
    {
        const QByteArray garmentPath = QFile::encodeName(path);
        if (!m_Editor.GetPatternList().Read(file, version, &m_Editor, garmentPath.constData(), 0, 0)
            || !m_Editor.GetSeamLinePairList().Read(file, version, &m_Editor, 0, 0))
            return false;
        // Version 49 still has this line between the pairs and the cloth record; from version 50
        // on the record follows directly.
        if (version <= LastTextVersion && !SkipTextClothLine(file))
            return false;
        // Without patterns the loader reads no further.
        if (m_Editor.GetPatternList().IsEmpty())
            return true;
        return ClothController::IsReadableRecord(file, version, m_Editor.GetPatternList(),
            m_Editor.GetSeamLinePairList(), g_Library.GetSimulationProperties().GetSolverProperties());
    }

private:
    PatternEditor m_Editor;
};

} // namespace

bool ReadVersion(FILE* file, bool textForm, std::uint32_t& version)
{
    if (!textForm)
        return ReadUInt32(file, version);
    char line[LineBufferSize] = {};
    if (std::fgets(line, sizeof line, file) == nullptr)
        return false;
    const std::size_t prefix = std::strlen(TextHeader);
    if (std::strncmp(line, TextHeader, prefix) != 0)
        return false;
    std::uint32_t value = 0;
    const char* digit = line + prefix;
    if (!std::isdigit(static_cast<unsigned char>(*digit)))
        return false;
    // Capping at each digit keeps the value from overflowing however many digits follow. With
    // CurrentVersion 75, "999" runs 9, then 99 cut to 76, then 769 cut to 76, which is still newer
    // than 75.
    for (; std::isdigit(static_cast<unsigned char>(*digit)); ++digit) {
        value = value * 10 + static_cast<std::uint32_t>(*digit - '0');
        if (value > CurrentVersion + 1) // large enough to be refused as newer
            value = CurrentVersion + 1;
    }
    version = value;
    return true;
}

bool ReadHeaderFields(FILE* file, Header& header)
{
    // The defaults stand for fields an older file lacks: version 60 has neither, 62 only the cloth
    // id. From 63 on the save format comes first although it is the younger field, matching
    // WriteHeader.
    header.saveFormat = SaveFormatPlain;
    header.clothId.clear();
    if (header.version >= FirstSaveFormatVersion && !ReadInt32(file, header.saveFormat))
        return false;
    if (header.version >= FirstClothIdVersion && !ReadString(file, header.clothId))
        return false;
    return true;
}

bool WriteHeader(FILE* file, std::int32_t saveFormat, const QString& clothId)
{
    // The outcome of WriteString is taken from the stream's error flag, not from a return value.
    const bool ok = WriteUInt32(file, CurrentVersion) && WriteInt32(file, saveFormat);
    WriteString(file, clothId);
    return ok && !std::ferror(file);
}

bool SkipTextClothLine(FILE* file)
{
    SkipWhitespace(file);
    char line[LineBufferSize] = {};
    if (std::fgets(line, sizeof line, file) == nullptr)
        return false;
    // Only the beginning is compared, so the line end after the word does not matter.
    return std::strncmp(line, TextClothLine, std::strlen(TextClothLine)) == 0;
}

bool IsReadableBody(FILE* file, std::uint32_t version, const QString& path)
{
    const long start = std::ftell(file);
    bool ok = false;
    {
        // The inner scope releases the scratch records before the file is rewound.
        ScratchRead scratch;
        ok = scratch.Read(file, version, path);
    }
    std::clearerr(file);
    // The seek stands first so that the position is restored after a failed trial read too.
    return std::fseek(file, start, SEEK_SET) == 0 && ok;
}

QString FindPackageMember(const QStringList& members, const QString& suffix)
{
    QString found;
    for (const QString& member : members) {
        if (member.endsWith(suffix, Qt::CaseInsensitive))
            found = member;
    }
    return found;
}

QString PackagePictureName(const QString& name)
{
    for (const char* suffix : {".pac", PackageGarmentSuffix, PackagePoseSuffix}) {
        const QLatin1String own(suffix);
        // For "look.tmp" the left part is 8 - 4 = 4 characters, "look", and the right part is the
        // suffix without its dot, giving "look-tmp". Only the last suffix changes: "a.pac.tmp"
        // becomes "a.pac-tmp".
        if (name.endsWith(own, Qt::CaseInsensitive))
            return name.left(name.size() - own.size()) + QLatin1Char('-') + name.right(own.size() - 1);
    }
    return name;
}

} // namespace GarmentFile

} // namespace Tandrel
