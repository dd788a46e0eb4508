// Copies of files packed into an archive under member names, for files
// whose bytes name other members by file name: an OBJ its MTL file. A copy
// names each such member by the name it is stored under; it is written
// where the caller says (the save's working folder) and dated as the file
// it copies.
#pragma once

#include <QString>

namespace Tandrel {

// What packs the OBJ file: obj itself when its "mtllib" lines need no other
// name or it cannot be read (the archive says so), else a copy at copy
// whose "mtllib" lines that name the material file (by its bare name, with
// or without folders) name member instead, the rest as it was, line ends
// and all; empty when the copy cannot be written.
QString ObjNamingMaterial(const QString& obj, const QString& material, const QString& member, const QString& copy);

} // namespace Tandrel
