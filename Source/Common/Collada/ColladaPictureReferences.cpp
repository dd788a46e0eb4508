#include "Common/Collada/ColladaPictureReferences.h"

#include "Common/Logger.h"
#include "Common/Paths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace Tandrel {

namespace {

// Each "%" and two hex digits as the byte they name, the bytes read as
// UTF-8; a "%" not followed by two hex digits stays as it is. Escapes that
// give a NUL or bytes that are no UTF-8 name no file by them: the text then
// stays as written.
QString DecodePercents(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
            decoded.append(static_cast<char>(QByteArray(bytes.constData() + i + 1, 2).toInt(nullptr, 16)));
            i += 2;
        } else {
            decoded.append(bytes[i]);
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(decoded);
    return utf8.hasError() || decoded.contains('\0') ? text : name;
}

// The reader's pass over the text: each <image>'s first <init_from>, whose
// content is read through its end tag.
ColladaDocumentText ReadText(QIODevice& device)
{
    ColladaDocumentText document;
    QXmlStreamReader reader(&device);
    int depth = 0;
    int imageDepth = -1;
    QString imageId;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == imageDepth)
                imageDepth = -1;
            --depth;
        } else if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (reader.name() == QLatin1String("image")) {
                imageDepth = depth;
                imageId = reader.attributes().value(QLatin1String("id")).toString();
            } else if (depth == imageDepth + 1 && reader.name() == QLatin1String("init_from")) {
                ColladaImageReference image;
                image.begin = reader.characterOffset();
                image.reference = reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                image.end = reader.characterOffset();
                --depth;
                if (!imageId.isEmpty() && !document.images.contains(imageId))
                    document.images.insert(imageId, image);
            }
        }
    }
    document.wellFormed = !reader.hasError();
    return document;
}

// The encoding the XML reader reads the text in: its byte order mark's,
// else the one its declaration names, else UTF-8; none for one that cannot
// be converted here.
std::optional<QStringConverter::Encoding> TextEncoding(const QByteArray& bytes, bool& marked)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes);
    marked = encoding.has_value();
    if (marked)
        return encoding;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartDocument && !reader.isStartElement()) { }
    const QString declared = reader.documentEncoding().toString();
    return declared.isEmpty() ? QStringConverter::Utf8 : QStringConverter::encodingForName(declared.toLatin1());
}

} // namespace

ColladaDocumentText ReadColladaDocumentText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ColladaDocumentText();
    return ReadText(file);
}

QString ColladaReferencePath(QString reference, const QString& folder)
{
    reference.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Two letters at least: "C:" is a drive.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    if (const QRegularExpressionMatch match = scheme.match(reference); match.hasMatch()) {
        if (match.captured(1).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) {
            g_Logger.Print("Only images with a \"file\" scheme URI are supported in this version\n");
            return QString();
        }
        reference.remove(0, match.capturedLength());
        // "file:///x" and "file://localhost/x" name /x.
        static const QRegularExpression localHost(
            QStringLiteral("^//(localhost)?(?=/|$)"), QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch host = localHost.match(reference); host.hasMatch())
            reference.remove(0, host.capturedLength());
        else if (reference.startsWith(QLatin1String("//")))
            reference.remove(0, 2);
    }
    reference = DecodePercents(reference);
    if (reference.isEmpty()) {
        g_Logger.Print("Could not locate image for texture\n");
        return QString();
    }
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    return QDir::cleanPath(drive.match(reference).hasMatch() ? reference : QDir(folder).filePath(reference));
}

QString ColladaPictureFile(const QString& reference, const QString& folder)
{
    const QString stored = ColladaReferencePath(reference, folder);
    return stored.isEmpty() ? QString() : FindStoredFile(stored, folder, NamedPictureFolders(folder));
}

bool ColladaTextNamingPictures(
    const QString& path, const std::function<QString(const QString& picture)>& member, QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const ColladaDocumentText document = ReadText(buffer);
    // A document the reader refuses names no picture.
    if (!document.wellFormed) {
        text = bytes;
        return true;
    }
    QString folder;
    GetDirectoryPath(path, folder);
    // The content to name anew and its name, from the last in the text, so
    // that each replacement leaves the places before it as they were.
    std::vector<std::pair<const ColladaImageReference*, QString>> renamed;
    for (const ColladaImageReference& image : document.images) {
        const QString picture = ColladaPictureFile(image.reference, folder);
        const QString name = picture.isEmpty() ? QString() : member(picture);
        if (!name.isEmpty() && QFileInfo(ColladaReferencePath(image.reference, folder)).fileName() != name)
            renamed.emplace_back(&image, name);
    }
    if (renamed.empty()) {
        text = bytes;
        return true;
    }
    std::sort(
        renamed.begin(), renamed.end(), [](const auto& a, const auto& b) { return a.first->begin > b.first->begin; });
    bool marked = false;
    const std::optional<QStringConverter::Encoding> encoding = TextEncoding(bytes, marked);
    if (!encoding)
        return false;
    QStringDecoder decoder(*encoding);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    for (const auto& [image, name] : renamed) {
        // The content ends where its end tag begins; a reference that is not
        // empty has both tags.
        if (image->end > decoded.size())
            return false;
        const qsizetype endTag = decoded.lastIndexOf(QLatin1String("</"), static_cast<qsizetype>(image->end) - 1);
        if (endTag < image->begin)
            return false;
        decoded.replace(image->begin, endTag - image->begin, QString::fromLatin1(QUrl::toPercentEncoding(name)));
    }
    QStringEncoder encoder(*encoding, marked ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    const QByteArray written = encoder.encode(decoded);
    if (encoder.hasError())
        return false;
    text = written;
    return true;
}

} // namespace Tandrel
