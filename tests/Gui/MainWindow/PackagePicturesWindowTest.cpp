// The pictures of garment packages on the program as it starts: a piece
// given a picture by dropping it on the pattern window, saved through File
// › Save As › Garment; two packages with different pictures of one file
// name merged by File › Add Garment, saved and opened again, each piece
// shows its own picture; a package whose pictures have names of their own
// keeps them; pictures named as the package's own members or with a
// backslash reopen as saved; a large TIFF and 32-bit BMPs without alpha are
// drawn in their colours and reopen so.
#include "MainWindow/StartedFiles.h"

#include "Dialogs/Files/DialogPacFileSave.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include "Ingredient/Content/TestPictures.h"
#include "Support/Screenshots.h"

#include <QButtonGroup>
#include <QColor>
#include <QGraphicsSceneDragDropEvent>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

using TandrelTest::StartedFiles;

namespace {

// Pixels of the view between a picked point and the nearest line that the
// drop's pick would take instead of the inside.
constexpr int kClearOfLines = 8;
constexpr int kScanStep = 4;

// Two pictures dropped on the first two pieces and the names a package
// stores them under.
struct NamedPair {
    const char* pictures[2];
    const char* stored[2];
};

class PackagePictures : public StartedFiles {
protected:
    // A PNG picture of one colour at the path, whatever its name, its
    // folder made.
    QString WritePicture(const QString& name, const QColor& colour)
    {
        const QString path = InFolder(name);
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(colour);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()) && picture.save(path, "PNG")) << path.toStdString();
        return path;
    }
    View2D& PatternView() { return *Window().GetView2DWidget()->GetScene(); }
    // A pixel of the pattern window inside the pattern and clear of its
    // lines, found by trying the window's pixels.
    std::optional<QPointF> PixelInside(const Tandrel::Pattern& pattern)
    {
        View2D& view = PatternView();
        const mat3 toPattern = pattern.GetInverseWorldMatrix();
        const auto inside = [&](int x, int y) {
            return pattern.ContainsPoint(
                Tandrel::LineGeometry::Transform(toPattern, view.ToPatternSpace(QPointF(x, y))));
        };
        for (int y = kClearOfLines; y < view.GetViewHeight() - kClearOfLines; y += kScanStep) {
            for (int x = kClearOfLines; x < view.GetViewWidth() - kClearOfLines; x += kScanStep) {
                if (inside(x, y) && inside(x - kClearOfLines, y) && inside(x + kClearOfLines, y)
                    && inside(x, y - kClearOfLines) && inside(x, y + kClearOfLines))
                    return QPointF(x, y);
            }
        }
        return std::nullopt;
    }
    // The picture file dropped on the pattern in the pattern window, as a
    // person drags it there from a file manager.
    void DropOn(const Tandrel::Pattern& pattern, const QString& picture)
    {
        const std::optional<QPointF> at = PixelInside(pattern);
        ASSERT_TRUE(at.has_value()) << "no pixel of the pattern window shows the inside of "
                                    << pattern.GetName().toStdString();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(picture)});
        QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
        drop.setMimeData(&data);
        drop.setScenePos(*at);
        drop.setProposedAction(Qt::CopyAction);
        drop.setAccepted(false);
        QApplication::sendEvent(&PatternView(), &drop);
        ASSERT_TRUE(drop.isAccepted());
        const Tandrel::Texture* texture = pattern.GetTexture();
        ASSERT_TRUE(texture != nullptr && texture->GetImagePath() == picture) << pattern.GetName().toStdString();
    }
    // File › Save As › Garment, the zipped form chosen.
    void SavePackage(const QString& path)
    {
        m_Dialogs.Act("DialogPacFileSave", [](QDialog& dialog) {
            static_cast<DialogPacFileSave&>(dialog).m_ButtonGroup->button(2)->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        });
        PickFile(path);
        Window().action_FileSaveCloth->trigger();
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    // File › Open › Garment, or File › Open › Add Garment to merge.
    void OpenPackage(const QString& path, bool merge)
    {
        PickFile(path);
        (merge ? Window().action_FileMergeCloth : Window().action_FileLoadCloth)->trigger();
    }
    // The colour of the picture each pattern shows, in pattern order;
    // invalid for a pattern without one.
    std::vector<QColor> ShownColours()
    {
        std::vector<QColor> colours;
        for (const Tandrel::Pattern* pattern : Editor().GetPatternList()) {
            const Tandrel::Texture* texture = pattern->GetTexture();
            const Tandrel::Image* image = texture != nullptr ? texture->GetImage() : nullptr;
            const QImage shown = image != nullptr && image->IsLoaded() ? QImage(image->GetPath()) : QImage();
            colours.push_back(shown.isNull() ? QColor() : shown.pixelColor(0, 0));
        }
        return colours;
    }
    // The file names of the pictures the garment's patterns and their
    // prints show.
    QSet<QString> PictureNames()
    {
        QSet<QString> names;
        const auto add = [&names](const Tandrel::Texture* texture) {
            if (texture != nullptr && !texture->GetImagePath().isEmpty())
                names.insert(QFileInfo(texture->GetImagePath()).fileName());
        };
        for (const Tandrel::Pattern* pattern : Editor().GetPatternList()) {
            add(pattern->GetTexture());
            for (const Tandrel::PrintTexture* print : pattern->GetPrintTextures())
                add(print->GetTexture());
        }
        return names;
    }
    // The colour the pattern window draws inside the pattern, at the
    // pixel PixelInside finds.
    QColor DrawnColour(const Tandrel::Pattern& pattern, const QString& screenshot)
    {
        const std::optional<QPointF> at = PixelInside(pattern);
        EXPECT_TRUE(at.has_value()) << pattern.GetName().toStdString();
        const QImage frame = Window().GetView2DWidget()->grabFramebuffer();
        TandrelTest::SaveScreenshot(frame, screenshot);
        return at.has_value() ? frame.pixelColor(at->toPoint()) : QColor();
    }
    static QSet<QString> AsSet(const QStringList& names) { return QSet<QString>(names.begin(), names.end()); }
    // The pair's pictures, of colours of the round's, dropped on the first
    // two pieces and saved by File › Save As › Garment and › Project in a
    // folder of the round's: the package stores them under the pair's
    // names, and opened again from the package and from the project each
    // piece shows its own picture.
    void ExpectStoredAndReopenedOnTheirPieces(const NamedPair& pair, int round);
    // File › Save As › Garment as "coat__.zpac" and › Project as
    // "coat.ZPrj" in the folder (of InFolder), without a message; the
    // package and the project.
    std::pair<QString, QString> SaveAsPackageAndProject(const QString& folder)
    {
        const QString package = InFolder(folder + QStringLiteral("coat__.zpac"));
        const QString project = InFolder(folder + QStringLiteral("coat.ZPrj"));
        m_Dialogs.Clear();
        SavePackage(package);
        SaveProject(project);
        EXPECT_TRUE(QFileInfo::exists(project));
        EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        return {package, project};
    }
    // The package and then the project opened after File › New, each
    // without a message and with the count of pieces; then check with the
    // file opened.
    void ReopenEach(
        const std::pair<QString, QString>& saved, std::size_t count, const std::function<void(const QString&)>& check)
    {
        Tandrel::PatternList& patterns = Editor().GetPatternList();
        for (const QString& path : {saved.first, saved.second}) {
            SCOPED_TRACE(path.toStdString());
            Window().action_NewFile->trigger();
            ASSERT_TRUE(patterns.IsEmpty());
            m_Dialogs.Clear();
            if (path == saved.first)
                OpenPackage(path, false);
            else
                OpenProject(path);
            EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
            ASSERT_EQ(patterns.Size(), count);
            ASSERT_NO_FATAL_FAILURE(check(path));
        }
    }
    // The same for each pair in a round of its own.
    void ExpectEachPairStoredAndReopenedOnTheirPieces(std::span<const NamedPair> pairs)
    {
        int round = 0;
        for (const NamedPair& pair : pairs) {
            SCOPED_TRACE(pair.pictures[0]);
            ASSERT_NO_FATAL_FAILURE(ExpectStoredAndReopenedOnTheirPieces(pair, ++round));
        }
    }
};

} // namespace

