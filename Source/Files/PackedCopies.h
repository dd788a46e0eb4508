// Copies of files packed into an archive under member names, for files
// whose bytes name other members by file name: an OBJ its MTL file, an MTL
// file and a COLLADA document their pictures. A copy names each such
// member by the name it is stored under; it is written where the caller
// says (the save's working folder) and dated as the file it copies.
#pragma once

#include <QString>

#include <functional>

namespace Tandrel {

// What packs the OBJ file: obj itself when its "mtllib" lines need no other
// name or it cannot be read (the archive says so), else a copy at copy
// whose "mtllib" lines that name the material file (by its bare name, with
// or without folders) name member instead, the rest as it was, line ends
// and all; empty when the copy cannot be written.
QString ObjNamingMaterial(const QString& obj, const QString& material, const QString& member, const QString& copy);

// What packs the MTL file: material itself when it names every map's
// picture as member gives it (empty: none) or cannot be read, else a copy
// at copy whose map statements that name another name give that one, the
// rest as it was; empty when the copy cannot be written.
QString MtlNamingMaps(
    const QString& material, const std::function<QString(const QString& picture)>& member, const QString& copy);

// What packs the COLLADA document: document itself when it names every
// picture as member gives it (ColladaTextNamingPictures) or cannot be read
// (the archive says so), else a copy at copy that does; empty when the
// copy cannot be made (an encoding that cannot be written again) or
// written.
QString ColladaNamingPictures(
    const QString& document, const std::function<QString(const QString& picture)>& member, const QString& copy);

} // namespace Tandrel
