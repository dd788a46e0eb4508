// The pan file (Library::ReadPanFile): gzip-compressed text of arrangement
// boards. The scene root's boards are emptied after every input.
#include "FuzzTarget.h"

#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"

#include <QDir>

namespace {

void ClearBoards()
{
    Tandrel::ElementVector<Tandrel::Pan*>& pans = Tandrel::g_Library.GetPans();
    Tandrel::g_Library.RemovePans({pans.begin(), pans.end()});
}

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("boards.pan"));
    Tandrel::g_Library.ReadPanFile(path);
    ClearBoards();
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    for (int count = 1; count <= 2; ++count) {
        for (int i = 0; i < count; ++i) {
            auto* pan = new Tandrel::Pan;
            pan->SetName(QStringLiteral("Board %1").arg(i));
            pan->SetRadiusX(150.0f + 50.0f * static_cast<float>(i));
            Tandrel::g_Library.AddPan(pan);
        }
        const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("boards.pan");
        Tandrel::g_Library.WritePanFile(path);
        seeds.Add("boards-" + std::to_string(count) + ".pan", TandrelFuzz::FileBytes(path));
        ClearBoards();
    }
    // The boards shipped with the avatars.
    const QDir avatars(Tandrel::GetApplicationDirPath() + QStringLiteral("Model/Avatar/Body"));
    for (const QString& avatar : avatars.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(avatars.filePath(avatar));
        for (const QString& name : folder.entryList({QStringLiteral("*.pan")}, QDir::Files, QDir::Name))
            seeds.Add(name.toStdString(), TandrelFuzz::FileBytes(folder.filePath(name)));
    }
}

} // namespace

TANDREL_FUZZ_TARGET(pan_file, Run, Seeds)
