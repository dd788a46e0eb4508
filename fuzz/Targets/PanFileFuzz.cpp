// The pan file (Library::ReadPanFile): gzip-compressed text of arrangement
// boards. The scene root's boards are emptied after every input.
#include "FuzzTarget.h"

#include "Ingredient/Scene/Library.h"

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
    TandrelFuzz::AddAvatarFileSeeds(seeds, QStringLiteral("*.pan"));
}

} // namespace

TANDREL_FUZZ_TARGET(pan_file, Run, Seeds)
