// The sample garment draped headless by the program, its test and the
// benchmark: a two-panel skirt (front and back trapezoids sewn along both
// side seams) made of the pattern editor's own objects, laid on a
// cylindrical arrangement board around a stand-in body that stands on the
// scene root's ground. It owns the editor (unless it was given one), the
// patterns, the seam-line pairs, the board (listed in the scene root while it
// lives) and the body; the cloth controller built from the editor holds
// references to the patterns and pairs and must be removed before the
// garment goes. The board belongs to the scene root's board list from the
// start: a pan file read in the meantime replaces (and deletes) it, and the
// garment then leaves the list as it found it.
#pragma once

#include "Cloth/StandInBody.h"
#include "PatternEditor/Editor/PatternEditor.h"

#include <array>
#include <memory>
#include <vector>

namespace Tandrel {

class Mesh;
class Pan;
class Pattern;
class SeamLinePair;

class SampleGarment {
public:
    // Millimetres.
    static constexpr float PanelHeight = 450.0f;
    static constexpr float WaistWidth = 380.0f;
    static constexpr float HemWidth = 600.0f;
    static constexpr float BoardRadius = 200.0f;
    static constexpr float BoardHeight = 1000.0f;
    // Height of the panels' waist edge when arranged.
    static constexpr float WaistHeight = 1010.0f;
    static constexpr float DefaultParticleDistance = 30.0f;
    static constexpr const char* BoardName = "Skirt Board";

    explicit SampleGarment(float particleDistance = DefaultParticleDistance);
    // The garment in another editor (the pattern window's): the patterns and
    // seams are added to it and removed again when the garment goes.
    explicit SampleGarment(PatternEditor& editor, float particleDistance = DefaultParticleDistance);
    SampleGarment(const SampleGarment&) = delete;
    SampleGarment& operator=(const SampleGarment&) = delete;
    ~SampleGarment();

    PatternEditor& GetEditor() { return m_Editor; }
    Pattern& GetFront() { return *m_Patterns[0]; }
    Pattern& GetBack() { return *m_Patterns[1]; }
    // The seam at world +x, then the one at -x.
    SeamLinePair& GetSideSeam(int side) { return *m_Seams[static_cast<std::size_t>(side)]; }
    StandInBody& GetBody() { return m_Body; }
    // The body's skin and the scene root's ground.
    std::vector<Mesh*> GetColliders();

    // Cuts the outlines into segments, gives the two sides of each seam the
    // same divisions and meshes both panels onto the board. False when a
    // pattern gets no triangles.
    bool MeshPatterns();
    // One point of a side seam and its partner on the other panel, as
    // pattern-local mesh vertices, in seam order; empty before meshing.
    struct SewnPoint {
        Pattern* firstPattern;
        std::int32_t firstVertex;
        Pattern* secondPattern;
        std::int32_t secondVertex;
    };
    std::vector<SewnPoint> CollectSewnPoints();
    // Meshing again after a change of the particle distance (a change that
    // needs a new cloth).
    void SetParticleDistance(float distance);

private:
    void Build(float particleDistance);
    void AddPanel(const vec2& centre, float arcPosition);
    void AddSideSeam(Pattern& first, int firstLine, Pattern& second, int secondLine);

    // Null when the garment lives in another editor.
    std::unique_ptr<PatternEditor> m_OwnEditor;
    PatternEditor& m_Editor;
    // Owned by the scene root's board list; its id tells it from a later
    // board at the same address once a pan file has replaced it.
    Pan* m_Board = nullptr;
    int m_BoardId = 0;
    std::vector<std::unique_ptr<Pattern>> m_Patterns;
    std::vector<std::unique_ptr<SeamLinePair>> m_Seams;
    StandInBody m_Body;
};

} // namespace Tandrel
