#include "Ingredient/Animation/ArticulatedBodyAnimation.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Animation/AnimationRecords.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// HasDataAt's tolerance either side of the range (s).
constexpr float kRangeEpsilon = 0.00001f;
// The shortest track text record: an empty quoted name, 26 one-digit
// numbers with their blanks, "KeyPoseCount: 0" and two line ends.
constexpr int64_t kMinTrackTextBytes = 2 + 26 * 2 + 15 + 2;

} // namespace

template <typename ReadTrack>
bool ArticulatedBodyAnimation::ReadNewTracks(
    int32_t count, std::vector<TransformerAnimation*>& tracks, ReadTrack read)
{
    for (int32_t i = 0; i < count; ++i) {
        tracks.push_back(new TransformerAnimation());
        if (!read(*tracks.back())) {
            DeleteTracks(tracks);
            return false;
        }
    }
    return true;
}

ArticulatedBodyAnimation::ArticulatedBodyAnimation() = default;

ArticulatedBodyAnimation::ArticulatedBodyAnimation(
    const std::vector<Transformer3D*>& joints, const std::vector<mat4>& poses, float duration)
{
    TD_CHECK(joints.size() == poses.size());
    if (joints.size() != poses.size())
        return;
    for (size_t i = 0; i < joints.size(); ++i) {
        auto* track = new TransformerAnimation();
        track->m_Kind = TransformerAnimation::KindLocalMatrix;
        track->m_Target = joints[i];
        track->m_Keys.emplace_back(0.0f, joints[i]->GetLocalMatrix());
        track->m_Keys.emplace_back(duration, poses[i]);
        m_Tracks.push_back(track);
    }
    UpdateRange();
}

ArticulatedBodyAnimation::ArticulatedBodyAnimation(const BvhData& data, float scale, int axisX, int axisY,
    int axisZ, bool negateX, bool negateY, bool negateZ, JointNameMap& joints)
{
    m_StartTime = 0.0f;
    m_EndTime = static_cast<float>(static_cast<double>(data.GetFrameCount()) * data.GetFrameTime());
    for (const auto& joint : data.GetJoints()) {
        m_Tracks.push_back(new TransformerAnimation(
            data, *joint, scale, axisX, axisY, axisZ, negateX, negateY, negateZ, joints));
    }
}

ArticulatedBodyAnimation::~ArticulatedBodyAnimation()
{
    DeleteTracks(m_Tracks);
}

void ArticulatedBodyAnimation::DeleteTracks(std::vector<TransformerAnimation*>& tracks)
{
    for (TransformerAnimation* track : tracks)
        delete track;
    tracks.clear();
}

void ArticulatedBodyAnimation::UpdateRange()
{
    m_StartTime = NoMatchDistance;
    m_EndTime = -1.0f;
    for (const TransformerAnimation* track : m_Tracks) {
        if (track->m_Keys.empty())
            continue;
        m_StartTime = std::min(m_StartTime, track->m_Keys.front().m_Time);
        m_EndTime = std::max(m_EndTime, track->m_Keys.back().m_Time);
    }
}

void ArticulatedBodyAnimation::AddTrack(TransformerAnimation* track)
{
    m_Tracks.push_back(track);
    UpdateRange();
}

void ArticulatedBodyAnimation::AddTracks(const std::vector<TransformerAnimation*>& tracks)
{
    m_Tracks.insert(m_Tracks.end(), tracks.begin(), tracks.end());
    UpdateRange();
}

void ArticulatedBodyAnimation::InsertPause(float from, float to)
{
    for (TransformerAnimation* track : m_Tracks)
        track->InsertPause(from, to);
    UpdateRange();
}

void ArticulatedBodyAnimation::RecordFrame(float t)
{
    if (m_Tracks.empty() || !(t > m_EndTime))
        return;
    m_EndTime = t;
    for (TransformerAnimation* track : m_Tracks) {
        if (track->m_Target)
            track->m_Keys.emplace_back(t, track->m_Target->GetLocalMatrix());
    }
    if (!m_Tracks.front()->m_Keys.empty())
        m_StartTime = m_Tracks.front()->m_Keys.front().m_Time;
}

void ArticulatedBodyAnimation::SetTime(float t, float)
{
    if (!m_Enabled)
        return;
    for (TransformerAnimation* track : m_Tracks)
        track->Evaluate(t);
}

