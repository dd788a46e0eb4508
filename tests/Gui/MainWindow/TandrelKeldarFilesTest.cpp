// The file commands through their dispatchers, with the file and option
// dialogs played by a script: the garment round trip and its thumbnail,
// the thumbnail standing for its garment, the save question and where it
// stops a command, the remembered folders and the project save; and, on
// the program as it starts, a damaged project refused, project saves that
// fail naming what they miss, a project saved after another copy ran and
// ended, the undo of the start-up load, a reopened project's motion, pose
// and time, a refused garment's title and a set without its skin values.
#include "MainWindow/BuiltWindow.h"
#include "MainWindow/SceneTakes.h"
#include "MainWindow/StartedFiles.h"
#include "MainWindow/StartedProgram.h"

#include "Avatar/SkinController.h"
#include "Cloth/ClothMeasures.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDFileInfo.h"
#include "Common/ZipArchive.h"
#include "Dialogs/Files/DialogPacFileSave.h"
#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "MainWindow/FileKinds.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Undo/UnReFunction.h"
#include "Shell/AccessToken.h"
#include "Shell/CommandLine.h"
#include "Shell/ProgramServices.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

using TandrelTest::BuiltWindow;
using TandrelTest::Distance;
using TandrelTest::JointDistance;
using TandrelTest::Joints;
using TandrelTest::kSaveQuestion;
using TandrelTest::LargestDistance;
using TandrelTest::StartedFiles;
using TandrelTest::TakeJoints;

