// An arrangement board: a vertical elliptic band around a part of the avatar
// on which patterns and arrangement points are placed before simulation. It
// maps board coordinates (arc length around the band, height) to 3D points
// and outward frames, and may follow two joints of the skeleton. Owned by the
// scene root's pan list; patterns work on private copies.
#pragma once

#include "Ingredient/Scene/Transformer3D.h"

#include <QString>

#include <cstdio>
#include <map>
#include <vector>

namespace Tandrel {

class Pan : public Transformer3D {
public:
    // Joint names (keys in the form CollectTransformersByName gives them) to
    // the joints of the skeleton.
    using JointMap = std::map<QString, Transformer3D*>;
    // Fills the map with the joints of the current avatar's skeleton; the
    // scene root installs it, and the joint-name setters call it.
    using JointMapSource = void (*)(JointMap& joints);
    static void SetJointMapSource(JointMapSource source);

    static constexpr int kProfilePointCount = 51;

    Pan();
    // The board as it stands: name, flags, placement and every board field.
    // Attached objects, controllers and the parent link are not copied.
    Pan(const Pan& other);
    Pan& operator=(const Pan&) = delete;
    ~Pan() override = default;

    // Local translation and rotation about the board's own position; the
    // relative frame follows so that a re-attach keeps the new placement.
    void Translate(const vec3& offset) override;
    void Rotate(const vec3& axis, float angle, const vec3& pivot) override;
    // The translation of the local matrix.
    vec3 GetPosition() const override;
    // Selects the board whatever the ray: the view has already found it by
    // its pick name.
    void Pick(const vec3& rayOrigin, const vec3& rayDirection, int* outId) override;

    QString GetFirstJointName() const { return m_FirstJointName; }
    QString GetSecondJointName() const { return m_SecondJointName; }
    // Re-attach with reset: the board is centred between the joints and its
    // height becomes their distance.
    void SetFirstJointName(const QString& name);
    void SetSecondJointName(const QString& name);

    float GetRadiusX() const { return m_RadiusX; }
    float GetRadiusZ() const { return m_RadiusZ; }
    void SetRadiusX(float radius);
    void SetRadiusZ(float radius);
    float GetHeight() const { return m_Height; }
    // The band's extent only; the profile does not depend on it.
    void SetHeight(float height) { m_Height = height; }
    float GetPerimeter() const { return m_ArcLengths.back(); }
    const std::vector<float>& GetArcLengths() const { return m_ArcLengths; }
    // Points (x, z) in the local x-z plane; the last repeats the first.
    const std::vector<vec2>& GetProfile() const { return m_Profile; }
    const mat4& GetAttachFrame() const { return m_AttachFrame; }
    const mat4& GetRelativeFrame() const { return m_RelativeFrame; }

    // Rebuilds the attach frame from the two named joints and places the
    // board at attach frame x relative frame. With reset the relative frame
    // becomes the identity and the height the joint distance. Equal names
    // change nothing; one empty name resets only the attach frame; a name
    // missing from the map leaves the board where it is.
    void AttachToJoints(bool reset, const JointMap& joints);
    // Columns: x = y x up, y = from p0 to p1, z = x x y; origin the midpoint.
    void BuildAttachFrame(const vec3& p0, const vec3& p1, const vec3& up);

    // 0 on a board of height 0.
    float ToNormalizedHeight(float y) const;
    // (u x perimeter, v x height).
    vec2 ToSurfaceCoords(float u, float v) const;
    // Whole perimeters removed keeping the sign of s; 0 on a board of zero
    // perimeter.
    float ArcToNormalized(float s) const;
    // Positive arcs run from local +z towards +x, negative ones towards -x.
    vec3 ProfilePoint(float s, float y) const;
    // Columns: side, up, horizontal outward normal, the surface point.
    mat4 SurfaceMatrix(float s, float y) const;

    // The translucent band in the local frame, under the element id as pick
    // name. Blending is the caller's.
    void DrawBoard() const;
    // One text record of the pan file. Numbers are written with '.'.
    bool WriteText(FILE* file) const;
    // Reads one text record of a pan file of the given format and attaches
    // the board to its joints. False, with the board unchanged, when the
    // record is cut short or holds a number that is not finite.
    bool ReadText(FILE* file, int fileFormat, const JointMap& joints);

private:
    // Keeps both lists at kProfilePointCount entries.
    void BuildProfile();
    // Local point on the band, or false when the arc lies outside every
    // segment of the profile.
    bool LocalSurfacePoint(float s, float y, vec3& point) const;
    void UpdateRelativeFrame();
    void AttachWithReset();

    QString m_FirstJointName;
    QString m_SecondJointName;
    float m_Height = 1000.0f;
    std::vector<float> m_ArcLengths;
    std::vector<vec2> m_Profile;
    mat4 m_AttachFrame;
    // local = attach x relative.
    mat4 m_RelativeFrame;
    float m_RadiusX = 50.0f;
    float m_RadiusZ = 50.0f;
};

} // namespace Tandrel
