// The pages of README.md and docs/: every relative link reaches a file of
// the repository, every folder of the design page's Layout table exists,
// every menu path the README names leads to a menu entry, the fabric
// conversion of Data/README.md gives the shipped presets, and
// the README's picture, the main window as the program opens on it with
// the draped sample garment, written under the test display as
// build/test/screenshots/readme-main-window.png (docs/testing.md says how it
// becomes docs/img/main-window.png).
#include "MainWindow/BuiltWindow.h"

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
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

// One include into a higher layer as tools/layer-includes.sh lists it.
struct UpwardInclude {
    QString file;
    QString included;
    QString from;
    QString to;
};

struct LayerScriptRun {
    int exitCode = -1;
    std::vector<UpwardInclude> includes;
    // The count of its last line, -1 when there is none.
    int count = -1;
    QString errors;
};

LayerScriptRun RunLayerScript(const QString& root)
{
    LayerScriptRun run;
    QProcess script;
    script.start(QStringLiteral("bash"), {RepositoryFolder() + QStringLiteral("/tools/layer-includes.sh"), root});
    if (!script.waitForFinished(60000))
        return run;
    run.exitCode = script.exitCode();
    run.errors = QString::fromUtf8(script.readAllStandardError());
    static const QRegularExpression countLine(QStringLiteral("^upward includes: (\\d+)$"));
    for (const QString& line : QString::fromUtf8(script.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 4)
            run.includes.push_back({fields[0], fields[1], fields[2], fields[3]});
        else if (const QRegularExpressionMatch match = countLine.match(line); match.hasMatch())
            run.count = match.captured(1).toInt();
    }
    return run;
}

// A row of the table under the design page's "### Includes that go up":
// the folders or files the includes are made from, the files they include
// and why.
struct ListedIncludes {
    QStringList from;
    QStringList included;
    QString reason;
};

std::vector<ListedIncludes> ListedUpwardIncludes(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
    const auto names = [](const QString& cell) {
        QStringList list;
        for (const QRegularExpressionMatch& match : quoted.globalMatch(cell))
            list << match.captured(1);
        return list;
    };
    std::vector<ListedIncludes> rows;
    bool inSection = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("#"))) {
            inSection = line.trimmed() == QLatin1String("### Includes that go up");
            continue;
        }
        if (!inSection || !line.startsWith(QLatin1Char('|')) || line.startsWith(QLatin1String("|---")))
            continue;
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() < 5 || names(cells[1]).isEmpty())
            continue;
        rows.push_back({names(cells[1]), names(cells[2]), cells[3].trimmed()});
    }
    return rows;
}

bool IsIn(const QString& file, const QString& entry)
{
    return file == entry || file.startsWith(entry + QLatin1Char('/'));
}

TEST(Documentation, EveryIncludeIntoAHigherLayerIsListedOnTheDesignPageWithItsReason)
{
    const QString root = RepositoryFolder();
    const LayerScriptRun run = RunLayerScript(root);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.count, static_cast<int>(run.includes.size()));
    const std::vector<ListedIncludes> listed = ListedUpwardIncludes(ReadText(root + QStringLiteral("/docs/design.md")));
    ASSERT_FALSE(listed.empty()) << "docs/design.md lists the includes that go up";

    std::vector<std::pair<QString, QString>> used;
    for (const UpwardInclude& include : run.includes) {
        const std::string where = (include.file + QStringLiteral(": ") + include.included).toStdString();
        EXPECT_FALSE(
            include.from.startsWith(QLatin1String("Source/Files")) && include.to == QLatin1String("Source/GuiBase"))
            << where;
        bool found = false;
        for (const ListedIncludes& row : listed) {
            for (const QString& from : row.from) {
                if (IsIn(include.file, from) && row.included.contains(include.included) && !row.reason.isEmpty()) {
                    found = true;
                    used.emplace_back(from, include.included);
                }
            }
        }
        EXPECT_TRUE(found) << where << " goes up from " << include.from.toStdString() << " to "
                           << include.to.toStdString() << " and is not listed on the design page";
    }
    // The page lists no include that is not made.
    for (const ListedIncludes& row : listed) {
        for (const QString& from : row.from) {
            for (const QString& included : row.included) {
                EXPECT_NE(std::find(used.begin(), used.end(), std::make_pair(from, included)), used.end())
                    << from.toStdString() << " does not include " << included.toStdString();
            }
        }
    }
}

