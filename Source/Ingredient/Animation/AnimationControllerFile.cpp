// The two stored forms of an animation controller: the binary animation
// file ".anm" (every kind of animation with its frames) and the text form
// of the motions that the motion file wraps.
#include "Ingredient/Animation/AnimationController.h"

#include "Common/AtomicSave.h"
#include "Common/BinaryIO.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/Compression.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/Units.h"
#include "Ingredient/Animation/AnimationRecords.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>

namespace Tandrel {

namespace {

constexpr int32_t kArticulatedType = 0;
constexpr int32_t kDeformableType = 1;
constexpr unsigned kFirstVersionWithTimes = 2;
constexpr unsigned kFirstVersionWithSpareByte = 3;
// A version number this far beyond the present one is damage, not a file
// of a newer program.
constexpr unsigned kLargestNewerVersion = 1000;
// An instance: start time, type and the smallest record (a count).
constexpr int64_t kMinInstanceBytes = 4 + 4 + 4;
// "AnimationInstanceStartTime: 0" and a record end, then the shortest
// articulated text record.
constexpr int64_t kMinInstanceTextBytes = 29 + 1 + 16;

QString TranslatedText(const char* text)
{
    return QCoreApplication::translate("AnimationController", text);
}

void DeleteAnimations(std::vector<AnimationInstance>& instances)
{
    for (AnimationInstance& instance : instances)
        delete instance.m_Animation;
    instances.clear();
}

} // namespace

bool AnimationController::WriteAnimFile(FILE* file) const
{
    std::vector<unsigned> written;
    for (unsigned i = 0; i < m_Instances.size(); ++i) {
        if (m_Instances[i].m_Animation && m_StartTime <= GetInstanceEndTime(i) + kEpsilon
            && m_EndTime >= GetInstanceStartTime(i) - kEpsilon)
            written.push_back(i);
    }
    bool ok = WriteInt32(file, static_cast<int32_t>(AnimFileVersion)) && WriteFloat(file, m_StartTime)
        && WriteFloat(file, m_EndTime) && WriteFloat(file, m_CurrentTime) && WriteBool(file, m_Loop)
        && WriteUInt32(file, static_cast<uint32_t>(written.size()));
    for (const unsigned i : written) {
        const AnimationInstance& instance = m_Instances[i];
        const bool motion = dynamic_cast<const ArticulatedBodyAnimation*>(instance.m_Animation) != nullptr;
        ok = ok && WriteFloat(file, instance.m_StartTime)
            && WriteInt32(file, motion ? kArticulatedType : kDeformableType) && WriteByte(file, 0)
            && instance.m_Animation->Write(
                file, m_StartTime - instance.m_StartTime, m_EndTime - instance.m_StartTime);
    }
    return ok;
}

bool AnimationController::SaveAnimFile(const QString& path, bool wholeRange)
{
    const float start = m_StartTime;
    const float end = m_EndTime;
    if (wholeRange)
        UpdateTimeRange();
    const bool ok = SaveAtomically(path, false, [this](FILE* file) { return WriteAnimFile(file); });
    m_StartTime = start;
    m_EndTime = end;
    if (!ok) {
        ShowMessage(TranslatedText("The animation file could not be saved: %1").arg(path));
        return false;
    }
    g_Library.GetFileRecord(SceneFileMotion).SetFile(path);
    return true;
}

bool AnimationController::ReadAnimFile(FILE* file, std::vector<AnimationInstance>& read, float times[3],
    bool& loop, unsigned& version, JointNameMap& joints)
{
    uint32_t count = 0;
    if (version >= kFirstVersionWithTimes
        && !(ReadFloat(file, times[0]) && ReadFloat(file, times[1]) && ReadFloat(file, times[2])))
        return false;
    if (!ReadBool(file, loop) || !ReadUInt32(file, count) || !HasBytesFor(file, count, kMinInstanceBytes))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        float start = 0.0f;
        int32_t type = 0;
        uint8_t spare = 0;
        if (!ReadFloat(file, start) || !ReadInt32(file, type)
            || (version >= kFirstVersionWithSpareByte && !ReadByte(file, spare)))
            return false;
        Animation* animation = nullptr;
        if (type == kArticulatedType)
            animation = new ArticulatedBodyAnimation();
        else
            animation = new DeformableBodyAnimation();
        if (!animation->Read(file, version, joints)) {
            delete animation;
            return false;
        }
        // The record holds keys, not the motion's range: the range the file
        // was saved over gives back an end past the last key.
        auto* motion = dynamic_cast<ArticulatedBodyAnimation*>(animation);
        if (motion && version >= kFirstVersionWithTimes)
            motion->KeepSavedEnd(times[1] - start);
        // A recorded garment or skin that is not in the scene is dropped.
        const auto* deformable = dynamic_cast<const DeformableBodyAnimation*>(animation);
        if (deformable && !deformable->GetMesh()) {
            delete animation;
            continue;
        }
        read.emplace_back(start, animation);
    }
    return true;
}