namespace {

using Tandrel::g_Library;

// Counts exact matches of the dialog's class name in the recorded runs. The list goes on growing
// through a test, so tests call m_Dialogs.Clear() before a step whose dialogs they want to count
// alone. The cast to int lets the result be compared with plain literals.
int Count(const std::vector<TandrelTest::ScriptedDialogs::Run>& runs, const std::string& className)
{
    return static_cast<int>(
        std::count_if(runs.begin(), runs.end(), [&](const auto& run) { return run.className == className; }));
}

// Matches the whole message text; a message that merely contains the text does not count. Use it
// when other messages may stand beside the expected one. Tests that allow exactly one message
// compare the whole list instead.
bool HasMessage(const QString& text)
{
    const std::vector<QString> texts = TandrelTest::MessageTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Returns a reference to the library's own record, so a test can call SetFile on it to pretend
// that the garment came from another file, or from none with the text "NULL", without loading or
// saving anything.
Tandrel::TDFileInfo& GarmentRecord()
{
    return g_Library.GetFileRecord(Tandrel::SceneFileGarment);
}

// Opens the settings area anew at each call and so reads what is stored at that moment. A key that
// was not stored gives an empty string, which the import test uses to show that a folder was not
// remembered.
QString PathSetting(const char* key)
{
    Tandrel::SettingsArea settings("Path");
    return settings.value(QLatin1String(key)).toString();
}

// Fixture for the commands on a built window. PickFile and AcceptFormat must be called before the
// command they serve: they only register what to do once the dialog appears. What the file dialog
// offered is collected in m_Filters and m_StartFolders for checks after the command.
class FileCommands : public BuiltWindow {
protected:
    void SetUp() override
    {
        BuiltWindow::SetUp();
        // A fatal failure inside SetUp keeps GoogleTest from running the test body, so the tests
        // can rely on the folder being there.
        ASSERT_TRUE(m_Folder.isValid());
    }

    // Joins names only and creates nothing. A name with a subfolder, such as "looks/spring.tco",
    // needs its folder made by the test before anything can be written there.
    QString InFolder(const QString& name) const { return m_Folder.path() + QLatin1Char('/') + name; }

    // The file dialog picks this path; the options dialogs keep the script's
    // default (reject) unless a test acts for them.
    void PickFile(const QString& path)
    {
        // The lambda runs later, when the command shows its dialog, so the path is captured by
        // value. Registering a path again before the next command is how a test picks a different
        // file.
        m_Dialogs.Act("QFileDialog", [path, this](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            // Filters and start folder are read before selectFile, because selecting an absolute
            // path moves a QFileDialog to that path's folder. Read afterwards, the start folder
            // would be the picked file's and no longer the one the command chose.
            m_Filters.append(chooser.nameFilters());
            m_StartFolders.append(chooser.directory().absolutePath());
            chooser.selectFile(path);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void AcceptFormat(int id)
    {
        // The id is that of a button in the dialog's group; id 2 leads to the .zpac form in the
        // tests below. QButtonGroup returns null for an id it does not have, so pass only ids the
        // dialog really offers.
        m_Dialogs.Act("DialogPacFileSave", [id](QDialog& dialog) {
            static_cast<DialogPacFileSave&>(dialog).m_ButtonGroup->button(id)->setChecked(true);
            return static_cast<int>(QDialog::Accepted);
        });
    }
    // One executed record: the garment counts as changed.
    void Modify() { Editor().PushUndo(new Tandrel::UnReFunction()); }

    QStringList PatternNames()
    {
        // The names keep the order of the pattern list, so comparing two results also catches
        // patterns that came back in a different order.
        QStringList names;
        Tandrel::PatternList& patterns = Editor().GetPatternList();
        for (std::size_t i = 0; i < patterns.Size(); ++i)
            names.append(patterns[i]->GetName());
        return names;
    }

    // The sample garment written in one form at the path.
    void WriteGarment(const QString& path, int kind)
    {
        // Saving through the window also changes its state: the garment record then names this
        // path and the garment counts as saved. Tests that need another record or a changed
        // garment set that up after this call.
        PickFile(path);
        Window().SaveFileByKind(kind, false);
        // An assertion that fails here returns from this helper only. The calling test goes on,
        // with the failure recorded and the path named in the output.
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }

    // GoogleTest builds a new fixture for each test and QTemporaryDir deletes its folder when
    // destroyed, so files and stored paths of one test do not meet those of the next.
    QTemporaryDir m_Folder;
    // Grows with the filters of each file dialog the script answers. A check with contains()
    // therefore looks at every dialog so far, unless the test clears the list first.
    QStringList m_Filters;
    // Holds one entry per file dialog answered by PickFile, so its size also tells how many were
    // shown since it was last cleared.
    QStringList m_StartFolders;
};

// Walks the undo stack by hand. One record is executed and saved at position 1, a second one makes
// position 2, and undo goes back to 1 and then to 0. The garment counts as modified at 1 before
// the save and at 2, and as unmodified at the other stops.
TEST_F(FileCommands, AnEmptyOrFullyUndoneStackIsNotModified)
{
    Dress(false);
    EXPECT_FALSE(Window().IsModified()) << "nothing executed";
    Modify();
    EXPECT_TRUE(Window().IsModified());
    Editor().MarkSaved();
    EXPECT_FALSE(Window().IsModified()) << "saved at the current position";
    Modify();
    EXPECT_TRUE(Window().IsModified());
    Editor().Undo();
    EXPECT_FALSE(Window().IsModified()) << "back at the saved position";
    // This second undo leaves the saved position 1 behind and reaches 0. The position now differs
    // from the saved one, yet an empty history counts as unmodified, so the rule is more than a
    // comparison of two positions.
    Editor().Undo();
    EXPECT_FALSE(Window().IsModified()) << "every record undone, whatever was saved";
}

// Every command here would drop the loaded garment, so each has to ask first and stop on Cancel.
// The single Modify() serves all of them because a cancelled question leaves the garment changed.
TEST_F(FileCommands, CancelInTheSaveQuestionStopsNewOpenAndClose)
{
    Dress(true);
    Modify();
    const auto patterns = Editor().GetPatternList().Size();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxCancel);

    Window().OnFileNew();
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns) << "the new scene did not start";

    // The runs are emptied here so that the zero below speaks for the four open commands alone.
    // They run in a row without a check between them, since one file dialog from any of them
    // breaks the count.
    m_Dialogs.Clear();
    Window().OnFileLoadCloth();
    Window().OnFileOpenProject();
    Window().OnImportDXF();
    Window().OnFileLoadPACX();
    EXPECT_EQ(Count(m_Dialogs.Runs(), "QFileDialog"), 0) << "no open dialog after Cancel";

    // A close event starts out accepted, so isAccepted() can turn false only if a handler refuses
    // it. sendEvent delivers it at once, which lets the result be read on the next line while the
    // event still lives on the stack.
    QCloseEvent close;
    QCoreApplication::sendEvent(&Window(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(HasMessage(QLatin1String(kSaveQuestion)));
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
}

// Covers the two ways a command may go on without writing: nothing to save, and the answer No. An
// unmodified garment gives Yes, the same result as a successful save, so only Cancel means stop.
TEST_F(FileCommands, NoAndAnUnmodifiedGarmentGoOnWithoutSaving)
{
    Dress(true);
    // Emptied so that the check two lines down shows that this one call asked nothing, whatever
    // messages came up while the garment was loaded.
    TandrelTest::MessageBoxes().Clear();
    EXPECT_EQ(Window().AskSaveChanges(), Tandrel::MessageBoxYes);
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty()) << "nothing to save, nothing asked";

    Modify();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxNo);
    EXPECT_EQ(Window().AskSaveChanges(), Tandrel::MessageBoxNo);
    Window().OnFileNew();
    EXPECT_EQ(Editor().GetPatternList().Size(), 0u);
    // The text "NULL" is how a record says it has no file. The title has to treat it as absence
    // and show nothing.
    EXPECT_EQ(GarmentRecord().FilePath(), QStringLiteral("NULL"));
    EXPECT_EQ(Window().GetTitleText(), QString()) << "never \"NULL\"";
}

// Yes can write without further questions only if the garment has a lasting file. With no file, or
// one in the temporary folder, the form dialog must come up. The script rejects that dialog by
// default, and this must count as Cancel for the whole question.
TEST_F(FileCommands, YesWithoutAGarmentFileOfItsOwnAsksForTheFormAndCancellingItCancels)
{
    Dress(true);
    Modify();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    const QString records[] = {
        QStringLiteral("NULL"),
        // Closing the program deletes the temporary folder.
        Tandrel::GetTempFolderPath() + QStringLiteral("kept.pac"),
    };
    for (const QString& record : records) {
        GarmentRecord().SetFile(record);
        // Without this the second round would count the form dialog of the first as well and find
        // 2 instead of 1.
        m_Dialogs.Clear();
        EXPECT_EQ(Window().AskSaveChanges(), Tandrel::MessageBoxCancel) << record.toStdString();
        EXPECT_EQ(Count(m_Dialogs.Runs(), "DialogPacFileSave"), 1) << record.toStdString();
        EXPECT_FALSE(QFileInfo::exists(record));
    }
    // With the form question cancelled unsaved work is not dropped.
    const auto patterns = Editor().GetPatternList().Size();
    // The record still names the temporary file from the last round, so New meets the same
    // cancelled form dialog and has to keep the patterns.
    Window().OnFileNew();
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
}

// The first half shows a silent write over the garment's own file, the second that a write which
// fails is reported as Cancel, so that a caller does not drop work that was not stored.
TEST_F(FileCommands, YesWritesOverTheGarmentsOwnFileAndAFailedWriteCancels)
{
    Dress(true);
    const QString path = InFolder(QStringLiteral("own.pac"));
    WriteGarment(path, Tandrel::FileKindGarment);
    ASSERT_EQ(GarmentRecord().FilePath(), path);
    // The file is deleted so that finding it again proves that the answer Yes wrote it, and not
    // the earlier WriteGarment call.
    QFile::remove(path);
    Modify();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxYes);
    m_Dialogs.Clear();
    EXPECT_EQ(Window().AskSaveChanges(), Tandrel::MessageBoxYes);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(Count(m_Dialogs.Runs(), "QFileDialog") + Count(m_Dialogs.Runs(), "DialogPacFileSave"), 0);
    EXPECT_FALSE(Window().IsModified());

    // The save above made the garment unmodified. Without a new change AskSaveChanges would return
    // Yes at once and the failing write would not be tried.
    Modify();
    // The folder "missing" was not created, so no file can be opened for writing at this path.
    GarmentRecord().SetFile(InFolder(QStringLiteral("missing/own.pac")));
    EXPECT_EQ(Window().AskSaveChanges(), Tandrel::MessageBoxCancel) << "the write failed";
}

// Save over has two early decisions: an unmodified garment ends the command before any dialog, and
// a modified one without a file turns into a save with a chosen form. The test takes them in that
// order on one garment.
TEST_F(FileCommands, SaveOverWithoutAFileAsksForTheFormAndUnmodifiedWritesNothing)
{
    Dress(true);
    m_Dialogs.Clear();
    Window().OnFileSaveover();
    EXPECT_TRUE(m_Dialogs.Runs().empty()) << "not modified: nothing asked, nothing written";

    Modify();
    GarmentRecord().SetFile(QStringLiteral("NULL"));
    // The order of these two registrations does not matter, as each answers its own dialog class.
    // The form chosen here decides which filter the file dialog then offers, and that is what the
    // check on "*.zpac *.png" looks at.
    AcceptFormat(2);
    PickFile(InFolder(QStringLiteral("over.zpac")));
    Window().OnFileSaveover();
    ASSERT_EQ(Count(m_Dialogs.Runs(), "DialogPacFileSave"), 1);
    ASSERT_EQ(Count(m_Dialogs.Runs(), "QFileDialog"), 1);
    EXPECT_TRUE(m_Filters.contains(QStringLiteral("Garment File (*.zpac *.png)")));
    EXPECT_TRUE(QFileInfo::exists(InFolder(QStringLiteral("over.zpac"))));
    // The record follows the new file, so a later save over would write there without asking
    // again.
    EXPECT_EQ(GarmentRecord().FilePath(), InFolder(QStringLiteral("over.zpac")));
}

// Writes a package, empties the scene and reads the package back, checking at each end the record,
// the remembered folders and the title or the pattern names.
TEST_F(FileCommands, ZippedGarmentRoundTripThroughAPickedThumbnail)
{
    Dress(true);
    const QStringList names = PatternNames();
    ASSERT_FALSE(names.isEmpty());
    // The thumbnail picked in the save dialog stands for the package.
    PickFile(InFolder(QStringLiteral("round.png")));
    // The picked name round.png is turned into round.zpac before writing: the base name stays and
    // the suffix becomes that of the package. Record and title must name the package, not the
    // picture.
    Window().SaveFileByKind(Tandrel::FileKindZippedGarment, false);
    const QString package = InFolder(QStringLiteral("round.zpac"));
    ASSERT_TRUE(QFileInfo::exists(package));
    EXPECT_EQ(GarmentRecord().FilePath(), package);
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("round.zpac"));
    // Folders are stored with a trailing slash, here under the key of the garment family and under
    // the shared key for the last folder used.
    EXPECT_EQ(PathSetting("CurrentPacFilePath"), m_Folder.path() + QLatin1Char('/'));
    EXPECT_EQ(PathSetting(Tandrel::kLastFilePathKey), m_Folder.path() + QLatin1Char('/'));

    // The scene is emptied first, so the names compared below can come only from the file.
    Window().ResetScene();
    ASSERT_EQ(Editor().GetPatternList().Size(), 0u);
    PickFile(package);
    Window().OnFileLoadCloth();
    EXPECT_EQ(PatternNames(), names);
    EXPECT_EQ(GarmentRecord().FilePath(), package);
    // Loading must leave the garment unmodified, or the next command would ask to save a garment
    // that was just opened.
    EXPECT_FALSE(Window().IsModified());
    EXPECT_TRUE(m_Filters.contains(QStringLiteral("Garment File (*.pac *.zpac *.png)")));
}

TEST_F(FileCommands, ASavedGarmentGetsItsThumbnailBeside)
{
    // indexOfSlot returns -1 when the window's class declares no such slot. The test is then
    // skipped rather than failed, and the reason appears in the output.
    if (Window().metaObject()->indexOfSlot("AppMessage(QString)") < 0)
        GTEST_SKIP() << "the 3D screen image writer comes with the command-line work";
    Dress(true);
    WriteGarment(InFolder(QStringLiteral("thumb.zpac")), Tandrel::FileKindZippedGarment);
    // The thumbnail takes the garment's base name: thumb.zpac gives thumb.png in the same folder.
    EXPECT_TRUE(QFileInfo::exists(InFolder(QStringLiteral("thumb.png"))));
}

// Picks four names against three files on disk. both.png finds both.pac although both.zpac exists
// too, so .pac is preferred; ZIP.PNG has no .pac beside it and goes on to ZIP.zpac; none.png has
// neither.
TEST_F(FileCommands, APickedThumbnailOpensThePacElseTheZpacElseSaysWhatIsMissing)
{
    Dress(true);
    WriteGarment(InFolder(QStringLiteral("both.pac")), Tandrel::FileKindGarment);
    WriteGarment(InFolder(QStringLiteral("both.zpac")), Tandrel::FileKindZippedGarment);
    WriteGarment(InFolder(QStringLiteral("ZIP.zpac")), Tandrel::FileKindZippedGarment);
    // A null in "opened" marks a case that must end in a message instead of a loaded garment.
    struct Case {
        const char* picked;
        const char* opened;
    };
    const Case cases[] = {
        {"both.png", "both.pac"},
        {"ZIP.PNG", "ZIP.zpac"},
        {"ZIP.ZPAC", nullptr},
        {"none.png", nullptr},
    };
    for (const Case& c : cases) {
        // Reset before each case. Otherwise a load that did nothing could pass because the record
        // still named the file of the case before.
        GarmentRecord().SetFile(QStringLiteral("NULL"));
        TandrelTest::MessageBoxes().Clear();
        PickFile(InFolder(QLatin1String(c.picked)));
        Window().OnFileLoadCloth();
        if (c.opened != nullptr) {
            EXPECT_EQ(GarmentRecord().FilePath(), InFolder(QLatin1String(c.opened))) << c.picked;
        } else if (QLatin1String(c.picked) == QLatin1String("none.png")) {
            // The message names none.zpac, the last candidate tried, and not the picture that was
            // picked.
            EXPECT_TRUE(HasMessage(QStringLiteral("File not found - ") + InFolder(QStringLiteral("none.zpac"))));
            EXPECT_EQ(GarmentRecord().FilePath(), QStringLiteral("NULL"));
        } else {
            // Upper-case suffix: missing, but read as a package.
            EXPECT_TRUE(HasMessage(QStringLiteral("File not found - ") + InFolder(QLatin1String(c.picked))));
        }
    }
}

// A merge adds to the garment and drops nothing, so there is nothing to ask about. The scripted
// answer is Cancel: if one of the commands did ask, it would stop early and the dialog count would
// show it too.
TEST_F(FileCommands, AMergeNeverAsksToSave)
{
    Dress(true);
    Modify();
    TandrelTest::MessageBoxes().Clear();
    TandrelTest::MessageBoxes().SetAnswer(Tandrel::MessageBoxCancel);
    PickFile(InFolder(QStringLiteral("absent.pac")));
    Window().OnFileMergeCloth();
    Window().OnMergeDXF();
    Window().OnPacxFileMergeCloth();
    Window().OnImportNUBRA();
    EXPECT_FALSE(HasMessage(QLatin1String(kSaveQuestion)));
    // One file dialog for each of the four commands, which proves that they all got past the point
    // where a save question would stand.
    EXPECT_EQ(Count(m_Dialogs.Runs(), "QFileDialog"), 4);
    EXPECT_EQ(Count(m_Dialogs.Runs(), "DialogPosFileLoad"), 0);
}

// An import that yields no lines must be found out before the loaded garment is touched. The cloth
// pointer, pattern names and record are taken beforehand and must be the same after both files.
TEST_F(FileCommands, ADxfImportThatGivesNoLineSaysSoAndKeepsTheGarment)
{
    Dress(true);
    // Compared by address later: a cloth that was thrown away and built anew from the same
    // patterns would not satisfy the check.
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    const QStringList names = PatternNames();
    const QString record = GarmentRecord().FilePath();
    // What most CAD programs write: LINE, ARC and CIRCLE at the top level.
    const std::string plain = "0\nSECTION\n2\nENTITIES\n"
                              "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
                              "0\nARC\n8\n0\n10\n0\n20\n0\n40\n50\n50\n0\n51\n90\n"
                              "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n25\n"
                              "0\nENDSEC\n0\nEOF\n";
    // The length 22 is given because the marker ends in a zero byte: 18 letters and spaces,
    // carriage return, line feed, 0x1a and the zero. Built from the literal alone, the string
    // would stop before that zero and the marker would be incomplete.
    const std::string binary = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(64, '\x01');
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"plain.dxf", plain,
            "Nothing could be imported from the DXF file: it holds no polyline, and no line or circle inside a "
            "block."},
        {"binary.dxf", binary,
            "Failed to Load DXF File. It is a binary DXF file, which is not read; save the drawing as an ASCII "
            "DXF file."},
    };
    for (const auto& c : cases) {
        const QString path = InFolder(QLatin1String(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written with an explicit size for the same reason: the zero byte inside the binary case
        // must reach the file.
        file.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
        file.close();
        TandrelTest::MessageBoxes().Clear();
        PickFile(path);
        m_Dialogs.Act("DialogImportDXF", [](QDialog&) { return static_cast<int>(QDialog::Accepted); });
        Window().OnImportDXF();
        // Compares the whole list, so a second message, or a general failure text beside the
        // specific one, fails the test too.
        EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {QLatin1String(c.message)}) << c.name;
        EXPECT_EQ(PatternNames(), names) << c.name;
        EXPECT_EQ(g_Library.GetClothController(), cloth) << c.name;
        EXPECT_EQ(GarmentRecord().FilePath(), record) << c.name;
    }
}

