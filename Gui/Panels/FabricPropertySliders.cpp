// The fabric slider rows: the non-linear scales between slider positions
// (0 to 99) and physical values, and loading a pattern's fabric into the
// "Detail" rows. All arithmetic is single precision.
#include "Panels/PropertyPanels.h"

#include "Panels/FabricSliderPairs.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PropertyBrowser/Managers/QtDoublePropertyManager.h"
#include "PropertyBrowser/Managers/QtEnumPropertyManager.h"
#include "PropertyBrowser/Managers/QtIntPropertyManager.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

using Scale = FabricSliderPair::Scale;

// A piece of a piecewise-linear scale: positions first..last map to
// base + step * (p - offset).
struct Piece {
    // Both ends are inclusive. The tables start at position 1, because PieceValue answers 0 and
    // below with its lowest value.
    int firstPosition;
    int lastPosition;
    // The value at p == offset, where offset is the last position of the piece before. The pieces
    // therefore join: stiffness position 9 gives 1000 + 1000 * 9 = 10000, the base of the next
    // piece. Changing one step means changing the bases after it.
    float base;
    float step;
    int offset;
};

// Stiffness in g/s2: 1000 at 0, 10000000 from 100 on.
const Piece kStiffnessPieces[] = {
    {1, 9, 1000.0f, 1000.0f, 0},
    {10, 27, 10000.0f, 5000.0f, 9},
    {28, 57, 100000.0f, 10000.0f, 27},
    {58, 93, 400000.0f, 100000.0f, 57},
    {94, 99, 4000000.0f, 1000000.0f, 93},
};
const float kStiffnessLowest = 1000.0f;
const float kStiffnessHighest = 10000000.0f;

// Bending: 0 at 0, 2000000 from 99 on (a jump from 1700000 at 98).
const Piece kBendingPieces[] = {
    {1, 10, 0.0f, 10.0f, 0},
    {11, 28, 100.0f, 50.0f, 10},
    {29, 48, 1000.0f, 100.0f, 28},
    {49, 65, 3000.0f, 1000.0f, 48},
    {66, 83, 20000.0f, 10000.0f, 65},
    {84, 98, 200000.0f, 100000.0f, 83},
};
// Position 99 lies in no bending piece, so PieceValue falls through to this value. On the way
// back, anything above 1700000 becomes 99.
const float kBendingHighest = 2000000.0f;

// Density in g/mm2.
const float kDensityLowest = 0.00003f;
// The value both density lines share at position 87: 87 / 100000 + 0.00003 = 0.0009. It has to
// move together with kDensityKneePosition.
const float kDensityKnee = 0.0009f;
const float kDensityHighest = 0.0021f;
const int kDensityKneePosition = 87;

const int kLastPosition = 99;

// In the order UpdatePhysicalPropertyPanel loads them.
const FabricSliderPair kSliderPairs[] = {
    {"SuKSlider", "SuK", Scale::Stiffness, &Pattern::GetSuK, &Pattern::OnSuKChanged},
    {"SvKSlider", "SvK", Scale::Stiffness, &Pattern::GetSvK, &Pattern::OnSvKChanged},
    {"HKSlider", "HK", Scale::Stiffness, &Pattern::GetHK, &Pattern::OnHKChanged},
    {"BuKSlider", "BuK", Scale::Bending, &Pattern::GetBuK, &Pattern::OnBuKChanged},
    {"BvKSlider", "BvK", Scale::Bending, &Pattern::GetBvK, &Pattern::OnBvKChanged},
    {"IDSSlider", "IDS", Scale::Damping, &Pattern::GetIDS, &Pattern::OnIDSChanged},
    {"BLRSlider", "BLR", Scale::Ratio, &Pattern::GetBLR, &Pattern::OnBLRChanged},
    {"Density1Slider", "Density1", Scale::Density, &Pattern::GetDensity, &Pattern::OnDensityChanged},
    {"ClothFrictionSlider", "ClothFriction", Scale::Hundredths, &Pattern::GetClothFriction,
        &Pattern::OnClothFrictionChanged},
    {"ClothPressureSlider", "ClothPressure", Scale::Quarters, &Pattern::GetClothPressure,
        &Pattern::OnClothPressureChanged},
    {"BucklingStiffnessSlider", "BucklingStiffness", Scale::Hundredths, &Pattern::GetBucklingStiffness,
        &Pattern::OnBucklingStiffnessChanged},
};

