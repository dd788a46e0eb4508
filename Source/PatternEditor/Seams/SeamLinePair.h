// A seam: two seam lines sewn together, with what the cloth needs to sew
// them: the bending wings across the seam, their place in the solver, the
// solver springs that pull the sides together, the fold value and bending
// scale, and a ribbon for the 3D display. Owned by the scene root's
// seam-line-pair library; the editor's and the cloth controller's lists
// count themselves in its reference count.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/Element.h"
#include "PatternEditor/Seams/ClothBendingWing.h"
#include "PatternEditor/Seams/SeamLine.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <vector>

namespace Tandrel {

class ClothController;
class Pattern;
class PatternList;
class Shape2DList;
class Texture;
class Transformer;

class SeamLinePair : public Element {
public:
    SeamLinePair();
    SeamLinePair(const SeamLine& first, const SeamLine& second);
    // Onto the corresponding patterns of the new list; the solver links
    // (wings, solver index, springs) start empty.
    SeamLinePair(const SeamLinePair& source, const PatternList& oldPatterns, const PatternList& newPatterns);
    // Onto one copied pattern whose shapes correspond by index.
    SeamLinePair(
        const SeamLinePair& source, const Shape2DList& oldShapes, Pattern* newPattern, const Shape2DList& newShapes);
    // Every member but the ribbon, which the copy builds for itself.
    SeamLinePair(const SeamLinePair& other);
    SeamLinePair& operator=(const SeamLinePair&) = delete;
    ~SeamLinePair() override = default;

    void Init();

    // The first solver vertex of a pattern's line mesh points in the cloth
    // controller's numbering; the cloth code installs it. Without it every
    // pattern starts at 0.
    using SolverIndexOffsetSource = std::function<std::uint32_t(const Pattern*)>;
    static void SetSolverIndexOffsetSource(SolverIndexOffsetSource source);

    // --- Element slots ---
    bool IsSelected() const override;
    void Select() override;
    void Deselect() override;

    // --- Queries and settings ---
    // Both on patterns, or both on hole shapes.
    bool IsOutlineToOutline() const;
    bool IsValid(bool cached) const;
    bool LiesWithinSeam(const SeamLine* seamLine) const;
    void ClearSolverIndex() { m_FirstSolverWing = -1; }
    bool HasSolverBendingWings() const { return m_FirstSolverWing >= 0; }
    float GetFoldValue() const { return m_FoldValue; }
    // Also the rest bend of the pair's wings in the current solver.
    void SetFoldValue(float value);
    float GetBendingScale() const { return m_BendingScale; }
    void SetBendingScale(float scale);
    // The bending scale as the stiffness scale of the pair's solver wings.
    void ApplyBendingScale(ClothController* controller);

    // --- Display ---
    // Two ribbon vertices per mesh point of the first seam line.
    void AllocateDisplayArrays();
    void FreeDisplayArrays();
    bool HasDisplayArrays() const { return m_HasDisplayArrays; }
    // Positions and normals are the solver's, by solver vertex.
    void UpdateRibbon(std::span<const vec3> positions, std::span<const vec3> normals);
    void DrawTexturedStrip(Texture* texture) const;
    void Draw2D(int mode, bool showLength) const;
    void DrawConnectors3D(int mode, std::span<const vec3> positions) const;

    // --- Garment-file record (SeamLinePairRecord.cpp) ---
    // The two seam line records, then the pair's own fields.
    void WriteBinary(FILE* file) const;
    // Binary from version 50, text before. parent and baseIndex locate the
    // garment's patterns for the seam lines; baseWingIndex is added to a
    // stored first solver wing that is not negative (a garment appended to
    // a solver). False when a seam line is refused or a count, a wing or a
    // seam spring index is out of range; the garment is then rejected.
    bool Read(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex, int baseWingIndex);

    // --- Fields ---
    SeamLine& GetFirst() { return m_First; }
    const SeamLine& GetFirst() const { return m_First; }
    SeamLine& GetSecond() { return m_Second; }
    const SeamLine& GetSecond() const { return m_Second; }
    std::vector<ClothBendingWing>& GetBendingWings() { return m_BendingWings; }
    const std::vector<ClothBendingWing>& GetBendingWings() const { return m_BendingWings; }
    std::int32_t GetFirstSolverWing() const { return m_FirstSolverWing; }
    void SetFirstSolverWing(std::int32_t wing) { m_FirstSolverWing = wing; }
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    std::vector<std::int32_t>& GetSeamSpringIndices() { return m_SeamSpringIndices; }
    const std::vector<std::int32_t>& GetSeamSpringIndices() const { return m_SeamSpringIndices; }
    bool IsExcluded() const { return m_Excluded; }
    void SetExcluded(bool excluded) { m_Excluded = excluded; }
    std::int32_t GetSerialId() const { return m_SerialId; }
    void SetSerialId(std::int32_t id) { m_SerialId = id; }
    const std::vector<vec3>& GetRibbonVertices() const { return m_RibbonVertices; }
    const std::vector<vec2>& GetRibbonTextureCoordinates() const { return m_RibbonTextureCoordinates; }
    const std::vector<std::uint32_t>& GetRibbonIndices() const { return m_RibbonIndices; }

private:
    // The text pair record of files before version 50.
    bool ReadText(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex, int baseWingIndex);
    void AllocateDisplayArraysFor(std::size_t meshPointCount);
    // The colour of the connector lines in the mode.
    vec3 ConnectorColour(int mode) const;
    // Calls write with each of the pair's wings in the current solver.
    template <typename Write> void ForEachSolverWing(ClothController* controller, Write write) const;

    SeamLine m_First;
    SeamLine m_Second;
    std::vector<ClothBendingWing> m_BendingWings;
    std::vector<vec3> m_RibbonVertices;
    std::vector<vec2> m_RibbonTextureCoordinates;
    std::vector<std::uint32_t> m_RibbonIndices;
    bool m_HasDisplayArrays = false;
    // The pair's wings occupy consecutive solver wings from here.
    std::int32_t m_FirstSolverWing = -1;
    bool m_Visible = true;
    bool m_Active = true;
    std::vector<std::int32_t> m_SeamSpringIndices;
    bool m_Excluded = false;
    float m_BendingScale = 1.0f;
    float m_FoldValue = 0.0f;
    std::int32_t m_SerialId = 0;
};

} // namespace Tandrel
