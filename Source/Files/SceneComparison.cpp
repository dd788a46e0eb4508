#include "Files/SceneComparison.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "Cloth/ClothController.h"
#include "Common/Units.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

QString Number(double value)
{
    return QString::number(value, 'g', 6);
}

// Placements read back from binary records come back exactly; the text
// forms keep six decimals.
constexpr float kPlacementTolerance = 1e-4f;

TexturePlacement PlacementOf(const TextureShape2D& shape)
{
    TexturePlacement placement;
    const Texture* texture = shape.GetTexture();
    if (texture == nullptr)
        return placement;
    // A texture without its image keeps no name of it.
    placement.image
        = texture->GetImage() != nullptr ? QFileInfo(texture->GetImagePath()).fileName() : QStringLiteral("(no image)");
    placement.scale = texture->GetScale();
    placement.offset = texture->GetOffset();
    placement.rotation = texture->GetRotation();
    return placement;
}

std::vector<vec2> PointsOf(const Shape2D& shape)
{
    std::vector<vec2> points;
    for (const Point* point : shape.GetPointList())
        points.push_back(point->GetPosition());
    return points;
}

bool Near(const vec2& a, const vec2& b)
{
    return (a - b).Length() <= kPlacementTolerance;
}

// What differs between two placements, as "image ..., scale ..." parts.
QStringList PlacementDifferences(const TexturePlacement& want, const TexturePlacement& got)
{
    QStringList parts;
    if (want.image != got.image) {
        parts << QStringLiteral("image \"%1\", expected \"%2\"").arg(got.image, want.image);
        return parts;
    }
    if (want.image.isEmpty())
        return parts;
    if (!Near(want.scale, got.scale))
        parts << QStringLiteral("scale %1 x %2, expected %3 x %4")
                     .arg(Number(got.scale.x), Number(got.scale.y), Number(want.scale.x), Number(want.scale.y));
    if (!Near(want.offset, got.offset))
        parts << QStringLiteral("offset (%1, %2), expected (%3, %4)")
                     .arg(Number(got.offset.x), Number(got.offset.y), Number(want.offset.x), Number(want.offset.y));
    if (!(std::abs(want.rotation - got.rotation) <= kPlacementTolerance))
        parts << QStringLiteral("rotation %1, expected %2").arg(Number(got.rotation), Number(want.rotation));
    return parts;
}

} // namespace

SceneState SceneState::Capture(const PatternEditor* editor)
{
    SceneState state;
    if (editor != nullptr) {
        for (const Pattern* pattern : editor->GetPatternList()) {
            PatternOutline outline {pattern->GetName(), PointsOf(*pattern), PlacementOf(*pattern), {}};
            for (const PrintTexture* print : pattern->GetPrintTextures())
                outline.prints.push_back({PointsOf(*print), PlacementOf(*print)});
            state.patterns.push_back(std::move(outline));
        }
        state.seamLinePairs = editor->GetSeamLinePairList().Size();
    }
    if (const ClothController* cloth = g_Library.GetClothController())
        state.cloth = cloth->m_Positions;
    Avatar& avatar = g_Library.GetAvatar();
    if (avatar.HasSizePresets()) {
        avatar.CollectMeasurements(UnitCentimetre);
        state.measurements = avatar.GetCollectedMeasurements();
    }
    const Transformer3D* skinRoot = avatar.GetSkinRoot();
    if (skinRoot != nullptr && !skinRoot->GetChildren().IsEmpty())
        state.avatarName = skinRoot->GetChildren()[0]->GetName();
    if (const SkinController* skin = avatar.GetMainSkinController())
        state.avatarVertexCount = skin->GetVertexCount();
    return state;
}

SceneComparison::SceneComparison(float clothTolerance, unsigned aspects)
    : m_ClothTolerance(clothTolerance)
    , m_Aspects(aspects)
{
}

QStringList SceneComparison::Compare(const SceneState& expected, const SceneState& found) const
{
    QStringList differences;
    if (m_Aspects & AspectPatterns)
        ComparePatterns(expected, found, differences);
    if (m_Aspects & AspectTextures)
        CompareTextures(expected, found, differences);
    if (m_Aspects & AspectCloth)
        CompareCloth(expected, found, differences);
    if (m_Aspects & AspectMeasurements)
        CompareMeasurements(expected, found, differences);
    if (m_Aspects & AspectAvatar)
        CompareAvatar(expected, found, differences);
    return differences;
}

QString SceneComparison::Describe(const QStringList& differences)
{
    return differences.isEmpty() ? QStringLiteral("identical") : differences.join(QStringLiteral("; "));
}