// Both imports run into the shared options dialog, which the script rejects, and neither picked
// file exists. STL stores its folder before that dialog; OBJ leaves its own key empty when the
// dialog is cancelled.
TEST_F(FileCommands, ACancelledStlImportKeepsItsFolderAnObjImportDoesNot)
{
    const QString folder = m_Folder.path() + QLatin1Char('/');
    PickFile(InFolder(QStringLiteral("body.stl")));
    Window().OnImportSTL();
    EXPECT_EQ(Count(m_Dialogs.Runs(), "DialogImportOBJ"), 1);
    EXPECT_EQ(PathSetting("CurrentSTLFilePath"), folder);
    PickFile(InFolder(QStringLiteral("body.obj")));
    Window().OnImportOBJ();
    // The runs are not cleared between the imports, so 2 means one dialog for each.
    EXPECT_EQ(Count(m_Dialogs.Runs(), "DialogImportOBJ"), 2);
    EXPECT_TRUE(PathSetting("CurrentOBJFilePath").isEmpty());
    EXPECT_EQ(PathSetting(Tandrel::kLastFilePathKey), folder);
}

// The project key holds two kinds of value: a save stores the folder, a successful open the full
// path of the file. The steps are ordered so that each check can tell the new value from the one
// left by the step before.
TEST_F(FileCommands, AProjectOpenStoresTheWholePathOtherFamiliesTheFolder)
{
    const QString project = InFolder(QStringLiteral("scene.ZPrj"));
    PickFile(project);
    Window().OnFileSaveProject();
    ASSERT_TRUE(QFileInfo::exists(project));
    // A project that is refused is not stored.
    const QString missing = InFolder(QStringLiteral("missing.ZPrj"));
    PickFile(missing);
    Window().OnFileOpenProject();
    // This folder was stored by the save above. The open of the missing project must leave it
    // alone; had it stored its path, the value would end in missing.ZPrj.
    EXPECT_EQ(PathSetting("CurrentProjectFilePath"), m_Folder.path() + QLatin1Char('/'));
    PickFile(project);
    Window().OnFileOpenProject();
    EXPECT_EQ(PathSetting("CurrentProjectFilePath"), project);
    // The animation file does not exist, yet its folder is remembered: for this family the choice
    // in the dialog is enough.
    PickFile(InFolder(QStringLiteral("walk.anm")));
    Window().OnFileLoadAnimation();
    EXPECT_EQ(PathSetting("CurrentAnimationFilePath"), m_Folder.path() + QLatin1Char('/'));
}

// A project save writes a garment package and an animation beside the target, packs them and
// deletes them again. The test looks for leftovers in the folder, for records still naming them,
// and finally for both inside the archive.
TEST_F(FileCommands, ASavedProjectPacksItsGarmentAndAnimationAndDeletesThem)
{
    Dress(true);
    // The letters of the project suffix in the folder name stay as they are.
    const QString folder = InFolder(QStringLiteral("a.zprj.d"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString project = folder + QStringLiteral("/p.ZPrj");
    PickFile(project);
    Window().OnFileSaveProject();
    ASSERT_TRUE(QFileInfo::exists(project));
    const QString package = folder + QStringLiteral("/p__.zpac");
    const QString animation = folder + QStringLiteral("/p__.anm");
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_FALSE(QFileInfo::exists(animation));
    // Nothing names the companions deleted: the garment lives in the
    // project, which the title names.
    EXPECT_EQ(GarmentRecord().FilePath(), QStringLiteral("NULL"));
    EXPECT_EQ(g_Library.GetFileRecord(Tandrel::SceneFileMotion).FilePath(), QStringLiteral("NULL"));
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("p.ZPrj"));
    EXPECT_EQ(PathSetting("CurrentProjectFilePath"), folder + QLatin1Char('/'));

    QStringList unpacked;
    // UnzipArchive fills the list with the paths of the files it wrote. Each one is deleted once
    // its name is noted, so that the test leaves nothing unpacked behind.
    ASSERT_TRUE(Tandrel::UnzipArchive(project, unpacked, true));
    QStringList names;
    for (const QString& file : unpacked) {
        names.append(QFileInfo(file).fileName());
        QFile::remove(file);
    }
    EXPECT_TRUE(names.contains(QStringLiteral("p__.zpac"))) << names.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("p__.anm"))) << names.join(QLatin1Char(' ')).toStdString();
}

