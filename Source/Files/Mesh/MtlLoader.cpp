/*
 * Reads a material library statement by statement: Load peeks for the end of the file, ReadKeyword
 * consumes just enough characters to name the statement, and ReadStatement reads its values into
 * the material opened last. The reads share the position of one FILE, so each step has to leave it
 * where the next expects it, above all at line ends. Materials pile up across calls of Load, while
 * the loaded flag and the map statements start afresh.
 */
#include "Files/Mesh/MtlLoader.h"

#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Files/Mesh/ObjText.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace Tandrel {

namespace {

// GL_FRONT_AND_BACK: library colours apply to both faces.
constexpr int kBothFaces = 0x0408;

// The range from 'A' to '`' takes in the capitals and the six signs after 'Z'; blanks, line ends
// and digits are no start, so ReadKeyword steps over them.
bool IsKeywordStart(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= '`') || c == '#';
}

// Reads count numbers of the current line; false unless all read and are
// finite.
bool ReadFiniteNumbers(FILE* file, float* values, int count)
{
    if (ReadObjNumbers(file, values, count) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]))
            return false;
    }
    return true;
}

// Reads the rest of the word under the read position and puts back the
// blank or line end after it.
void SkipWord(FILE* file)
{
    int c = ReadObjChar(file);
    while (c != EOF && !IsObjSpace(c))
        c = ReadObjChar(file);
    if (c != EOF)
        std::ungetc(c, file);
}

// The second letter of a two-letter keyword: the code whose letter it is.
int SecondLetter(FILE* file, const char* letters, const int* codes, int count)
{
    const int c = ReadObjChar(file);
    for (int i = 0; i < count; ++i) {
        if (c == letters[i])
            return codes[i];
    }
    // A line end is put back because the unknown keyword makes ReadStatement skip to the end of
    // the line, which would otherwise be that of the next statement.
    if (IsObjLineEnd(c))
        std::ungetc(c, file);
    return MtlLoader::KeywordUnknown;
}

} // namespace

QString MtlMaterial::FindMap(const QString& mapPath) const
{
    return FindStoredFile(mapPath, m_Folder, NamedPictureFolders(m_Folder));
}

int MtlLoader::ReadKeyword(FILE* file)
{
    int c = ReadObjChar(file);
    while (c != EOF && !IsKeywordStart(c))
        c = ReadObjChar(file);
    switch (c) {
    case '#':
        return KeywordComment;
    case 'i':
        return MatchObjWord(file, "llum") ? KeywordIllumination : KeywordUnknown;
    case 'K': {
        static const int codes[] = {KeywordAmbient, KeywordDiffuse, KeywordSpecular};
        return SecondLetter(file, "ads", codes, 3);
    }
    case 'N': {
        static const int codes[] = {KeywordShininess, KeywordRefraction};
        return SecondLetter(file, "si", codes, 2);
    }
    case 'n':
        return MatchObjWord(file, "ewmtl") ? KeywordNewMaterial : KeywordUnknown;
    case 'm': {
        if (!MatchObjWord(file, "ap_"))
            return KeywordUnknown;
        // After "map_" comes 'd' for the alpha map, or 'K' and one more letter, as in "map_Kd".
        const int kind = ReadObjChar(file);
        if (kind == 'd')
            return KeywordAlphaMap;
        if (kind == 'K') {
            static const int codes[] = {KeywordAmbientMap, KeywordDiffuseMap, KeywordSpecularMap};
            return SecondLetter(file, "ads", codes, 3);
        }
        if (IsObjLineEnd(kind))
            std::ungetc(kind, file);
        return KeywordUnknown;
    }
    case 'd':
        return KeywordDissolve;
    case 'T': {
        static const int codes[] = {KeywordTransparency, KeywordTransmission};
        return SecondLetter(file, "rf", codes, 2);
    }
    default:
        return KeywordUnknown;
    }
}

