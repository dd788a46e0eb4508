// Writing the pattern editor's garment as a PacX document.
#include "Files/Pacx/PacxFile.h"

#include "Common/ErrorReport.h"
#include "Common/StringIO.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace Tandrel {

namespace {

constexpr float WRITTEN_VERSION = 1.2f;
constexpr int INDENT = 4;

} // namespace

// The old file stays in place until commit(); leaving without it discards what was written. On
// failure gids may already hold the ids that were passed to it.
bool PacxFile::Write(const QString& path, std::vector<std::int32_t>& gids)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(INDENT);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("Pacx"));
        writer.writeAttribute(QStringLiteral("Version"), XmlNumberText(WRITTEN_VERSION));
        // Without an editor the document has only its root and Version, and still counts as
        // written.
        if (patternEditor != nullptr)
            patternEditor->WriteXml(writer, gids);
        writer.writeEndElement();
        writer.writeEndDocument();
        // The error test comes first, so a document the writer could not finish never replaces the
        // old file.
        ok = !writer.hasError() && file.commit();
    }
    if (!ok)
        ShowMessage(QCoreApplication::translate("PacxFile", "Cannot write file %1:\n%2.").arg(path, file.errorString()));
    return ok;
}

} // namespace Tandrel
