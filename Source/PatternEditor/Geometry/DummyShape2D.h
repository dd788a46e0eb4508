// A reference outline of a pattern that takes no part in meshing, sewing or
// simulation: base lines of imported cut files and their copies. It is a
// full shape with a kind and an exchange layer code, drawn in the dummy
// colour without point markers. The pattern it belongs to (its parent)
// keeps it in a DummyShape2DList and decides whether that list owns it.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/TransformerVector.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class Pattern;
class PatternEditor;

class DummyShape2D : public Shape2D {
public:
    // Kinds of reference shape the importers create.
    static constexpr std::int32_t DUMMY_TYPE_REFERENCE = 1;
    static constexpr std::int32_t DUMMY_TYPE_AAMA = 2;
    // Layer code of shapes made from layer-7 entities of a cut file.
    static constexpr std::int32_t EXCHANGE_LAYER_7 = 7;

    // The colour every dummy shape is drawn in; the scene root may set it
    // once at start-up.
    static void SetDummyColour(const vec3& colour);
    static const vec3& DummyColour();

    // An empty shape of kind 1, hole and folded flags off.
    DummyShape2D();
    // Outlines of the shape builders under the pattern, of the given kind:
    // straight lines between consecutive positions, or curves where the
    // curve kinds mark control points.
    DummyShape2D(const std::vector<vec2>& positions, Pattern* pattern, PatternEditor* editor, std::int32_t type,
        bool closed, bool hole);
    DummyShape2D(const std::vector<vec2>& positions, const std::vector<std::int32_t>& curveKinds, Pattern* pattern,
        PatternEditor* editor, std::int32_t type, bool closed, bool hole);
    // The other's mirror image across the line through the two world points,
    // under the pattern, of the other's kind.
    DummyShape2D(const DummyShape2D& other, const vec2& axisA, const vec2& axisB, Pattern* pattern);
    // The other's outline, mirrored about its centre when asked and moved by
    // offset, under newParent; the kind is copied, the layer code is not.
    DummyShape2D(const DummyShape2D& other, Shape2D* newParent, bool mirror, const vec2& offset);
    DummyShape2D(const DummyShape2D&) = delete;
    DummyShape2D& operator=(const DummyShape2D&) = delete;
    ~DummyShape2D() override = default;

    std::int32_t GetDummyType() const { return m_DummyType; }
    void SetDummyType(std::int32_t type) { m_DummyType = type; }
    std::int32_t GetExchangeLayer() const { return m_ExchangeLayer; }
    void SetExchangeLayer(std::int32_t layer) { m_ExchangeLayer = layer; }

    // The shape record, then the kind and the layer code.
    void WriteBinary(FILE* file);
    // One dummy-shape record of the garment-file version: binary from
    // version 50 (the layer code from 65), text before. False when the
    // record is cut short or broken.
    bool Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern);

private:
    bool ReadText(FILE* file, unsigned version, PatternEditor* editor);
    // Hide-points flag, loaded edit state and the dummy colour.
    void ApplyDummyLook();

    std::int32_t m_DummyType = DUMMY_TYPE_REFERENCE;
    std::int32_t m_ExchangeLayer = 0;
};

// The dummy shapes of a pattern.
class DummyShape2DList : public TransformerVector<DummyShape2D*> {
public:
    explicit DummyShape2DList(bool owns = false)
        : TransformerVector<DummyShape2D*>(owns)
    {
    }
    DummyShape2DList(const DummyShape2DList&) = delete;
    DummyShape2DList& operator=(const DummyShape2DList&) = delete;

    // Every shape with the mode and flags 1; patterns draw with mode 6.
    void Draw(unsigned mode);
    void WriteBinary(FILE* file) const;
    // Appends one new shape per stored record (the list should own them). A
    // count the bytes left cannot hold or a broken record stops the read
    // with false; the shapes read before it stay in the list.
    bool Read(FILE* file, unsigned version, PatternEditor* editor, Pattern* pattern);
};

} // namespace Tandrel