// floor(x + 0.5) in single precision.
float Round(float x)
{
    // Halves go up for negative numbers too: -2.5 gives -2, where std::round would give -3.
    return std::floor(x + 0.5f);
}

// Limits the result to the slider's range, so a ratio of 1.0, which scales to 100, ends at 99.
int RoundClamped(float x)
{
    return std::clamp(static_cast<int>(Round(x)), 0, kLastPosition);
}

template <std::size_t N> float PieceValue(const Piece (&pieces)[N], int position, float lowest, float highest)
{
    if (position <= 0)
        return lowest;
    const float p = static_cast<float>(position);
    for (const Piece& piece : pieces) {
        if (position >= piece.firstPosition && position <= piece.lastPosition)
            return piece.base + piece.step * (p - static_cast<float>(piece.offset));
    }
    // Reached by positions behind the last piece: from 99 on for bending, from 100 on for
    // stiffness.
    return highest;
}

// The piece whose values reach v (above the previous piece's end, at most
// its own end) gives R((v - base) / step) + offset.
template <std::size_t N> int PiecePosition(const Piece (&pieces)[N], float value, float lowest)
{
    // Without this test a value below the first base would give a negative position: a stiffness
    // of 0 would become (0 - 1000) / 1000 = -1.
    if (value <= lowest)
        return 0;
    for (const Piece& piece : pieces) {
        // The first piece whose end is not below the value wins, so the table must ascend. A
        // stiffness of 125000 passes the ends 10000 and 100000 and stops at 400000: 25000 / 10000
        // = 2.5 rounds to 3, plus 27 gives 30, which PieceValue turns into 130000.
        const float end = piece.base + piece.step * static_cast<float>(piece.lastPosition - piece.offset);
        if (value <= end)
            return static_cast<int>(Round((value - piece.base) / piece.step) + static_cast<float>(piece.offset));
    }
    return kLastPosition;
}

// Two straight lines that meet at the knee. Below it a position adds 0.00001, above it 0.0001, so
// position 90 gives 3 / 10000 + 0.0009 = 0.0012.
float DensityValue(int position)
{
    if (position <= 0)
        return kDensityLowest;
    const float p = static_cast<float>(position);
    if (position <= kDensityKneePosition)
        return p / 100000.0f + kDensityLowest;
    if (position <= kLastPosition)
        return (p - static_cast<float>(kDensityKneePosition)) / 10000.0f + kDensityKnee;
    return kDensityHighest;
}

int DensityPosition(float value)
{
    if (value <= kDensityLowest)
        return 0;
    if (value <= kDensityKnee)
        return static_cast<int>(Round((value - kDensityLowest) * 100000.0f));
    if (value <= kDensityHighest)
        return static_cast<int>(Round((value - kDensityKnee) * 10000.0f) + static_cast<float>(kDensityKneePosition));
    return kLastPosition;
}

} // namespace

// The span refers to the static table, so it and the pair pointers of the two find functions stay
// valid while the program runs.
std::span<const FabricSliderPair> FabricSliderPairs()
{
    return kSliderPairs;
}

const FabricSliderPair* FindFabricPairOfSlider(const QString& sliderKey)
{
    // Taken by reference, since the address returned must be that of the table entry and not of a
    // local copy.
    for (const FabricSliderPair& pair : kSliderPairs) {
        if (sliderKey == QLatin1String(pair.sliderKey))
            return &pair;
    }
    return nullptr;
}

