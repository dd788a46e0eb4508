// The command line of a start and of a later start's message: the options
// read field by field, then the loads, morphs and images they gathered, and
// the start-up project setting.
#include "MainWindow/TandrelKeldar.h"

#include "Avatar/Avatar.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/SettingsStore.h"
#include "Common/TDFileInfo.h"
#include "Dialogs/DialogMessageBox.h"
#include "Files/Garment/GarmentFile.h"
#include "Files/Pacx/PacxFile.h"
#include "Files/Pacx/PacxGarmentLoading.h"
#include "GuiBase/SceneGraph.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Shell/CommandLine.h"
#include "Shell/ProgramServices.h"
#include "Views/View2D.h"
#include "Views/View2DWidget.h"
#include "Views/View3D.h"
#include "Views/View3DWidget.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace {

constexpr int kDefaultImageWidth = 600;
constexpr int kDefaultImageHeight = 800;
constexpr float kDefaultMorphFrameCount = 30.0f;
// "-Load_Avatar_Size": 25 sizes of four digits, three before the decimal
// point and one after.
constexpr int kSizeCount = 25;
constexpr int kSizePieceLength = 4;
constexpr int kSizeDigits = kSizeCount * kSizePieceLength;
// The import settings of a partner pattern file from the command line.
constexpr float kPartnerImportScale = 100.0f;
// Garment saves of "-s": the zipped garment.
constexpr int kZippedGarmentKind = 26;
// Import settings of the command line's avatar and morph loads: no
// automatic scale, axes x, y, z, none inverted.
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
// The unit of the collected measurements of a size morph.
constexpr int kSizeMorphUnit = 3;

// Decimal integer parts of a value of two numbers separated by one space; a
// missing or non-numeric part reads 0.
std::pair<int, int> ReadNumberPair(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    const int first = parts.value(0).toInt();
    const int second = parts.value(1).toInt();
    return {first, second};
}