TEST_F(PackagePictures, TwoPackagesWithDifferentPicturesOfOneNameMergedSavedAndReopenedShowEachItsOwn)
{
    const QColor red(200, 30, 30);
    const QColor blue(30, 60, 200);
    const QString redLook = WritePicture(QStringLiteral("a/look.png"), red);
    const QString blueLook = WritePicture(QStringLiteral("b/look.png"), blue);
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    ASSERT_FALSE(patterns.IsEmpty());
    const std::size_t count = patterns.Size();
    Tandrel::Pattern& piece = *patterns[0];

    // One picture of each name: the package stores each under its own name.
    DropOn(piece, redLook);
    const QString first = InFolder(QStringLiteral("first.zpac"));
    SavePackage(first);
    const QSet<QString> firstPictures = PictureNames();
    ASSERT_TRUE(firstPictures.contains(QStringLiteral("look.png")));
    const QSet<QString> firstOwn {QStringLiteral("first.tmp"), QStringLiteral("first.pos")};
    EXPECT_EQ(AsSet(Names(Unpacked(first))), firstPictures + firstOwn);
    EXPECT_EQ(Names(Unpacked(first)).size(), firstPictures.size() + 2);
    DropOn(piece, blueLook);
    const QString second = InFolder(QStringLiteral("second.zpac"));
    SavePackage(second);

    Window().action_NewFile->trigger();
    ASSERT_TRUE(patterns.IsEmpty());
    OpenPackage(first, false);
    ASSERT_EQ(patterns.Size(), count);
    OpenPackage(second, true);
    ASSERT_EQ(patterns.Size(), 2 * count);
    const std::vector<QColor> merged = ShownColours();
    ASSERT_EQ(merged[0], red);
    ASSERT_EQ(merged[count], blue);
    const QString both = InFolder(QStringLiteral("both.zpac"));
    m_Dialogs.Clear();
    SavePackage(both);
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    // Each picture once: the two of one name apart, a picture both
    // packages held (the same bytes) one member.
    const QStringList members = Names(Unpacked(both));
    const QSet<QString> bothOwn {QStringLiteral("both.tmp"), QStringLiteral("both.pos"), QStringLiteral("look-2.png")};
    EXPECT_EQ(AsSet(members), firstPictures + bothOwn) << members.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(members.size(), AsSet(members).size()) << members.join(QLatin1Char(' ')).toStdString();

    Window().action_NewFile->trigger();
    ASSERT_TRUE(patterns.IsEmpty());
    m_Dialogs.Clear();
    OpenPackage(both, false);
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    ASSERT_EQ(patterns.Size(), 2 * count);
    EXPECT_EQ(ShownColours(), merged);
}