// These two kinds can be saved but not opened. Asked to open them, the window still shows a
// dialog, but one that starts in the program's folder and offers no garment filter; accepting it
// must load nothing.
TEST_F(FileCommands, KindsWithoutAnOpenSideShowAnUnfilteredDialogAndLoadNothing)
{
    for (const int kind : {Tandrel::FileKindScreenCapture, Tandrel::FileKindGarmentWithTextures}) {
        // Both lists are emptied in each round so that the checks see one dialog. Exactly one
        // start folder must then be present, and the assertion guards the call to first() below.
        m_Filters.clear();
        m_StartFolders.clear();
        PickFile(InFolder(QStringLiteral("any.pac")));
        Window().OpenFileByKind(kind, false);
        ASSERT_EQ(m_StartFolders.size(), 1) << kind;
        // Compared as QDir objects and not as text, so a trailing slash on one side makes no
        // difference.
        EXPECT_EQ(QDir(m_StartFolders.first()), QDir(Tandrel::GetApplicationDirPath())) << kind;
        EXPECT_TRUE(m_Filters.filter(QStringLiteral("*.pac")).isEmpty()) << kind;
        EXPECT_EQ(GarmentRecord().FilePath(), QStringLiteral("NULL")) << kind;
    }
}

// A textile coordination file saved in one folder names pictures in
// another: File › Open › Textile Coordination gives every pattern its
// picture and placement back; moved with its pictures, the file finds them
// by name; a picture found nowhere is named once and its pattern keeps the
// placement.
TEST_F(FileCommands, ATextileCoordinationFileReopensItsPicturesWhereTheyWereSavedOrBesideIt)
{
    Dress(false);
    Tandrel::PatternList& patterns = Editor().GetPatternList();
    // Even positions get fabric.png and odd ones print.png, so two patterns are the least that put
    // both pictures into use.
    ASSERT_GE(patterns.Size(), 2u);
    const QString pictures = InFolder(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    const QString fabric = TandrelTest::DataFolder() + QStringLiteral("/textures/");
    ASSERT_TRUE(QFile::copy(fabric + QStringLiteral("fabric.png"), pictures + QStringLiteral("/fabric.png")));
    ASSERT_TRUE(QFile::copy(fabric + QStringLiteral("print.png"), pictures + QStringLiteral("/print.png")));
    struct Saved {
        QString name;
        vec2 offset;
        vec2 scale;
        float rotation;
    };
    // Kept in pattern order: saved[i] belongs to patterns[i] throughout the test.
    std::vector<Saved> saved;
    for (std::size_t i = 0; i < patterns.Size(); ++i) {
        const QString name = i % 2 == 0 ? QStringLiteral("fabric.png") : QStringLiteral("print.png");
        ASSERT_TRUE(Editor().LoadTexture({patterns[i]}, pictures + QLatin1Char('/') + name, false));
        // Each pattern gets its own values, so a mix-up between patterns shows. Pattern 0 has
        // offset (0.125, -0.5), scale (3, 0.25) and rotation 12.5; pattern 1 has (0.25, -1), (4,
        // 0.5) and 25. Such binary fractions are exact in a float, which is why the later checks
        // can use plain equality.
        const float f = static_cast<float>(i + 1);
        saved.push_back({name, vec2(0.125f * f, -0.5f * f), vec2(2.0f + f, 0.25f * f), 12.5f * f});
        // SetPlacement takes the rotation before the scale, while Saved lists the scale first;
        // mind the order when changing either.
        patterns[i]->GetTexture()->SetPlacement(saved[i].offset, saved[i].rotation, saved[i].scale);
    }
    const QString coordination = InFolder(QStringLiteral("looks/spring.tco"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(coordination).path()));
    PickFile(coordination);
    Window().actionTextile_Coordination_File_Save->trigger();
    ASSERT_TRUE(QFileInfo::exists(coordination));

    // Opened through the menu onto patterns without pictures: every picture
    // from the folder it names (or, with missing, no picture), each
    // placement as saved.
    const auto reopen = [&](const QString& path) {
        // The pictures are taken off first, so whatever the patterns show afterwards was brought
        // by the file.
        for (Tandrel::Pattern* pattern : patterns)
            pattern->RemoveTexture();
        TandrelTest::MessageBoxes().Clear();
        PickFile(path);
        Window().actionTextile_Coordination_File_Load->trigger();
    };
    // The "missing" name gives the expected exception: a pattern with that picture still has a
    // texture with its placement, but an empty image path. Its assertion returns from the lambda
    // only, and SCOPED_TRACE tells which pattern failed.
    const auto expectPictures = [&](const QString& folder, const QString& missing) {
        for (std::size_t i = 0; i < patterns.Size(); ++i) {
            SCOPED_TRACE(i);
            const Tandrel::Texture* texture = patterns[i]->GetTexture();
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->GetImagePath(),
                saved[i].name == missing ? QString() : folder + QLatin1Char('/') + saved[i].name);
            EXPECT_EQ(texture->GetOffset(), saved[i].offset);
            EXPECT_EQ(texture->GetScale(), saved[i].scale);
            EXPECT_EQ(texture->GetRotation(), saved[i].rotation);
        }
    };
    reopen(coordination);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString>());
    expectPictures(pictures, QString());

    // The file and its pictures moved into one new folder.
    const QString moved = InFolder(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().mkpath(moved));
    for (const QString& name : {QStringLiteral("fabric.png"), QStringLiteral("print.png")})
        ASSERT_TRUE(QFile::rename(pictures + QLatin1Char('/') + name, moved + QLatin1Char('/') + name));
    // The file is moved as it is, so inside it still names the old pictures folder, which is now
    // empty. Only the search beside the file can find the pictures.
    ASSERT_TRUE(QFile::rename(coordination, moved + QStringLiteral("/spring.tco")));
    reopen(moved + QStringLiteral("/spring.tco"));
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString>());
    expectPictures(moved, QString());

    // A picture found nowhere: named once, by the path the file keeps.
    ASSERT_TRUE(QFile::remove(moved + QStringLiteral("/print.png")));
    reopen(moved + QStringLiteral("/spring.tco"));
    // The path in the message is the old one in the pictures folder, since that is what the file
    // holds. It appears once, however many patterns use the picture.
    EXPECT_EQ(TandrelTest::MessageTexts(),
        std::vector<QString>({Tandrel::NamedFilesNotFoundMessage(
            moved + QStringLiteral("/spring.tco"), {pictures + QStringLiteral("/print.png")})}));
    expectPictures(moved, QStringLiteral("print.png"));
}

// No garment is loaded here, so the pattern list is empty. The command has to notice this before
// the form dialog, or the user would choose a form and a name for nothing.
TEST_F(FileCommands, TheGarmentSaveWithoutPatternsSaysSoAndAsksNothing)
{
    m_Dialogs.Clear();
    TandrelTest::MessageBoxes().Clear();
    Window().OnFileSaveCloth();
    EXPECT_TRUE(m_Dialogs.Runs().empty());
    EXPECT_TRUE(HasMessage(QStringLiteral("Failed to save because there are no patterns")));
}