bool IsDigitString(const QString& text)
{
    return std::all_of(
        text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// "1655" is 165.5.
float SizeFromPiece(const QString& piece)
{
    return (piece.left(3) + QLatin1Char('.') + piece.right(1)).toFloat();
}

int FrameCount(float frames)
{
    return std::max(1, static_cast<int>(frames));
}

// How long a held line waits before the window is looked at again: a popup,
// a modal widget, a nested loop, a held button or a field being typed into
// says nothing when it ends.
constexpr int kLineHoldRecheckMs = 20;

// Beneath the question of one of the line's steps: what the line does at its
// end when it quits the program, empty when it does not.
QString QuitAtEndNote(const QStringList& fields)
{
    if (fields.indexOf(QLatin1String(Tandrel::kQuitOption), 2) < 0)
        return QString();
    return QLatin1Char('\n')
        + (fields.indexOf(QStringLiteral("-Save_Image"), 2) >= 0
                ? TandrelKeldar::tr("After its images the program quits.")
                : TandrelKeldar::tr("At the line's end the program quits."));
}

// The line writes a status word of its own at its end: the word of the
// images its last "-Save_Image" names, or with "-e" the word written once
// its save question is answered. Any other line writes one only when it
// stops.
bool WritesStatusWord(const QStringList& fields)
{
    const qsizetype image = fields.lastIndexOf(QStringLiteral("-Save_Image"));
    return fields.indexOf(QLatin1String(Tandrel::kQuitOption), 2) >= 0
        || (image >= 1 && !fields.value(image + 1).isEmpty());
}

} // namespace

// What one message gathers before its loads and images run.
struct TandrelKeldar::CommandLineValues {
    QString avatarPath;
    QString textileCoordinationPath;
    QString imagePath;
    int imageWidth = kDefaultImageWidth;
    int imageHeight = kDefaultImageHeight;
    int distanceOffset = 0;
    int heightOffset = 0;
    float imageAngle = 0.0f;
    bool eightDirections = false;
    QString morphPath;
    float morphFrameCount = kDefaultMorphFrameCount;
    QStringList sizePieces;
    QString posePath;
    bool hideAvatar = false;
    // No option sets it: the batch images of a message have no base name.
    QString garmentPath;
};

// The save question of the running command line, for its lifetime. When the
// line printed its boxes only because it runs, a person is at the window and
// the unsaved work is theirs: the window's own box asks them, and says
// beneath its text that a command line asks and what the line does next.
class TandrelKeldar::CommandLineQuestion {
public:
    CommandLineQuestion(TandrelKeldar& window, const QString& next)
        : m_InWindow(window.m_RunningLine && window.m_RunningLine->printsBoxes)
    {
        if (!m_InWindow)
            return;
        Tandrel::ShowMessageBoxesAfterCommandLine();
        const QString asker = window.m_RunningLine->handed
            ? tr("A command line handed over by another start of the program asks this.")
            : tr("The command line the program was started with asks this.");
        m_Note.emplace(asker + QLatin1Char('\n') + next);
    }
    CommandLineQuestion(const CommandLineQuestion&) = delete;
    CommandLineQuestion& operator=(const CommandLineQuestion&) = delete;
    ~CommandLineQuestion()
    {
        m_Note.reset();
        if (m_InWindow)
            Tandrel::PrintMessageBoxesForCommandLine();
    }

private:
    const bool m_InWindow;
    std::optional<QuestionNoteScope> m_Note;
};

void TandrelKeldar::AppMessage(const QString& message)
{
    TakeCommandLine(message, true);
}

void TandrelKeldar::TakeCommandLine(const QString& message, bool handed)
{
    if (!Tandrel::CarriesAccessToken(message))
        return;
    const QStringList fields = message.split(QLatin1Char('^'), Qt::KeepEmptyParts);
    // Until a line that writes a word ends, no earlier line's word may stand
    // for it; a line that writes none leaves the word of the line before.
    if (WritesStatusWord(fields))
        QFile::remove(BatchStatusFilePath());
    m_WaitingLines.push_back({fields, handed});
    RunWaitingLines();
}

bool TandrelKeldar::IsStatusWordToCome() const
{
    return (m_RunningLine && WritesStatusWord(m_RunningLine->fields)) || IsStatusWordOfAWaitingLine();
}

bool TandrelKeldar::IsStatusWordOfAWaitingLine() const
{
    return std::any_of(m_WaitingLines.begin(), m_WaitingLines.end(),
        [](const WaitingLine& line) { return WritesStatusWord(line.fields); });
}

bool TandrelKeldar::IsIdleForLines() const
{
    return !m_RunningLine && m_FileCommands == 0 && QApplication::activePopupWidget() == nullptr
        && QApplication::activeModalWidget() == nullptr && QThread::currentThread()->loopLevel() <= m_MainLoopLevel
        && QApplication::mouseButtons() == Qt::NoButton && !m_TypedText.HoldsText();
}

void TandrelKeldar::RunWaitingLines()
{
    while (!m_WaitingLines.empty()) {
        if (!IsIdleForLines()) {
            // A line under way starts the next at its end; nothing else
            // tells when the window is idle again.
            if (!m_RunningLine)
                m_LineHold.start(kLineHoldRecheckMs, this);
            return;
        }
        const WaitingLine line = std::move(m_WaitingLines.front());
        m_WaitingLines.pop_front();
        RunCommandLine(line.fields, line.handed);
    }
}

void TandrelKeldar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_LineHold.timerId()) {
        QMainWindow::timerEvent(event);
        return;
    }
    m_LineHold.stop();
    // A line whose size change has ended since ends now.
    if (m_RunningLine && m_RunningLine->stepsRan)
        EndCommandLine();
    RunWaitingLines();
}

bool TandrelKeldar::DropUnfinishedLines()
{
    const bool wordToCome = IsStatusWordToCome();
    m_WaitingLines.clear();
    if (m_RunningLine) {
        // Its images would come after its word.
        m_View3DWidget->GetScene()->ResetImageSaveRequest();
        if (m_RunningLine->printsBoxes)
            Tandrel::ShowMessageBoxesAfterCommandLine();
        m_RunningLine.reset();
    }
    if (wordToCome)
        WriteBatchStatus(kBatchFailed);
    return wordToCome;
}

