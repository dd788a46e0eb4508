// The joints "Spine" and "Chest" that the motion targets resolve tracks by,
// and a controller holding two motions of them (one starting later), as the
// seeds of the animation file and the motion text are written from.
#pragma once

#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Transformer3D.h"

namespace TandrelFuzz {

class SeedJoints {
public:
    SeedJoints() = default;
    SeedJoints(const SeedJoints&) = delete;
    SeedJoints& operator=(const SeedJoints&) = delete;

    Tandrel::JointNameMap& Map() { return m_Map; }
    // Two motions of the joints, each keyed every 0.3 s, the second with a
    // rotation track and starting at 0.5 s.
    void FillController(Tandrel::AnimationController& controller);

private:
    Tandrel::Transformer3D m_Spine {QStringLiteral("Spine")};
    Tandrel::Transformer3D m_Chest {QStringLiteral("Chest")};
    Tandrel::JointNameMap m_Map {{QStringLiteral("Spine"), &m_Spine}, {QStringLiteral("Chest"), &m_Chest}};
};

} // namespace TandrelFuzz
