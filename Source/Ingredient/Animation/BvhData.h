// A motion file in the Biovision Hierarchy format (".bvh") read into
// memory: the joints in file order with their offsets and channel lists,
// and one row of channel values per frame. Built from a path and owned by
// its caller, which turns it into the avatar's motion and discards it.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace Tandrel {

struct BvhJoint;

// Channel codes: the rotations and positions by name, and the sixteen
// elements of a full matrix, row by row (BvhMatrixChannel + 4 row + column),
// given to a joint that declares exactly BvhMatrixChannelCount channels.
enum BvhChannelCode {
    BvhXrotation = 0,
    BvhYrotation = 1,
    BvhZrotation = 2,
    BvhXposition = 3,
    BvhYposition = 4,
    BvhZposition = 5,
    BvhMatrixChannel = 6,
};
constexpr int BvhMatrixChannelCount = 16;

struct BvhChannel {
    BvhJoint* joint = nullptr;
    int code = BvhXrotation;
    // Position in the data's channel list = column of its values.
    int column = 0;
};

struct BvhJoint {
    QByteArray name; // 8-bit text as in the file
    double offset[3] = {0.0, 0.0, 0.0}; // file units
    // The joint's own channels, in its order; the data owns them.
    std::vector<BvhChannel*> channels;
};

class BvhData {
public:
    // Clear, then Parse; the caller tests IsLoaded.
    explicit BvhData(const QString& path);
    BvhData(const BvhData&) = delete;
    BvhData& operator=(const BvhData&) = delete;
    ~BvhData();

    void Clear();
    // Reads the hierarchy and the motion; loaded only when the whole file,
    // motion included, was read. Numbers are read with "." whatever the
    // locale; Windows line ends are read too.
    void Parse(const QString& path);

    bool IsLoaded() const { return m_Loaded; }
    int GetChannelTotal() const { return static_cast<int>(m_Channels.size()); }
    int GetFrameCount() const { return m_FrameCount; }
    double GetFrameTime() const { return m_FrameTime; } // s
    const std::vector<std::unique_ptr<BvhJoint>>& GetJoints() const { return m_Joints; }
    const std::vector<std::unique_ptr<BvhChannel>>& GetChannels() const { return m_Channels; }
    // The value of the channel in column `column` of frame `frame`.
    double GetValue(int frame, int column) const
    {
        return m_Values[static_cast<size_t>(frame) * m_Channels.size() + static_cast<size_t>(column)];
    }

private:
    bool ParseHierarchy(const std::vector<QByteArray>& lines, size_t& next);
    bool ParseMotion(const std::vector<QByteArray>& lines, size_t next, long long bytesLeft);

    bool m_Loaded = false;
    std::vector<std::unique_ptr<BvhChannel>> m_Channels;
    std::vector<std::unique_ptr<BvhJoint>> m_Joints;
    int m_FrameCount = 0;
    double m_FrameTime = 0.0;
    std::vector<double> m_Values;
};

} // namespace Tandrel
