// One sized instance of the avatar: the frames of its skeleton joints, its
// 11 length and 17 girth values and the positions of its skin vertices. A
// value type: the avatar keeps its current body and a grid of preset bodies
// by value. Millimetres.
#pragma once

#include "Avatar/Measurement.h"
#include "Common/Vector.h"

#include <QString>

#include <cstdio>
#include <vector>

namespace Tandrel {

class Transformer3D;

// A joint's name and its world matrix in the body.
struct BodyLandmark {
    QString m_Name;
    mat4 m_Matrix = mat4::Identity();
};

class Body {
public:
    // Indices into m_Lengths, in the order of the length definitions.
    enum Length {
        HeightToHip = 0,
        HeightToWaist = 1,
        HeightToNeck = 2,
        KneeToHeight = 3,
        NeckLength = 4,
        HeadLength = 5,
        ShoulderLength = 6,
        LeftArmLength = 7,
        RightArmLength = 8,
        LeftUpperArmLength = 9,
        RightUpperArmLength = 10,
        LengthCount = 11
    };
    // Indices into m_Girths.
    enum Girth {
        HeadWidth = 0,
        NeckWidth,
        UpperChestWidth,
        UpperBackWidth,
        ChestWidth,
        WaistWidth,
        HipWidth,
        BicepWidth,
        ElbowWidth,
        ForearmWidth,
        WristWidth,
        HandWidth,
        ThighWidth,
        KneeWidth,
        CalfWidth,
        AnkleWidth,
        FootWidth,
        GirthCount = 17
    };

    // Empty lists, named "Unnamed".
    Body();
    Body(const Body&) = default;
    Body& operator=(const Body&) = default;
    virtual ~Body();

    // A value missing from a shorter list reads 0; setting one first fills
    // the list up to the table's length with zeros.
    float GetLength(int index) const;
    void SetLength(int index, float value);
    float GetGirth(int index) const;
    void SetGirth(int index, float value);

    float GetHeightToHip() const { return GetLength(HeightToHip); }
    void SetHeightToHip(float v) { SetLength(HeightToHip, v); }
    float GetHeightToWaist() const { return GetLength(HeightToWaist); }
    void SetHeightToWaist(float v) { SetLength(HeightToWaist, v); }
    float GetHeightToNeck() const { return GetLength(HeightToNeck); }
    void SetHeightToNeck(float v) { SetLength(HeightToNeck, v); }
    float GetKneeToHeight() const { return GetLength(KneeToHeight); }
    void SetKneeToHeight(float v) { SetLength(KneeToHeight, v); }
    float GetNeckLength() const { return GetLength(NeckLength); }
    void SetNeckLength(float v) { SetLength(NeckLength, v); }
    float GetHeadLength() const { return GetLength(HeadLength); }
    float GetShoulderLength() const { return GetLength(ShoulderLength); }
    void SetShoulderLength(float v) { SetLength(ShoulderLength, v); }
    // Both arms are set; the left one is read.
    float GetArmLength() const { return GetLength(LeftArmLength); }
    void SetArmLength(float v);
    float GetUpperArmLength() const { return GetLength(LeftUpperArmLength); }
    void SetUpperArmLength(float v);

    float GetHeadWidth() const { return GetGirth(HeadWidth); }
    void SetHeadWidth(float v) { SetGirth(HeadWidth, v); }
    float GetNeckWidth() const { return GetGirth(NeckWidth); }
    void SetNeckWidth(float v) { SetGirth(NeckWidth, v); }
    float GetUpperChestWidth() const { return GetGirth(UpperChestWidth); }
    void SetUpperChestWidth(float v) { SetGirth(UpperChestWidth, v); }
    float GetUpperBackWidth() const { return GetGirth(UpperBackWidth); }
    void SetUpperBackWidth(float v) { SetGirth(UpperBackWidth, v); }
    float GetChestWidth() const { return GetGirth(ChestWidth); }
    void SetChestWidth(float v) { SetGirth(ChestWidth, v); }
    float GetWaistWidth() const { return GetGirth(WaistWidth); }
    void SetWaistWidth(float v) { SetGirth(WaistWidth, v); }
    float GetHipWidth() const { return GetGirth(HipWidth); }
    void SetHipWidth(float v) { SetGirth(HipWidth, v); }
    float GetBicepWidth() const { return GetGirth(BicepWidth); }
    void SetBicepWidth(float v) { SetGirth(BicepWidth, v); }
    float GetElbowWidth() const { return GetGirth(ElbowWidth); }
    void SetElbowWidth(float v) { SetGirth(ElbowWidth, v); }
    float GetForearmWidth() const { return GetGirth(ForearmWidth); }
    void SetForearmWidth(float v) { SetGirth(ForearmWidth, v); }
    float GetWristWidth() const { return GetGirth(WristWidth); }
    void SetWristWidth(float v) { SetGirth(WristWidth, v); }
    float GetHandWidth() const { return GetGirth(HandWidth); }
    void SetHandWidth(float v) { SetGirth(HandWidth, v); }
    float GetThighWidth() const { return GetGirth(ThighWidth); }
    void SetThighWidth(float v) { SetGirth(ThighWidth, v); }
    float GetKneeWidth() const { return GetGirth(KneeWidth); }
    void SetKneeWidth(float v) { SetGirth(KneeWidth, v); }
    float GetCalfWidth() const { return GetGirth(CalfWidth); }
    void SetCalfWidth(float v) { SetGirth(CalfWidth, v); }
    float GetAnkleWidth() const { return GetGirth(AnkleWidth); }
    void SetAnkleWidth(float v) { SetGirth(AnkleWidth, v); }
    float GetFootWidth() const { return GetGirth(FootWidth); }
    void SetFootWidth(float v) { SetGirth(FootWidth, v); }

    // HeightToNeck - HeightToWaist.
    float GetWaistToNeck() const;
    // HeightToNeck + NeckLength + HeadLength: the body height of the sizing.
    float GetHeight() const;
    // The HeightToNeck for a negative second index, else the distance
    // between the two landmarks' translations. Indices outside the
    // landmarks are fatal.
    float GetLandmarkDistance(int first, int second) const;
    // One landmark per joint: its name and current world matrix.
    void SetLandmarks(int count, Transformer3D* const* joints);
    void SetPoints(int count, const vec3* positions);
    // Moves the landmark matrices so that the skeleton matches the length
    // values, from the four presets around the body: A and B in the lower
    // of two rows, C and D in the upper; A and C in the lower of two
    // columns. s is the row factor and t the column factor.
    void FitToMeasurements(float s, float t, const Body& a, const Body& b, const Body& c, const Body& d,
        const std::vector<LengthMeasurement>& definitions);

    // The record of the avatar size file; a failed read leaves the body.
    bool Write(FILE* file) const;
    bool Read(FILE* file);

    QString m_Name;
    std::vector<BodyLandmark> m_Landmarks;
    std::vector<float> m_Lengths;
    std::vector<float> m_Girths;
    std::vector<vec3> m_Points;

private:
    const mat4& Landmark(int index) const;
    void SetLandmark(int index, const mat4& matrix);
};

} // namespace Tandrel