void ArticulatedBodyAnimation::ApplyToTargets()
{
    if (!m_Enabled)
        return;
    for (TransformerAnimation* track : m_Tracks) {
        if (track->m_Target)
            track->m_Target->ApplyAnimatedMatrix();
    }
}

void ArticulatedBodyAnimation::Rewind()
{
    for (TransformerAnimation* track : m_Tracks) {
        if (track->m_Target && !track->m_Keys.empty())
            track->Evaluate(track->m_Keys.front().m_Time);
    }
}

void ArticulatedBodyAnimation::CollectTargets(std::set<Transformer3D*>& targets)
{
    for (const TransformerAnimation* track : m_Tracks) {
        if (track->m_Target)
            targets.insert(track->m_Target);
    }
}

bool ArticulatedBodyAnimation::HasDataAt(float t) const
{
    if (t < m_StartTime - kRangeEpsilon || t > m_EndTime + kRangeEpsilon)
        return false;
    return !m_Tracks.empty();
}

void ArticulatedBodyAnimation::ShiftKeys(float dt)
{
    for (TransformerAnimation* track : m_Tracks) {
        for (KeyPose& key : track->m_Keys)
            key.m_Time -= dt;
    }
    // The range moves with the keys: it may reach past them.
    m_StartTime -= dt;
    m_EndTime -= dt;
}

void ArticulatedBodyAnimation::KeepSavedEnd(float end)
{
    float step = 0.0f;
    for (const TransformerAnimation* track : m_Tracks) {
        const std::vector<KeyPose>& keys = track->m_Keys;
        if (keys.size() >= 2)
            step = std::max(step, keys.back().m_Time - keys[keys.size() - 2].m_Time);
    }
    if (std::isfinite(end) && end > m_EndTime && end <= m_EndTime + step + kRangeEpsilon)
        m_EndTime = end;
}

bool ArticulatedBodyAnimation::Write(FILE* file, float from, float to) const
{
    bool ok = WriteInt32(file, static_cast<int32_t>(m_Tracks.size()));
    for (const TransformerAnimation* track : m_Tracks)
        ok = track->Write(file, from, to) && ok;
    return ok;
}

bool ArticulatedBodyAnimation::Read(FILE* file, unsigned version, JointNameMap& joints)
{
    int32_t count = 0;
    if (!ReadInt32(file, count) || !HasBytesFor(file, count, TransformerAnimation::MinRecordBytes))
        return false;
    std::vector<TransformerAnimation*> tracks;
    if (!ReadNewTracks(count, tracks, [&](TransformerAnimation& track) { return track.Read(file, version, joints); }))
        return false;
    DeleteTracks(m_Tracks);
    m_Tracks = std::move(tracks);
    UpdateRange();
    return true;
}

bool ArticulatedBodyAnimation::WriteText(FILE* file) const
{
    const int version = kFirstTextVersion + 1;
    bool ok = std::fprintf(file, "Animation: %d %f %f", static_cast<int>(m_Tracks.size()),
                  static_cast<double>(m_StartTime), static_cast<double>(m_EndTime))
            > 0
        && WriteRecordEnd(file, version);
    for (const TransformerAnimation* track : m_Tracks)
        ok = track->WriteText(file) && ok;
    return ok;
}

bool ArticulatedBodyAnimation::ReadText(FILE* file, int version, JointNameMap& joints)
{
    int count = 0;
    float start = 0.0f, end = 0.0f;
    if (std::fscanf(file, " Animation: %d %f %f", &count, &start, &end) != 3 || !ReadRecordEnd(file, version)
        || !HasBytesFor(file, count, kMinTrackTextBytes))
        return false;
    std::vector<TransformerAnimation*> tracks;
    if (!ReadNewTracks(
            count, tracks, [&](TransformerAnimation& track) { return track.ReadText(file, version, joints); }))
        return false;
    const bool hadTracks = !m_Tracks.empty();
    const float startBefore = m_StartTime;
    const float endBefore = m_EndTime;
    AddTracks(tracks);
    // The stored range (a BVH motion's reaches a frame past its last key),
    // grown to hold the keys and any record read before.
    if (std::isfinite(start) && std::isfinite(end) && start <= end) {
        m_StartTime = std::min(m_StartTime, start);
        m_EndTime = std::max(m_EndTime, end);
        if (hadTracks) {
            m_StartTime = std::min(m_StartTime, startBefore);
            m_EndTime = std::max(m_EndTime, endBefore);
        }
    }
    return true;
}

} // namespace Tandrel
