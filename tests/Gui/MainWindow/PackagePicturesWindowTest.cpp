// The pictures of garment packages on the program as it starts: a piece
// given a picture by dropping it on the pattern window, saved through File
// › Save As › Garment; two packages with different pictures of one file
// name merged by File › Add Garment, saved and opened again, each piece
// shows its own picture; a package whose pictures have names of their own
// keeps them; pictures named as the package's own members reopen as saved.
#include "MainWindow/StartedFiles.h"

#include "Dialogs/Files/DialogPacFileSave.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <QButtonGroup>
#include <QColor>
#include <QGraphicsSceneDragDropEvent>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <optional>
#include <vector>

using TandrelTest::StartedFiles;

namespace {

// Pixels of the view between a picked point and the nearest line that the
// drop's pick would take instead of the inside.
constexpr int kClearOfLines = 8;
constexpr int kScanStep = 4;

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
    static QSet<QString> AsSet(const QStringList& names) { return QSet<QString>(names.begin(), names.end()); }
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

// Pictures named as the package's reader knows its own members (the
// garment, stored as ".pac" and unpacked as ".tmp", and the pose), after
// another name or after the garment's own stem, saved by File › Save As ›
// Garment and › Project: each is stored under a name of its own, and
// opened again from the package and from the project each piece shows its
// own picture.
TEST_F(PackagePictures, PicturesNamedLikeThePackagesOwnMembersReopenEachOnItsPiece)
{
    struct Round {
        const char* pictures[2];
        // The names the package stores them under.
        const char* stored[2];
    };
    // The package "coat__.zpac" and the project "coat.ZPrj", whose package
    // is named so too, store the garment as "coat__.pac".
    const Round rounds[] = {
        {{"look.tmp", "coat__.tmp"}, {"look-tmp", "coat__-tmp"}},
        {{"look.pac", "coat__.pac"}, {"look-pac", "coat__-pac"}},
        {{"look.POS", "coat__.pos"}, {"look-POS", "coat__-pos"}},
    };
    const QColor colours[2] = {QColor(200, 30, 30), QColor(30, 60, 200)};
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    ASSERT_GE(patterns.Size(), 2u);
    const std::size_t count = patterns.Size();
    int round = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.pictures[0]);
        const QString folder = QStringLiteral("round-%1/").arg(++round);
        for (std::size_t piece = 0; piece < 2; ++piece)
            DropOn(*patterns[piece],
                WritePicture(folder + QLatin1String(r.pictures[piece]), colours[piece].lighter(100 + 20 * round)));
        const std::vector<QColor> dropped = ShownColours();
        const QString package = InFolder(folder + QStringLiteral("coat__.zpac"));
        const QString project = InFolder(folder + QStringLiteral("coat.ZPrj"));
        m_Dialogs.Clear();
        SavePackage(package);
        SaveProject(project);
        ASSERT_TRUE(QFileInfo::exists(project));
        EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
        // The garment and the pose once each, the two pictures under their
        // own names, the skirt's other pictures as they are named.
        QSet<QString> stored = PictureNames();
        for (std::size_t piece = 0; piece < 2; ++piece) {
            stored.remove(QLatin1String(r.pictures[piece]));
            stored.insert(QLatin1String(r.stored[piece]));
        }
        stored += QSet<QString> {QStringLiteral("coat__.tmp"), QStringLiteral("coat__.pos")};
        const QStringList members = Names(Unpacked(package));
        EXPECT_EQ(AsSet(members), stored) << members.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(members.size(), stored.size()) << members.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(members.filter(
                      QRegularExpression(QStringLiteral("\\.(tmp|pos)$"), QRegularExpression::CaseInsensitiveOption)),
            (QStringList {QStringLiteral("coat__.tmp"), QStringLiteral("coat__.pos")}));

        for (const QString& saved : {package, project}) {
            SCOPED_TRACE(saved.toStdString());
            Window().action_NewFile->trigger();
            ASSERT_TRUE(patterns.IsEmpty());
            m_Dialogs.Clear();
            if (saved == package)
                OpenPackage(package, false);
            else
                OpenProject(project);
            EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
            ASSERT_EQ(patterns.Size(), count);
            EXPECT_EQ(ShownColours(), dropped);
        }
    }
}
