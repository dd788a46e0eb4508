/*
 * Holds the registry of fuzz targets, the start-up and clean-up around their inputs, and the byte
 * and file helpers they share. Registrations fill the registry before main runs, so listing and
 * lookup need no start-up. StartProgram has to come before WriteInputFile and ScratchFolder, whose
 * paths hang on the private folder it makes. FinishInput then separates one input from the next,
 * while files in the private folder stay until a normal exit removes them.
 */
#include "FuzzTarget.h"

#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/HeadlessMessageBackend.h"
#include "Common/NumericLocale.h"
#include "Common/PerformanceTimer.h"
#include "Ingredient/Scene/Library.h"

#include <QDir>
#include <QFile>
#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Present in the sanitized builds; the report then carries the stack.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

namespace TandrelFuzz {

namespace {

// A function-local static, because registrations in other source files run during static
// initialisation in no fixed order; the first one to arrive constructs the vector.
std::vector<Target>& Registry()
{
    static std::vector<Target> targets;
    return targets;
}

// The one backend that StartProgram installs, MessageCount reads and FinishInput clears, which is
// why the count covers a single input.
Tandrel::HeadlessMessageBackend& MessageBoxes()
{
    static Tandrel::HeadlessMessageBackend backend;
    return backend;
}

// The private folder of the process: settings, temporary files, inputs.
QString& PrivateFolder()
{
    static QString folder;
    return folder;
}

[[noreturn]] void AbortOnFatalCheck(const QString& report)
{
    std::fprintf(stderr, "==FATAL CHECK== %s\n", report.toLocal8Bit().constData());
    // The symbol is weak, so its address is null when no sanitizer runtime is linked in.
    if (__sanitizer_print_stack_trace != nullptr)
        __sanitizer_print_stack_trace();
    std::fflush(stderr);
    std::abort();
}

void RemovePrivateFolder()
{
    // QDir treats an empty path as the current folder, so without this test the working folder
    // would be deleted.
    if (!PrivateFolder().isEmpty())
        QDir(PrivateFolder()).removeRecursively();
}

// A folder of our own under the temporary folder the process was given.
QString MakePrivateFolder()
{
    // mkdtemp replaces the six X in this buffer with the name it chose, so the buffer must be
    // writable and holds the real path afterwards.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/tandrel-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "tandrel-fuzz: cannot create a private folder under %s\n", QDir::tempPath().toLocal8Bit().constData());
        std::exit(2);
    }
    return QString::fromLocal8Bit(pattern);
}

} // namespace

void SeedSet::Add(const std::string& name, std::string bytes)
{
    m_Seeds.push_back({name, std::move(bytes)});
}

// The version takes a single byte in front of the record, so it must fit in 0 to 255. A record
// "pin" with version 75 becomes the seed "pin-v75", whose first byte is 0x4B; ReadRecord takes
// that byte off again.
void AddRecordSeeds(
    SeedSet& seeds, const std::string& name, const std::string& record, std::initializer_list<std::uint32_t> versions)
{
    for (const std::uint32_t version : versions)
        seeds.Add(name + "-v" + std::to_string(version), VersionByte(version) + record);
}

const std::vector<Target>& Targets()
{
    return Registry();
}

// The pointer leads into the registry's vector, so it holds only while nothing more registers.
const Target* FindTarget(const std::string& name)
{
    for (const Target& target : Registry()) {
        if (name == target.name)
            return &target;
    }
    return nullptr;
}

// Keeps the name pointer without copying the text, so it must live as long as the process; the
// macro passes a literal. Sorting after each insertion gives the order CheckList relies on when it
// compares with its own sorted names.
Registration::Registration(const char* name, TargetFunction run, SeedFunction seeds)
{
    std::vector<Target>& targets = Registry();
    targets.push_back({name, run, seeds});
    std::sort(targets.begin(), targets.end(),
        [](const Target& a, const Target& b) { return std::strcmp(a.name, b.name) < 0; });
}