void TandrelKeldar::RunCommandLine(const QStringList& fields, bool handed)
{
    // Whatever the line does, a close asks its own question again.
    m_CloseAnswered = false;
    m_RunningLine = RunningLine {fields, handed, Tandrel::PrintMessageBoxesForCommandLine()};
    CommandLineValues values;
    // A value is examined as an option too on the next pass.
    for (qsizetype i = 1; i < fields.size(); ++i) {
        if (!RunCommandLineOption(fields[i], fields.value(i + 1), values)) {
            RefreshSizePages();
            StopCommandLine(fields[i]);
            return;
        }
    }
    ApplyCommandLineValues(values);
    // The body may have an opened file's size now.
    RefreshSizePages();
    m_RunningLine->stepsRan = true;
    EndCommandLine();
}

bool TandrelKeldar::LineWaitsForTheScene() const
{
    const View3D* scene = m_View3DWidget->GetScene();
    return scene->GetImageSaveRequest().pending
        || (Tandrel::g_Library.GetAvatar().IsSizeMorphActive() && scene->IsSizeMorphOfCommandLine());
}

void TandrelKeldar::EndCommandLine()
{
    if (!m_RunningLine)
        return;
    if (LineWaitsForTheScene()) {
        // The image job ends the line itself; the end of a size change is
        // looked for.
        if (!m_View3DWidget->GetScene()->GetImageSaveRequest().pending)
            m_LineHold.start(kLineHoldRecheckMs, this);
        return;
    }
    if (std::exchange(m_RunningLine->quitsAfter, false)) {
        // Quitting, the boxes stay printed: nobody is asked anything more.
        if (!QuitFromMessage())
            StopCommandLine(QLatin1String(Tandrel::kQuitOption));
        return;
    }
    const bool printsBoxes = m_RunningLine->printsBoxes;
    m_RunningLine.reset();
    if (printsBoxes)
        Tandrel::ShowMessageBoxesAfterCommandLine();
    // From the event loop: never inside the step that ended this line (the
    // 3D view's image job).
    if (!m_WaitingLines.empty())
        m_LineHold.start(0, this);
}

void TandrelKeldar::WriteCommandLineStatus(bool completed)
{
    if (!IsStatusWordOfAWaitingLine())
        WriteBatchStatus(completed ? kBatchCompleted : kBatchFailed);
}

void TandrelKeldar::StopCommandLine(const QString& option)
{
    if (m_RunningLine)
        m_RunningLine->quitsAfter = false;
    WriteCommandLineStatus(false);
    EndCommandLine();
    // A Yes that saved the garment but not its recording stops the line as
    // Cancel does: going on would drop the recording.
    if (SaveQuestionKeptRecording()) {
        Tandrel::ShowMessage(tr("The command line stopped at \"%1\": the garment is saved, its cloth recording is "
                                "not, and going on would lose the recording.")
                                 .arg(option));
        return;
    }
    Tandrel::ShowMessage(tr("The command line stopped at \"%1\": the save question was cancelled, so the unsaved "
                            "changes are kept.")
                             .arg(option));
}

bool TandrelKeldar::NewDocumentFromMessage(const QString& next)
{
    const CommandLineQuestion question(*this, next + QuitAtEndNote(m_RunningLine->fields));
    return NewDocument();
}

