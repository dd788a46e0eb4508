// Field-by-field pictures of shapes and patterns for the undo tests: two
// pictures compare equal when an undo put back everything a user or a later
// stage can see (outline objects and their order, positions, numbering,
// selection, curve kinds, ids, the internal shapes and the fabric).
#pragma once

#include "PatternEditor/Patterns/Pattern.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace TandrelTest {

struct ShapeFields {
    QString name;
    int type = 0;
    bool hole = false;
    std::vector<float> localMatrix;
    const Tandrel::Transformer* parent = nullptr;
    // Point, position, index, selected.
    std::vector<std::tuple<const Tandrel::Point*, float, float, int, bool>> points;
    // Line, start, end, kind, id, selected, rubber band, control positions.
    std::vector<std::tuple<const Tandrel::Line*, const Tandrel::Point*, const Tandrel::Point*, int, int, bool, bool,
        std::vector<std::pair<float, float>>>>
        lines;
    bool operator==(const ShapeFields&) const = default;
};

inline ShapeFields FieldsOf(const Tandrel::Shape2D& shape)
{
    ShapeFields f;
    f.name = shape.GetName();
    f.type = shape.GetType();
    f.hole = shape.IsHole();
    f.localMatrix.assign(shape.GetLocalMatrix().m, shape.GetLocalMatrix().m + 9);
    f.parent = shape.GetParent();
    for (const Tandrel::Point* p : shape.GetPointList())
        f.points.emplace_back(p, p->GetPosition().x, p->GetPosition().y, p->GetIndex(), p->IsSelected());
    for (const Tandrel::Line* l : shape.GetLineList()) {
        std::vector<std::pair<float, float>> controls;
        for (const Tandrel::Point* c : l->GetControlPoints())
            controls.emplace_back(c->GetPosition().x, c->GetPosition().y);
        f.lines.emplace_back(
            l, l->GetStart(), l->GetEnd(), l->GetKind(), l->GetGid(), l->IsSelected(), l->IsRubberBand(), controls);
    }
    return f;
}

// Readable failure messages; object identities print as addresses.
inline void PrintTo(const ShapeFields& f, std::ostream* os)
{
    *os << "{" << f.name.toStdString() << " type " << f.type << (f.hole ? " hole" : "") << " parent " << f.parent
        << " matrix";
    for (float v : f.localMatrix)
        *os << " " << v;
    *os << " points";
    for (const auto& [p, x, y, index, selected] : f.points)
        *os << " " << p << "#" << index << "(" << x << "," << y << ")" << (selected ? "s" : "");
    *os << " lines";
    for (const auto& [l, start, end, kind, gid, selected, rubber, controls] : f.lines)
        *os << " " << l << "[" << start << "-" << end << " k" << kind << " id" << gid << (selected ? " s" : "")
            << (rubber ? " r" : "") << " c" << controls.size() << "]";
    *os << "}";
}

struct PatternFields {
    ShapeFields outline;
    std::vector<std::pair<const Tandrel::Shape2D*, ShapeFields>> internalShapes;
    bool internalShapesOwned = false;
    std::vector<float> fabric;
    int layer = 0;
    bool active = false;
    bool frozen = false;
    float visualThickness = 0;
    std::uint32_t meshVertices = 0;
    std::uint32_t triangles = 0;
    bool operator==(const PatternFields&) const = default;
};

inline PatternFields FieldsOf(Tandrel::Pattern& pattern)
{
    PatternFields f;
    f.outline = FieldsOf(static_cast<const Tandrel::Shape2D&>(pattern));
    for (const Tandrel::Shape2D* shape : pattern.GetInternalShapes())
        f.internalShapes.emplace_back(shape, FieldsOf(*shape));
    f.internalShapesOwned = pattern.GetInternalShapeOwners().Owns();
    f.fabric = {pattern.GetDensity(), pattern.GetSuK(), pattern.GetSvK(), pattern.GetHK(), pattern.GetBuK(),
        pattern.GetBvK(), pattern.GetBLR(), pattern.GetIDS(), pattern.GetClothFriction(), pattern.GetClothPressure(),
        pattern.GetBucklingStiffness(), pattern.GetShrinkageWeft(), pattern.GetShrinkageWarp(), pattern.GetThickness()};
    f.layer = pattern.GetLayer();
    f.active = pattern.IsSimulationActive();
    f.frozen = pattern.IsFrozen();
    f.visualThickness = pattern.GetVisualThickness();
    f.meshVertices = pattern.GetMeshVertexCount();
    f.triangles = pattern.GetTriangleCount();
    return f;
}

inline void PrintTo(const PatternFields& f, std::ostream* os)
{
    *os << "\n  outline ";
    PrintTo(f.outline, os);
    for (const auto& [shape, fields] : f.internalShapes) {
        *os << "\n  inner " << shape << " ";
        PrintTo(fields, os);
    }
    *os << "\n  owned " << f.internalShapesOwned << " fabric";
    for (float v : f.fabric)
        *os << " " << v;
    *os << " layer " << f.layer << " active " << f.active << " frozen " << f.frozen << " visual " << f.visualThickness
        << " mesh " << f.meshVertices << "/" << f.triangles;
}

// A list's patterns in order, each with its picture.
inline std::vector<std::pair<const Tandrel::Pattern*, PatternFields>> FieldsOf(
    const std::vector<Tandrel::Pattern*>& patterns)
{
    std::vector<std::pair<const Tandrel::Pattern*, PatternFields>> fields;
    for (Tandrel::Pattern* pattern : patterns)
        fields.emplace_back(pattern, FieldsOf(*pattern));
    return fields;
}

} // namespace TandrelTest