// Builds six damaged projects, from plain noise to a whole archive with one spoiled member, and
// opens each over the loaded scene. A refusal has to leave avatar, cloth, patterns, title and
// working files as they were, so the content must be examined before the scene is replaced.
TEST_F(StartedFiles, ADamagedProjectIsRefusedBeforeAnythingLoadedChanges)
{
    const QByteArray noise = Noise(57);
    const QString text = InFolder(QStringLiteral("notes.osw"));
    ASSERT_TRUE(Write(text, QByteArray("not a scene description")));
    const QString archive = InFolder(QStringLiteral("full.zip"));
    ASSERT_TRUE(Tandrel::ZipFiles(archive, {text}));
    // The bytes are taken into memory because the same archive path is written again for each of
    // the next variants.
    const QByteArray zipped = Bytes(archive);

    // Beside the text that is no description, a member named like the
    // loaded model.
    const QString model = g_Library.GetFileRecord(Tandrel::SceneFileAvatarModel).FilePath();
    // The refused open must not unpack over this file: the loaded avatar still needs it for its
    // next save.
    ASSERT_TRUE(QFileInfo::exists(model)) << model.toStdString();
    ASSERT_TRUE(QDir().mkpath(InFolder(QStringLiteral("alike"))));
    const QString alike = InFolder(QStringLiteral("alike/")) + QFileInfo(model).fileName();
    ASSERT_TRUE(Write(alike, noise));
    ASSERT_TRUE(Pack(archive, {text, alike}));
    const QByteArray besideModel = Bytes(archive);

    // The loaded scene saved as a project, then its garment, and the model
    // inside its avatar set, made random bytes.
    const QString saved = InFolder(QStringLiteral("saved.ZPrj"));
    SaveProject(saved);
    ASSERT_TRUE(QFileInfo::exists(saved));
    QStringList members = Unpack(saved, QStringLiteral("garment"));
    ASSERT_FALSE(Member(members, QStringLiteral("__.zpac")).isEmpty());
    // Only the content of the member is replaced. Its name stays, so the project still leads to it
    // and the failure arises in the garment itself.
    ASSERT_TRUE(Write(Member(members, QStringLiteral("__.zpac")), noise));
    ASSERT_TRUE(Pack(archive, members));
    const QByteArray badGarment = Bytes(archive);
    members = Unpack(saved, QStringLiteral("model"));
    const QStringList set = Unpack(Member(members, QStringLiteral("__.avt")), QStringLiteral("model-set"));
    // The leading slash ties the match to the complete file name, so another member whose name
    // merely ends in the same letters is not taken. The model lies two archives deep, so the
    // avatar set is packed again first and the project around it second.
    ASSERT_TRUE(Write(Member(set, QStringLiteral("/") + QFileInfo(model).fileName()), noise));
    ASSERT_TRUE(Pack(Member(members, QStringLiteral("__.avt")), set));
    ASSERT_TRUE(Pack(archive, members));
    const QByteArray badModel = Bytes(archive);

    const QString damaged = QStringLiteral("Failed to load the Project(.ZPrj) file because its %1 is damaged.");
    // Each row gives the bytes to open and the beginning of the message expected. The archive cut
    // short loses its second half and with it the directory that a zip keeps at its end, so it
    // fails on opening, while the whole archives open and fail on their content.
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"random bytes", noise, QStringLiteral("Failed to read ZPrj File Version - ")},
        {"an archive cut short", zipped.left(zipped.size() / 2), QStringLiteral("Failed to open ZPrj file - ")},
        {"an archive of a text that is no description", zipped, QStringLiteral("Failed to read ZPrj File Version - ")},
        {"a text that is no description beside a member named like the loaded model", besideModel,
            QStringLiteral("Failed to read ZPrj File Version - ")},
        {"a garment of random bytes", badGarment, damaged.arg(QStringLiteral("garment \"saved__.zpac\""))},
        {"an avatar model of random bytes", badModel,
            damaged.arg(QStringLiteral("avatar model \"%1\"").arg(QFileInfo(model).fileName()))},
    };
    const std::size_t patterns = Editor().GetPatternList().Size();
    ASSERT_GT(patterns, 0u);
    const Tandrel::ClothController* cloth = Cloth();
    ASSERT_NE(cloth, nullptr);
    const std::vector<vec3> positions = cloth->m_Positions;
    const QString avatar = AvatarName();
    ASSERT_FALSE(avatar.isEmpty());
    const std::size_t skinVertices = g_Library.GetAvatar().GetMainSkinController()->m_Positions.size();
    const QString title = Window().GetTitleText();
    const std::map<QString, QByteArray> working = WorkingFiles();
    // Makes sure that the loaded model is among the files compared below. If it lay elsewhere, the
    // loop over the working files would pass without having looked at it.
    ASSERT_EQ(working.count(QDir(Tandrel::GetTempFolderPath()).relativeFilePath(model)), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString project = InFolder(QStringLiteral("damaged.ZPrj"));
        ASSERT_TRUE(Write(project, c.bytes));
        m_Dialogs.Clear();
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        OpenProject(project);
        EXPECT_TRUE(HasMessageStarting(c.message));
        EXPECT_EQ(AvatarName(), avatar);
        EXPECT_EQ(g_Library.GetAvatar().GetMainSkinController()->m_Positions.size(), skinVertices);
        EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
        // The same object has to remain, not an equal one: the check is on the address.
        ASSERT_EQ(Cloth(), cloth) << "the garment's cloth stays";
        EXPECT_EQ(Cloth()->m_Positions.size(), positions.size());
        EXPECT_EQ(Window().GetTitleText(), title);
        // The files the loaded scene names where they were, as they were,
        // and nothing of the refused open left.
        for (const auto& [name, bytes] : working)
            EXPECT_TRUE(Bytes(Tandrel::GetTempFolderPath() + name) == bytes) << name.toStdString();
        // Every earlier file was just found with its old bytes, so an equal count means that no
        // file was added.
        EXPECT_EQ(WorkingFiles().size(), working.size());
    }

    // The scene as it stands saves and opens again.
    const QString again = InFolder(QStringLiteral("again.ZPrj"));
    SaveProject(again);
    ASSERT_TRUE(QFileInfo::exists(again));
    m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
    Window().action_NewFile->trigger();
    ASSERT_TRUE(Editor().GetPatternList().IsEmpty());
    m_Dialogs.Clear();
    OpenProject(again);
    // The streamed text is evaluated only when the expectation fails, and then the list has an
    // entry; front() is not reached on an empty list.
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(AvatarName(), avatar);
    EXPECT_EQ(g_Library.GetAvatar().GetMainSkinController()->m_Positions.size(), skinVertices);
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
    ASSERT_NE(Cloth(), nullptr);
    EXPECT_EQ(Cloth()->m_Positions.size(), positions.size());
    EXPECT_EQ(Window().GetTitleText(), QStringLiteral("again.ZPrj"));
}

// A garment that is refused keeps the title, which names the project the
// loaded garment came with.
TEST_F(StartedFiles, ARefusedGarmentLeavesTheTitle)
{
    const QString title = Window().GetTitleText();
    // A precondition: the start-up project gave the title. With an empty title the final
    // comparison would prove little.
    ASSERT_TRUE(title.endsWith(QLatin1String(".ZPrj"))) << title.toStdString();
    const QString startup = Tandrel::GetApplicationDirPath() + QStringLiteral("Tandrel.ZPrj");
    const QByteArray whole = Bytes(startup);
    ASSERT_FALSE(whole.isEmpty());
    const QString cut = InFolder(QStringLiteral("cut.zpac"));
    // The first half of the start-up project serves as a broken package: it begins like a proper
    // zip archive and ends before its directory, so it is refused while being read.
    ASSERT_TRUE(Write(cut, whole.left(whole.size() / 2)));
    const std::size_t patterns = Editor().GetPatternList().Size();
    PickFile(cut);
    Window().action_FileLoadCloth->trigger();
    EXPECT_TRUE(HasMessageStarting(QStringLiteral("Failed to load ZPac file")));
    EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
    EXPECT_EQ(Window().GetTitleText(), title);
}

// The start-up load is one step on the undo stack that carries patterns and cloth together. Undo
// must leave neither, and redo must bring back the same cloth object with its vertices where they
// were.
TEST_F(StartedFiles, UndoRightAfterStartTakesPatternsAndClothTogetherAndRedoBringsBothBack)
{
    const std::size_t patterns = Editor().GetPatternList().Size();
    ASSERT_GT(patterns, 0u);
    Tandrel::ClothController* cloth = Cloth();
    ASSERT_NE(cloth, nullptr);
    const std::vector<vec3> positions = cloth->m_Positions;
    // The second round shows that redo leaves a state that can be undone again, with the links
    // between patterns and cloth still whole.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Window().action_EditUndo->trigger();
        Ticks(2);
        EXPECT_TRUE(Editor().GetPatternList().IsEmpty());
        EXPECT_EQ(Cloth(), nullptr) << "a cloth of patterns that are not in the editor";

        Window().action_EditRedo->trigger();
        Ticks(2);
        ASSERT_EQ(Editor().GetPatternList().Size(), patterns);
        ASSERT_EQ(Cloth(), cloth) << "the opened cloth comes back";
        EXPECT_EQ(Cloth()->GetPatternList().Size(), patterns);
        EXPECT_NE(Cloth()->GetRenderShape(), nullptr);
        for (const Tandrel::Pattern* pattern : Editor().GetPatternList())
            EXPECT_EQ(pattern->GetClothController(), cloth);
        // The sizes must agree before std::equal runs, since that form reads as many elements from
        // the second list as the first one has.
        ASSERT_EQ(Cloth()->m_Positions.size(), positions.size());
        EXPECT_TRUE(std::equal(positions.begin(), positions.end(), Cloth()->m_Positions.begin(),
            [](const vec3& a, const vec3& b) { return (a - b).Length() == 0.0f; }));
    }
    // The garment as it came back simulates.
    Window().action_SimStop->trigger();
    Ticks(5);
    Window().action_SimStop->trigger();
    EXPECT_NE(Cloth(), nullptr);
}

