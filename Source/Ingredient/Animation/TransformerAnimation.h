// One key-pose track: the keys of one transform of one scene node, blended
// at an evaluation time and offered to the node under the claim rule of
// the animations. Made by the COLLADA animation reader, the BVH import, the
// pose transitions and the animation-file readers; owned by the articulated
// body animation that lists it. The target node is not owned.
#pragma once

#include "Ingredient/Animation/JointNameMap.h"
#include "Ingredient/Animation/KeyPose.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class BvhData;
class DomSourceReader;
struct BvhJoint;
class Transformer3D;

class TransformerAnimation {
public:
    // What a track drives.
    enum Kind {
        KindRotation = 0, // about the base-vector axis, degrees in element 12
        KindTranslation = 1,
        KindScale = 2,
        KindMatrix = 3, // one element (component 5) or the whole matrix
        KindLocalMatrix = 4, // the whole local matrix of the target, replacing it
    };
    // Which part of it.
    enum Component {
        ComponentX = 0,
        ComponentY = 1,
        ComponentZ = 2,
        ComponentAll = 3,
        ComponentAngle = 4,
        ComponentElement = 5, // the element at (row, column)
    };
    // The interpolation names, stored but not used: every track blends
    // linearly.
    enum Interpolation { Step = 0, Linear = 1, Bezier = 2, Hermite = 3, Cardinal = 4, BSpline = 5 };
    // Stored in place of the name of a track without a target: 16
    // characters that no joint name takes.
    static constexpr const char* NoTargetName = "<no joint track>";
    // A node's transform elements are few; a larger stack index read from a
    // file is damaged (the node would grow its matrix stack to it).
    static constexpr int32_t MaxStackIndex = 255;
    // The smallest track record: an empty name field, seven 32-bit fields,
    // the base vector and matrix and the key count.
    static constexpr int64_t MinRecordBytes = 4 + 7 * 4 + 12 + 64 + 4;

    TransformerAnimation();
    // A hold track without a target.
    TransformerAnimation(int kind, const std::vector<KeyPose>& keys);
    // A whole-matrix track of one joint of a parsed BVH file: one key per
    // frame at frame x frame time. Each axis is 0 x, 1 y or 2 z.
    TransformerAnimation(const BvhData& data, const BvhJoint& joint, float scale, int axisX, int axisY, int axisZ,
        bool negateX, bool negateY, bool negateZ, JointNameMap& joints);
    TransformerAnimation(const TransformerAnimation&) = default;
    TransformerAnimation& operator=(const TransformerAnimation&) = default;
    TransformerAnimation(TransformerAnimation&&) = default;
    TransformerAnimation& operator=(TransformerAnimation&&) = default;
    virtual ~TransformerAnimation();

    // Every member but the keys back to its default.
    void Init();
    // Blends the keys at local time t and offers the matrix to the target;
    // nothing without a target or with fewer than 2 keys. Allocates nothing.
    void Evaluate(float t);
    // Appends n keys at time 0 holding the identity.
    void ReserveKeys(unsigned n);
    // One input of a COLLADA sampler by its semantic: "INPUT" the key
    // times, "OUTPUT" the values (translations times scale), "INTERPOLATION"
    // the name; false, nothing changed, when the source's count is not the
    // key count.
    bool SetInterpolation(const QString& semantic, const DomSourceReader& source, float scale);
    // Holds the pose of time from until time to and moves the later keys
    // back by to - from.
    void InsertPause(float from, float to);

    // The track records of the animation file (clipped to from..to) and of
    // the text form. The readers resolve the stored target name through the
    // map and refuse a track whose kind, component, row, column or stack
    // index the evaluation cannot take, or whose key count the file cannot
    // hold; the track is then unchanged.
    bool Write(FILE* file, float from, float to) const;
    bool WriteText(FILE* file) const;
    bool Read(FILE* file, unsigned version, JointNameMap& joints);
    bool ReadText(FILE* file, int version, JointNameMap& joints);

    // The name written for the target.
    QString GetTargetName() const;
    // True for the kind and component pairs Evaluate takes.
    static bool IsValidLayout(int32_t kind, int32_t component, int32_t row, int32_t column, int32_t stackIndex);

    Transformer3D* m_Target = nullptr;
    std::vector<KeyPose> m_Keys; // increasing times
    int32_t m_StackIndex = 0;
    int32_t m_Kind = KindMatrix;
    int32_t m_Component = ComponentAll;
    int32_t m_Interpolation = Linear;
    int32_t m_Row = 0;
    int32_t m_Column = 0;
    float m_Spare = 0.0f;
    vec3 m_BaseVector {0.0f, 0.0f, 0.0f};
    mat4 m_BaseMatrix;

private:
    bool HasValidLayout() const;
    mat4 BlendedMatrix(uint32_t i, float d) const;
    KeyPose ClippedKey(uint32_t index, float weight, float time, bool boundary) const;
};

} // namespace Tandrel