TEST(Documentation, TheLayerScriptListsTheIncludesIntoHigherLayersOfTheLayerOrderOnly)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const auto write = [&](const QString& name, const QByteArray& text) {
        ASSERT_TRUE(QDir(tree.path()).mkpath(QFileInfo(name).path()));
        QFile file(tree.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("docs/design.md"),
        "# Design\n\n### Layer order\n\n| layer | folders | what |\n|---|---|---|\n"
        "| 1 | `Source/Common` | base |\n"
        "| 2 | `Source/Files`, `Source/Common/Collada` | files |\n"
        "| 3 | `Source/GuiBase` | views |\n\n### Other\n\n| 4 | `Gui` | not a layer |\n");
    write(QStringLiteral("Source/Common/Base.h"), "#pragma once\n");
    // Up one layer, and from the lower folder a nested one overrides.
    write(QStringLiteral("Source/Common/Base.cpp"), "#include \"Common/Base.h\"\n#include \"Files/Reader.h\"\n");
    write(QStringLiteral("Source/Common/Collada/Loader.cpp"),
        "#include \"Files/Reader.h\"\n#include \"Common/Base.h\"\n");
    // Up from the files into the views; not found anywhere; a system header.
    write(QStringLiteral("Source/Files/Reader.h"), "#pragma once\n");
    write(QStringLiteral("Source/Files/Reader.cpp"),
        "#include \"Files/Reader.h\"\n  #  include \"GuiBase/View.h\"\n#include \"Missing/Nothing.h\"\n#include "
        "<vector>\n");
    // Down, and beside the file; a folder the table does not name.
    write(QStringLiteral("Source/GuiBase/View.h"), "#include \"Files/Reader.h\"\n");
    write(QStringLiteral("Source/GuiBase/View.cpp"), "#include \"View.h\"\n");
    write(QStringLiteral("Gui/Main.cpp"), "#include \"GuiBase/View.h\"\n");

    const LayerScriptRun run = RunLayerScript(tree.path());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.includes.size(), 2u);
    EXPECT_EQ(run.includes[0].file, QStringLiteral("Source/Common/Base.cpp"));
    EXPECT_EQ(run.includes[0].included, QStringLiteral("Files/Reader.h"));
    EXPECT_EQ(run.includes[0].from, QStringLiteral("Source/Common"));
    EXPECT_EQ(run.includes[0].to, QStringLiteral("Source/Files"));
    EXPECT_EQ(run.includes[1].file, QStringLiteral("Source/Files/Reader.cpp"));
    EXPECT_EQ(run.includes[1].included, QStringLiteral("GuiBase/View.h"));
    EXPECT_EQ(run.includes[1].to, QStringLiteral("Source/GuiBase"));
    EXPECT_EQ(run.count, 2);

    // A page without a layer order is refused.
    write(QStringLiteral("docs/design.md"), "# Design\n\nNo layers here.\n");
    EXPECT_EQ(RunLayerScript(tree.path()).exitCode, 2);
}

// The menu paths the page names, "*File › Open › Garment*", each with the
// shortcut the page gives right after it ("(Ctrl+O)"), or empty.
std::vector<std::pair<QStringList, QString>> MenuPaths(const QString& text)
{
    static const QRegularExpression emphasis(QStringLiteral("(?<![*\\w])\\*([^*\\s][^*]*?)\\*(?!\\*)"));
    static const QRegularExpression shortcut(QStringLiteral("^\\s*\\(([A-Za-z0-9]+(?:\\+[A-Za-z0-9]+)*)\\)"));
    const QString separator = QStringLiteral(" \u203A ");
    const QString plain = WithoutCode(text);
    std::vector<std::pair<QStringList, QString>> paths;
    for (const QRegularExpressionMatch& match : emphasis.globalMatch(plain)) {
        const QString path = match.captured(1).simplified();
        if (!path.contains(separator))
            continue;
        const QRegularExpressionMatch keys = shortcut.match(plain.mid(match.capturedEnd()));
        paths.emplace_back(path.split(separator), keys.hasMatch() ? keys.captured(1) : QString());
    }
    return paths;
}

// A menu entry's text as the page writes it: without the mnemonic marks.
QString EntryText(const QAction& action)
{
    return action.text().remove(QLatin1Char('&')).trimmed();
}

TEST(Documentation, TheMenuPathReaderFindsEmphasisedPathsAndTheirShortcuts)
{
    const auto paths = MenuPaths(QStringLiteral(
        "1. **Start.** *File \u203A Open \u203A\n   Garment* (Ctrl+O) opens; *Garment \u203A Sync* (turn it on)\n"
        "and *emphasis* and `*Code \u203A Path*`.\n"));
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(
        paths[0].first, (QStringList {QStringLiteral("File"), QStringLiteral("Open"), QStringLiteral("Garment")}));
    EXPECT_EQ(paths[0].second, QStringLiteral("Ctrl+O"));
    EXPECT_EQ(paths[1].first, (QStringList {QStringLiteral("Garment"), QStringLiteral("Sync")}));
    EXPECT_EQ(paths[1].second, QString());
}