// First a save that must fail because the avatar's model file is gone, then one that must succeed
// although folders occupy names it might have used. Failure has to leave the old project, the
// records, the title and the modified state alone.
TEST_F(StartedFiles, AProjectSaveWhoseMemberCannotBeMadeFailsNamingItAndLeavesTheOldProjectAndNothingElse)
{
    const QString project = InFolder(QStringLiteral("scene.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo::exists(project));
    const QByteArray before = Bytes(project);
    ASSERT_FALSE(before.isEmpty());
    // An edit after the save: a failed save must not count it as saved.
    Editor().PushUndo(new Tandrel::UnReFunction());
    ASSERT_TRUE(Window().IsModified());
    const QString garmentRecord = GarmentRecord().FilePath();
    const QString avatarRecord = g_Library.GetFileRecord(Tandrel::SceneFileAvatar).FilePath();
    const QString title = Window().GetTitleText();

    // The model the avatar was read from (unpacked from the start-up
    // project into the program's temporary folder) is gone for a while.
    const QString model = g_Library.GetFileRecord(Tandrel::SceneFileAvatarModel).FilePath();
    ASSERT_TRUE(model.startsWith(Tandrel::GetTempFolderPath())) << model.toStdString();
    const QString aside = m_Runtime.filePath(QStringLiteral("model.aside"));
    ASSERT_TRUE(QFile::rename(model, aside));
    m_Dialogs.Clear();
    SaveProject(project);
    // The model is put back before any check runs, so a failing check cannot leave the scene
    // without it. The result is asserted only after the checks, but before the second part, which
    // needs the file.
    const bool restored = QFile::rename(aside, model);
    EXPECT_EQ(Bytes(project), before) << "the old project stays";
    EXPECT_EQ(m_Dialogs.MessageTexts(),
        std::vector<QString> {QStringLiteral("Failed to save ZPrj file - ") + project
            + QStringLiteral("\nFailed to save AVT file\nThis file is missing - ") + model});
    // Nothing of this save or the one before stays beside the project, and
    // the scene is as it was.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("scene.ZPrj")});
    EXPECT_EQ(GarmentRecord().FilePath(), garmentRecord);
    EXPECT_EQ(g_Library.GetFileRecord(Tandrel::SceneFileAvatar).FilePath(), avatarRecord);
    EXPECT_EQ(Window().GetTitleText(), title);
    EXPECT_TRUE(Window().IsModified());
    ASSERT_TRUE(restored);

    // The package makes its garment and pose in a folder of its own: what
    // stands in the working folder under their names stops nothing and
    // stays.
    const QStringList taken {Tandrel::GetTempFolderPath() + QStringLiteral("scene__.pac"),
        Tandrel::GetTempFolderPath() + QStringLiteral("scene__.pos"),
        Tandrel::GetTempFolderPath() + QStringLiteral("scene__.zpac.pos")};
    for (const QString& folder : taken)
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inside")));
    m_Dialogs.Clear();
    SaveProject(project);
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {});
    // The edit that survived the failed save now counts as stored, since this save went through.
    EXPECT_FALSE(Window().IsModified());
    for (const QString& folder : taken)
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inside")).isDir()) << folder.toStdString();
}

// Two running copies must not clean away each other's working files. The second copy runs as a
// real process to its end, and then this one has to be able to save an avatar whose hair and shoes
// are read from those files.
TEST_F(StartedFiles, AnotherCopyThatRunsAndEndsLeavesThisCopysFilesAndTheProjectHoldsTheHairAndShoes)
{
    LoadAvatarWithHairAndShoes();
    // Another copy with settings of its own (as a script runs a batch)
    // starts, loads its start-up project and ends.
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString config = other.filePath(QStringLiteral("config"));
    const QString settings = config + QStringLiteral("/Tandrel Keldar 2/");
    ASSERT_TRUE(QDir().mkpath(settings));
    // Nothing to answer at its start: the graphic options chosen, the avatar
    // editor not shown.
    for (const auto& [area, key] : {std::pair {"Graphic Option.conf", "registryVersion"},
             std::pair {"Graphic Option.conf", "turnOffOption"}, std::pair {"AvatarEditor.conf", "dialogOpenCheckBox"}})
        QSettings(settings + QLatin1String(area), QSettings::IniFormat).setValue(QLatin1String(key), 1);
    const QString token = Tandrel::ReadOrCreateAccessToken(settings + QStringLiteral("AccessToken"));
    // Taken from this process's environment and then overridden, so that settings, data and
    // runtime folders of the copy all lie inside the folder "other" while everything else stays as
    // it is here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), other.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), other.path());
    environment.insert(QLatin1String(Tandrel::kMessageBoxesVariable), QStringLiteral("print"));
    environment.insert(QLatin1String(Tandrel::kAccessTokenVariable), token);
    // Appended with a colon, as the variable separates its options, so options already set remain.
    // In a build with the address sanitizer a leak report at exit would otherwise turn the exit
    // code nonzero and fail the check below.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.start(QStringLiteral(TANDREL_PROGRAM_PATH),
        {QLatin1String(Tandrel::kTokenFromEnvironment), QStringLiteral("-i"), QStringLiteral("-e")});
    ASSERT_TRUE(copy.waitForStarted(10000));
    ASSERT_TRUE(copy.waitForFinished(kStartupWaitMs)) << copy.readAllStandardError().toStdString();
    EXPECT_EQ(copy.exitCode(), 0) << copy.readAllStandardError().toStdString();

    m_Dialogs.Clear();
    const QString project = InFolder(QStringLiteral("dressed.ZPrj"));
    SaveProject(project);
    EXPECT_EQ(m_Dialogs.MessageTexts(), std::vector<QString> {});
    EXPECT_EQ(FolderEntries(), QStringList {QStringLiteral("dressed.ZPrj")});
    const QStringList members = Unpacked(project);
    // The index is found in the list of names and then used on the list of paths, which relies on
    // Names() keeping order and length.
    const qsizetype avatarSet = Names(members).indexOf(QStringLiteral("dressed__.avt"));
    ASSERT_GE(avatarSet, 0) << Names(members).join(QLatin1Char(' ')).toStdString();
    const QStringList setMembers = Unpacked(members[avatarSet]);
    ASSERT_FALSE(setMembers.isEmpty());
    // The descriptor is the first member of the avatar set; the other members are the files it
    // names.
    const QByteArray descriptor = Bytes(setMembers.front());
    const QStringList set = Names(setMembers);
    for (const char* name :
        {"woman_east.dae", "woman_east_base_hair.dae", "shoes_l.dae", "shoes_l.acc", "shoes_r.dae", "shoes_r.acc"})
        EXPECT_TRUE(set.contains(QLatin1String(name))) << name;
    // Searched as one connected text, so the three accessories must be present, numbered from 0
    // and in this order: hair, left shoe, right shoe.
    EXPECT_TRUE(descriptor.contains("|^^|Accessory: 0 woman_east_base_hair.dae|^^|Accessory: 1 shoes_l.dae|^^|"
                                    "Accessory: 2 shoes_r.dae|^^|"))
        << descriptor.constData();
}

// Takes away the hair, a shoe's map and finally the whole temporary folder, and expects one
// message naming one file each time. No project exists at the target before, so the folder must
// stay empty after each attempt.
TEST_F(StartedFiles, ASaveThatMissesAFileOfTheLoadedAvatarSaysWhichOnceAndLeavesNothingBesideTheTarget)
{
    LoadAvatarWithHairAndShoes();
    const QString temporary = Tandrel::GetTempFolderPath();
    const QString hair = g_Library.GetFileRecord(Tandrel::SceneFileAccessory0).FilePath();
    // Beside the shoe, where its avatar file was unpacked.
    const QString map = QFileInfo(g_Library.GetFileRecord(Tandrel::SceneFileAccessory2).FilePath()).path()
        + QStringLiteral("/shoes_r.acc");
    const QString model = g_Library.GetFileRecord(Tandrel::SceneFileAvatarModel).FilePath();
    ASSERT_TRUE(QFileInfo::exists(map));
    const QString project = InFolder(QStringLiteral("dressed.ZPrj"));
    // One file at a time, then the whole folder as a copy's close empties
    // it: the first the set cannot do without is named.
    const struct {
        const char* name;
        QString gone;
        QString named;
    } cases[] = {{"the hair", hair, hair}, {"a shoe's map", map, map}, {"the whole folder", temporary, model}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString aside = m_Runtime.filePath(QStringLiteral("aside"));
        ASSERT_TRUE(QFile::rename(c.gone, aside));
        m_Dialogs.Clear();
        SaveProject(project);
        EXPECT_EQ(m_Dialogs.MessageTexts(),
            std::vector<QString> {QStringLiteral("Failed to save ZPrj file - ") + project
                + QStringLiteral("\nFailed to save AVT file\nThis file is missing - ") + c.named});
        EXPECT_EQ(FolderEntries(), QStringList {});
        // The single files go back for the next case. The whole folder does not, so its case must
        // stay last: a later one would find its files gone and the name "aside" taken, which
        // QFile::rename refuses.
        if (c.gone != temporary) {
            ASSERT_TRUE(QFile::rename(aside, c.gone));
        }
    }
}

