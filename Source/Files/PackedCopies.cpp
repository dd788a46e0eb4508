#include "Files/PackedCopies.h"

#include "Common/StringIO.h"
#include "Files/Mesh/ObjText.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>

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

} // namespace Tandrel