void PackagePictures::ExpectStoredAndReopenedOnTheirPieces(const NamedPair& pair, int round)
{
    const QColor colours[2] = {QColor(200, 30, 30), QColor(30, 60, 200)};
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    ASSERT_GE(patterns.Size(), 2u);
    const std::size_t count = patterns.Size();
    const QString folder = QStringLiteral("round-%1/").arg(round);
    for (std::size_t piece = 0; piece < 2; ++piece)
        DropOn(*patterns[piece],
            WritePicture(folder + QString::fromUtf8(pair.pictures[piece]), colours[piece].lighter(100 + 20 * round)));
    const std::vector<QColor> dropped = ShownColours();
    const auto saved = SaveAsPackageAndProject(folder);
    // The garment and the pose once each, the two pictures under the names
    // given, the skirt's other pictures as they are named.
    QSet<QString> stored = PictureNames();
    for (std::size_t piece = 0; piece < 2; ++piece) {
        stored.remove(QString::fromUtf8(pair.pictures[piece]));
        stored.insert(QString::fromUtf8(pair.stored[piece]));
    }
    stored += QSet<QString> {QStringLiteral("coat__.tmp"), QStringLiteral("coat__.pos")};
    const QStringList members = Names(Unpacked(saved.first));
    EXPECT_EQ(AsSet(members), stored) << members.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(members.size(), stored.size()) << members.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(members.filter(
                  QRegularExpression(QStringLiteral("\\.(tmp|pos)$"), QRegularExpression::CaseInsensitiveOption)),
        (QStringList {QStringLiteral("coat__.tmp"), QStringLiteral("coat__.pos")}));
    ReopenEach(saved, count, [&](const QString&) { EXPECT_EQ(ShownColours(), dropped); });
}

// Pictures named as the package's reader knows its own members (the
// garment, stored as ".pac" and unpacked as ".tmp", and the pose), after
// another name or after the garment's own stem, saved by File › Save As ›
// Garment and › Project: each is stored under a name of its own, and
// opened again from the package and from the project each piece shows its
// own picture.
TEST_F(PackagePictures, PicturesNamedLikeThePackagesOwnMembersReopenEachOnItsPiece)
{
    // The package "coat__.zpac" and the project "coat.ZPrj", whose package
    // is named so too, store the garment as "coat__.pac".
    const NamedPair rounds[] = {
        {{"look.tmp", "coat__.tmp"}, {"look-tmp", "coat__-tmp"}},
        {{"look.pac", "coat__.pac"}, {"look-pac", "coat__-pac"}},
        {{"look.POS", "coat__.pos"}, {"look-POS", "coat__-pos"}},
    };
    ExpectEachPairStoredAndReopenedOnTheirPieces(rounds);
}

