// The world-space box of a 2D shape and the editor's transform box on it:
// eight scale handles on the corners and edge middles and one rotation
// handle above, their hit test, numbering, anchors and drag scales. Held by
// value in its shape. Pixel sizes become world lengths through the editor's
// 2D camera; without a camera one pixel is one world unit.
#pragma once

#include "Common/Vector.h"

class QPainter;

namespace Tandrel {

class Camera;

class BoundingRectangle {
public:
    static constexpr int HANDLE_COUNT = 9;
    static constexpr int ROTATION_HIT_INDEX = 8;
    // Pixel sizes of the transform box.
    static constexpr float HANDLE_MARGIN_PIXELS = 20.0f;
    static constexpr float HANDLE_HALF_SIZE_PIXELS = 6.0f;
    static constexpr float PICK_MARGIN_PIXELS = 26.0f;
    static constexpr float ROTATION_OFFSET_PIXELS = 30.0f;
    // Below this extent a box is not scaled along that axis.
    static constexpr float MIN_EXTENT = 1e-5f;
    // A drag never shrinks a box below this fraction of its size: a scale
    // of 0 would leave the shape's matrix singular.
    static constexpr float MIN_DRAG_SCALE = 1e-3f;

    BoundingRectangle() = default;
    virtual ~BoundingRectangle() = default;

    // The box grown by P(26), with P(30) more on top for the rotation
    // handle; inclusive.
    bool ContainsPoint(const vec2& point, const Camera* camera) const;
    // Hit index 0..8 of the first handle within P(6) (strict), or -1; also
    // kept as the last hit.
    int HitHandle(const vec2& point, const Camera* camera);
    vec2 GetCenter() const;
    // World position of the handle of the hit index.
    vec2 HandlePosition(int hitIndex, const Camera* camera) const;

    // Handle number of a hit index (0 for none or outside 0..8).
    static int HandleNumber(int hitIndex);
    // The anchor of a handle number on the box given by its corners; 1 and
    // 10 the centre, unknown numbers (0, 0).
    static vec2 GetHandleAnchorPoint(int anchor, const vec2& min, const vec2& max);
    // Scale factors of a drag by the world offset on the handle number.
    static vec2 GetHandleScale(const BoundingRectangle& box, int handle, const vec2& drag);

    void DrawGL(const Camera* camera, const vec3& colour, float width) const;
    virtual void DrawPainter(QPainter* painter, const Camera* camera, const vec3& colour) const;

    // The empty box: max at -largest float, min at +largest float.
    void SetEmpty();
    void Expand(const vec2& p);
    void Merge(const BoundingRectangle& other);
    // Keeps the current box as the shape's own box (before children).
    void StoreOutlineBox();

    float m_MaxX = 0.0f;
    float m_MaxY = 0.0f;
    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_OutlineMaxX = 0.0f;
    float m_OutlineMaxY = 0.0f;
    float m_OutlineMinX = 0.0f;
    float m_OutlineMinY = 0.0f;
    int m_PickedHandle = -1;
    int m_LastHit = -1;
};

// World length of a pixel count with the camera; the count itself without.
float PixelsToWorld(const Camera* camera, float pixels);

} // namespace Tandrel
