// The accessory binding of a skin controller: reading the accessory map
// and following the avatar's body skin through it, and the projection onto
// a triangle that the map's writer uses.
#include "Avatar/SkinController.h"

#include "Avatar/AccessoryMapMaker.h"
#include "Avatar/Avatar.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>

namespace Tandrel {

namespace {

constexpr float kShortEdge = 1e-5f;
constexpr float kDegenerate = 1e-6f;
constexpr float kNoDistance = 3.4028235e38f;
// The record's node name field, terminator included.
constexpr int kNameBufferSize = 2048;

bool IsInSubtree(const Transformer* node, const Transformer* root)
{
    for (; node; node = node->GetParent()) {
        if (node == root)
            return true;
    }
    return false;
}

// The avatar's skin controller of the element id: one of the skin root's
// subtree.
const SkinController* FindBodySkin(int id, const Transformer3D* skinRoot)
{
    const auto* body = dynamic_cast<const SkinController*>(Element::FindElement(id));
    return body && IsInSubtree(body->GetParent(), skinRoot) ? body : nullptr;
}

} // namespace

Transformer3D* SkinController::FindAttachNode() const
{
    const Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    if (!skinRoot || m_AttachNodeId == 0)
        return nullptr;
    auto* node = dynamic_cast<Transformer3D*>(Element::FindElement(static_cast<int>(m_AttachNodeId)));
    return node && IsInSubtree(node, skinRoot) ? node : nullptr;
}

bool SkinController::FollowBodySkin(Transformer3D* skinRoot)
{
    if (!FindAttachNode())
        return false;
    const size_t count = std::min({m_Positions.size(), m_AccessoryBodyIds.size(), m_AccessoryTriangles.size(),
        m_AccessoryCoordinates.size()});
    const SkinController* body = nullptr;
    int bodyId = 0;
    for (size_t v = 0; v < count; ++v) {
        if (!body || m_AccessoryBodyIds[v] != bodyId) {
            // An id that names no avatar skin keeps the previous skin.
            if (const SkinController* found = FindBodySkin(m_AccessoryBodyIds[v], skinRoot)) {
                body = found;
                bodyId = m_AccessoryBodyIds[v];
            }
        }
        if (!body)
            return false;
        const uint32_t t = m_AccessoryTriangles[v];
        if (t >= body->GetTriangleCount())
            continue;
        const vec3& p0 = body->GetCorner(t, 0);
        const vec3& c = m_AccessoryCoordinates[v];
        m_Positions[v] = p0 + (body->GetCorner(t, 1) - p0) * c.x + (body->GetCorner(t, 2) - p0) * c.y
            + body->m_TriangleNormals[t] * c.z;
    }
    return true;
}

float SkinController::ClosestPointOnTriangle(uint32_t triangle, const vec3& point, float uv[2]) const
{
    TD_CHECK(triangle < GetTriangleCount());
    const vec3& p0 = GetCorner(triangle, 0);
    const vec3 e1 = GetCorner(triangle, 1) - p0;
    const vec3 e2 = GetCorner(triangle, 2) - p0;
    const float l1 = e1.Length();
    const float l2 = e2.Length();
    const vec3 a1 = l1 < kShortEdge ? vec3(1.0f, 0.0f, 0.0f) : e1 / l1;
    const vec3 a2 = l2 < kShortEdge ? vec3(1.0f, 0.0f, 0.0f) : e2 / l2;
    const float d = a1.Dot(a2);
    const float e = 1.0f - d * d;
    if (std::fabs(e) < kDegenerate || l1 < kDegenerate || l2 < kDegenerate)
        return kNoDistance;
    const vec3 offset = point - p0;
    const float f = a1.Dot(offset);
    const float g = a2.Dot(offset);
    uv[0] = (f - g * d) / e / l1;
    uv[1] = (g - f * d) / e / l2;
    return offset.Dot(m_TriangleNormals[triangle]);
}

bool SkinController::LoadAccMap(const QString& path, size_t first, size_t count, size_t total, QString& reason)
{
    const QString derived = AccessoryMapPath(path);
    const QString mapPath = derived.isEmpty() ? path : derived;
    FILE* file = std::fopen(QFile::encodeName(mapPath).constData(), "r");
    if (!file) {
        // Said by the caller, in the box of the load that needed the map.
        reason = QCoreApplication::translate("SkinController", "ACC file not found.") + QLatin1Char(' ')
            + QCoreApplication::translate("SkinController", "The accessory map was looked for at %1.")
                  .arg(QDir::toNativeSeparators(mapPath));
        return false;
    }
    std::vector<SkinController*> skins;
    if (Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot())
        skinRoot->CollectSkinControllers(skins);

    const CNumericLocaleScope numbers;
    std::vector<uint32_t> triangles;
    std::vector<vec3> coordinates;
    std::vector<int> bodyIds;
    int stored = 0;
    int end = -1;
    bool ok = std::fscanf(file, " VertexCount: %d%n", &stored, &end) == 1 && end > 0 && stored > 0;
    // The maker ends the header with a line break, which the first record
    // skips; older maps end it with the separator.
    if (ok && std::fscanf(file, "|^^|") == EOF)
        ok = false;
    // Records carry no vertex number: a map of another count would put
    // records on the wrong vertices.
    if (ok && static_cast<size_t>(stored) != total) {
        std::fclose(file);
        reason = QCoreApplication::translate("SkinController",
            "The accessory map holds %1 vertices and the accessory %2; make the map again for this accessory.")
                     .arg(stored)
                     .arg(total);
        return false;
    }
    ok = ok && first <= total && count <= total - first;
    for (size_t k = 0; ok && k < first + count; ++k) {
        char name[kNameBufferSize] = {};
        int triangle = -1;
        vec3 c;
        end = -1;
        // The name is bounded by the buffer; a longer one fails the record.
        ok = std::fscanf(file, " %2047s %d %f %f %f|^^|%n", name, &triangle, &c.x, &c.y, &c.z, &end) == 5 && end > 0;
        if (!ok)
            break;
        const QString nodeName = QString::fromLocal8Bit(name);
        const SkinController* body = nullptr;
        for (auto it = skins.rbegin(); it != skins.rend() && !body; ++it) {
            const SceneObject* node = (*it)->GetParent();
            if (node && node->GetName() == nodeName)
                body = *it;
        }
        // Every vertex needs its record: a skipped one would shift the
        // later records onto the wrong vertices.
        ok = body && triangle >= 0 && static_cast<uint32_t>(triangle) < body->GetTriangleCount();
        if (!ok || k < first)
            continue;
        bodyIds.push_back(body->GetId());
        triangles.push_back(static_cast<uint32_t>(triangle));
        coordinates.push_back(c);
    }
    std::fclose(file);
    if (!ok) {
        reason = QCoreApplication::translate("SkinController", "The accessory map is damaged.");
        return false;
    }
    m_AccessoryBodyIds = std::move(bodyIds);
    m_AccessoryTriangles = std::move(triangles);
    m_AccessoryCoordinates = std::move(coordinates);
    return true;
}

} // namespace Tandrel