// Pictures whose names hold a backslash, which unpacking takes for the end
// of a folder: "a\b.png" beside "b.png", and "a\.." and "a\", after which
// no name is left. Each is stored with "_" in its place, under a name no
// other member has (the first by path keeps the name), and reopens on its
// piece.
TEST_F(PackagePictures, PicturesNamedWithABackslashReopenEachOnItsPiece)
{
    const NamedPair rounds[] = {
        {{"a\\b.png", "b.png"}, {"a_b.png", "b.png"}},
        {{"a\\..", "a\\"}, {"a_..", "a_"}},
        {{"a_b.png", "a\\b.png"}, {"a_b-2.png", "a_b.png"}},
    };
    ExpectEachPairStoredAndReopenedOnTheirPieces(rounds);
}

// A TIFF of 1024 x 1024 pixels whose directory follows its pixels past the
// first MiB, as libtiff writes it, and 32-bit BMPs as most programs write
// them (BI_RGB, no alpha), their fourth bytes 0 and 255, dropped on the
// pieces: the pattern window draws each in its colour, no piece counts as
// transparent, and saved by File › Save As › Garment and › Project and
// opened again, each piece shows its own picture so.
TEST_F(PackagePictures, ALargeTiffAndBmpsWithoutAlphaAreDrawnInTheirColoursAndReopenAsTheirOwn)
{
    enum class Kind { Tiff, BmpPadding0, BmpPadding255 };
    struct Dropped {
        const char* name;
        Kind kind;
        RGBQUAD colour; // blue, green, red
    };
    const Dropped rounds[][2] = {
        {{"large.tif", Kind::Tiff, {60, 170, 40, 0}}, {"padding-0.bmp", Kind::BmpPadding0, {20, 120, 230, 0}}},
        {{"padding-255.bmp", Kind::BmpPadding255, {200, 60, 90, 0}}, {"large.tif", Kind::Tiff, {40, 40, 200, 0}}},
    };
    constexpr int kTiffSide = 1024;
    constexpr quint32 kMebibyte = 1 << 20;
    constexpr int kBmpSide = 8;
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    ASSERT_GE(patterns.Size(), 2u);
    const std::size_t count = patterns.Size();
    int round = 0;
    for (const auto& pictures : rounds) {
        SCOPED_TRACE(pictures[0].name);
        const QString folder = QStringLiteral("round-%1/").arg(++round);
        ASSERT_TRUE(QDir().mkpath(InFolder(folder)));
        for (std::size_t piece = 0; piece < 2; ++piece) {
            const Dropped& p = pictures[piece];
            const QString path = InFolder(folder + QLatin1String(p.name));
            if (p.kind == Kind::Tiff) {
                ASSERT_TRUE(TandrelTest::WriteTwoColourTiff(path, kTiffSide, kTiffSide, p.colour, p.colour));
                ASSERT_GT(TandrelTest::TiffDirectoryOffset(path), kMebibyte);
            } else {
                const BYTE padding = p.kind == Kind::BmpPadding0 ? 0 : 255;
                ASSERT_TRUE(TandrelTest::WriteTwoColourBmp32(path, kBmpSide, kBmpSide, p.colour, p.colour, padding));
            }
            DropOn(*patterns[piece], path);
        }
        const auto expectDrawn = [&](const QString& when) {
            for (std::size_t piece = 0; piece < 2; ++piece) {
                const Dropped& p = pictures[piece];
                SCOPED_TRACE(p.name);
                const Tandrel::Pattern& pattern = *patterns[piece];
                const Tandrel::Texture* texture = pattern.GetTexture();
                ASSERT_TRUE(texture != nullptr && texture->GetImage() != nullptr && texture->GetImage()->IsLoaded());
                EXPECT_EQ(QFileInfo(texture->GetImagePath()).fileName(), QLatin1String(p.name));
                EXPECT_FALSE(texture->GetImage()->HasAlpha());
                ASSERT_NE(pattern.GetMatMesh(), nullptr);
                EXPECT_FALSE(pattern.GetMatMesh()->GetMaterial()->IsTransparent());
                const QString screenshot = QStringLiteral("package-pictures-%1-%2-%3").arg(round).arg(when).arg(piece);
                EXPECT_EQ(
                    DrawnColour(pattern, screenshot), QColor(p.colour.rgbRed, p.colour.rgbGreen, p.colour.rgbBlue));
            }
        };
        ASSERT_NO_FATAL_FAILURE(expectDrawn(QStringLiteral("dropped")));
        ReopenEach(SaveAsPackageAndProject(folder), count,
            [&](const QString& saved) { expectDrawn(QFileInfo(saved).suffix()); });
    }
}
