#include "Cloth/SampleDrape.h"

#include "Cloth/ClothController.h"
#include "Common/CNumericLocaleScope.h"
#include "Common/TDProgressBar.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "Simulation/Meshes/SkinMesh.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace Tandrel {

namespace {

constexpr int StatusEvery = 10;
// Skin triangles this far (mm) above or below the cloth are not nearest to
// any cloth vertex that matters.
constexpr float SkinBand = 50.0f;

// The signed distance (negative inside) from the point to the nearest of
// the triangles, by their corner order's normal.
float SignedDistanceToSkin(const vec3& point, const Mesh& skin, const std::vector<uint32_t>& triangles)
{
    // Starts near the largest float, so an empty list, or one with only degenerate triangles,
    // returns a huge positive value that counts as outside.
    float nearest = 3.4e38f;
    float signedNearest = nearest;
    for (uint32_t t : triangles) {
        const vec3& a = skin.GetCorner(t, 0);
        const vec3& b = skin.GetCorner(t, 1);
        const vec3& c = skin.GetCorner(t, 2);
        vec3 normal = (b - a).Cross(c - a);
        const float length = normal.Length();
        // Three corners in one line give a zero normal; scaling it by 1 / 0 would put NaN into the
        // distances.
        if (length <= 0.0f)
            continue;
        normal = normal * (1.0f / length);
        float s = 0.0f;
        float u = 0.0f;
        const float distance = Mesh::PointTriangleDistance(a, b, c, normal, point, s, u);
        if (distance < nearest) {
            nearest = distance;
            // s and u weigh the two edges from a, which gives the closest point on the triangle.
            // The sign tells the side of its plane: with normal (0, 0, 1), foot (0, 0, 0) and
            // point (0, 0, -3) the dot product is -3, so a distance of 3 is returned as -3.
            const vec3 foot = a + (b - a) * s + (c - a) * u;
            signedNearest = (point - foot).Dot(normal) < 0.0f ? -distance : distance;
        }
    }
    return signedNearest;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

SampleDrape::SampleDrape(float particleDistance, bool onAvatar)
    : m_Garment(particleDistance)
    , m_View(std::make_unique<View3DBase>())
    , m_PreviousStandIn(View3DBase::GetStandInBody())
    , m_OnAvatar(onAvatar)
{
    // Off the avatar, the garment's own body stands in for the avatar's
    // skins among the colliders.
    if (!onAvatar)
        View3DBase::SetStandInBody(&m_Garment.GetBody());
    // Run logs labels and values from whatever g_ProgressBar points to, so a bar is made here only
    // when there is none.
    if (!g_ProgressBar) {
        m_OwnProgressBar = std::make_unique<TDProgressBar>();
        g_ProgressBar = m_OwnProgressBar.get();
    }
}

SampleDrape::~SampleDrape()
{
    // The cloth refers to the garment's patterns and seams, so it goes while m_Garment still
    // exists; members are destroyed only after this body has run.
    m_View->ClearCloth();
    if (View3DBase::GetStandInBody() == &m_Garment.GetBody())
        View3DBase::SetStandInBody(m_PreviousStandIn);
    if (g_ProgressBar == m_OwnProgressBar.get())
        g_ProgressBar = nullptr;
}

ClothController* SampleDrape::GetCloth() const
{
    return g_Library.GetClothController();
}

const QString& SampleDrape::GetLastStatusText() const
{
    return m_View->GetStatusText();
}

bool SampleDrape::Build()
{
    const auto start = std::chrono::steady_clock::now();
    if (!m_Garment.MeshPatterns()) {
        // The panels may have changed, so an earlier cloth is dropped as well. m_BuildSeconds
        // keeps its previous value on this path.
        m_View->ClearCloth();
        return false;
    }
    m_View->RebuildCloth(m_Garment.GetEditor(), false);
    m_BuildSeconds = Seconds(std::chrono::steady_clock::now() - start);
    return GetCloth() != nullptr;
}

bool SampleDrape::Run(int maxTicks, const Output& print)
{
    if (!GetCloth())
        return false;
    g_RunMode = 1;
    m_View->SetSimulating(true);
    m_ProgressLog.clear();
    m_SettleTicks = 0;
    // Measured before the first tick too, so that a cloth that needs no preparation still gets a
    // value.
    m_DrapedSeamGap = MaxSeamGap();
    int tick = 0;
    // The first tick starts the preparation when the cloth needs it.
    do {
        m_View->OnTimer();
        ++tick;
        // In a do loop this goes on to the condition, which then ends the loop. The gap from the
        // last draping tick is kept, not one taken after the seams were welded.
        if (!m_View->IsDraping())
            continue;
        m_DrapedSeamGap = MaxSeamGap();
        if (g_ProgressBar) {
            m_ProgressLog.emplace_back(g_ProgressBar->Label(), g_ProgressBar->value());
            print(QStringLiteral("%1 - %2%").arg(g_ProgressBar->Label()).arg(g_ProgressBar->value()));
        }
    } while (m_View->IsDraping() && tick < maxTicks);

    const auto settleStart = std::chrono::steady_clock::now();
    int calm = 0;
    while (calm < SettleTicks && tick < maxTicks) {
        m_View->OnTimer();
        ++tick;
        ++m_SettleTicks;
        // One fast tick starts the count again: four calm ticks and a fast one leave calm at 0,
        // and five more calm ones are needed.
        calm = MaxSpeed() < SettleSpeed ? calm + 1 : 0;
        if (m_SettleTicks % StatusEvery == 0)
            print(m_View->GetStatusText());
    }
    m_SettleSeconds = Seconds(std::chrono::steady_clock::now() - settleStart);
    m_View->SetSimulating(false);
    return calm >= SettleTicks;
}

double SampleDrape::KineticEnergy() const
{
    const ClothController* cloth = GetCloth();
    if (!cloth)
        return 0.0;
    double energy = 0.0;
    // The shorter array sets the limit, so a difference in length cannot lead to a read past the
    // end.
    const std::size_t n = std::min(cloth->m_Masses.size(), cloth->m_Velocities.size());
    for (std::size_t i = 0; i < n; ++i)
        energy += 0.5 * cloth->m_Masses[i] * cloth->m_Velocities[i].Dot(cloth->m_Velocities[i]);
    return energy;
}

float SampleDrape::MaxSpeed() const
{
    const ClothController* cloth = GetCloth();
    float fastest = 0.0f;
    if (cloth) {
        for (const vec3& v : cloth->m_Velocities)
            fastest = std::max(fastest, v.Length());
    }
    return fastest;
}

// Maps a pattern's own mesh vertex to its particle in the cloth's shared arrays. Neither the cloth
// nor the particle indices are tested for null here; MaxSeamGap does that before it calls.
vec3 SampleDrape::SolverPosition(const Pattern& pattern, std::int32_t vertex) const
{
    const std::uint32_t particle = pattern.GetParticleIndices()[vertex];
    return GetCloth()->m_Positions[particle];
}

float SampleDrape::MaxSeamGap()
{
    const ClothController* cloth = GetCloth();
    float widest = 0.0f;
    if (!cloth)
        return widest;
    for (const SampleGarment::SewnPoint& s : m_Garment.CollectSewnPoints()) {
        if (!s.firstPattern->GetParticleIndices() || !s.secondPattern->GetParticleIndices())
            continue;
        widest = std::max(widest,
            (SolverPosition(*s.firstPattern, s.firstVertex) - SolverPosition(*s.secondPattern, s.secondVertex))
                .Length());
    }
    return widest;
}

int SampleDrape::CountVerticesInsideBody(float tolerance)
{
    const ClothController* cloth = GetCloth();
    if (!cloth)
        return 0;
    const std::vector<vec3>& positions = cloth->m_Positions;
    if (!m_OnAvatar) {
        return static_cast<int>(std::count_if(positions.begin(), positions.end(),
            [&](const vec3& p) { return m_Garment.GetBody().IsInside(p, tolerance); }));
    }
    float low = 3.4e38f;
    float high = -3.4e38f;
    for (const vec3& p : positions) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    // Summed over the skins, so a vertex inside two of them counts twice.
    int inside = 0;
    for (const Mesh* collider : cloth->GetColliders()) {
        const SkinMesh* skin = dynamic_cast<const SkinMesh*>(collider);
        if (!skin)
            continue;
        std::vector<uint32_t> band;
        for (uint32_t t = 0; t < skin->GetIndexCount() / 3; ++t) {
            float bottom = 3.4e38f;
            float top = -3.4e38f;
            for (int k = 0; k < 3; ++k) {
                bottom = std::min(bottom, skin->GetCorner(t, k).y);
                top = std::max(top, skin->GetCorner(t, k).y);
            }
            // Keeps a triangle whose height range overlaps the cloth's, widened by SkinBand at
            // both ends. For a cloth from 560 to 1010, triangles wholly above 1060 or below 510
            // are left out, which shortens the search made for each vertex.
            if (top > low - SkinBand && bottom < high + SkinBand)
                band.push_back(t);
        }
        if (band.empty())
            continue;
        const int64_t count = static_cast<int64_t>(positions.size());
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : inside)
        for (int64_t v = 0; v < count; ++v)
            inside += SignedDistanceToSkin(positions[v], *skin, band) < -tolerance ? 1 : 0;
    }
    return inside;
}

int SampleDrape::CountCrossedTriangles() const
{
    const ClothController* cloth = GetCloth();
    return cloth ? static_cast<int>(cloth->m_CrossedTriangles.size()) : 0;
}

bool SampleDrape::WriteObj(const QString& path) const
{
    const ClothController* cloth = GetCloth();
    if (!cloth || cloth->GetTriangleCount() == 0)
        return false;
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "w");
    if (!file)
        return false;
    // printf's %f follows the numeric locale, and a decimal comma would break the OBJ text. The
    // scope has to outlive the writes below.
    const CNumericLocaleScope numbers;
    std::fprintf(file, "g Cloth_Shape\n");
    for (const vec3& p : cloth->m_Positions)
        std::fprintf(file, "v %f %f %f\n", double(p.x), double(p.y), double(p.z));
    for (const vec3& n : cloth->m_VertexNormals)
        std::fprintf(file, "vn %f %f %f\n", double(n.x), double(n.y), double(n.z));
    // Normals share the positions' numbers, as in every mesh export.
    for (std::size_t t = 0; t + 2 < cloth->m_Indices.size(); t += 3) {
        // OBJ counts from 1, so the indices 0, 1, 2 are written as 1//1 2//2 3//3.
        const unsigned a = cloth->m_Indices[t] + 1, b = cloth->m_Indices[t + 1] + 1, c = cloth->m_Indices[t + 2] + 1;
        std::fprintf(file, "f %u//%u %u//%u %u//%u\n", a, a, b, b, c, c);
    }
    return std::fclose(file) == 0;
}

} // namespace Tandrel
