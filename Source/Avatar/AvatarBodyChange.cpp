// A change to another body while a garment is on: the new body's skins
// start in the shape the old body had and go to their own over a number of
// timer ticks while the cloth simulates, so that the cloth stays outside
// the skin and is carried onto the new body. The change works on the rest
// positions of the skins, as the sizing does, so that the skinning, the
// colliders and the accessories follow it as they follow a size change.
// What sits on the body (hair bound to a joint) rides on the body's skin
// through the change; an accessory follows it through its map.
#include "Avatar/Avatar.h"

#include "Avatar/SkinController.h"
#include "Common/SettingsStore.h"
#include "Ingredient/Scene/Element.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Tandrel {

namespace {

// The skins a body change moves: those skinned by joints or bound rigidly;
// an accessory follows the body's skin through its map.
bool IsBodySkin(const SkinController& skin)
{
    return skin.IsBound() && !skin.IsAccessory() && skin.GetVertexCount() > 0;
}

// Where a body stands: its floor and height (mm) and its vertical axis.
struct BodyExtent {
    float floor = 0.0f;
    float height = 0.0f;
    float axisX = 0.0f;
    float axisZ = 0.0f;

    // The share of the height at which y lies, 0 at the floor.
    float HeightShare(float y) const { return height > 0.0f ? std::clamp((y - floor) / height, 0.0f, 1.0f) : 0.0f; }
};

template <typename EachPosition> BodyExtent ExtentOf(EachPosition eachPosition)
{
    vec3 low(1e30f, 1e30f, 1e30f);
    vec3 high(-1e30f, -1e30f, -1e30f);
    eachPosition([&](const vec3& p) {
        low = vec3(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = vec3(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    });
    if (high.y < low.y)
        return {};
    return {low.y, high.y - low.y, (low.x + high.x) / 2.0f, (low.z + high.z) / 2.0f};
}

// A body seen from its vertical axis: in each band of its height and each
// sector of direction around the axis, the farthest any of its vertices
// lies from the axis. A garment on the body lies outside that outline.
class BodyOutline {
public:
    explicit BodyOutline(const std::vector<Avatar::SkinShape>& shapes)
    {
        m_Extent = ExtentOf([&shapes](auto visit) {
            for (const Avatar::SkinShape& shape : shapes)
                std::for_each(shape.positions.begin(), shape.positions.end(), visit);
        });
        m_Radii.fill(0.0f);
        for (const Avatar::SkinShape& shape : shapes) {
            for (const vec3& p : shape.positions) {
                const float dx = p.x - m_Extent.axisX;
                const float dz = p.z - m_Extent.axisZ;
                float& radius = m_Radii[Cell(m_Extent.HeightShare(p.y), dx, dz)];
                radius = std::max(radius, std::sqrt(dx * dx + dz * dz));
            }
        }
    }

    // A vertex of another body (standing as body tells) brought to this
    // body's height and drawn in toward the axis to within this outline.
    vec3 DrawIn(const vec3& p, const BodyExtent& body) const
    {
        const float share = body.HeightShare(p.y);
        const float dx = p.x - body.axisX;
        const float dz = p.z - body.axisZ;
        const float radius = std::sqrt(dx * dx + dz * dz);
        const float limit = kInside * m_Radii[Cell(share, dx, dz)];
        const float scale = radius > limit ? limit / radius : 1.0f;
        return {m_Extent.axisX + dx * scale, m_Extent.floor + share * m_Extent.height, m_Extent.axisZ + dz * scale};
    }

    const BodyExtent& Extent() const { return m_Extent; }

private:
    static constexpr int kBands = 64;
    static constexpr int kSectors = 32;
    // The share of the outline a drawn-in vertex may reach: the skin's
    // collision offset and the cloth's thickness lie outside it.
    static constexpr float kInside = 0.9f;

    static size_t Cell(float heightShare, float dx, float dz)
    {
        const int band = std::min(kBands - 1, static_cast<int>(heightShare * kBands));
        const float turn = (std::atan2(dz, dx) + std::numbers::pi_v<float>) / (2.0f * std::numbers::pi_v<float>);
        const int sector = std::clamp(static_cast<int>(turn * kSectors), 0, kSectors - 1);
        return static_cast<size_t>(band * kSectors + sector);
    }

    BodyExtent m_Extent;
    std::array<float, static_cast<size_t>(kBands * kSectors)> m_Radii {};
};

// x with L x = b for the linear part L of m (Cramer's rule); false for a
// singular L.
bool SolveLinear(const mat4& m, const vec3& b, vec3& x)
{
    const vec3 c0(m[0], m[1], m[2]);
    const vec3 c1(m[4], m[5], m[6]);
    const vec3 c2(m[8], m[9], m[10]);
    const float det = c0.Dot(c1.Cross(c2));
    if (!(std::fabs(det) > 1e-8f))
        return false;
    x = vec3(b.Dot(c1.Cross(c2)), c0.Dot(b.Cross(c2)), c0.Dot(c1.Cross(b))) * (1.0f / det);
    return true;
}

// The rest positions that skin the skin's vertices onto the targets with
// the skeleton as it stands: each rest position moves by the inverse of its
// vertex's blended joint transform applied to the distance still to go.
std::vector<vec3> RestPositionsFor(const SkinController& skin, const std::vector<vec3>& targets)
{
    std::vector<mat4> joints(skin.GetJointCount(), mat4::Identity());
    for (uint32_t j = 0; j < skin.GetJointCount(); ++j) {
        if (const Transformer3D* joint = skin.GetJoint(j))
            joints[j] = joint->WorldMatrix() * skin.GetInverseBindMatrix(j);
    }
    std::vector<vec3> rest = skin.GetRestPositions();
    const std::vector<SkinController::JointWeight>& weights = skin.GetJointWeights();
    const size_t count = std::min({rest.size(), weights.size(), targets.size(), skin.m_Positions.size()});
    for (size_t v = 0; v < count; ++v) {
        mat4 blend {};
        for (uint32_t k = 0; k < weights[v].m_Count; ++k) {
            const mat4& joint = joints[weights[v].m_JointIndices[k]];
            for (int i = 0; i < 16; ++i)
                blend[i] += joint[i] * weights[v].m_Weights[k];
        }
        vec3 move;
        if (SolveLinear(blend, targets[v] - skin.m_Positions[v], move))
            rest[v] += move;
    }
    return rest;
}

// The vertex of points nearest to p; points is not empty.
size_t NearestVertex(const std::vector<vec3>& points, const vec3& p)
{
    size_t nearest = 0;
    float best = 1e30f;
    for (size_t v = 0; v < points.size(); ++v) {
        const vec3 d = points[v] - p;
        const float distance = d.Dot(d);
        if (distance < best) {
            best = distance;
            nearest = v;
        }
    }
    return nearest;
}

// Where the skin's vertices (posed, in its own shape) go when the body's
// skin goes from its own posed shape to bodyTargets: each moves as the
// body's vertex nearest to it, so that what sits on the body stays on it.
std::vector<vec3> RidingTargets(
    const SkinController& skin, const std::vector<vec3>& bodyOwn, const std::vector<vec3>& bodyTargets)
{
    std::vector<vec3> targets = skin.m_Positions;
    if (bodyOwn.empty() || bodyOwn.size() != bodyTargets.size())
        return targets;
    for (vec3& p : targets) {
        const size_t anchor = NearestVertex(bodyOwn, p);
        p += bodyTargets[anchor] - bodyOwn[anchor];
    }
    return targets;
}

} // namespace

std::vector<Avatar::SkinShape> Avatar::CaptureBodyShape() const
{
    std::vector<SkinShape> shapes;
    std::vector<SkinController*> skins;
    CollectSkinControllers(skins);
    for (const SkinController* skin : skins) {
        if (IsBodySkin(*skin))
            shapes.push_back({skin->m_Positions, skin->m_Indices});
    }
    return shapes;
}

bool Avatar::StartBodyChange(const std::vector<SkinShape>& from, float frameCount, int clothId)
{
    EndBodyChange();
    if (from.empty())
        return false;
    std::vector<SkinController*> skins;
    CollectSkinControllers(skins);
    std::erase_if(skins, [](const SkinController* skin) { return !IsBodySkin(*skin); });
    // The new body as it stands, posed.
    for (SkinController* skin : skins)
        skin->ForceUpdateSkinning();
    const BodyOutline outline(from);
    const BodyExtent body = ExtentOf([&skins](auto visit) {
        for (const SkinController* skin : skins)
            std::for_each(skin->m_Positions.begin(), skin->m_Positions.end(), visit);
    });
    const auto drawnIn = [&outline, &body](const SkinController& skin) {
        std::vector<vec3> targets(skin.m_Positions.size());
        for (size_t v = 0; v < targets.size(); ++v)
            targets[v] = outline.DrawIn(skin.m_Positions[v], body);
        return targets;
    };
    // A skin of the triangles of one of the shapes starts where that shape
    // is; the main skin of other triangles is drawn in, and every other
    // skin of other triangles rides on the main skin (left empty here and
    // filled once the main skin's start is known).
    std::vector<std::vector<vec3>> targets(skins.size());
    const std::vector<vec3>* bodyTargets = nullptr;
    for (size_t s = 0; s < skins.size(); ++s) {
        const SkinController* skin = skins[s];
        const auto same = std::find_if(from.begin(), from.end(), [skin](const SkinShape& shape) {
            return shape.positions.size() == skin->m_Positions.size() && shape.indices == skin->m_Indices;
        });
        if (same != from.end())
            targets[s] = same->positions;
        else if (skin == m_MainSkinController)
            targets[s] = drawnIn(*skin);
        if (skin == m_MainSkinController)
            bodyTargets = &targets[s];
    }
    for (size_t s = 0; s < skins.size(); ++s) {
        if (skins[s] != m_MainSkinController && targets[s].empty())
            targets[s] = bodyTargets ? RidingTargets(*skins[s], m_MainSkinController->m_Positions, *bodyTargets)
                                     : drawnIn(*skins[s]);
    }
    for (size_t s = 0; s < skins.size(); ++s)
        m_BodyChange.push_back(
            {skins[s]->GetId(), RestPositionsFor(*skins[s], targets[s]), skins[s]->GetRestPositions()});
    if (m_BodyChange.empty())
        return false;
    m_BodyChangeProgress = 0.0f;
    m_BodyChangeFrames = frameCount > 1.0f ? frameCount : 1.0f;
    m_BodyChangeCloth = clothId;
    ApplyBodyChange(0.0f);
    return true;
}

void Avatar::TakeIntoBodyChange()
{
    if (m_BodyChange.empty() || !m_MainSkinController || !(m_BodyChangeProgress < 1.0f))
        return;
    const auto isChanged = [this](const SkinController* skin) {
        return std::any_of(m_BodyChange.begin(), m_BodyChange.end(),
            [skin](const SkinMorph& morph) { return morph.skinId == skin->GetId(); });
    };
    if (!isChanged(m_MainSkinController))
        return;
    std::vector<SkinController*> skins;
    CollectSkinControllers(skins);
    std::erase_if(skins, [&isChanged](const SkinController* skin) { return !IsBodySkin(*skin) || isChanged(skin); });
    if (skins.empty())
        return;
    // The body's skin as it stands and in its own shape; the new skins
    // stand in their own.
    const float progress = m_BodyChangeProgress;
    const std::vector<vec3> bodyNow = m_MainSkinController->m_Positions;
    ApplyBodyChange(1.0f);
    const std::vector<vec3> bodyOwn = m_MainSkinController->m_Positions;
    for (SkinController* skin : skins) {
        const std::vector<vec3> now = RestPositionsFor(*skin, RidingTargets(*skin, bodyOwn, bodyNow));
        // The start from which the share done brings the skin where it
        // now rides.
        SkinMorph morph {skin->GetId(), now, skin->GetRestPositions()};
        for (size_t v = 0; v < now.size() && v < morph.to.size(); ++v)
            morph.from[v] = (now[v] - morph.to[v] * progress) * (1.0f / (1.0f - progress));
        m_BodyChange.push_back(std::move(morph));
    }
    ApplyBodyChange(progress);
}

void Avatar::HandBodyChangeTo(int clothId)
{
    if (!m_BodyChange.empty())
        m_BodyChangeCloth = clothId;
}

bool Avatar::StepBodyChange()
{
    if (m_BodyChange.empty())
        return false;
    if (m_BodyChangeProgress >= 1.0f) {
        m_BodyChange.clear();
        return false;
    }
    m_BodyChangeProgress = std::min(1.0f, m_BodyChangeProgress + 1.0f / m_BodyChangeFrames);
    ApplyBodyChange(m_BodyChangeProgress);
    return true;
}

void Avatar::EndBodyChange()
{
    if (m_BodyChange.empty())
        return;
    ApplyBodyChange(1.0f);
    m_BodyChange.clear();
}

void Avatar::ApplyBodyChange(float progress)
{
    for (const SkinMorph& morph : m_BodyChange) {
        auto* skin = dynamic_cast<SkinController*>(Element::FindElement(morph.skinId));
        if (!skin || skin->GetRestPositions().size() != morph.to.size())
            continue;
        std::vector<vec3>& rest = skin->RestPositions();
        for (size_t v = 0; v < rest.size(); ++v)
            rest[v] = morph.from[v] + (morph.to[v] - morph.from[v]) * progress;
        skin->RequestRebuild();
    }
    UpdateAllSkinning();
}

void Avatar::UpdateAllSkinning()
{
    m_Skins.clear();
    CollectSkinControllers(m_Skins);
    // The accessories follow the body's new positions.
    for (const bool accessories : {false, true}) {
        for (SkinController* skin : m_Skins) {
            if (skin->IsAccessory() == accessories)
                skin->ForceUpdateSkinning();
        }
    }
}

int SizeMorphFrameCount()
{
    SettingsArea settings("AvatarEditor");
    bool isNumber = false;
    const int frames
        = ReadOrInitialise(settings, QStringLiteral("SizeMorphFrameCount"), kDefaultSizeMorphFrames).toInt(&isNumber);
    if (!isNumber || frames < kMinSizeMorphFrames || frames > kMaxSizeMorphFrames)
        return kDefaultSizeMorphFrames;
    return frames;
}

} // namespace Tandrel
