// The pictures a COLLADA document names in its own text: what the reader
// takes of each <image>'s reference before the library parses the
// document, where that reference finds its file, and a copy of the text
// that names chosen pictures otherwise (a document packed beside pictures
// stored under other names).
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

namespace Tandrel {

// One <image>'s reference as the document has it (trimmed), and where the
// content of its <init_from> lies, in characters of the decoded text.
struct ColladaImageReference {
    QString reference;
    qint64 begin = 0;
    qint64 end = 0;
};

// The library's parser does not come back from some inputs that are not
// well-formed XML, so such a file never reaches it; and the library keeps
// nothing of a reference that is no URI (one with backslashes, as Windows
// tools write them) and reads a drive path with forward slashes as a
// scheme. Images by id, the first image of an id winning.
struct ColladaDocumentText {
    bool wellFormed = true;
    QHash<QString, ColladaImageReference> images;
};

// The document at path read as XML; a file that cannot be opened reads as
// well-formed and empty (the library refuses it).
ColladaDocumentText ReadColladaDocumentText(const QString& path);

// A picture reference decoded once and read as a path with backslashes
// taken as separators; a relative one is resolved against the document's
// folder, and a drive path ("C:/" or "C:\") is kept as written (its name is
// looked up beside the document). A file URI whose host is empty or
// "localhost" names a path of this machine; what follows any other
// "file://" is read as a path, as tools put it before relative and drive
// paths. Empty for none or a scheme other than "file".
QString ColladaReferencePath(QString reference, const QString& folder);
// The file the reference opens, as the reader opens it: where the reference
// says, else by its name beside the document (folder) or among the
// program's textures; empty when found nowhere.
QString ColladaPictureFile(const QString& reference, const QString& folder);

// The text of the document at path in which each image whose picture file
// member gives a name for (empty: none) names that file by that name beside
// the document, wherever it named it before, unless its reference already
// names a file of that name; everything else as it was, byte for byte (a
// document that is not well-formed XML names nothing). False when the
// document cannot be read or is in an encoding that cannot be written
// again.
bool ColladaTextNamingPictures(
    const QString& path, const std::function<QString(const QString& picture)>& member, QByteArray& text);

} // namespace Tandrel