QString AnimationController::ReadWholeAnimFile(const QString& path, std::vector<AnimationInstance>& read,
    float times[3], bool& loop, unsigned& version, JointNameMap& joints)
{
    QString tempPath;
    MakeTempFileName(path, tempPath);
    bool wasGzipped = false;
    FILE* file = OpenPossiblyGzippedFile(path, tempPath, wasGzipped, false);
    if (!file)
        return path;
    uint32_t stored = 0;
    const bool hasVersion = ReadUInt32(file, stored);
    version = stored;
    QString refusal;
    if (hasVersion && version > AnimFileVersion && version <= kLargestNewerVersion)
        refusal = TranslatedText("Failed to load because this file was created by higher version.");
    else if (!hasVersion || version < 1 || version > AnimFileVersion
        || !ReadAnimFile(file, read, times, loop, version, joints))
        refusal = TranslatedText("The animation file is damaged and could not be loaded: %1").arg(path);
    std::fclose(file);
    if (wasGzipped)
        QFile::remove(tempPath);
    if (!refusal.isEmpty())
        DeleteAnimations(read);
    return refusal;
}

bool AnimationController::LoadAnimFile(const QString& path, JointNameMap& joints)
{
    std::vector<AnimationInstance> read;
    float times[3] = {m_StartTime, m_EndTime, m_CurrentTime};
    bool loop = m_Loop;
    unsigned version = 0;
    const QString refusal = ReadWholeAnimFile(path, read, times, loop, version, joints);
    if (!refusal.isEmpty()) {
        ShowProgressBar(false);
        ShowMessage(refusal);
        return false;
    }
    m_StartTime = times[0];
    m_EndTime = times[1];
    SetCurrentTime(times[2]);
    m_Loop = loop;
    for (const AnimationInstance& instance : read) {
        m_Instances.push_back(instance);
        ++m_InstanceListRevision;
        // Version 1 stores no times: the range follows the instances.
        if (version < kFirstVersionWithTimes)
            UpdateTimeRange();
    }
    g_Library.GetFileRecord(SceneFileMotion).SetFile(path);
    return true;
}

QString AnimationController::CheckAnimFile(const QString& path)
{
    AnimationController scratch;
    std::vector<AnimationInstance> read;
    float times[3] = {};
    bool loop = false;
    unsigned version = 0;
    JointNameMap none;
    const QString refusal = scratch.ReadWholeAnimFile(path, read, times, loop, version, none);
    DeleteAnimations(read);
    return refusal;
}

bool AnimationController::WriteText(FILE* file) const
{
    const CNumericLocaleScope numbers;
    const int version = kFirstTextVersion + 1;
    // Only motions have a text record: an instance line without one would
    // make the reader take the next instance as its record.
    std::vector<const AnimationInstance*> motions;
    for (const AnimationInstance& instance : m_Instances) {
        if (dynamic_cast<const ArticulatedBodyAnimation*>(instance.m_Animation))
            motions.push_back(&instance);
    }
    bool ok = std::fprintf(file, "%f %f %d %d", static_cast<double>(m_StartTime), static_cast<double>(m_EndTime),
                  m_Loop ? 1 : 0, m_StoredFlag ? 1 : 0)
            > 0
        && WriteRecordEnd(file, version);
    ok = std::fprintf(file, "AnimationInstanceCount: %d", static_cast<int>(motions.size())) > 0
        && WriteRecordEnd(file, version) && ok;
    for (const AnimationInstance* instance : motions) {
        ok = std::fprintf(file, "AnimationInstanceStartTime: %f", static_cast<double>(instance->m_StartTime)) > 0
            && WriteRecordEnd(file, version) && instance->m_Animation->WriteText(file) && ok;
    }
    return ok;
}

bool AnimationController::ReadText(FILE* file, int version, JointNameMap& joints)
{
    const CNumericLocaleScope numbers;
    float start = 0.0f, end = 0.0f;
    int loop = 0, stored = 0, count = 0;
    if (std::fscanf(file, " %f %f %d %d", &start, &end, &loop, &stored) != 4 || !ReadRecordEnd(file, version)
        || std::fscanf(file, " AnimationInstanceCount: %d", &count) != 1 || !ReadRecordEnd(file, version)
        || !HasBytesFor(file, count, kMinInstanceTextBytes))
        return false;
    auto* motion = new ArticulatedBodyAnimation();
    for (int i = 0; i < count; ++i) {
        float instanceStart = 0.0f;
        if (std::fscanf(file, " AnimationInstanceStartTime: %f", &instanceStart) != 1
            || !ReadRecordEnd(file, version) || !motion->ReadText(file, version, joints)) {
            delete motion;
            return false;
        }
    }
    RemoveMotions();
    m_StoredFlag = stored != 0;
    AddInstance(motion, false);
    UpdateTimeRange();
    motion->ShiftKeys(motion->GetStartTime());
    UpdateTimeRange();
    SetCurrentTime(m_StartTime);
    return true;
}

} // namespace Tandrel