bool TandrelKeldar::RunCommandLineOption(const QString& option, const QString& value, CommandLineValues& values)
{
    if (option == QLatin1String("-o") || option == QLatin1String("-Load_Cloth")) {
        return OpenFileFromMessage(value);
    } else if (option == QLatin1String("-r")) {
        LoadXmlGarmentFromMessage(value);
    } else if (option == QLatin1String("-s")) {
        // The save says itself what it could not write.
        const Tandrel::PatternEditor* editor = Get2DPatternEditor();
        if (editor != nullptr && !editor->GetPatternList().IsEmpty() && !SaveGarment(value, kZippedGarmentKind, false))
            m_RunningLine->failed = true;
    } else if (option == QLatin1String("-clear")) {
        if (!NewDocumentFromMessage(
                tr("Then the garment is emptied: No empties it without saving, Cancel keeps it and stops the "
                   "command line.")))
            return false;
        RefreshSceneTree();
    } else if (option == QLatin1String(Tandrel::kQuitOption)) {
        // Once the images the line asks for are written.
        m_RunningLine->quitsAfter = true;
    } else if (option == QLatin1String("-Load_Avatar")) {
        values.avatarPath = value;
    } else if (option == QLatin1String("-Load_Textile_Coordination")) {
        values.textileCoordinationPath = value;
    } else if (option == QLatin1String("-Save_Image")) {
        values.imagePath = value;
    } else if (option == QLatin1String("-Save_Image_Size")) {
        std::tie(values.imageWidth, values.imageHeight) = ReadNumberPair(value);
    } else if (option == QLatin1String("-Set_Camera")) {
        std::tie(values.distanceOffset, values.heightOffset) = ReadNumberPair(value);
    } else if (option == QLatin1String("-Save_Image_Angle")) {
        values.imageAngle = value.toFloat();
    } else if (option == QLatin1String("-Save_Images_In_8Directions")) {
        values.eightDirections = true;
    } else if (option == QLatin1String("-Morph_Avatar")) {
        values.morphPath = value;
    } else if (option == QLatin1String("-Morph_Frame_Count")) {
        values.morphFrameCount = value.toFloat();
    } else if (option == QLatin1String("-Load_Avatar_Size")) {
        // Only a whole list of digits counts; anything else is ignored.
        if (value.size() == kSizeDigits && IsDigitString(value)) {
            for (qsizetype at = 0; at < value.size(); at += kSizePieceLength)
                values.sizePieces.append(value.mid(at, kSizePieceLength));
        }
    } else if (option == QLatin1String("-Load_Pose")) {
        values.posePath = value;
    } else if (option == QLatin1String("-Hide_Avatar")) {
        values.hideAvatar = true;
    }
    return true;
}

void TandrelKeldar::ApplyCommandLineValues(CommandLineValues& values)
{
    View3D* scene = m_View3DWidget->GetScene();
    if (!values.avatarPath.isEmpty() && FileOfBatchExists(values.avatarPath)) {
        if (!scene->LoadAvatar(values.avatarPath, 1.0f, false, kAxisX, kAxisY, kAxisZ, false, false, false, false))
            m_RunningLine->failed = true;
        scene->Redraw(false);
        RefreshSceneTree();
    }

    QString baseName;
    if (!values.garmentPath.isEmpty() && QFileInfo(values.garmentPath).isFile()) {
        baseName = QFileInfo(values.garmentPath).fileName();
        for (const QString& suffix : {QStringLiteral(".zpac"), QStringLiteral(".pac")}) {
            if (baseName.endsWith(suffix)) {
                baseName.chop(suffix.size());
                break;
            }
        }
    }
    if (!values.garmentPath.isEmpty()) {
        QString fileName;
        Tandrel::GetFileName(values.garmentPath, fileName);
        if (fileName != Tandrel::g_Library.GetFileRecord(Tandrel::SceneFileGarment).FileName()
            && !OpenGarmentFile(values.garmentPath, false, false, 0))
            m_RunningLine->failed = true;
        RefreshSceneTree();
    }
    // On the garment the options loaded: no option names a garment of its
    // own for it.
    if (!values.textileCoordinationPath.isEmpty()) {
        // The loader says itself why it applied nothing.
        if (Tandrel::PatternEditor* editor = Get2DPatternEditor(); editor != nullptr
            && FileOfBatchExists(values.textileCoordinationPath)
            && !editor->LoadTextileCoordinationFile(values.textileCoordinationPath))
            m_RunningLine->failed = true;
    }
    if (!values.garmentPath.isEmpty() || !values.textileCoordinationPath.isEmpty())
        m_View2DWidget->GetScene()->Redraw();

    // A morph that did not load has nothing to wait for: its images are
    // taken at once and say "Failed".
    bool morphing = false;
    if (!values.morphPath.isEmpty()) {
        morphing = FileOfBatchExists(values.morphPath)
            && Tandrel::LoadAvatarShapeAsAnimation(values.morphPath, 1.0f, FrameCount(values.morphFrameCount), false,
                kAxisX, kAxisY, kAxisZ, false, false, false);
        if (!morphing)
            m_RunningLine->failed = true;
    }
    const bool sizeMorphing = StartSizeMorph(values);
    const bool posePending = !values.posePath.isEmpty();
    if (posePending && sizeMorphing)
        Tandrel::g_Library.GetMotion().SetEnabled(false);

    if (values.hideAvatar) {
        action_AvatarHide->setChecked(false);
        if (Tandrel::Transformer3D* skinRoot = Tandrel::g_Library.GetAvatar().GetSkinRoot())
            skinRoot->SetVisible(action_AvatarHide->isChecked());
        scene->Redraw(false);
    }

    if (values.imagePath.isEmpty())
        return;
    // A new avatar under the garment: with nobody at the window the cloth
    // simulates and carries the garment onto the new body, and the images
    // wait for the body's own shape.
    const bool bodyChanging = scene->IsBodyChangeOfGarment();
    if (!morphing && !sizeMorphing && !posePending && !bodyChanging) {
        WriteBatchImages(values.imagePath, values.imageWidth, values.imageHeight, values.imageAngle,
            values.eightDirections, baseName, values.distanceOffset, values.heightOffset);
    } else {
        if (bodyChanging)
            scene->SetSimulating(true);
        scene->SetImageSaveRequest(values.imagePath, values.imageWidth, values.imageHeight, values.imageAngle,
            values.eightDirections, baseName, values.distanceOffset, values.heightOffset);
    }
}

