// A skeleton made the avatar's for one input, for the readers that drive an
// avatar's joints (BVH, motion and pose files): the skin root "Avatar" with
// the joints Hips, Spine and Chest up the y axis, and no skin. It is cleared
// from the avatar with the motion controller's motions when the scope ends.
#pragma once

namespace Tandrel {
class Transformer3D;
}

namespace TandrelFuzz {

class AvatarScope {
public:
    AvatarScope();
    AvatarScope(const AvatarScope&) = delete;
    AvatarScope& operator=(const AvatarScope&) = delete;
    ~AvatarScope();

private:
    Tandrel::Transformer3D* m_Root = nullptr;
};

} // namespace TandrelFuzz