void MtlLoader::Load(const QString& path)
{
    // A failed open leaves the flag false and the earlier materials in place.
    m_Loaded = false;
    m_MapStatements.clear();
    // A library names its file in outside text: anything but a regular file
    // (a device, a pipe) is never opened.
    if (!QFileInfo(path).isFile())
        return;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return;
    QString folder;
    GetDirectoryPath(path, folder);
    for (;;) {
        // ReadKeyword returns the unknown keyword at the end of the file too, so without this look
        // ahead the loop would not end.
        const int c = ReadObjChar(file);
        if (c == EOF)
            break;
        std::ungetc(c, file);
        if (!ReadStatement(file, ReadKeyword(file), folder)) {
            std::fclose(file);
            return;
        }
    }
    std::fclose(file);
    m_Loaded = true;
}

bool MtlLoader::ReadStatement(FILE* file, int keyword, const QString& folder)
{
    // With no material opened yet, the values of a statement are still read, to move the position
    // on, and then dropped.
    MtlMaterial* current = m_Materials.empty() ? nullptr : &m_Materials.back();
    char text[kObjBufferSize];
    float values[3] = {0.0f, 0.0f, 0.0f};
    switch (keyword) {
    case KeywordAmbient:
    case KeywordDiffuse:
    case KeywordSpecular: {
        if (!ReadFiniteNumbers(file, values, 3))
            return false;
        if (!current)
            return true;
        Material& material = current->m_Material;
        if (keyword == KeywordAmbient) {
            material.SetAmbientForFace(kBothFaces, vec4(values[0], values[1], values[2], 1.0f));
        } else if (keyword == KeywordDiffuse) {
            material.SetDiffuseForFace(kBothFaces, vec4(values[0], values[1], values[2], 1.0f));
        } else {
            material.SetSpecularForFace(kBothFaces, vec4(values[0], values[1], values[2], 1.0f));
        }
        return true;
    }
    case KeywordShininess:
        if (!ReadFiniteNumbers(file, values, 1))
            return false;
        if (current)
            current->m_Material.SetShininessForFace(kBothFaces, values[0], true);
        return true;
    case KeywordDissolve:
        // The keyword was told by its 'd' alone, so the rest of a longer word such as "dissolve"
        // must go before the number; after a bare "d" the blank is read and put back.
        SkipWord(file);
        if (!ReadFiniteNumbers(file, values, 1))
            return false;
        if (current)
            current->m_Material.SetAlpha(values[0]);
        return true;
    case KeywordTransparency:
        if (!ReadFiniteNumbers(file, values, 1))
            return false;
        // Gives way to an alpha set before it, whereas the dissolve case overwrites one.
        if (current && !current->m_Material.IsAlphaSet())
            current->m_Material.SetAlpha(values[0]);
        return true;
    case KeywordTransmission:
        if (!ReadFiniteNumbers(file, values, 3))
            return false;
        if (current && values[0] == 0.0f && values[1] == 0.0f && values[2] == 0.0f)
            current->m_Material.SetAlpha(0.0f);
        return true;
    case KeywordNewMaterial: {
        ReadObjLine(file, text);
        // Growing the vector may move its elements, so current is not used past this point; the
        // new record is reached through its own reference.
        m_Materials.emplace_back();
        MtlMaterial& added = m_Materials.back();
        added.m_Name = DecodeStoredText(text, static_cast<qsizetype>(std::strlen(text)));
        added.m_Material.SetName(added.m_Name);
        added.m_Folder = folder;
        return true;
    }
    case KeywordAmbientMap:
    case KeywordDiffuseMap:
    case KeywordSpecularMap:
    case KeywordAlphaMap: {
        // Taken before the line is read, since afterwards the position lies past the path.
        const long offset = std::ftell(file);
        ReadObjLine(file, text);
        if (!current)
            return true;
        const QString mapPath = DecodeStoredText(text, static_cast<qsizetype>(std::strlen(text)));
        // The material is kept as an index, which stays right when the vector grows.
        m_MapStatements.push_back({offset, mapPath, m_Materials.size() - 1});
        if (keyword == KeywordAmbientMap)
            current->m_AmbientMapPath = mapPath;
        else if (keyword == KeywordDiffuseMap)
            current->m_DiffuseMapPath = mapPath;
        else if (keyword == KeywordSpecularMap)
            current->m_SpecularMapPath = mapPath;
        else
            current->m_AlphaMapPath = mapPath;
        return true;
    }
    default:
        // Comments, illumination, refraction and unknown statements end here, unread.
        SkipLineEnd(file);
        return true;
    }
}

} // namespace Tandrel
