// Saving a file in place of another: the new content reaches the disk
// (fsync) before it is renamed over the target, and a flush that fails
// keeps the old file.
#include "Common/AtomicSave.h"

#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// One call of fsync: the file flushed and what it and the target held.
struct Flush {
    std::string path;
    std::string content;
    std::string target;
};

struct FlushWatch {
    std::string target;
    std::vector<Flush> flushes;
    bool fail = false;
};
FlushWatch* g_Watch = nullptr;

std::string PathOfDescriptor(int descriptor)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX] = {};
    const ssize_t length = readlink(link, path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

} // namespace

// The test program's fsync, which the save calls: it notes what reaches
// the disk, then flushes, or fails when the watch says so.
extern "C" int fsync(int descriptor)
{
    if (g_Watch != nullptr) {
        const std::string path = PathOfDescriptor(descriptor);
        g_Watch->flushes.push_back({path, TandrelTest::FileBytes(QFile::decodeName(path.c_str())),
            TandrelTest::FileBytes(QFile::decodeName(g_Watch->target.c_str()))});
        if (g_Watch->fail) {
            errno = EIO;
            return -1;
        }
    }
    return static_cast<int>(syscall(SYS_fsync, descriptor));
}

namespace {

TEST(AtomicSave, TheNewContentIsOnDiskBeforeItReplacesTheTargetAndAFailedFlushKeepsTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QStringLiteral("walk.pos"));
    const struct {
        const char* name;
        bool flushFails;
        const char* after;
    } cases[] = {{"flushed", false, "new pose"}, {"flush fails", true, "old pose"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TandrelTest::WriteFileBytes(target, "old pose");
        FlushWatch watch {QFile::encodeName(target).toStdString(), {}, c.flushFails};
        g_Watch = &watch;
        const bool saved
            = Tandrel::SaveAtomically(target, true, [](FILE* file) { return std::fputs("new pose", file) >= 0; });
        g_Watch = nullptr;
        EXPECT_EQ(saved, !c.flushFails);
        ASSERT_EQ(watch.flushes.size(), 1u) << "one flush, of the new file";
        EXPECT_EQ(watch.flushes[0].path.rfind(watch.target + ".", 0), 0u) << watch.flushes[0].path;
        EXPECT_EQ(watch.flushes[0].content, "new pose");
        EXPECT_EQ(watch.flushes[0].target, "old pose") << "flushed before the rename";
        EXPECT_EQ(TandrelTest::FileBytes(target), c.after);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList {QStringLiteral("walk.pos")})
            << "no partial file is left";
    }
}

} // namespace
