// One key of a key-pose track: a local time and a 4x4 matrix. A scalar
// track keeps its value in matrix element 12, a three-component track in
// elements 12, 13 and 14, a matrix track uses the whole matrix. Held by
// value in the track's key list.
#pragma once

#include "Common/Vector.h"

#include <cstdio>

namespace Tandrel {

class KeyPose {
public:
    KeyPose()
        : m_Matrix(mat4::Identity())
    {
    }
    KeyPose(float time, const mat4& matrix)
        : m_Time(time)
        , m_Matrix(matrix)
    {
    }
    KeyPose(const KeyPose&) = default;
    KeyPose& operator=(const KeyPose&) = default;
    virtual ~KeyPose() = default;

    // "%f" time and the matrix row by row, then the record end of the text
    // version; the caller holds the C numeric locale.
    bool WriteText(FILE* file, int version) const;
    // False, the key unchanged, when a number or the record end is missing.
    bool ReadText(FILE* file, int version);

    float m_Time = 0.0f; // s, local
    mat4 m_Matrix;
};

} // namespace Tandrel
