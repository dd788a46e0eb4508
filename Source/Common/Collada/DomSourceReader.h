// A copy of the typed array of one COLLADA <source>, as the animation reader
// hands it to the key-pose tracks: the accessor's element count and the
// values converted to single precision, matrices turned column-major (no
// unit conversion). Only the vector of the reader's kind is filled.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <vector>

namespace ColladaDOM141 {
class domSource;
}

namespace Tandrel {

class DomSourceReader {
public:
    enum Kind {
        KindNone = 0,
        KindNames = 1,
        KindBools = 2,
        KindInts = 3,
        KindFloats = 4,
        KindVec2 = 5,
        KindVec3 = 6,
        KindVec4 = 7,
        KindMatrix = 8,
    };

    // Reads the source; a null source, one without common technique or an
    // unsupported array leaves kind 0 (the count is still the accessor's
    // once the accessor is found). Never reads past the array: elements
    // the array does not hold are not made.
    explicit DomSourceReader(ColladaDOM141::domSource* source);
    DomSourceReader(const DomSourceReader&) = default;
    DomSourceReader& operator=(const DomSourceReader&) = default;
    virtual ~DomSourceReader();

    // True when the reader has a kind and one value for each of its count
    // elements: what a track may take keys from.
    bool HasAllValues() const;

    int m_Kind = KindNone;
    int m_Count = 0;
    std::vector<QString> m_Names;
    std::vector<bool> m_Bools;
    std::vector<int> m_Ints;
    std::vector<float> m_Floats;
    std::vector<vec2> m_Vec2Values;
    std::vector<vec3> m_Vec3Values;
    std::vector<vec4> m_Vec4Values;
    std::vector<mat4> m_Matrices;

private:
    void ReadFloats(const std::vector<double>& values, unsigned long long stride);
    size_t ValueCount() const;
};

} // namespace Tandrel