// Runs three scenes, with a motion, a cloth recording or both, through save and open. Each time
// the instances must keep their times, the time range must enclose those of its kind, and playback
// must move forward from the range's start.
TEST_F(StartedFiles, AReopenedProjectsAnimationHasARangeHoldingItsInstancesAndPlays)
{
    const struct {
        const char* name;
        bool motion;
        bool cloth;
    } rows[] = {{"motion only", true, false}, {"motion and cloth recording", true, true},
        {"cloth recording only", false, true}};
    bool first = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The later rows begin with a fresh program, so the motion and recordings of the row
        // before do not add to the instance count.
        if (!first) {
            QuitProgram();
            StartProgram();
            m_Dialogs.Clear();
            m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        }
        first = false;
        Tandrel::AnimationController& motion = g_Library.GetMotion();
        ASSERT_EQ(Tandrel::g_RunMode, 1);
        if (row.motion) {
            ImportShippedMotion();
            ASSERT_TRUE(motion.HasMotion());
        }
        if (row.cloth) {
            Window().action_RecordAnimation->trigger();
            ASSERT_TRUE(motion.IsRecording());
            // A recording with the motion follows the motion's time, else its own.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return std::max(g_Library.GetClothRecording().GetCurrentTime(), motion.GetCurrentTime()) > 0.2f;
                },
                kStartupWaitMs));
            Window().action_RecordAnimation->trigger();
            ASSERT_FALSE(motion.IsRecording());
            // The simulation may still run after the recording ends. The action is a toggle, so it
            // is triggered only while simulating; otherwise it would start it.
            if (Scene().IsSimulating())
                Window().action_SimStop->trigger();
            ASSERT_TRUE(motion.HasClothAnimation());
        }
        const std::size_t instances = motion.GetInstanceCount();
        ASSERT_GT(instances, 0u);
        std::vector<std::pair<float, float>> saved;
        // The times are kept by index, so the comparison after opening also requires the instances
        // to return in the same order.
        for (unsigned i = 0; i < instances; ++i)
            saved.emplace_back(motion.GetInstanceStartTime(i), motion.GetInstanceEndTime(i));

        QString name = QString::fromLatin1(row.name);
        // replace() changes the string in place, which is why the name is a copy: "motion only"
        // becomes motion-only.ZPrj.
        const QString project = InFolder(name.replace(QLatin1Char(' '), QLatin1Char('-')) + QStringLiteral(".ZPrj"));
        SaveProject(project);
        ASSERT_TRUE(QFileInfo::exists(project));
        OpenProject(project);
        ASSERT_EQ(motion.GetInstanceCount(), instances);
        const float start = motion.GetStartTime();
        const float end = motion.GetEndTime();
        ASSERT_LE(start, end);
        ASSERT_GE(start, 0.0f);
        // Together with the two checks above this rejects a range that is in order but lies at an
        // extreme value, such as one that was not narrowed to any instance.
        ASSERT_LT(end, 1e6f);
        // The range is the cloth recording's when there is one, else the
        // motion's: it holds every instance of its kind.
        for (unsigned i = 0; i < instances; ++i) {
            EXPECT_NEAR(motion.GetInstanceStartTime(i), saved[i].first, 1e-4f) << i;
            // With a recording present the range is that of the cloth. In the row with both kinds,
            // the motion's instance is thus compared with its saved times but not with the range.
            if (row.cloth && !motion.GetInstance(i).m_Animation->IsClothAnimation())
                continue;
            EXPECT_LE(start, motion.GetInstanceStartTime(i) + 1e-4f) << i;
            EXPECT_GE(end, motion.GetInstanceEndTime(i) - 1e-4f) << i;
        }

        // Played in animation mode from its start, the time moves on.
        Window().actionChange_to_Animation_Mode->trigger();
        ASSERT_EQ(Tandrel::g_RunMode, 0);
        Window().actionGo_to_Start->trigger();
        EXPECT_FLOAT_EQ(motion.GetCurrentTime(), start);
        // Play is a toggle too. If playback already runs after the jump to the start, another
        // trigger would stop it.
        if (!motion.IsActive())
            Window().actionAnimation_Play->trigger();
        ASSERT_TRUE(motion.IsActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() > start; }, kStartupWaitMs));
        EXPECT_LE(motion.GetCurrentTime(), end + 1e-4f);
        // Stops playback and goes back to simulation mode, so the row ends in the mode it began
        // in.
        Window().actionAnimation_Play->trigger();
        Window().actionChange_to_Simulation_Mode->trigger();
    }
}

// A project saved with a BVH motion played to 1 s and the cloth simulated on
// that pose opens with every joint where it was, the time line at the time
// it was saved at and the cloth no deeper in the body; and the pose saved
// with the avatar wins over the one a garment package brings.
TEST_F(StartedFiles, AReopenedProjectShowsThePoseAndTheTimeItWasSavedIn)
{
    Tandrel::AnimationController& motion = g_Library.GetMotion();
    ImportShippedMotion();
    ASSERT_TRUE(motion.HasMotion());
    Window().actionChange_to_Animation_Mode->trigger();
    Window().actionGo_to_Start->trigger();
    // Taken to prove below that playing really moved the avatar. If it had not, a reopened project
    // could show the right joints without having stored any pose.
    const Joints atStart = TakeJoints();
    if (!motion.IsActive())
        Window().actionAnimation_Play->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return motion.GetCurrentTime() >= 1.0f; }, kStartupWaitMs));
    Window().actionAnimation_Play->trigger();
    Window().actionChange_to_Simulation_Mode->trigger();
    ASSERT_GT(Distance(TakeJoints(), atStart).farthest, 10.0f) << "the motion moved the avatar";
    // The motion holds still while the cloth settles on its pose.
    if (motion.IsAllMotionEnabled())
        Window().action_MotionStart->trigger();
    ASSERT_FALSE(motion.IsAllMotionEnabled());

    // The cloth simulated on the pose of 1 s until it rests.
    ASSERT_NO_FATAL_FAILURE(SimulateUntilSettled());

    // The reference values are taken after the cloth has settled and right before the save, so
    // nothing moves between measuring and storing.
    const Joints saved = TakeJoints();
    const float savedTime = motion.GetCurrentTime();
    ASSERT_GE(savedTime, 1.0f);
    const int savedInside = Tandrel::CountVerticesInsideSkins(*Cloth(), 0.0f);
    const std::vector<vec3> savedSkin = g_Library.GetAvatar().GetMainSkinController()->m_Positions;
    const std::vector<vec3> savedCloth = Cloth()->m_Positions;
    const QString project = InFolder(QStringLiteral("at-one-second.ZPrj"));
    SaveProject(project);
    ASSERT_TRUE(QFileInfo::exists(project));

    // The pose at the start of the motion, saved with the garment alone;
    // that package put in place of the project's.
    m_Dialogs.Answer(QStringLiteral("The cloth simulation has been off. Do you want to start the simulation?"),
        QDialogButtonBox::No);
    // The motion was switched off for settling and has to be on for the jump to the start to move
    // the avatar. The same action then switches it off again.
    Window().action_MotionStart->trigger();
    ASSERT_TRUE(motion.IsAllMotionEnabled());
    Window().actionGo_to_Start->trigger();
    Window().action_MotionStart->trigger();
    Window().actionChange_to_Animation_Mode->trigger();
    Window().actionChange_to_Simulation_Mode->trigger();
    // The two poses must clearly differ. If they were alike, the second project could not show
    // which of them won.
    ASSERT_GT(Distance(TakeJoints(), saved).farthest, 10.0f);
    m_Dialogs.Act("DialogPacFileSave", [](QDialog& dialog) {
        static_cast<DialogPacFileSave&>(dialog).m_ButtonGroup->button(2)->setChecked(true);
        return static_cast<int>(QDialog::Accepted);
    });
    const QString package = InFolder(QStringLiteral("at-start.zpac"));
    PickFile(package);
    Window().action_FileSaveCloth->trigger();
    ASSERT_TRUE(QFileInfo::exists(package));
    QStringList members = Unpack(project, QStringLiteral("other-pose"));
    const QString projectPackage = Member(members, QStringLiteral("__.zpac"));
    ASSERT_FALSE(projectPackage.isEmpty());
    // The package taken at the start is written under the member name of the project's own. The
    // avatar and time of the project stay those of the later pose, so the two poses contradict
    // each other on purpose.
    ASSERT_TRUE(Write(projectPackage, Bytes(package)));
    const QString otherPose = InFolder(QStringLiteral("other-pose.ZPrj"));
    ASSERT_TRUE(Pack(otherPose, members));

    for (const QString& path : {project, otherPose}) {
        SCOPED_TRACE(path.toStdString());
        m_Dialogs.Clear();
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        // The scene is emptied before each open, so cloth and pose cannot be left over from the
        // save or from the first round.
        Window().action_NewFile->trigger();
        ASSERT_EQ(Cloth(), nullptr);
        OpenProject(path);
        ASSERT_NE(Cloth(), nullptr);
        const JointDistance distance = Distance(TakeJoints(), saved);
        EXPECT_EQ(distance.moved, 0) << "of " << saved.world.size() << " joints, by up to " << distance.farthest
                                     << " mm";
        // The time line must return as well as the pose: joints in the right place with the time
        // at the start would jump at the next play.
        EXPECT_NEAR(motion.GetCurrentTime(), savedTime, 1e-4f);
        // The skin as it was, to the pose file's six decimals, and the
        // cloth as it was.
        EXPECT_LE(LargestDistance(g_Library.GetAvatar().GetMainSkinController()->m_Positions, savedSkin), 0.01f);
        // The cloth is compared exactly, without a tolerance, unlike the skin, which is calculated
        // again from the rounded pose.
        EXPECT_EQ(Cloth()->m_Positions, savedCloth);
        // A cloth vertex over a fold of the skin counts as inside by its
        // nearest triangle, which that rounding may change: one in a
        // hundred may.
        EXPECT_LE(Tandrel::CountVerticesInsideSkins(*Cloth(), 0.0f), savedInside + savedInside / 100 + 1);
    }
}

