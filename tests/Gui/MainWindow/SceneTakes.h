// What a reopened file is checked against: the avatar's joints and where
// they are in the scene, and how far two takes of joints or of a mesh's
// vertices are apart.
#pragma once

#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace TandrelTest {

// A joint is where it was saved: its world matrix's axes to this much, its
// origin to this many mm (a pose file keeps six decimals).
constexpr float kJointAxisTolerance = 1e-3f;
constexpr float kJointOriginTolerance = 0.05f;

// Every joint of the avatar's skeleton and where it is in the scene.
struct Joints {
    std::vector<QString> names;
    std::vector<mat4> world;
};

inline Joints TakeJoints()
{
    Joints joints;
    std::vector<Tandrel::Transformer3D*> nodes;
    if (Tandrel::Transformer3D* root = Tandrel::g_Library.GetAvatar().GetSkinRoot())
        root->CollectUnskippedNodes(nodes);
    for (Tandrel::Transformer3D* node : nodes) {
        joints.names.push_back(node->GetName());
        joints.world.push_back(node->GetWorldMatrix());
    }
    return joints;
}

// The joints that moved beyond the tolerances, and the largest move of an
// origin (mm) with its joint. Skeletons of other joints moved all.
struct JointDistance {
    int moved = 0;
    float farthest = 0.0f;
    QString farthestName;
};

inline JointDistance Distance(const Joints& a, const Joints& b)
{
    JointDistance distance;
    if (a.names != b.names) {
        distance.moved = static_cast<int>(std::max(a.names.size(), b.names.size()));
        return distance;
    }
    for (std::size_t i = 0; i < a.world.size(); ++i) {
        float axes = 0.0f;
        for (int k = 0; k < 12; ++k)
            axes = std::max(axes, std::fabs(a.world[i][k] - b.world[i][k]));
        const float origin = (a.world[i].GetTranslation() - b.world[i].GetTranslation()).Length();
        if (axes > kJointAxisTolerance || origin > kJointOriginTolerance)
            ++distance.moved;
        if (origin > distance.farthest) {
            distance.farthest = origin;
            distance.farthestName = a.names[i];
        }
    }
    return distance;
}

// The largest distance between the vertices of two takes of one mesh (mm);
// takes of other lengths are infinitely far apart.
inline float LargestDistance(const std::vector<vec3>& a, const std::vector<vec3>& b)
{
    if (a.size() != b.size())
        return std::numeric_limits<float>::infinity();
    float largest = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        largest = std::max(largest, (a[i] - b[i]).Length());
    return largest;
}

} // namespace TandrelTest
