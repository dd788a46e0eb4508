// The program of the fuzz targets. Built with clang and libFuzzer (./fuzz)
// it fuzzes one target; built without (./test) it replays files through one
// target once each, which is what the tests run.
//
//   tandrel-fuzz --list                        the targets, one a line
//   tandrel-fuzz --check-list NAME...          fails unless exactly these are registered
//   tandrel-fuzz --write-seeds FOLDER [NAME]   FOLDER/<target>/<seed> for every (or one) target
//   tandrel-fuzz TARGET [--seeds] PATH...      replay: every file, and every file of
//                                              every folder, named; --seeds also runs
//                                              the generated seeds
//   tandrel-fuzz TARGET [libFuzzer options and corpus folders]   (libFuzzer build)
//
// The libFuzzer build names the target in TANDREL_FUZZ_TARGET too, so that
// the processes libFuzzer starts itself (-fork, -jobs) run the same one.
#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef TANDREL_LIBFUZZER
extern "C" int LLVMFuzzerRunDriver(int* argc, char*** argv, int (*callback)(const std::uint8_t*, std::size_t));
#endif

// A reader that asks for gigabytes is a finding, not a slow input.
extern "C" const char* __asan_default_options()
{
    return "max_allocation_size_mb=2048:allocator_may_return_null=0";
}

namespace {

const TandrelFuzz::Target* g_Target = nullptr;

int RunOne(const std::uint8_t* data, std::size_t size)
{
    g_Target->run(data, size);
    TandrelFuzz::FinishInput();
    return 0;
}

int ListTargets()
{
    for (const TandrelFuzz::Target& target : TandrelFuzz::Targets())
        std::printf("%s\n", target.name);
    return 0;
}

// The registered targets against the names the build lists.
int CheckList(int argc, char** argv)
{
    std::vector<std::string> expected(argv, argv + argc);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> registered;
    for (const TandrelFuzz::Target& target : TandrelFuzz::Targets())
        registered.emplace_back(target.name);
    if (expected == registered)
        return 0;
    std::fprintf(stderr, "The registered targets differ from fuzz/Targets.cmake.\nregistered:");
    for (const std::string& name : registered)
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\nlisted:    ");
    for (const std::string& name : expected)
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
}

int WriteSeeds(const QString& folder, const char* only)
{
    TandrelFuzz::StartProgram();
    for (const TandrelFuzz::Target& target : TandrelFuzz::Targets()) {
        if (only != nullptr && std::strcmp(only, target.name) != 0)
            continue;
        TandrelFuzz::SeedSet seeds;
        target.seeds(seeds);
        TandrelFuzz::FinishInput();
        const QString targetFolder = folder + QLatin1Char('/') + QString::fromLatin1(target.name);
        QDir().mkpath(targetFolder);
        for (const TandrelFuzz::SeedSet::Seed& seed : seeds.Seeds()) {
            QFile file(targetFolder + QLatin1Char('/') + QString::fromStdString(seed.name));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || file.write(seed.bytes.data(), static_cast<qint64>(seed.bytes.size()))
                    != static_cast<qint64>(seed.bytes.size())) {
                std::fprintf(stderr, "cannot write %s\n", file.fileName().toLocal8Bit().constData());
                return 1;
            }
        }
        std::printf("%s: %zu seeds\n", target.name, seeds.Seeds().size());
    }
    return 0;
}

#ifndef TANDREL_LIBFUZZER

// An input that runs longer than this is a hang (the sanitized debug build
// on a shared machine is several times slower than a fuzzing build).
constexpr unsigned ReplayTimeoutSeconds = 60;
char g_CurrentInput[4096];

void OnReplayTimeout(int)
{
    static const char prefix[] = "tandrel-fuzz: hang: no result after the replay time limit for ";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, prefix, sizeof(prefix) - 1);
    written = write(STDERR_FILENO, g_CurrentInput, std::strlen(g_CurrentInput));
    written = write(STDERR_FILENO, "\n", 1);
    _exit(3);
}

struct ReplayTotals {
    int inputs = 0;
    double slowestSeconds = 0.0;
    std::string slowest;
};

void ReplayBytes(const std::string& name, const std::string& bytes, ReplayTotals& totals)
{
    std::snprintf(g_CurrentInput, sizeof(g_CurrentInput), "%s", name.c_str());
    std::printf("input %s (%zu bytes)\n", name.c_str(), bytes.size());
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    alarm(ReplayTimeoutSeconds);
    RunOne(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    alarm(0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++totals.inputs;
    if (seconds > totals.slowestSeconds) {
        totals.slowestSeconds = seconds;
        totals.slowest = name;
    }
}

// Files in name order; a folder gives its files (not its sub-folders), a
// path that does not exist gives nothing.
QStringList InputFiles(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return {path};
    if (!info.isDir())
        return {};
    QStringList files;
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The reports beside the reproducers are not inputs.
        if (entry.suffix() != QLatin1String("txt") && entry.suffix() != QLatin1String("md"))
            files.append(entry.filePath());
    }
    return files;
}

int Replay(int argc, char** argv)
{
    std::signal(SIGALRM, OnReplayTimeout);
    TandrelFuzz::StartProgram();
    ReplayTotals totals;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seeds") == 0) {
            TandrelFuzz::SeedSet seeds;
            g_Target->seeds(seeds);
            TandrelFuzz::FinishInput();
            for (const TandrelFuzz::SeedSet::Seed& seed : seeds.Seeds())
                ReplayBytes("seed " + seed.name, seed.bytes, totals);
            continue;
        }
        for (const QString& file : InputFiles(QString::fromLocal8Bit(argv[i]))) {
            QFile input(file);
            if (!input.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", file.toLocal8Bit().constData());
                return 1;
            }
            ReplayBytes(file.toStdString(), input.readAll().toStdString(), totals);
        }
    }
    std::printf("%s: %d inputs replayed; slowest %.3f s (%s)\n", g_Target->name, totals.inputs,
        totals.slowestSeconds, totals.slowest.c_str());
    return 0;
}

#endif

int Usage()
{
    std::fprintf(stderr,
        "usage: tandrel-fuzz --list | --check-list NAME... | --write-seeds FOLDER [TARGET] | TARGET ARGS...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--list") == 0)
        return ListTargets();
    if (argc >= 2 && std::strcmp(argv[1], "--check-list") == 0)
        return CheckList(argc - 2, argv + 2);
    if (argc >= 3 && std::strcmp(argv[1], "--write-seeds") == 0)
        return WriteSeeds(QString::fromLocal8Bit(argv[2]), argc >= 4 ? argv[3] : nullptr);

    int first = 1;
    if (argc >= 2 && (g_Target = TandrelFuzz::FindTarget(argv[1])) != nullptr)
        first = 2;
    else if (const char* name = std::getenv("TANDREL_FUZZ_TARGET"))
        g_Target = TandrelFuzz::FindTarget(name);
    if (g_Target == nullptr)
        return Usage();

#ifdef TANDREL_LIBFUZZER
    setenv("TANDREL_FUZZ_TARGET", g_Target->name, 1);
    TandrelFuzz::StartProgram();
    // libFuzzer sees the program name and the arguments after the target.
    std::vector<char*> arguments {argv[0]};
    arguments.insert(arguments.end(), argv + first, argv + argc);
    arguments.push_back(nullptr);
    int count = static_cast<int>(arguments.size()) - 1;
    char** values = arguments.data();
    return LLVMFuzzerRunDriver(&count, &values, RunOne);
#else
    return Replay(argc - first, argv + first);
#endif
}
