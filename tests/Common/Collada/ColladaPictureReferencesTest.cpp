// A COLLADA document's text naming its pictures by other names: the
// references that name the chosen pictures, whatever their form, and
// nothing else of the text, in the document's own encoding.
#include "Common/Collada/ColladaPictureReferences.h"

#include "Support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

TEST(ColladaPictureReferences, ChosenPicturesAreNamedAnewAndTheRestOfTheTextStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(
        QDir(folder.path()).mkpath(QStringLiteral("model")) && QDir(folder.path()).mkpath(QStringLiteral("pics")));
    for (const char* picture : {"pics/red.png", "pics/blue.png"})
        WriteFileBytes(folder.filePath(QLatin1String(picture)), "picture");
    const QString red = folder.filePath(QStringLiteral("pics/red.png"));
    struct Case {
        const char* what;
        // The document's bytes around its two references ("@1" names the
        // red picture, "@2" the blue one).
        QByteArray text;
        const char* redReference;
        // The red picture's member; the blue one has none.
        QString member;
        // The red reference written (null: the text stays as it is).
        const char* written;
    };
    const QByteArray utf8
        = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<COLLADA><!-- r\xC3\xA9sum\xC3\xA9 -->"
          "<library_images><image id=\"r\"><init_from>@1</init_from></image>"
          "<image id=\"b\"><init_from>@2</init_from></image></library_images></COLLADA>\n";
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<COLLADA><!-- r\xE9sum\xE9 -->"
                              "<library_images><image id=\"b\"><init_from> @2 </init_from></image>"
                              "<image id=\"r\"><init_from>@1</init_from ></image></library_images></COLLADA>";
    const Case cases[] = {
        {"a relative reference with backslashes", utf8, "..\\pics\\red.png", QStringLiteral("red-2.png"), "red-2.png"},
        {"a file URI in a Latin-1 document", latin1, "file:../pics/red.png", QStringLiteral("r\u00E9d 50%.png"),
            "r%C3%A9d%2050%25.png"},
        {"a reference in a CDATA section", utf8, "<![CDATA[../pics/red.png]]>", QStringLiteral("red-2.png"),
            "red-2.png"},
        {"a reference that names the member already", utf8, "../pics/red.png", QStringLiteral("red.png"), nullptr},
        {"no picture named anew", utf8, "../pics/red.png", QString(), nullptr},
    };
    const QString document = folder.filePath(QStringLiteral("model/look.dae"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text = c.text;
        text.replace("@2", "../pics/blue.png");
        WriteFileBytes(document, QByteArray(text).replace("@1", c.redReference).toStdString());
        const auto member = [&](const QString& picture) {
            return QFileInfo(picture).canonicalFilePath() == QFileInfo(red).canonicalFilePath() ? c.member : QString();
        };
        QByteArray named;
        ASSERT_TRUE(ColladaTextNamingPictures(document, member, named));
        EXPECT_EQ(named.toStdString(),
            QByteArray(text).replace("@1", c.written != nullptr ? c.written : c.redReference).toStdString());
        if (c.written == nullptr)
            continue;
        // Read as the reader reads it, the reference names the member beside
        // the document.
        WriteFileBytes(document, named.toStdString());
        const ColladaDocumentText read = ReadColladaDocumentText(document);
        ASSERT_TRUE(read.wellFormed);
        EXPECT_EQ(QFileInfo(ColladaReferencePath(read.images.value(QStringLiteral("r")).reference,
                                QFileInfo(document).path() + QLatin1Char('/')))
                      .fileName(),
            c.member);
    }

    // A document in an encoding that cannot be written again cannot name a
    // picture anew; one that needs no other name stays as it is.
    const std::string windows
        = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><COLLADA><library_images><image id=\"r\"><init_from>"
          "../pics/red.png</init_from></image></library_images></COLLADA>";
    WriteFileBytes(document, windows);
    QByteArray named;
    EXPECT_FALSE(ColladaTextNamingPictures(
        document, [](const QString&) { return QStringLiteral("red-2.png"); }, named));
    ASSERT_TRUE(ColladaTextNamingPictures(
        document, [](const QString&) { return QStringLiteral("red.png"); }, named));
    EXPECT_EQ(named.toStdString(), windows);
}