bool TandrelKeldar::StartSizeMorph(const CommandLineValues& values)
{
    if (values.sizePieces.size() != kSizeCount)
        return false;
    std::vector<float> sizes;
    for (const QString& piece : values.sizePieces)
        sizes.push_back(SizeFromPiece(piece));
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    if (avatar.GetSkinRoot() == nullptr || !avatar.HasSizePresets())
        return false;
    View3D* scene = m_View3DWidget->GetScene();
    scene->SetSimulating(true);
    scene->SetSizeMorphOfCommandLine(true);
    avatar.SetSizeMorphTarget(sizes, static_cast<float>(FrameCount(values.morphFrameCount)));
    avatar.SetSizeMorphActive(true);
    avatar.CollectMeasurements(kSizeMorphUnit);
    return true;
}

bool TandrelKeldar::OpenFileFromMessage(const QString& path)
{
    if (!NewDocumentFromMessage(tr("Then %1 opens in place of the garment: No opens it without saving, Cancel keeps "
                                   "the garment and stops the command line.")
                                    .arg(QDir::toNativeSeparators(path))))
        return false;
    const QString ending = path.right(4);
    const auto is = [&ending](const char* kind) { return ending.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0; };
    // The partner and PacX readers say themselves what they cannot read;
    // the garment loader passes over a missing file in silence. A file of
    // any other kind loads nothing.
    const bool garment = is("zpac") || is(".pac");
    if (!is(".amx") && !is("pacx") && !garment) {
        if (FileOfBatchExists(path)) {
            Tandrel::ShowMessage(tr("This kind of file cannot be loaded as a garment - ") + path);
            m_RunningLine->failed = true;
        }
        RefreshSceneTree();
        return true;
    }
    if (is(".amx")) {
        if (!ImportPartnerFileFromMessage(path))
            m_RunningLine->failed = true;
        return true;
    }
    if (is("pacx"))
        LoadPacxFromMessage(path);
    else if (garment && FileOfBatchExists(path) && !OpenGarmentFile(path, false, true, 0))
        m_RunningLine->failed = true;
    RefreshSceneTree();
    return true;
}

