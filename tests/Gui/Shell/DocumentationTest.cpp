// The pages of README.md and docs/: every relative link reaches a file of
// the repository, every folder of the design page's Layout table exists, and
// the README's picture, the main window as the program opens on it with
// the draped sample garment, written under the test display as
// build/test/screenshots/readme-main-window.png (docs/testing.md says how it
// becomes docs/img/main-window.png).
#include "AvatarDialogs/DialogAvatarEditor.h"
#include "Ingredient/Scene/Library.h"
#include "GuiBase/View3DBase.h"
#include "MainWindow/TandrelKeldar.h"
#include "Shell/Startup.h"
#include "Shell/TitleFrame.h"
#include "Shell/UpdateService.h"
#include "Support/Screenshots.h"
#include "Support/TestEnvironment.h"
#include "Gui/Shell/ScriptedDialogs.h"
#include "Common/SettingsStore.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The repository: tests/data is two folders below it.
QString RepositoryFolder()
{
    return QDir::cleanPath(TandrelTest::DataFolder() + QStringLiteral("/../.."));
}

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// README.md and every Markdown page under docs/.
QStringList DocumentationPages()
{
    const QString root = RepositoryFolder();
    QStringList pages {root + QStringLiteral("/README.md")};
    QDirIterator it(root + QStringLiteral("/docs"), {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    pages.sort();
    return pages;
}

// The text without fenced code blocks and inline code, where brackets and
// parentheses are code rather than links.
QString WithoutCode(const QString& text)
{
    static const QRegularExpression fenced(QStringLiteral("^```.*?^```"),
        QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression inlineCode(QStringLiteral("`[^`\\n]*`"));
    QString plain = text;
    plain.remove(fenced);
    plain.remove(inlineCode);
    return plain;
}

// The targets of the page's links and images, "[text](target)" and
// "[text](target "title")".
QStringList LinkTargets(const QString& text)
{
    static const QRegularExpression link(QStringLiteral("\\]\\(\\s*<?([^)\\s>]+)>?(?:\\s+\"[^\"]*\")?\\s*\\)"));
    QStringList targets;
    for (const QRegularExpressionMatch& match : link.globalMatch(WithoutCode(text)))
        targets << match.captured(1);
    return targets;
}

bool IsRelative(const QString& target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return !target.startsWith(QLatin1Char('#')) && !target.startsWith(QLatin1Char('/'))
        && !scheme.match(target).hasMatch();
}

// The first cells of the table under the page's "## Layout" heading: each
// names one or more folders in backticks.
QStringList LayoutFolders(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    QStringList folders;
    bool inSection = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("#"))) {
            inSection = line.trimmed() == QLatin1String("## Layout");
            continue;
        }
        if (!inSection || !line.startsWith(QLatin1Char('|')))
            continue;
        const QString cell = line.section(QLatin1Char('|'), 1, 1);
        for (const QRegularExpressionMatch& match : quoted.globalMatch(cell))
            folders << match.captured(1);
    }
    return folders;
}

TEST(Documentation, EveryRelativeLinkOfTheReadmeAndTheDocsPointsAtAFileThatExists)
{
    const QStringList pages = DocumentationPages();
    ASSERT_GE(pages.size(), 5) << "README.md and the four pages of docs/";
    int relative = 0;
    for (const QString& page : pages) {
        const QString text = ReadText(page);
        ASSERT_FALSE(text.isEmpty()) << page.toStdString();
        const QDir folder = QFileInfo(page).dir();
        for (const QString& target : LinkTargets(text)) {
            if (!IsRelative(target))
                continue;
            ++relative;
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            EXPECT_TRUE(QFileInfo::exists(folder.absoluteFilePath(file)))
                << page.toStdString() << ": " << target.toStdString();
        }
    }
    EXPECT_GT(relative, 10) << "the pages link each other";
}

TEST(Documentation, TheLinkReaderFindsLinksAndImagesOutsideCodeOnly)
{
    const QString text = QStringLiteral("See [design](docs/design.md#layout) and ![shot](docs/img/a.png \"A\").\n"
                                         "`[not](a-link.md)` and [web](https://example.org/x).\n"
                                         "```\n[neither](code.md)\n```\n");
    const QStringList targets = LinkTargets(text);
    EXPECT_EQ(targets,
        (QStringList {QStringLiteral("docs/design.md#layout"), QStringLiteral("docs/img/a.png"),
            QStringLiteral("https://example.org/x")}));
    EXPECT_TRUE(IsRelative(targets[0]));
    EXPECT_FALSE(IsRelative(targets[2]));
    EXPECT_FALSE(IsRelative(QStringLiteral("#layout")));
}

TEST(Documentation, EveryFolderOfTheLayoutTableExists)
{
    const QString root = RepositoryFolder();
    const QStringList folders = LayoutFolders(ReadText(root + QStringLiteral("/docs/design.md")));
    ASSERT_GE(folders.size(), 30) << "the Layout table of docs/design.md names the tree";
    for (const QString& folder : folders)
        EXPECT_TRUE(QFileInfo(root + QLatin1Char('/') + folder).isDir()) << folder.toStdString();
}

class NoUpdate : public Tandrel::UpdateService {
public:
    std::optional<Tandrel::UpdateRelease> FetchLatest() override { return std::nullopt; }
};

// A first start with fresh settings and no arguments, as `./run` starts it
// on a display.
TEST(ReadmePicture, TheMainWindowAsTheProgramOpensWithTheDrapedSampleGarment)
{
    for (const char* area : {"Status", "Graphic Option", "Path", "Language", "AvatarEditor", "preference"})
        Tandrel::SettingsArea(area).clear();
    TandrelTest::ScriptedDialogs dialogs;
    NoUpdate noUpdate;
    Tandrel::g_StartupPending = true;
    {
        Tandrel::Program program(*qApp, nullptr, qApp, {QStringLiteral("TandrelKeldar2")});
        program.SetUpdateService(&noUpdate);
        ASSERT_TRUE(program.Start());
        TitleFrame& frame = *program.GetTitleFrame();
        TandrelKeldar& window = *program.GetMainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

        // The first tick loads the start-up scene; a garment being draped
        // finishes its preparation before the picture.
        ASSERT_TRUE(QTest::qWaitFor([] { return !Tandrel::g_StartupPending; }, 120000));
        ASSERT_TRUE(QTest::qWaitFor([] { return Tandrel::g_Library.GetClothController() != nullptr; }, 120000));
        View3D* scene = window.GetView3DWidget()->GetScene();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scene->IsDraping(); }, 300000));
        // A garment that goes on simulating has shown a status line.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !scene->IsSimulating() || window.GetFpsLabel()->text().startsWith(QStringLiteral("Speed"));
        }, 60000));
        // The user closes the avatar editor that the first start opens.
        if (QWidget* editor = window.GetAvatarEditor(); editor != nullptr && editor->isVisible())
            editor->close();
        QTest::qWait(500);
        TandrelTest::SaveScreenshot(frame.grab().toImage(), QStringLiteral("readme-main-window"));
    }
    for (const char* area : {"Status", "Graphic Option", "Path", "Language", "AvatarEditor", "preference"})
        Tandrel::SettingsArea(area).clear();
    Tandrel::g_Library.Clear();
    Tandrel::g_Library.InitDefaults();
}

} // namespace
