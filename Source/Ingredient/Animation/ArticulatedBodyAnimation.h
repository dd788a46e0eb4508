// The animation of a skeleton: key-pose tracks, usually one per joint of
// the avatar. What an avatar motion is, whether it came from COLLADA, BVH,
// a pose transition, the system's own files or a recording of the joints.
// It owns its tracks; the animation controller that holds it owns it.
#pragma once

#include "Ingredient/Animation/Animation.h"
#include "Ingredient/Animation/TransformerAnimation.h"

#include <vector>

namespace Tandrel {

class BvhData;

class ArticulatedBodyAnimation : public Animation {
public:
    ArticulatedBodyAnimation();
    // A transition over duration seconds from each joint's current local
    // matrix to the pose of the same index; the two lists are equally long.
    ArticulatedBodyAnimation(
        const std::vector<Transformer3D*>& joints, const std::vector<mat4>& poses, float duration);
    // The motion of a parsed BVH file: one track per BVH joint in file
    // order (joints the avatar lacks give tracks without a target), the
    // range 0 to frame count x frame time.
    ArticulatedBodyAnimation(const BvhData& data, float scale, int axisX, int axisY, int axisZ, bool negateX,
        bool negateY, bool negateZ, JointNameMap& joints);
    ArticulatedBodyAnimation(const ArticulatedBodyAnimation&) = delete;
    ArticulatedBodyAnimation& operator=(const ArticulatedBodyAnimation&) = delete;
    ~ArticulatedBodyAnimation() override;

    void RecordFrame(float t) override;
    void SetTime(float t, float step) override;
    void ApplyToTargets() override;
    void Rewind() override;
    void CollectTargets(std::set<Transformer3D*>& targets) override;
    bool HasDataAt(float t) const override;
    // Moves the keys and the range by -dt.
    void ShiftKeys(float dt) override;
    bool Write(FILE* file, float from, float to) const override;
    bool WriteText(FILE* file) const override;
    // Refuses a record whose track count the file cannot hold or one of
    // whose tracks is damaged; the animation is then unchanged.
    bool Read(FILE* file, unsigned version, JointNameMap& joints) override;
    // Appends the tracks of one text record to the existing ones, so that
    // several stored instances merge into one motion, and keeps the range
    // the record stores (grown to its keys); unchanged on failure.
    bool ReadText(FILE* file, int version, JointNameMap& joints);
    // The end a file stored for a record that holds no range (the range it
    // was saved over, local time): a motion whose last key lies one key
    // step or less before it, as a BVH motion's range of frame count x
    // frame time does, ends there again.
    void KeepSavedEnd(float end);

    // Start = the smallest first-key time, end = the largest last-key time
    // over the tracks with keys; (3.4028235e38, -1) without keys.
    void UpdateRange();
    // The animation takes ownership.
    void AddTrack(TransformerAnimation* track);
    void AddTracks(const std::vector<TransformerAnimation*>& tracks);
    void InsertPause(float from, float to);

    const std::vector<TransformerAnimation*>& GetTracks() const { return m_Tracks; }

private:
    void DeleteTracks(std::vector<TransformerAnimation*>& tracks);
    // count new tracks, each filled by read; none is kept when one fails.
    template <typename ReadTrack>
    bool ReadNewTracks(int32_t count, std::vector<TransformerAnimation*>& tracks, ReadTrack read);

    std::vector<TransformerAnimation*> m_Tracks;
};

} // namespace Tandrel