void StartProgram()
{
    static bool started = false;
    if (started)
        return;
    started = true;

    // This call constructs the static string before the atexit registration, so at exit the
    // removal runs while the string still exists. The folder is also made before TMPDIR changes
    // below, and so lies under the original temporary folder.
    PrivateFolder() = MakePrivateFolder();
    std::atexit(RemovePrivateFolder);
    for (const char* sub : {"settings", "runtime", "tmp", "input", "scratch"})
        QDir(PrivateFolder()).mkdir(QString::fromLatin1(sub));
    // The XDG rules want a runtime folder that only its owner can access, mode 0700.
    QFile::setPermissions(PrivateFolder() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (PrivateFolder() + QStringLiteral("/settings")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (PrivateFolder() + QStringLiteral("/runtime")).toLocal8Bit());
    qputenv("TMPDIR", (PrivateFolder() + QStringLiteral("/tmp")).toLocal8Bit());
    // No display is needed: the readers decode and build, they never draw.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // QApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "tandrel-fuzz";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends, as the program's own does.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    // Comes after the QApplication, whose constructor on Unix sets the locale from the environment
    // and would undo it.
    Tandrel::SetupNumericLocale();
    Tandrel::SetMessageBoxBackend(&MessageBoxes());
    Tandrel::SetFatalCheckHook(AbortOnFatalCheck);
    Tandrel::SetPausesEnabled(false);
    // Last, so that a message box or fatal check raised while the scene is set up already meets
    // the hooks above.
    Tandrel::g_Library.InitScene();
}

void FinishInput()
{
    MessageBoxes().Clear();
    Tandrel::g_Library.DeleteUnreferencedAssets();
}

std::size_t MessageCount()
{
    return MessageBoxes().Messages().size();
}

FILE* OpenBytes(const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::tmpfile();
    if (file == nullptr) {
        std::perror("tandrel-fuzz: tmpfile");
        std::abort();
    }
    // An empty input skips the write and gives an empty stream.
    if (size > 0 && std::fwrite(data, 1, size, file) != size) {
        std::perror("tandrel-fuzz: writing the input");
        std::abort();
    }
    std::rewind(file);
    return file;
}

// Truncates, so a name used for every input holds just the current bytes: 10 bytes after an input
// of 100 leave a file of 10. The file is closed on return, before the caller opens the path.
QString WriteInputFile(const std::uint8_t* data, std::size_t size, const QString& name)
{
    const QString path = PrivateFolder() + QStringLiteral("/input/") + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size)) {
        std::fprintf(stderr, "tandrel-fuzz: cannot write %s\n", path.toLocal8Bit().constData());
        std::abort();
    }
    return path;
}

std::string WrittenBytes(const std::function<void(FILE*)>& write)
{
    FILE* file = std::tmpfile();
    if (file == nullptr)
        return {};
    write(file);
    // A stream has to be flushed or repositioned between writing and reading; the rewind also
    // brings back the bytes from the start.
    std::fflush(file);
    std::rewind(file);
    std::string bytes;
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, count);
    std::fclose(file);
    return bytes;
}

std::string FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

QString ScratchFolder()
{
    return PrivateFolder() + QStringLiteral("/scratch/");
}

void AddAvatarFileSeeds(SeedSet& seeds, const QString& filter)
{
    const QDir avatars(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/Body"));
    for (const QString& avatar : avatars.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(avatars.filePath(avatar));
        for (const QString& name : folder.entryList({filter}, QDir::Files, QDir::Name))
            seeds.Add(name.toStdString(), FileBytes(folder.filePath(name)));
    }
}

// Pointer and size move together, so Data() and Size() describe the unread rest. From the bytes
// 75, 2, 9 two calls return 75 and 2 and leave one byte, the 9.
std::uint8_t InputBytes::TakeByte()
{
    if (m_Size == 0)
        return 0;
    const std::uint8_t value = *m_Data;
    ++m_Data;
    --m_Size;
    return value;
}

} // namespace TandrelFuzz
