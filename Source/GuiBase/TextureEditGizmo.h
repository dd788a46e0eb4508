// The screen-space handle set with which the 3D view places a cloth piece's
// print texture: a ring of fixed pixel radius with eight stretch handles.
// The 3D view base holds one. This is its pick-name part: the names of the
// eight handles and the ring are taken from the program-wide element id
// counter at construction, so they never collide with element ids.
#pragma once

#include <array>

namespace Tandrel {

class TextureEditGizmo {
public:
    static constexpr int kHandleCount = 8;
    static constexpr float kDefaultSize = 90.0f; // pixels

    TextureEditGizmo();

    int GetHandleName(int handle) const { return m_HandleNames[static_cast<std::size_t>(handle)]; }
    int GetRingName() const { return m_RingName; }
    // One of the nine names of this gizmo.
    bool OwnsName(int name) const;

private:
    float m_Size = kDefaultSize;
    std::array<int, kHandleCount> m_HandleNames {};
    int m_RingName = 0;
};

} // namespace Tandrel
