// The avatar of the scene: its skinned body, skeleton and linked files.
// Held by value in the scene root.
#pragma once

#include "Ingredient/Scene/Transformer3D.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

class QXmlStreamWriter;

namespace Tandrel {

struct PacxAvatar;

class Avatar {
public:
    Avatar() = default;
    Avatar(const Avatar&) = delete;
    Avatar& operator=(const Avatar&) = delete;
    virtual ~Avatar() = default;

    // Removes the skin colliders from the solver, deletes the node trees,
    // resets the lists and sets the linked file paths to "NULL".
    void Clear();
    // Every node of the skeleton under its name (a later node replacing an
    // earlier one of the same name); nothing without a skeleton.
    void VisitSkinRootAll(std::map<QString, Transformer3D*>& joints);

    Transformer3D* GetSkinRoot() const { return m_SkinRoot; }

    // The body measurements exchanged with garment files, in the fixed order
    // of the measurement vector.
    static constexpr int MeasurementCount = 25;
    // True with a size-preset grid of at least 2 x 2 and a main skin
    // controller. Neither exists yet, so no avatar has size data.
    bool HasSizePresets() const { return false; }
    // Stores the first MeasurementCount values, given in the unit (a
    // LengthUnit code), as millimetres, then collects them in that unit.
    // Fewer values change nothing and give false.
    bool SetMeasurements(const std::vector<float>& values, int unit);
    // The current measurements converted into the unit, in vector order.
    void CollectMeasurements(int unit);
    const std::vector<float>& GetCollectedMeasurements() const { return m_MorphCurrent; }

    // The XML garment document's measurement keys, in vector order
    // (AvatarPacx.cpp).
    static const QStringList& MeasurementKeys();
    // "Avatar" with "AvatarName" = the preset type, an empty "Path" and the
    // 25 measurements in centimetres with six significant digits.
    void WritePacxAvatarElement(QXmlStreamWriter& writer, const QString& presetType) const;
    // Sets every measurement whose value in the record is present and not
    // 0, given in centimetres; the others stay.
    void ApplyMeasurementMap(const PacxAvatar& avatar);

private:
    Transformer3D* m_SkinRoot = nullptr; // the joint tree; not yet built here
    std::array<float, MeasurementCount> m_Body {}; // mm
    std::vector<float> m_MorphCurrent; // in the unit last collected
};

} // namespace Tandrel
