// A node of the pattern window's 2D tree (the pattern editor at the root,
// 2D shapes below): a local 2D affine transform relative to the parent. The
// world transform is composed on every call, so a change of a parent's
// local matrix is seen by every descendant at once.
#pragma once

#include "Ingredient/Scene/Transformer.h"

#include <cstdio>

class QPainter;

namespace Tandrel {

class Transformer2D : public Transformer {
public:
    Transformer2D();
    Transformer2D(const Transformer2D& other) = default;
    // The element assignment (fresh id), then the node's links, children
    // list, index, source id and local matrix.
    Transformer2D& operator=(const Transformer2D& other) = default;
    ~Transformer2D() override = default;

    virtual void UpdateGeometry();
    virtual void DrawTransformBoxGL();
    virtual void DrawTransformBoxPainter(QPainter* painter);

    // Empties the children list (the children live on, still linked to this
    // node), makes it non-owning, resets the matrix and sets type and name.
    void Reset(int type, const char* name);

    const mat3& GetLocalMatrix() const { return m_LocalMatrix; }
    void SetLocalMatrix(const mat3& matrix) { m_LocalMatrix = matrix; }
    // Parent world x local up to the first ancestor that is not a 2D node.
    mat3 GetWorldMatrix() const;
    // The affine inverse of the world matrix (its third row is ignored). A
    // singular world matrix has no inverse: identity is returned then, so no
    // non-finite value reaches a point or a stored matrix.
    mat3 GetInverseWorldMatrix() const;
    // Direction of the node's x axis in the window, degrees in [0, 360).
    float GetWorldAngle() const;

    // The matrix record of the 2D shape records: nine little-endian floats
    // from version 50, the six-number text line before it.
    void WriteMatrix(FILE* file) const;
    // False, with the matrix unchanged, when the record is cut short.
    bool ReadMatrix(FILE* file, unsigned version);

protected:
    mat3 m_LocalMatrix;
};

} // namespace Tandrel
