/*
 * Copies the texture and placement of each pattern in the editor to a file and puts them back by
 * list position. Saving turns each pattern's texture into a record and streams header and records
 * through an atomic save, with one success flag carried to the end. Loading works in stages that
 * must keep their order: read and check the records, refuse unsuitable image paths, locate the
 * pictures, keep the old textures for undo, and only then change the patterns. A failure in the
 * checking stages therefore leaves the garment as it was.
 */
#include "PatternEditor/Editor/TextileCoordinationFile.h"

#include "Common/AtomicSave.h"
#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/Properties/UnReLoadTexture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

constexpr int PERCENT_DONE = 100;
constexpr int LOAD_START_PERCENT = 1;

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

bool ReadFiniteFloat(FILE* file, float& value)
{
    // A NaN or infinity read from the file counts as a failed read, so it can't reach the texture
    // coordinate calculation.
    return ReadFloat(file, value) && std::isfinite(value);
}

bool ReadRecord(FILE* file, TextileCoordinationRecord& record)
{
    std::uint8_t flag = 0;
    if (!ReadByte(file, flag) || flag > 1)
        return false;
    // Resetting first means a record without a texture carries the defaults, such as scale 1, and
    // nothing left over from the caller's object.
    record = TextileCoordinationRecord();
    record.hasTexture = flag == 1;
    if (!record.hasTexture)
        return true;
    // The order must mirror WriteTextileCoordinationRecord: path, offset, scale, rotation. The
    // fields carry no tags, so swapping two floats here would misplace textures without any read
    // error.
    return ReadString(file, record.imagePath) && ReadFiniteFloat(file, record.offset.x)
        && ReadFiniteFloat(file, record.offset.y) && ReadFiniteFloat(file, record.scale.x)
        && ReadFiniteFloat(file, record.scale.y) && ReadFiniteFloat(file, record.rotation);
}

// A record's image is only ever read as a picture: a stored path that names
// a folder, a device or a pipe (a relative one in the file's folder) is
// refused.
bool NamesNonRegularFile(const TextileCoordinationRecord& record, const QString& folder)
{
    if (!record.hasTexture)
        return false;
    // An absolute stored path passes through filePath unchanged, while a relative one is joined to
    // the folder.
    const QFileInfo info(QDir(folder).filePath(record.imagePath));
    // A path that doesn't exist is let through here; the load later searches for it and reports it
    // as missing.
    return info.exists() && !info.isFile();
}

// Makes the pattern match the record exactly, so a record without a texture strips the one the
// pattern has now. Placement is set before the coordinates are recomputed, and they are recomputed
// before the upload, since each step uses the result of the one before.
void ApplyRecord(Pattern& pattern, const TextileCoordinationRecord& record, const QString& folder)
{
    if (!record.hasTexture) {
        pattern.RemoveTexture();
        return;
    }
    auto* texture = new Texture(record.imagePath, folder);
    pattern.SetTexture(texture, 0);
    texture->SetPlacement(record.offset, record.rotation, record.scale);
    g_Library.AddTexture(texture);
    pattern.UpdateTextureCoordinates();
    pattern.UploadTextureCoordinates();
}

// The progress bar, hidden again on every way out.
class ProgressScope {
public:
    ProgressScope(const QString& label, int percent)
    {
        ShowProgressBar(true);
        SetProgress(label, percent);
    }
    ~ProgressScope() { ShowProgressBar(false); }
    // A copy would hide the bar when it was destroyed, while the original operation was still
    // running.
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

} // namespace

// --- Records ---

TextileCoordinationRecord MakeTextileCoordinationRecord(const Texture* texture)
{
    TextileCoordinationRecord record;
    // No texture is a valid state: the default record has hasTexture false and is written as a
    // single zero byte.
    if (!texture)
        return record;
    record.hasTexture = true;
    record.imagePath = texture->GetImagePath();
    record.offset = texture->GetOffset();
    record.scale = texture->GetScale();
    record.rotation = texture->GetRotation();
    return record;
}

bool WriteTextileCoordinationHeader(FILE* file, const TextileCoordinationHeader& header)
{
    return WriteInt32(file, header.version) && WriteInt32(file, header.count);
}

bool WriteTextileCoordinationRecord(FILE* file, const TextileCoordinationRecord& record)
{
    if (!WriteByte(file, record.hasTexture ? 1 : 0))
        return false;
    if (!record.hasTexture)
        return true;
    WriteString(file, record.imagePath);
    return WriteFloat(file, record.offset.x) && WriteFloat(file, record.offset.y) && WriteFloat(file, record.scale.x)
        && WriteFloat(file, record.scale.y) && WriteFloat(file, record.rotation);
}

bool ReadTextileCoordinationHeader(FILE* file, TextileCoordinationHeader& header)
{
    // Rejecting a negative count here lets the loader cast it to size_t; -1 would otherwise turn
    // into a huge number of records.
    return ReadInt32(file, header.version) && ReadInt32(file, header.count) && header.count >= 0;
}

bool ReadTextileCoordinationRecords(FILE* file, std::size_t count, std::vector<TextileCoordinationRecord>& out)
{
    // The vector grows only as records are read, so a large count in a short file fails at the
    // first missing record without reserving memory for the rest.
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
        TextileCoordinationRecord record;
        if (!ReadRecord(file, record))
            return false;
        out.push_back(std::move(record));
    }
    return true;
}

// --- The editor's save and load ---

