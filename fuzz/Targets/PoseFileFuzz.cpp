// The pose file (".pos", Avatar::LoadPoseFile over PoseFile::Read): the
// input is the file, applied to a three-joint skeleton (AvatarScope) once
// as a transition (mode 1, offsets from the stored base pose) and once
// directly (mode 0). Seeds: the program's PoseFile::Write of that skeleton's
// chain and the pose files the avatars ship.
#include "FuzzTarget.h"
#include "AvatarScope.h"

#include "Avatar/Avatar.h"
#include "Avatar/PoseFile.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Scene/Library.h"

namespace {

void Run(const std::uint8_t* data, std::size_t size)
{
    const QString path = TandrelFuzz::WriteInputFile(data, size, QStringLiteral("pose.pos"));
    const TandrelFuzz::AvatarScope scope;
    Tandrel::Avatar& avatar = Tandrel::g_Library.GetAvatar();
    delete avatar.LoadPoseFile(path, true, 1);
    avatar.LoadPoseFile(path, false, 0);
}

void Seeds(TandrelFuzz::SeedSet& seeds)
{
    std::vector<Tandrel::PoseRecord> records;
    const char* const names[] = {"Avatar", "Hips", "Spine", "Chest"};
    for (int i = 0; i < 4; ++i) {
        Tandrel::PoseRecord record;
        record.parentId = i;
        record.id = i + 1;
        record.name = QString::fromLatin1(names[i]);
        record.local[13] = 100.0f * static_cast<float>(i);
        records.push_back(record);
    }
    const QByteArray written = Tandrel::PoseFile::Write(records, records, {1}, {2});
    seeds.Add("chain.pos", written.toStdString());
    TandrelFuzz::AddAvatarFileSeeds(seeds, QStringLiteral("*.pos"));
}

} // namespace

TANDREL_FUZZ_TARGET(pose_file, Run, Seeds)