void SceneComparison::ComparePatterns(
    const SceneState& expected, const SceneState& found, QStringList& differences) const
{
    if (expected.patterns.size() != found.patterns.size()) {
        differences
            << QStringLiteral("%1 patterns, expected %2").arg(found.patterns.size()).arg(expected.patterns.size());
        return;
    }
    if (expected.seamLinePairs != found.seamLinePairs)
        differences
            << QStringLiteral("%1 seam line pairs, expected %2").arg(found.seamLinePairs).arg(expected.seamLinePairs);
    for (std::size_t i = 0; i < expected.patterns.size(); ++i) {
        const PatternOutline& want = expected.patterns[i];
        const PatternOutline& got = found.patterns[i];
        if (want.name != got.name)
            differences
                << QStringLiteral("pattern %1 is named \"%2\", expected \"%3\"").arg(i).arg(got.name, want.name);
        if (want.points.size() != got.points.size()) {
            differences << QStringLiteral("pattern \"%1\" has %2 outline points, expected %3")
                               .arg(want.name)
                               .arg(got.points.size())
                               .arg(want.points.size());
            continue;
        }
        float widest = 0.0f;
        for (std::size_t k = 0; k < want.points.size(); ++k)
            widest = std::max(widest, (want.points[k] - got.points[k]).Length());
        if (!(widest <= kOutlineTolerance))
            differences << QStringLiteral("pattern \"%1\" outline moved %2 mm").arg(want.name, Number(widest));
    }
}

void SceneComparison::CompareTextures(const SceneState& expected, const SceneState& found, QStringList& differences)
{
    if (expected.patterns.size() != found.patterns.size())
        return;
    for (std::size_t i = 0; i < expected.patterns.size(); ++i) {
        const PatternOutline& want = expected.patterns[i];
        const PatternOutline& got = found.patterns[i];
        const QStringList texture = PlacementDifferences(want.texture, got.texture);
        if (!texture.isEmpty())
            differences
                << QStringLiteral("pattern \"%1\" texture: %2").arg(want.name, texture.join(QStringLiteral(", ")));
        if (want.prints.size() != got.prints.size()) {
            differences << QStringLiteral("pattern \"%1\" has %2 print textures, expected %3")
                               .arg(want.name)
                               .arg(got.prints.size())
                               .arg(want.prints.size());
            continue;
        }
        for (std::size_t k = 0; k < want.prints.size(); ++k) {
            const PrintPlacement& print = want.prints[k];
            const PrintPlacement& read = got.prints[k];
            QStringList parts = PlacementDifferences(print.texture, read.texture);
            bool moved = print.points.size() != read.points.size();
            for (std::size_t p = 0; !moved && p < print.points.size(); ++p)
                moved = !Near(print.points[p], read.points[p]);
            if (moved)
                parts.prepend(QStringLiteral("placed elsewhere"));
            if (!parts.isEmpty())
                differences << QStringLiteral("pattern \"%1\" print texture %2: %3")
                                   .arg(want.name)
                                   .arg(k)
                                   .arg(parts.join(QStringLiteral(", ")));
        }
    }
}

void SceneComparison::CompareCloth(const SceneState& expected, const SceneState& found, QStringList& differences) const
{
    if (expected.cloth.size() != found.cloth.size()) {
        differences
            << QStringLiteral("%1 cloth vertices, expected %2").arg(found.cloth.size()).arg(expected.cloth.size());
        return;
    }
    float widest = 0.0f;
    std::size_t moved = 0;
    for (std::size_t i = 0; i < expected.cloth.size(); ++i) {
        const float distance = (expected.cloth[i] - found.cloth[i]).Length();
        // NaN counts as moved.
        if (!(distance <= m_ClothTolerance)) {
            ++moved;
            widest = std::isnan(distance) ? distance : std::max(widest, distance);
        }
    }
    if (moved > 0)
        differences << QStringLiteral("%1 cloth vertices moved more than %2 mm (up to %3 mm)")
                           .arg(moved)
                           .arg(Number(m_ClothTolerance), Number(widest));
}

void SceneComparison::CompareMeasurements(const SceneState& expected, const SceneState& found, QStringList& differences)
{
    if (expected.measurements.size() != found.measurements.size()) {
        differences << QStringLiteral("%1 measurements, expected %2")
                           .arg(found.measurements.size())
                           .arg(expected.measurements.size());
        return;
    }
    for (std::size_t i = 0; i < expected.measurements.size(); ++i) {
        if (!(std::abs(expected.measurements[i] - found.measurements[i]) <= kMeasurementTolerance))
            differences << QStringLiteral("measurement %1 is %2 cm, expected %3 cm")
                               .arg(i)
                               .arg(Number(found.measurements[i]), Number(expected.measurements[i]));
    }
}

void SceneComparison::CompareAvatar(const SceneState& expected, const SceneState& found, QStringList& differences)
{
    if (expected.avatarName != found.avatarName)
        differences << QStringLiteral("avatar \"%1\", expected \"%2\"").arg(found.avatarName, expected.avatarName);
    if (expected.avatarVertexCount != found.avatarVertexCount)
        differences << QStringLiteral("avatar skin of %1 vertices, expected %2")
                           .arg(found.avatarVertexCount)
                           .arg(expected.avatarVertexCount);
}

} // namespace Tandrel