bool TandrelKeldar::FileOfBatchExists(const QString& path)
{
    if (QFileInfo(path).isFile())
        return true;
    Tandrel::ShowMessage(tr("File not found - ") + path);
    m_RunningLine->failed = true;
    return false;
}

bool TandrelKeldar::ImportPartnerFileFromMessage(const QString& path)
{
    View3D* scene = m_View3DWidget->GetScene();
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return false;
    Tandrel::ShowProgressBar(true);
    Tandrel::SetProgress(QStringLiteral("Importing AMX"), 0);
    scene->ResetPick();
    scene->ClearCloth();
    Tandrel::SetProgressValue(20);
    Tandrel::PatternEditor::DxfImportOptions options;
    options.scale = kPartnerImportScale;
    const bool imported = editor->ImportDXF(nullptr, Tandrel::GarmentFile::CurrentVersion, false, path, options,
        Tandrel::PatternEditor::IMPORT_PARTNER_XML, true);
    m_View2DWidget->GetScene()->Redraw();
    scene->Redraw(false);
    ShowGarmentTitle();
    Tandrel::ShowProgressBar(false);
    return imported;
}

void TandrelKeldar::LoadPacxFromMessage(const QString& path)
{
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return;
    Tandrel::PacxFile document(editor, false);
    if (!document.Read(path)) {
        Tandrel::ShowMessage(QStringLiteral("Failed to load PacX file"));
        m_RunningLine->failed = true;
    }
    if (!Tandrel::LoadPacxGarment(document, document.version, editor, path, false))
        m_RunningLine->failed = true;
    ShowGarmentTitle();
}

void TandrelKeldar::LoadXmlGarmentFromMessage(const QString& path)
{
    Tandrel::PatternEditor* editor = Get2DPatternEditor();
    if (editor == nullptr)
        return;
    if (!FileOfBatchExists(path))
        return;
    RefreshViewsAndStopTimer();
    // The readers say themselves what they cannot read.
    if (editor->LoadXmlGarment(path)) {
        editor->Synchronize(true, false);
        m_View2DWidget->GetScene()->Redraw();
        m_View3DWidget->GetScene()->Redraw(false);
        RefreshSceneTree();
    } else {
        m_RunningLine->failed = true;
    }
    RefreshViewsAndStartTimer();
}

bool TandrelKeldar::QuitFromMessage()
{
    RefreshViewsAndStopTimer();
    Tandrel::ShowProgressBar(false);
    bool quit = false;
    {
        const CommandLineQuestion question(*this,
            tr("Then the program quits: No closes the window without saving, Cancel keeps it open and stops the "
               "command line."));
        quit = AskSaveChanges() != Tandrel::MessageBoxCancel;
    }
    if (quit) {
        // The line ends in its quit. A line still waiting never runs, and
        // "Failed" is its word when it had one to write; else the word of
        // what this one loaded, saved and rendered.
        const bool failed = m_RunningLine->failed;
        m_RunningLine.reset();
        const bool dropped = DropUnfinishedLines();
        if (!dropped)
            WriteBatchStatus(failed ? kBatchFailed : kBatchCompleted);
        m_QuitAfterFailedBatch = dropped || failed;
        // The question is answered: the close of the quit asks it no more,
        // and removes the working folder once the window has closed.
        m_CloseAnswered = true;
        QObject* application = m_Application != nullptr ? m_Application : QCoreApplication::instance();
        QCoreApplication::postEvent(application, new QEvent(QEvent::Quit));
        // Delivered after the quit: a close that comes later asks again.
        QMetaObject::invokeMethod(
            this, [this] { m_CloseAnswered = false; }, Qt::QueuedConnection);
    }
    RefreshViewsAndStartTimer();
    return quit;
}

void TandrelKeldar::SetProjectFilePath(const QString& path)
{
    if (path.isEmpty())
        return;
    {
        Tandrel::SettingsArea settings("Path");
        settings.setValue(QStringLiteral("projectFilePath"), path);
    }
    Tandrel::ShowMessage(tr("You must restart this program for the change to take effect."));
}
