// Two states of a scene compared after a save and a reopen: the garment's
// pattern outlines, the patterns' textures and print textures with their
// placement, the cloth's positions (within a tolerance), the avatar's
// measurements and the avatar itself (model name and skin vertex count).
// A state is a plain copy taken from the scene root and a pattern editor,
// so it outlives the scene it was taken from.
#pragma once

#include "Common/Vector.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace Tandrel {

class PatternEditor;

// A texture as a shape carries it: the image's file name (the folder
// changes when a package is unpacked) and its placement.
struct TexturePlacement {
    QString image;
    vec2 scale {1.0f, 1.0f};
    vec2 offset {0.0f, 0.0f};
    float rotation = 0.0f;
};

// A print texture: its outline points (in its pattern) and its texture.
struct PrintPlacement {
    std::vector<vec2> points;
    TexturePlacement texture;
};

struct PatternOutline {
    QString name;
    std::vector<vec2> points;
    // Empty image: the pattern has no texture.
    TexturePlacement texture;
    std::vector<PrintPlacement> prints;
};

struct SceneState {
    std::vector<PatternOutline> patterns;
    std::size_t seamLinePairs = 0;
    // The current cloth's vertices (mm), or the frames of a recording one
    // after the other; empty without a cloth.
    std::vector<vec3> cloth;
    // Centimetres; empty when the avatar has no size presets.
    std::vector<float> measurements;
    // The name of the avatar's first model and its main skin's vertex count;
    // empty and 0 without an avatar.
    QString avatarName;
    std::size_t avatarVertexCount = 0;

    // The editor's patterns (none for null) and the scene root's cloth and
    // avatar as they are now.
    static SceneState Capture(const PatternEditor* editor);
};

class SceneComparison {
public:
    // Outline points may move this far (mm) and still be the same.
    static constexpr float kOutlineTolerance = 0.001f;
    // Cloth positions written as text keep six decimals (mm).
    static constexpr float kDefaultClothTolerance = 0.001f;
    // Centimetres.
    static constexpr float kMeasurementTolerance = 0.01f;

    // What a comparison looks at; a file that holds only some of a scene is
    // compared on those.
    enum Aspect : unsigned {
        AspectPatterns = 1u << 0,
        AspectCloth = 1u << 1,
        AspectMeasurements = 1u << 2,
        AspectAvatar = 1u << 3,
        AspectTextures = 1u << 4,
        AspectAll = AspectPatterns | AspectCloth | AspectMeasurements | AspectAvatar | AspectTextures,
    };

    explicit SceneComparison(float clothTolerance = kDefaultClothTolerance, unsigned aspects = AspectAll);

    // One line per difference of found from expected; empty when they agree.
    QStringList Compare(const SceneState& expected, const SceneState& found) const;
    // "identical", or the differences joined by "; ".
    static QString Describe(const QStringList& differences);

private:
    void ComparePatterns(const SceneState& expected, const SceneState& found, QStringList& differences) const;
    // Of patterns compared by position; only when both have as many.
    static void CompareTextures(const SceneState& expected, const SceneState& found, QStringList& differences);
    void CompareCloth(const SceneState& expected, const SceneState& found, QStringList& differences) const;
    static void CompareMeasurements(const SceneState& expected, const SceneState& found, QStringList& differences);
    static void CompareAvatar(const SceneState& expected, const SceneState& found, QStringList& differences);

    float m_ClothTolerance;
    unsigned m_Aspects;
};

} // namespace Tandrel
