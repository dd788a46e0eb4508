#include "Files/PackedCopies.h"

#include "Common/Collada/ColladaPictureReferences.h"
#include "Common/StringIO.h"
#include "Files/Mesh/MtlLoader.h"
#include "Files/Mesh/ObjText.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace Tandrel {

namespace {

constexpr char kMaterialLibrary[] = "mtllib";

// The line naming member in place of the material file when it is an
// "mtllib" line that names that file: the OBJ reader finds a library by
// its bare name beside the OBJ.
QByteArray LineNamingMember(const QByteArray& line, const QByteArray& material, const QByteArray& member)
{
    qsizetype at = 0;
    while (at < line.size() && IsObjBlank(line[at]))
        ++at;
    const qsizetype value = at + static_cast<qsizetype>(sizeof kMaterialLibrary) - 1;
    if (line.mid(at, value - at) != kMaterialLibrary || (value < line.size() && !IsObjBlank(line[value])))
        return line;
    const QByteArray stored = line.mid(value).trimmed();
    const qsizetype cut = std::max(stored.lastIndexOf('/'), stored.lastIndexOf('\\'));
    return stored.mid(cut + 1) == material ? line.left(value) + ' ' + member : line;
}

// The OBJ text with its material file named by member; the rest as it
// was, line ends and all.
QByteArray TextNamingMember(const QByteArray& obj, const QString& material, const QString& member)
{
    const QByteArray materialName = EncodeStoredText(material);
    const QByteArray memberName = EncodeStoredText(member);
    QByteArray text;
    text.reserve(obj.size() + memberName.size());
    for (qsizetype start = 0; start < obj.size();) {
        qsizetype end = start;
        while (end < obj.size() && !IsObjLineEnd(obj[end]))
            ++end;
        text += LineNamingMember(obj.mid(start, end - start), materialName, memberName);
        start = end;
        while (start < obj.size() && IsObjLineEnd(obj[start]))
            ++start;
        text += obj.mid(end, start - end);
    }
    return text;
}

// What packs file: file itself when it cannot be read (the archive says
// so) or name gives its bytes back as they are, else a copy at copy of the
// text name gives, dated as file; empty when name gives none or the copy
// cannot be written.
QString PackedCopy(const QString& file, const QString& copy,
    const std::function<bool(const QByteArray& bytes, QByteArray& text)>& name)
{
    QFile source(file);
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    if (source.error() != QFileDevice::NoError)
        return file;
    QByteArray text;
    if (!name(bytes, text))
        return QString();
    if (text == bytes)
        return file;
    QFile target(copy);
    if (!target.open(QIODevice::WriteOnly) || target.write(text) != text.size() || !target.flush())
        return QString();
    target.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime);
    return copy;
}

} // namespace

QString ObjNamingMaterial(const QString& obj, const QString& material, const QString& member, const QString& copy)
{
    return PackedCopy(obj, copy, [&](const QByteArray& bytes, QByteArray& text) {
        text = TextNamingMember(bytes, QFileInfo(material).fileName(), member);
        return true;
    });
}

QString MtlNamingMaps(
    const QString& material, const std::function<QString(const QString& picture)>& member, const QString& copy)
{
    return PackedCopy(material, copy, [&](const QByteArray& bytes, QByteArray& text) {
        MtlLoader library;
        library.Load(material);
        text = bytes;
        const std::vector<MtlMapStatement>& statements = library.MapStatements();
        // From the last, so that each replacement leaves the offsets before
        // it.
        for (auto statement = statements.rbegin(); statement != statements.rend(); ++statement) {
            const QString picture = library.Materials()[statement->material].FindMap(statement->path);
            const QString name = picture.isEmpty() ? QString() : member(picture);
            if (name.isEmpty() || QFileInfo(statement->path).fileName() == name || statement->offset < 0)
                continue;
            qsizetype begin = statement->offset;
            while (begin < text.size() && IsObjBlank(text[begin]))
                ++begin;
            const QByteArray path = EncodeStoredText(statement->path);
            qsizetype end = begin + path.size();
            while (end < text.size() && IsObjBlank(text[end]))
                ++end;
            // A path the reader cut short is not the whole of what its line
            // holds.
            if (text.mid(begin, path.size()) != path || (end < text.size() && !IsObjLineEnd(text[end])))
                continue;
            text.replace(begin, path.size(), EncodeStoredText(name));
        }
        return true;
    });
}

QString ColladaNamingPictures(
    const QString& document, const std::function<QString(const QString& picture)>& member, const QString& copy)
{
    return PackedCopy(document, copy,
        [&](const QByteArray&, QByteArray& text) { return ColladaTextNamingPictures(document, member, text); });
}

} // namespace Tandrel
