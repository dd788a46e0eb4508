// The gzip helpers: a file opened plain or decompressed into its temporary
// twin (OpenPossiblyGzippedFile) and read to its end; the twin is removed.
#include "FuzzTarget.h"

#include "Common/Compression.h"
#include "Common/Paths.h"

#include <QFile>

#include <zlib.h>

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("compressed.gz"));
    QString tempPath;
    Tandrel::MakeTempFileName(path, tempPath);
    bool wasGzipped = false;
    if (FILE* file = Tandrel::OpenPossiblyGzippedFile(path, tempPath, wasGzipped, false)) {
        char buffer[4096];
        // fread returns 0 at the end and on a read error alike, so damaged data ends the loop too.
        while (std::fread(buffer, 1, sizeof(buffer), file) > 0) {
        }
        std::fclose(file);
    }
    // Comes after fclose because Windows does not delete a file that is still open. It also runs
    // when opening failed, and merely returns false if there is no twin.
    QFile::remove(tempPath);
}

std::string Gzipped(const std::string& bytes, const char* mode)
{
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("seed.gz");
    gzFile out = gzopen(QFile::encodeName(path).constData(), mode);
    if (out == nullptr)
        return {};
    gzwrite(out, bytes.data(), static_cast<unsigned>(bytes.size()));
    // gzclose writes out the pending data and the gzip trailer, so the file is complete only after
    // it. Each call reuses seed.gz, hence the bytes are read back before returning.
    gzclose(out);
    return TandrelFuzz::FileBytes(path);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const std::string text = "Version: 2\nPanCount: 1\n\"Board\" 1 2 3\n";
    seeds.Add("text.gz", Gzipped(text, "wb"));
    // Level 0 stores the text uncompressed inside the gzip wrapper.
    seeds.Add("stored.gz", Gzipped(text, "wb0"));
    seeds.Add("empty.gz", Gzipped("", "wb"));
    seeds.Add("plain.txt", text);
}

} // namespace

TANDREL_FUZZ_TARGET(gzip, Run, Seeds)
