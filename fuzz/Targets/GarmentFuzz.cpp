// A whole garment file opened the way the garment loader opens one: the
// opener that tells plain, gzip and zip packages apart, the version and
// header fields, the pattern list and seam-line pairs into a pattern
// editor, and the cloth controller's record when the editor holds
// patterns. Until the loader of garment files exists this target follows
// its steps itself; it then calls the loader instead.
#include "FuzzTarget.h"
#include "ReadScope.h"
#include "SeedGarment.h"

#include "Cloth/ClothController.h"
#include "Common/BinaryIO.h"
#include "Common/Compression.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Common/ZipArchive.h"

#include <QFile>

#include <zlib.h>

namespace {

constexpr std::uint32_t CurrentVersion = 75;
constexpr std::uint32_t FirstBinaryVersion = 50;
constexpr std::uint32_t FirstClothIdVersion = 61;
constexpr std::uint32_t FirstSaveFormatVersion = 63;

// The garment file to read by the opener's kind; null when there is none.
FILE* OpenGarment(const QString& path, const QString& tempPath, int& kind, QStringList& unpacked)
{
    FILE* file = Tandrel::OpenGarmentFile(path, tempPath, kind, unpacked, true);
    if (file == nullptr)
        return nullptr;
    if (kind == Tandrel::GarmentFileGzip)
        return file;
    std::fclose(file);
    QString garment = path;
    if (kind == Tandrel::GarmentFileZip) {
        garment.clear();
        for (const QString& entry : unpacked) {
            if (entry.endsWith(QStringLiteral(".tmp"), Qt::CaseInsensitive))
                garment = entry;
        }
        if (garment.isEmpty())
            return nullptr;
    }
    return std::fopen(QFile::encodeName(garment).constData(), "rb");
}

bool ReadVersion(FILE* file, int kind, std::uint32_t& version)
{
    if (kind != Tandrel::GarmentFileGzip)
        return Tandrel::ReadUInt32(file, version);
    int value = 0;
    if (std::fscanf(file, "Tandrel Pattern and Cloth File Format %d\n", &value) != 1)
        return false;
    version = static_cast<std::uint32_t>(value);
    return true;
}

void ReadGarment(FILE* file, int kind)
{
    std::uint32_t version = 0;
    if (!ReadVersion(file, kind, version) || version == 0 || version > CurrentVersion)
        return;
    std::int32_t saveFormat = 0;
    QString clothId;
    if (version >= FirstSaveFormatVersion && !Tandrel::ReadInt32(file, saveFormat))
        return;
    if (version >= FirstClothIdVersion && !Tandrel::ReadString(file, clothId))
        return;

    TandrelFuzz::EditorScope scope;
    Tandrel::PatternEditor& editor = scope.Editor();
    if (!editor.GetPatternList().Read(file, version, &editor, "/garments/a.pac", 0, 0)
        || !editor.GetSeamLinePairList().Read(file, version, &editor, 0, 0))
        return;
    if (version < FirstBinaryVersion) {
        char line[16] = {};
        if (std::fgets(line, sizeof(line), file) == nullptr)
            return;
    }
    if (editor.GetPatternList().IsEmpty())
        return;
    bool notFitted = false;
    Tandrel::ClothController controller(file, version, {}, editor.GetPatternList(), editor.GetSeamLinePairList(),
        Tandrel::g_Library.GetSimulationProperties().GetSolverProperties(), Tandrel::ClothControllerDisplayState(),
        notFitted);
}

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("garment.pac"));
    QString tempPath;
    Tandrel::MakeTempFileName(path, tempPath);
    int kind = Tandrel::GarmentFilePlain;
    QStringList unpacked;
    if (FILE* file = OpenGarment(path, tempPath, kind, unpacked)) {
        ReadGarment(file, kind);
        std::fclose(file);
    }
    QFile::remove(tempPath);
    for (const QString& entry : unpacked)
        QFile::remove(entry);
}

std::string Gzipped(const std::string& bytes)
{
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("garment.gz");
    gzFile out = gzopen(QFile::encodeName(path).constData(), "wb");
    if (out == nullptr)
        return {};
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(out);
    return TandrelFuzz::FileBytes(path);
}

std::string Packaged(const std::string& garment)
{
    const QString folder = TandrelFuzz::ScratchFolder();
    QFile file(folder + QStringLiteral("shirt.pac"));
    if (!file.open(QIODevice::WriteOnly) || file.write(garment.data(), qint64(garment.size())) != qint64(garment.size()))
        return {};
    file.close();
    QFile pose(folder + QStringLiteral("shirt.pos"));
    if (!pose.open(QIODevice::WriteOnly) || pose.write("pose") != 4)
        return {};
    pose.close();
    const QString archive = folder + QStringLiteral("shirt.zpac");
    if (!Tandrel::ZipFiles(archive, {file.fileName(), pose.fileName()}))
        return {};
    return TandrelFuzz::FileBytes(archive);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const TandrelFuzz::SeedRecords& records = TandrelFuzz::Records();
    seeds.Add("seed-garment.pac", records.garment);
    seeds.Add("without-cloth.pac", records.garmentWithoutCloth);
    seeds.Add("seed-garment.zpac", Packaged(records.garment));
    seeds.Add("text-header.gz", Gzipped("Tandrel Pattern and Cloth File Format 48\nPatternCount: 0\n"
                                        "SeamLinePairCount: 0\nDeforZelm\n"));
}

} // namespace

TANDREL_FUZZ_TARGET(garment, Run, Seeds)
