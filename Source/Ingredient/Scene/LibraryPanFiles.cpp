// The scene root's pan file (text) and arrangement file (binary), both
// stored gzip-compressed. The writers compress into a file beside the target
// and rename it into place, so that a failed write leaves the old file as it
// was; the readers parse into new lists and replace the scene's only when the
// whole file was read.
#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Compression.h"
#include "Common/Paths.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"

#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tandrel {

namespace {

constexpr int kPanFileFormat = 2;
constexpr int32_t kArrangementFileVersion = 75;
// Three empty quoted names and 37 one-digit numbers with a separator each.
constexpr int64_t kMinPanRecordBytes = 6 + 37;
// Two empty length-prefixed names, five 32-bit fields and two flags.
constexpr int64_t kMinArrangementRecordBytes = 4 + 4 + 5 * 4 + 2;
// Two empty quoted names and five one-digit numbers with separators.
constexpr int64_t kMinArrangementTextRecordBytes = 4 + 5 * 2;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;


// Opens path plain or gzip-compressed and hands the content to read; the
// twin of a compressed file is removed afterwards.
template <typename Read> bool ReadPossiblyCompressed(const QString& path, bool textMode, Read read)
{
    QString tempPath;
    MakeTempFileName(path, tempPath);
    bool wasGzipped = false;
    FILE* file = OpenPossiblyGzippedFile(path, tempPath, wasGzipped, textMode);
    if (!file)
        return false;
    const bool ok = read(file);
    std::fclose(file);
    if (wasGzipped)
        QFile::remove(tempPath);
    return ok;
}

// count new items, each read by read; false at the first broken one, with
// the items read so far left for the caller.
template <typename T, typename Read> bool ReadNewItems(std::vector<T*>& items, int32_t count, Read read)
{
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        items.push_back(new T);
        if (!read(*items.back()))
            return false;
    }
    return true;
}

template <typename T> void DeleteItems(std::vector<T*>& items)
{
    for (T* item : items)
        delete item;
    items.clear();
}

// After a whole read the owning list deletes its old items and takes the
// new ones; after a failed one the new ones are deleted and the list stays.
template <typename List, typename T> bool ReplaceWhenRead(bool ok, List& list, std::vector<T*>& items)
{
    if (ok) {
        list.Clear();
        for (T* item : items)
            list.PushBack(item);
        items.clear();
    } else {
        DeleteItems(items);
    }
    return ok;
}

// The pans of a pan file, attached to the joints; false, with those read
// so far left for the caller, for a file that does not read whole.
bool ReadPans(const QString& path, const Pan::JointMap& joints, std::vector<Pan*>& pans)
{
    return ReadPossiblyCompressed(path, true, [&joints, &pans](FILE* file) {
        const CNumericLocaleScope numbers;
        int version = 0;
        if (std::fscanf(file, "Tandril Pan File Format %d", &version) != 1)
            return false;
        int count = -1;
        if (version == 1) {
            // The line breaks are skipped as white space.
            if (std::fscanf(file, "%d", &count) != 1)
                return false;
        } else {
            int end = -1;
            if (std::fscanf(file, "|^^|%d|^^|%n", &count, &end) != 1 || end < 0)
                return false;
        }
        if (!HasBytesFor(file, count, kMinPanRecordBytes))
            return false;
        return ReadNewItems(pans, count, [&](Pan& pan) { return pan.ReadText(file, version, joints); });
    });
}

bool ReadArrangements(const QString& path, std::vector<Arrangement*>& arrangements)
{
    return ReadPossiblyCompressed(path, false, [&arrangements](FILE* file) {
        int32_t version = 0;
        int32_t count = -1;
        if (!ReadInt32(file, version) || !ReadInt32(file, count) || version < 0)
            return false;
        const int64_t recordBytes = version >= 50 ? kMinArrangementRecordBytes : kMinArrangementTextRecordBytes;
        if (!HasBytesFor(file, count, recordBytes))
            return false;
        return ReadNewItems(arrangements, count,
            [&](Arrangement& arrangement) { return arrangement.Read(file, static_cast<unsigned>(version)); });
    });
}

} // namespace

bool Library::WritePanFile(const QString& path)
{
    const bool ok = WriteCompressed(path, true, [this](FILE* file) {
        const CNumericLocaleScope numbers;
        bool written = std::fprintf(file, "Tandril Pan File Format %d|^^|", kPanFileFormat) > 0
            && std::fprintf(file, "%d|^^|", m_Pans.Count()) > 0;
        for (const Pan* pan : m_Pans)
            written = written && pan->WriteText(file);
        return written;
    });
    if (ok)
        m_FileRecords[SceneFilePan].SetFile(path);
    return ok;
}

bool Library::ReadPanFile(const QString& path)
{
    std::vector<Pan*> pans;
    Pan::JointMap joints;
    CollectAvatarJoints(joints);
    const bool ok = ReadPans(path, joints, pans);
    const bool visible = ArePansVisible();
    if (!ReplaceWhenRead(ok, m_Pans, pans))
        return false;
    SetPansVisible(visible);
    m_FileRecords[SceneFilePan].SetFile(path);
    return true;
}

bool Library::IsReadablePanFile(const QString& path)
{
    std::vector<Pan*> pans;
    const bool ok = ReadPans(path, Pan::JointMap(), pans);
    DeleteItems(pans);
    return ok;
}

bool Library::WriteArrangementFile(const QString& path)
{
    const bool ok = WriteCompressed(path, false, [this](FILE* file) {
        bool written = WriteInt32(file, kArrangementFileVersion) && WriteInt32(file, m_Arrangements.Count());
        for (const Arrangement* arrangement : m_Arrangements)
            written = written && arrangement->Write(file);
        return written;
    });
    if (ok)
        m_FileRecords[SceneFileArrangement].SetFile(path);
    return ok;
}

bool Library::ReadArrangementFile(const QString& path)
{
    std::vector<Arrangement*> arrangements;
    const bool ok = ReadArrangements(path, arrangements);
    const bool shown = AreArrangementsShown();
    if (!ReplaceWhenRead(ok, m_Arrangements, arrangements))
        return false;
    SetArrangementsShown(shown);
    m_FileRecords[SceneFileArrangement].SetFile(path);
    return true;
}

bool Library::IsReadableArrangementFile(const QString& path)
{
    std::vector<Arrangement*> arrangements;
    const bool ok = ReadArrangements(path, arrangements);
    DeleteItems(arrangements);
    return ok;
}

void Library::UpdatePanAttachments()
{
    Pan::JointMap joints;
    CollectAvatarJoints(joints);
    for (Pan* pan : m_Pans)
        pan->AttachToJoints(false, joints);
}

} // namespace Tandrel
