// The MTL material libraries an OBJ file names: each "newmtl" becomes an
// MtlMaterial holding a Material with the library's colours, shininess and
// alpha and the paths of its ambient, diffuse, specular and alpha maps as
// the library writes them (FindMap finds their files). The loader owns its
// records; the scene builds its own materials from them
// (Library::CreateMaterialFromMtl).
#pragma once

#include "Ingredient/Content/Material.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tandrel {

class MtlMaterial {
public:
    MtlMaterial() = default;
    MtlMaterial(const MtlMaterial&) = default;
    MtlMaterial& operator=(const MtlMaterial&) = default;
    virtual ~MtlMaterial() = default;

    QString m_Name;
    // Its element name is m_Name; the defaults of a new Material elsewhere.
    Material m_Material;
    QString m_AmbientMapPath;
    QString m_DiffuseMapPath;
    QString m_SpecularMapPath;
    QString m_AlphaMapPath;
    // The library's folder, ending in "/": the maps are looked for there.
    QString m_Folder;

    // The picture file of one of the map paths: where the library says (a
    // relative path against its folder), else by its name beside the
    // library or among the program's textures; empty when found nowhere.
    QString FindMap(const QString& mapPath) const;
};

// Where a map statement of a material names its picture: the offset in
// the library's bytes at which the statement's path begins (its leading
// blanks not skipped yet), the path as read, and the material's place in
// Materials().
struct MtlMapStatement {
    long offset = 0;
    QString path;
    size_t material = 0;
};

class MtlLoader {
public:
    enum Keyword {
        KeywordComment = 0,
        KeywordIllumination = 1,
        KeywordAmbient = 2,
        KeywordDiffuse = 3,
        KeywordSpecular = 4,
        KeywordShininess = 5,
        KeywordRefraction = 6,
        KeywordNewMaterial = 7,
        KeywordAmbientMap = 8,
        KeywordDiffuseMap = 9,
        KeywordSpecularMap = 10,
        KeywordAlphaMap = 11,
        KeywordDissolve = 12,
        KeywordTransparency = 13,
        KeywordTransmission = 14,
        KeywordUnknown = 15,
    };

    MtlLoader() = default;
    MtlLoader(const MtlLoader&) = delete;
    MtlLoader& operator=(const MtlLoader&) = delete;
    MtlLoader(MtlLoader&&) = default;
    MtlLoader& operator=(MtlLoader&&) = default;
    virtual ~MtlLoader() = default;

    // Reads one library and appends its materials. The loaded flag tells
    // whether this library was read to its end: a colour or number that does
    // not read (or is not finite) ends the read there, keeping the
    // materials appended so far. Only regular files are read.
    void Load(const QString& path);
    // The next statement's keyword (the table above); the characters read
    // to tell it are not put back, line ends apart.
    static int ReadKeyword(FILE* file);

    bool IsLoaded() const { return m_Loaded; }
    const std::vector<MtlMaterial>& Materials() const { return m_Materials; }
    std::vector<MtlMaterial>& Materials() { return m_Materials; }
    // The map statements read, in file order, of the last library loaded.
    const std::vector<MtlMapStatement>& MapStatements() const { return m_MapStatements; }

private:
    // False when the statement's numbers did not read.
    bool ReadStatement(FILE* file, int keyword, const QString& folder);

    bool m_Loaded = false;
    std::vector<MtlMaterial> m_Materials;
    std::vector<MtlMapStatement> m_MapStatements;
};

} // namespace Tandrel
