// The arrangement file (Library::ReadArrangementFile): gzip-compressed
// arrangement points. The scene root's points are emptied after every
// input.
#include "FuzzTarget.h"

#include "Ingredient/Scene/Library.h"

namespace {

// The library is global, so points left in it would still be there when the next input is read.
void ClearPoints()
{
    // A reference to the library's own list, not a copy; the removal below is given its whole
    // range.
    Tandrel::ElementVector<Tandrel::Arrangement*>& points = Tandrel::g_Library.GetArrangements();
    Tandrel::g_Library.RemoveArrangements({points.begin(), points.end()});
}

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("points.arr"));
    // The result is not looked at: the points are cleared either way, including those of a file
    // that broke off part-way.
    Tandrel::g_Library.ReadArrangementFile(path);
    ClearPoints();
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    const char* const names[] = {"Front", "Back", "Left Arm"};
    for (int i = 0; i < 3; ++i) {
        auto* point = new Tandrel::Arrangement;
        point->SetName(QLatin1String(names[i]));
        point->SetBoardName(QStringLiteral("Board"));
        point->SetPositionX(0.25f * static_cast<float>(i));
        point->SetPositionY(0.5f);
        Tandrel::g_Library.AddArrangement(point);
    }
    // The writer is given only a path, so the three points have to be in the library before it
    // runs. They are cleared once the bytes are taken.
    const QString path = TandrelFuzz::ScratchFolder() + QStringLiteral("points.arr");
    Tandrel::g_Library.WriteArrangementFile(path);
    seeds.Add("points.arr", TandrelFuzz::FileBytes(path));
    ClearPoints();
    // The arrangement points shipped with the avatars.
    TandrelFuzz::AddAvatarFileSeeds(seeds, QStringLiteral("*.arr"));
}

} // namespace

TANDREL_FUZZ_TARGET(arrangement_file, Run, Seeds)