const FabricSliderPair* FindFabricPairOfValue(const QString& valueKey)
{
    for (const FabricSliderPair& pair : kSliderPairs) {
        if (valueKey == QLatin1String(pair.valueKey))
            return &pair;
    }
    return nullptr;
}

// An unknown key gives 0. The linear scales do not limit the position, while the stiffness,
// bending and density scales hold their end values outside the range.
float PropertyPanels::SliderPositionToValue(const QString& sliderKey, int position)
{
    const FabricSliderPair* entry = FindFabricPairOfSlider(sliderKey);
    if (entry == nullptr)
        return 0.0f;
    const float p = static_cast<float>(position);
    switch (entry->scale) {
    case Scale::Stiffness:
        return PieceValue(kStiffnessPieces, position, kStiffnessLowest, kStiffnessHighest);
    case Scale::Bending:
        return PieceValue(kBendingPieces, position, 0.0f, kBendingHighest);
    case Scale::Damping:
        return p / 10000.0f;
    case Scale::Ratio:
        return p / 100.0f;
    case Scale::Density:
        return DensityValue(position);
    case Scale::Hundredths:
        return p * 0.01f;
    case Scale::Quarters:
        return p * 0.25f;
    }
    return 0.0f;
}

// Rounds to the nearest position, so going back through SliderPositionToValue may give a different
// value. Callers that load a pattern therefore fill the value row from the pattern and not from
// the position.
int PropertyPanels::ValueToSliderPosition(const QString& sliderKey, float value)
{
    const FabricSliderPair* entry = FindFabricPairOfSlider(sliderKey);
    if (entry == nullptr)
        return 0;
    switch (entry->scale) {
    case Scale::Stiffness:
        return PiecePosition(kStiffnessPieces, value, kStiffnessLowest);
    case Scale::Bending:
        return PiecePosition(kBendingPieces, value, 0.0f);
    case Scale::Damping:
        return RoundClamped(value * 10000.0f);
    case Scale::Ratio:
        return RoundClamped(value * 100.0f);
    case Scale::Density:
        return DensityPosition(value);
    case Scale::Hundredths:
        return static_cast<int>(Round(value * 100.0f));
    case Scale::Quarters:
        // A value of 3.3 scales to 13.2 and gives position 13, which stands for 3.25 on the way
        // back.
        return static_cast<int>(Round(value * 4.0f));
    }
    return 0;
}

// Loads the rows from the first pattern alone and sets no highlights; comparing several patterns
// is left to UpdateClothProperties.
void PropertyPanels::UpdatePhysicalPropertyPanel(const std::vector<Pattern*>& patterns)
{
    if (m_KeyToProperty.isEmpty() || patterns.empty())
        return;
    const Pattern* pattern = patterns.front();
    // The last argument of the setValue calls below. It is the opposite of kAnnounced in the panel
    // refresh, so these loads do not announce a change.
    const bool blocked = true;
    if (QtProperty* preset = PropertyOfKey(QStringLiteral("PhysicalPropertyName"))) {
        const int index = g_Library.FindPhysicalPropertyPreset(pattern->GetPhysicalProperty().GetName());
        m_EnumManager->setValue(preset, index, blocked);
    }
    for (const FabricSliderPair& entry : kSliderPairs) {
        const QString sliderKey = QString::fromLatin1(entry.sliderKey);
        const float value = (pattern->*entry.getter)();
        const int position = ValueToSliderPosition(sliderKey, value);
        if (QtProperty* slider = PropertyOfKey(sliderKey)) {
            if (entry.HasIntegerSlider())
                m_SliderIntManager->setValue(slider, position, blocked);
            else
                m_SliderDoubleManager->setValue(slider, static_cast<double>(position), blocked);
        }
        // Gets the exact value, while the slider above shows only its nearest position.
        if (QtProperty* row = PropertyOfKey(QString::fromLatin1(entry.valueKey)))
            m_DoubleManager->setValue(row, static_cast<double>(value), blocked);
    }
}

} // namespace Tandrel