void PatternEditor::SaveTextileCoordinationFile(const QString& path)
{
    QByteArray partial;
    FILE* file = OpenAtomicSave(path, partial, false);
    if (!file)
        return;
    if (m_PatternList.IsEmpty()) {
        // The file is left empty.
        FinishAtomicSave(file, partial, path, true);
        Tandrel::ShowMessage(Tr("No pattern data."));
        return;
    }
    // This inner block ends the progress display before the save is finished and a failure message
    // can appear.
    bool ok = true;
    {
        ProgressScope progress(Tr("Saving Textile Coordination File"), 0);
        const auto count = static_cast<std::uint32_t>(m_PatternList.Size());
        ok = WriteTextileCoordinationHeader(file, {TEXTILE_COORDINATION_VERSION, static_cast<std::int32_t>(count)});
        std::uint32_t percent = 0;
        for (const Pattern* pattern : m_PatternList) {
            // Whole-number division: 3 patterns give 33, 66 and 99, and the call after the loop
            // brings the bar to 100. The count can't be zero because an empty list has returned
            // earlier.
            percent += PERCENT_DONE / count;
            SetProgressValue(static_cast<int>(percent));
            // After the first failure the short circuit skips further writes, while the loop still
            // advances the bar.
            ok = ok && WriteTextileCoordinationRecord(file, MakeTextileCoordinationRecord(pattern->GetTexture()));
        }
        SetProgressValue(PERCENT_DONE);
    }
    // Passing ok hands an earlier write failure to the finishing step, so one message covers both
    // kinds of failure.
    if (!FinishAtomicSave(file, partial, path, ok))
        Tandrel::ShowMessage(Tr("The textile coordination file could not be written: %1").arg(path));
}

bool PatternEditor::LoadTextileCoordinationFile(const QString& path)
{
    // Only a regular file is read; anything else cannot be opened.
    if (!QFileInfo(path).isFile())
        return false;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        Tandrel::ShowMessage(Tr("The textile coordination file cannot be opened: %1").arg(path));
        return false;
    }
    ProgressScope progress(Tr("Loading Textile Coordination File"), LOAD_START_PERCENT);
    // The whole file is read and checked before any pattern changes.
    TextileCoordinationHeader header;
    std::vector<TextileCoordinationRecord> records;
    bool whole = ReadTextileCoordinationHeader(file, header);
    // The version is tested before any record is read, because the record layout is only known for
    // this version.
    if (whole && header.version != TEXTILE_COORDINATION_VERSION) {
        std::fclose(file);
        Tandrel::ShowMessage(Tr("version"));
        return false;
    }
    if (whole) {
        if (static_cast<std::size_t>(header.count) != m_PatternList.Size())
            Tandrel::ShowMessage(Tr("The pattern count does not match!!!"));
        // A mismatch is reported but doesn't stop the load. With 5 records and 3 patterns, the
        // first 3 are read and the other 2 are neither read nor checked; with 2 records and 4
        // patterns, the last 2 patterns keep their textures.
        const std::size_t applied = std::min(static_cast<std::size_t>(header.count), m_PatternList.Size());
        whole = ReadTextileCoordinationRecords(file, applied, records);
    }
    std::fclose(file);
    if (!whole) {
        Tandrel::ShowMessage(Tr("The textile coordination file is damaged or cut short; nothing was loaded."));
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    // Every record is tested before any is applied, so one refused path rejects the whole load.
    const auto refused = std::find_if(records.begin(), records.end(),
        [&folder](const TextileCoordinationRecord& record) { return NamesNonRegularFile(record, folder); });
    if (refused != records.end()) {
        Tandrel::ShowMessage(
            Tr("The textile coordination file names an image that is not a file: %1").arg(refused->imagePath));
        return false;
    }
    // A picture is opened where it was saved, else found by its name beside
    // the file (one moved with its pictures). One found nowhere leaves its
    // pattern a texture without a picture, placed as stored.
    const QStringList folders = NamedPictureFolders(folder);
    QStringList missing;
    for (TextileCoordinationRecord& record : records) {
        if (!record.hasTexture)
            continue;
        const QString found = FindStoredFile(record.imagePath, folder, folders);
        // The stored path is noted before the next assignment replaces it with the empty search
        // result.
        if (found.isEmpty())
            missing.append(record.imagePath);
        record.imagePath = found;
    }

    // One entry per pattern, null for none; the record keeps them alive.
    std::vector<TextureShape2D*> shapes;
    std::vector<Texture*> before;
    for (Pattern* pattern : m_PatternList) {
        shapes.push_back(pattern);
        Texture* texture = pattern->GetTexture();
        // The reference is taken before ApplyRecord replaces or removes the texture, so the old
        // one is still there for undo. Null entries are kept too, so that shapes and before stay
        // matched by index.
        if (texture)
            texture->AddReference();
        before.push_back(texture);
    }
    // The index stays within the pattern list because the number of records read was capped at its
    // size.
    for (std::size_t i = 0; i < records.size(); ++i)
        ApplyRecord(*m_PatternList[i], records[i], folder);
    PushUndo(new UnReLoadTexture(this, shapes, before));
    if (!missing.isEmpty()) {
        // Several patterns can share one missing image, which is then named once. The load still
        // counts as successful.
        missing.removeDuplicates();
        Tandrel::ShowMessage(NamedFilesNotFoundMessage(path, missing));
    }
    return true;
}

} // namespace Tandrel