// A number of the page, written with blanks between its groups of digits.
double PageNumber(const QString& text)
{
    return QString(text).remove(QLatin1Char(' ')).toDouble();
}

// The shorthand factors of Data/README.md's conversion turn the figures of
// its table into the values each shipped preset holds (and the Property
// Editor shows).
TEST(Documentation, TheFabricConversionOfTheDataReadmeGivesTheShippedPresets)
{
    const QString root = RepositoryFolder();
    const QString text = ReadText(root + QStringLiteral("/Data/README.md"));
    const auto factor = [&](const char* pattern) {
        const QRegularExpressionMatch match = QRegularExpression(QString::fromUtf8(pattern)).match(text);
        EXPECT_TRUE(match.hasMatch()) << pattern;
        return PageNumber(match.captured(1));
    };
    const double stretch = factor("= ([0-9][0-9 ]*[0-9]) / EMT");
    const double shear = factor("= ([0-9][0-9 ]*[0-9]) \u00d7 G;");
    const double bending = factor("B \u00d7 ([0-9][0-9 .]*[0-9])\\.");
    static const QRegularExpression row(
        QStringLiteral("^\\| (\\w+) \\| ([0-9.]+) \\| ([0-9.]+) \\| ([0-9.]+) \\| ([0-9.]+) \\|"),
        QRegularExpression::MultilineOption);
    int fabrics = 0;
    for (const QRegularExpressionMatch& match : row.globalMatch(text)) {
        const QString name = match.captured(1);
        SCOPED_TRACE(name.toStdString());
        ++fabrics;
        // "Name" density stretch-weft stretch-warp shear bending-weft ...
        const QString preset
            = ReadText(root + QStringLiteral("/Data/Model/Cloth/PSP/") + name + QStringLiteral(".psp"));
        const QStringList fields = preset.section(QLatin1Char('"'), 2).simplified().split(QLatin1Char(' '));
        ASSERT_GE(fields.size(), 5);
        const auto near = [](double written, double held) { EXPECT_NEAR(written, held, held * 1e-4); };
        near(match.captured(2).toDouble() * 1e-5, fields[0].toDouble());
        near(stretch / match.captured(3).toDouble(), fields[1].toDouble());
        near(stretch / match.captured(3).toDouble(), fields[2].toDouble());
        near(shear * match.captured(4).toDouble(), fields[3].toDouble());
        near(bending * match.captured(5).toDouble(), fields[4].toDouble());
    }
    EXPECT_EQ(fabrics, 4) << "silk, cotton, wool, denim";
}

class DocumentedMenus : public TandrelTest::BuiltWindow { };

// Every menu path of the README leads through the main window's menu bar to
// an entry, with the shortcut the README gives. A path that goes on past a
// command names a place in the dialog that command opens.
TEST_F(DocumentedMenus, EveryMenuPathOfTheReadmeLeadsToAnEntryWithItsShortcut)
{
    const QStringList intoDialogs {QStringLiteral("Setting \u203A Preference \u203A Etc")};
    const auto paths = MenuPaths(ReadText(RepositoryFolder() + QStringLiteral("/README.md")));
    ASSERT_GE(paths.size(), 15u) << "the README's main job names its menus";
    for (const auto& [path, keys] : paths) {
        const QString written = path.join(QStringLiteral(" \u203A "));
        SCOPED_TRACE(written.toStdString());
        QList<QAction*> entries = Window().menuBar()->actions();
        const QAction* found = nullptr;
        qsizetype depth = 0;
        for (; depth < path.size(); ++depth) {
            const auto at = std::find_if(entries.begin(), entries.end(),
                [&](const QAction* action) { return EntryText(*action) == path[depth]; });
            if (at == entries.end())
                break;
            found = *at;
            if (found->menu() == nullptr) {
                ++depth;
                break;
            }
            entries = found->menu()->actions();
        }
        ASSERT_NE(found, nullptr) << "no menu " << path[0].toStdString();
        if (depth < path.size() || found->menu() != nullptr) {
            EXPECT_TRUE(found->menu() == nullptr && intoDialogs.contains(written))
                << "stops at " << EntryText(*found).toStdString();
            continue;
        }
        if (!keys.isEmpty()) {
            EXPECT_EQ(found->shortcut().toString().toStdString(), keys.toStdString());
        }
    }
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
