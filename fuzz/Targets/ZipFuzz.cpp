// Unpacking a zip package into the temporary folder (UnzipArchive); the
// unpacked files are removed after every input.
#include "FuzzTarget.h"

#include "Common/ZipArchive.h"

#include <QFile>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    // The input is put on disk under a fixed name because UnzipArchive takes a path, not bytes.
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("package.zpac"));
    QStringList unpacked;
    Tandrel::UnzipArchive(path, unpacked, true);
    for (const QString& file : unpacked)
        QFile::remove(file);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const QString folder = TandrelFuzz::ScratchFolder();
    const char* const contents[] = {"garment bytes", "pose bytes", ""};
    const char* const names[] = {"shirt.pac", "shirt.pos", "empty.txt"};
    QStringList files;
    // Each QFile closes as its iteration ends, so the bytes are on disk before ZipFiles reads them
    // by name. The third file gets no bytes and gives an entry of length zero.
    for (int i = 0; i < 3; ++i) {
        QFile file(folder + QLatin1String(names[i]));
        if (file.open(QIODevice::WriteOnly))
            file.write(contents[i]);
        files.append(file.fileName());
    }
    // The archives hold growing prefixes of the list: shirt.pac alone, then with shirt.pos, then
    // with empty.txt too. All three use one path, so the previous round's archive is removed
    // first.
    for (int count = 1; count <= 3; ++count) {
        const QString archive = folder + QStringLiteral("package.zpac");
        QFile::remove(archive);
        if (Tandrel::ZipFiles(archive, files.mid(0, count)))
            seeds.Add("entries-" + std::to_string(count) + ".zpac", TandrelFuzz::FileBytes(archive));
    }
}

} // namespace

TANDREL_FUZZ_TARGET(zip, Run, Seeds)