// A set without its skin values ("Property") opens whole, alone and inside
// a project: the size and pose it names after them come with it.
TEST_F(StartedFiles, ASetWithoutItsSkinValuesOpensAloneAndInsideAProject)
{
    const QString startup = Tandrel::GetApplicationDirPath() + QStringLiteral("Tandrel.ZPrj");
    QStringList members = Unpack(startup, QStringLiteral("project"));
    const QString setArchive = Member(members, QStringLiteral("__.avt"));
    QStringList set = Unpack(setArchive, QStringLiteral("set"));
    ASSERT_FALSE(set.isEmpty());
    QByteArray descriptor = Bytes(set.first());
    const qsizetype property = descriptor.indexOf("Property: ");
    ASSERT_GE(property, 0);
    // Cuts from the start of the field through its closing separator, whose length is 4. With the
    // field at 100 and the separator at 140, 140 + 4 - 100 = 44 bytes go. The separator before the
    // field stays and now leads to the next one.
    descriptor.remove(property, descriptor.indexOf("|^^|", property) + 4 - property);
    ASSERT_TRUE(Write(set.first(), descriptor));
    // Not the file of the loaded model, which an avatar file does not load
    // again.
    const QString model = Member(set, QStringLiteral(".dae"));
    QFile modelFile(model);
    ASSERT_TRUE(modelFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(modelFile.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime));
    modelFile.close();
    // The order matters: the set is packed over its own archive, that archive is copied for the
    // test on its own, and then the project is packed with the changed set inside.
    ASSERT_TRUE(Pack(setArchive, set));
    const QString alone = InFolder(QStringLiteral("without-property.avt"));
    ASSERT_TRUE(QFile::copy(setArchive, alone));
    const QString inProject = InFolder(QStringLiteral("without-property.ZPrj"));
    ASSERT_TRUE(Pack(inProject, members));

    // Size and pose names are read from the scene as it started. It came from the same project, so
    // they are what the changed sets must bring back.
    const QString size = RecordName(Tandrel::SceneFileAvatarSize);
    const QString pose = RecordName(Tandrel::SceneFilePose);
    ASSERT_TRUE(size.endsWith(QLatin1String(".avs"))) << size.toStdString();
    const std::size_t patterns = Editor().GetPatternList().Size();
    // The avatar loaded alone is the person's change, which the project
    // open then asks about.
    const std::vector<QString> nothing;
    const std::vector<QString> saveQuestion {QString::fromLatin1(kSaveQuestion)};
    // The avatar alone is opened first, as its change is what makes the project open ask. The
    // "asked" member is a reference, so the two lists must live as long as this array.
    const struct {
        const char* name;
        QString path;
        QAction* action;
        const std::vector<QString>& asked;
    } opens[] = {{"alone", alone, Window().action_LoadAvatar, nothing},
        {"in a project", inProject, Window().actionOpen_Project, saveQuestion}};
    for (const auto& open : opens) {
        SCOPED_TRACE(open.name);
        m_Dialogs.Clear();
        m_Dialogs.Answer(QString::fromLatin1(kSaveQuestion), QDialogButtonBox::No);
        PickFile(open.path);
        open.action->trigger();
        EXPECT_EQ(m_Dialogs.MessageTexts(), open.asked);
        EXPECT_EQ(AvatarName(), QStringLiteral("woman_west"));
        EXPECT_EQ(RecordName(Tandrel::SceneFileAvatarSize), size);
        EXPECT_EQ(RecordName(Tandrel::SceneFilePose), pose);
        EXPECT_TRUE(g_Library.GetAvatar().HasSizePresets());
        // Loading the avatar alone must leave the garment as it is, and the project brings the
        // same garment again, so the count holds in both cases.
        EXPECT_EQ(Editor().GetPatternList().Size(), patterns);
    }
}

// Counts the shapes that something still refers to. The library's list may also hold entries with
// a count of zero, and these are left out, so the number returns to its old value once a prop lets
// go, even if an entry stays in the list.
int ShapesInUse()
{
    int used = 0;
    for (const Tandrel::MatShape* shape : g_Library.GetMatShapes())
        used += shape->GetReferenceCount() > 0 ? 1 : 0;
    return used;
}

// A scene prop whose file went away after it was loaded: the project is
// saved without it and says so, and reopens without a word.
TEST_F(StartedFiles, AProjectSavedAfterAScenePropsFileWentNamesItAndReopensWithoutIt)
{
    // The baseline is taken before the prop comes in. The check after the import shows that the
    // prop did add shapes, without which the equality at the end would say nothing.
    const int shapes = ShapesInUse();
    const QString prop = ImportBoxProp();
    ASSERT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    ASSERT_GT(ShapesInUse(), shapes);
    // The meshes stay in the scene while their source file is gone, so the save meets a file it
    // cannot pack.
    ASSERT_TRUE(QFile::remove(prop));

    const QString project = InFolder(QStringLiteral("with-prop.ZPrj"));
    SaveProject(project);
    EXPECT_EQ(m_Dialogs.MessageTexts(),
        std::vector<QString> {QStringLiteral("Saved without these files, which could not be read:\n") + prop});
    ASSERT_TRUE(QFileInfo::exists(project));
    m_Dialogs.Clear();
    OpenProject(project);
    EXPECT_TRUE(m_Dialogs.MessageTexts().empty()) << m_Dialogs.MessageTexts().front().toStdString();
    EXPECT_EQ(AvatarName(), QStringLiteral("woman_west"));
    // No record may be left for the prop. Otherwise the next save would report the missing file
    // again.
    EXPECT_TRUE(g_Library.GetKeyedFileRecords().empty());
    // The prop's meshes went with it.
    EXPECT_EQ(ShapesInUse(), shapes);
}

// Edit › Clear Scenes/Props lets go of the meshes below a COLLADA prop.
TEST_F(StartedFiles, ClearingAColladaPropLetsGoOfItsMeshes)
{
    const int shapes = ShapesInUse();
    ImportBoxProp();
    ASSERT_GT(ShapesInUse(), shapes);
    // Works on the loaded scene directly, without saving or opening, so the fall in the count
    // comes from this command alone.
    Window().actionClear_Scenes_Props->trigger();
    EXPECT_EQ(ShapesInUse(), shapes);
}

// A pose saved where it cannot be written says so.
TEST_F(StartedFiles, APoseSaveThatCannotBeWrittenSaysSo)
{
    const QString pose = InFolder(QStringLiteral("taken.pos"));
    // A folder at the pose's own path makes the write fail whatever rights the test runs with,
    // unlike a file that is merely write-protected.
    ASSERT_TRUE(QDir().mkpath(pose + QStringLiteral("/inside")));
    m_Dialogs.Clear();
    PickFile(pose);
    Window().action_FileSavePose->trigger();
    EXPECT_EQ(m_Dialogs.MessageTexts(),
        std::vector<QString> {QStringLiteral("Failed to save the Pose file\nThis file could not be written - ") + pose});
    // The failed save must not have removed or replaced what stood at the path.
    EXPECT_TRUE(QFileInfo(pose).isDir());
}

} // namespace
