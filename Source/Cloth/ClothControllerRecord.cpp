// The cloth controller's record in garment files (the solver state block,
// then the avatar measurements), the controller read back from it, merging
// a second garment's cloth into this one and the rest-position dump.
#include "Cloth/ClothController.h"

#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QObject>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <utility>

namespace Tandrel {

namespace {

// Files up to this version end the record with the solver block.
constexpr unsigned LastVersionWithoutMeasurements = 64;
constexpr std::int64_t MeasurementSize = 4;

// Every index names an element of a table of count entries.
template <typename Index> bool AllBelow(const std::vector<Index>& indices, std::int64_t count)
{
    for (const Index index : indices) {
        if (index < 0 || static_cast<std::int64_t>(index) >= count)
            return false;
    }
    return true;
}

// Lines may hold negative entries, which name no spring.
bool LineSpringsBelow(const Shape2D& shape, std::int64_t springCount)
{
    for (const Line* line : shape.GetLineList()) {
        for (const std::int32_t index : line->GetSpringIndices()) {
            if (index >= springCount)
                return false;
        }
    }
    return true;
}

// A garment saved without a cloth has no solver block: its record is the
// measurement block alone (from version 65: a 0 byte, or a 1 byte, the
// count and the values, up to the end of the file) or nothing at all
// before. Anything else is a solver block. The file stays where it was.
bool HasNoSolverBlock(FILE* file, unsigned version)
{
    const std::int64_t remaining = BytesRemaining(file);
    if (version <= LastVersionWithoutMeasurements)
        return remaining == 0;
    const long start = std::ftell(file);
    std::uint8_t flag = 0;
    std::int32_t count = 0;
    bool absent = false;
    if (remaining == 1)
        absent = ReadByte(file, flag) && flag == 0;
    else if (remaining >= 1 + MeasurementSize && ReadByte(file, flag) && flag == 1 && ReadInt32(file, count))
        absent = count >= 0 && remaining == 1 + MeasurementSize + MeasurementSize * static_cast<std::int64_t>(count);
    std::fseek(file, start, SEEK_SET);
    return absent;
}

bool PinsInMesh(const PinList& pins, std::uint32_t meshVertexCount)
{
    for (const Pin* pin : pins) {
        if (pin->GetVertex() < 0 || static_cast<std::uint32_t>(pin->GetVertex()) >= meshVertexCount)
            return false;
    }
    return true;
}

} // namespace

void ClothController::WriteState(FILE* file) const
{
    Write(file);
}

void ClothController::WriteRecord(FILE* file, const ClothController* controller, const std::vector<float>* measurements)
{
    // Without a cloth the solver block is left out; the reader tells the
    // two apart (an empty block, as older saves hold, reads the same).
    if (controller)
        controller->WriteState(file);
    WriteBool(file, measurements != nullptr);
    if (!measurements)
        return;
    WriteInt32(file, static_cast<std::int32_t>(measurements->size()));
    for (const float value : *measurements)
        WriteFloat(file, value);
}

ClothController::ClothController(FILE* file, unsigned version, const std::vector<Mesh*>& colliders,
    const PatternList& patterns, const SeamLinePairList& pairs, const DeforZelmProperties& settings,
    const ClothControllerDisplayState& display, bool& notFitted)
{
    notFitted = false;
    InitDefaults();
    Assign(display);

    bool measured = false;
    std::vector<float> measurements;
    const bool noSolverBlock = HasNoSolverBlock(file, version);
    if ((!noSolverBlock && !Read(file, static_cast<int>(version), colliders, settings))
        || !ReadMeasurements(file, version, measured, measurements) || !RecordFitsSolver(patterns, pairs)) {
        m_RecordValid = false;
        DiscardState();
        ShowMessage(QObject::tr("The cloth stored in the garment file is damaged; the garment cannot be loaded."));
        return;
    }
    // A garment saved without a cloth (no block, or an empty one as older
    // saves wrote it): nothing to bind, the caller builds the cloth from
    // the patterns when the user simulates.
    m_HasStoredCloth = GetVertexCount() > 0;
    if (!m_HasStoredCloth)
        return;

    HoldPatternsAndPairs(patterns, pairs);
    m_DefaultTexture = new Texture(GetApplicationDirPath() + QStringLiteral("Model/Cloth/c0.png"), QString());

    // The avatar is sized and posed by the loader once the whole garment is
    // read; here the record only says what it holds.
    m_HasMeasurementBlock = version > LastVersionWithoutMeasurements;
    if (measured && measurements.size() >= static_cast<std::size_t>(Avatar::MeasurementCount))
        m_SavedMeasurements = std::move(measurements);
    notFitted = measured && !g_Library.GetAvatar().HasSizePresets();
    ApplyPins();
    m_PatternList.UpdateLineMeshPositions(m_Positions);
}

bool ClothController::IsReadableRecord(FILE* file, unsigned version, const PatternList& patterns,
    const SeamLinePairList& pairs, const DeforZelmProperties& settings)
{
    const long start = std::ftell(file);
    ClothController probe;
    bool measured = false;
    std::vector<float> measurements;
    const bool ok = (HasNoSolverBlock(file, version) || probe.Read(file, static_cast<int>(version), {}, settings))
        && probe.ReadMeasurements(file, version, measured, measurements) && probe.RecordFitsSolver(patterns, pairs);
    probe.DiscardState();
    std::fseek(file, start, SEEK_SET);
    return ok;
}

bool ClothController::ReadMeasurements(FILE* file, unsigned version, bool& measured, std::vector<float>& values)
{
    measured = false;
    if (version <= LastVersionWithoutMeasurements)
        return true;
    if (!ReadBool(file, measured))
        return false;
    if (!measured)
        return true;
    // The body has Avatar::MeasurementCount values; a larger count is no
    // record of ours.
    std::int32_t count = 0;
    if (!ReadInt32(file, count) || count > Avatar::MeasurementCount || !HasBytesFor(file, count, MeasurementSize))
        return false;
    values.assign(static_cast<std::size_t>(count), 0.0f);
    for (float& value : values) {
        if (!ReadFloat(file, value))
            return false;
    }
    return true;
}

bool ClothController::RecordFitsSolver(const PatternList& patterns, const SeamLinePairList& pairs) const
{
    const std::int64_t vertexCount = GetVertexCount();
    const std::int64_t triangleCount = GetTriangleCount();
    const std::int64_t springCount = GetSpringCount();
    const std::int64_t wingCount = GetWingCount();
    if (vertexCount == 0)
        return true;

    // Welded seams share solver vertices between patterns, so the patterns
    // may name a vertex more than once; each must be named at least once.
    std::vector<bool> named(static_cast<std::size_t>(vertexCount), false);
    std::int64_t triangleSum = 0;
    for (Pattern* pattern : patterns) {
        const std::uint32_t meshVertices = pattern->GetMeshVertexCount();
        triangleSum += pattern->GetTriangleCount();
        const std::uint32_t* particles = pattern->GetParticleIndices();
        if (meshVertices > 0 && particles == nullptr)
            return false;
        for (std::uint32_t i = 0; i < meshVertices; ++i) {
            if (particles[i] >= vertexCount)
                return false;
            named[particles[i]] = true;
        }
        // The render shape reads each line's particles in the mesh.
        if (!PinsInMesh(pattern->GetPins(), meshVertices) || !LineSpringsBelow(*pattern, springCount)
            || !pattern->ParticlePathsBelow(meshVertices))
            return false;
        for (const Line* line : pattern->GetLineList()) {
            if (!PinsInMesh(line->GetPins(), meshVertices))
                return false;
        }
        for (const Shape2D* shape : pattern->GetInternalShapes()) {
            if (!LineSpringsBelow(*shape, springCount) || !AllBelow(shape->GetBendingWingIndices(), wingCount))
                return false;
        }
    }
    if (triangleSum != triangleCount || std::find(named.begin(), named.end(), false) != named.end())
        return false;

    for (const SeamLinePair* pair : pairs) {
        const std::vector<ClothBendingWing>& wings = pair->GetBendingWings();
        if (!AllBelow(pair->GetSeamSpringIndices(), springCount)
            || (pair->GetFirstSolverWing() >= 0
                && pair->GetFirstSolverWing() + static_cast<std::int64_t>(wings.size()) > wingCount))
            return false;
        for (const ClothBendingWing& wing : wings) {
            if (wing.m_FirstTriangle < 0 || wing.m_FirstTriangle >= triangleCount || wing.m_SecondTriangle < 0
                || wing.m_SecondTriangle >= triangleCount)
                return false;
        }
    }
    return true;
}

void ClothController::HoldPatternsAndPairs(const PatternList& patterns, const SeamLinePairList& pairs)
{
    for (Pattern* pattern : patterns) {
        m_PatternList.PushBack(pattern);
        pattern->AddReference();
    }
    for (SeamLinePair* pair : pairs) {
        m_SeamLinePairList.PushBack(pair);
        pair->AddReference();
    }
    m_SeamLinePairList.SetPickedPair(pairs.GetPickedPair());
    m_SeamLinePairList.SetPickedSeamLine(pairs.GetPickedSeamLine());
    m_SeamLinePairList.SetSeamsBuilt(pairs.AreSeamsBuilt());
    m_SeamLinePairList.SetPickResult(pairs.GetPickResult());
}

void ClothController::MergeController(ClothController& other)
{
    other.OffsetIndices(static_cast<int>(GetVertexCount()), static_cast<int>(GetEdgeCount()),
        static_cast<int>(GetTriangleCount()), static_cast<int>(GetSpringCount()), static_cast<int>(GetWingCount()));
    for (Pattern* pattern : other.m_PatternList) {
        m_PatternList.PushBack(pattern);
        pattern->AddReference();
        // The other controller goes once the merge is done.
        pattern->SetClothController(this);
    }
    for (SeamLinePair* pair : other.m_SeamLinePairList) {
        m_SeamLinePairList.PushBack(pair);
        pair->AddReference();
    }
    Append(other);
}

void ClothController::OffsetIndices(int vertexOffset, int edgeOffset, int triangleOffset, int springOffset,
    int bendingWingOffset)
{
    for (Pattern* pattern : m_PatternList) {
        pattern->OffsetParticleIndices(static_cast<std::uint32_t>(vertexOffset));
        pattern->OffsetLineSpringIndices(springOffset);
        for (Shape2D* shape : pattern->GetInternalShapes()) {
            for (std::uint32_t& wing : shape->GetBendingWingIndices())
                wing += static_cast<std::uint32_t>(bendingWingOffset);
        }
    }
    for (SeamLinePair* pair : m_SeamLinePairList) {
        OffsetBendingWingIndices(pair->GetBendingWings(), triangleOffset);
        for (std::int32_t& spring : pair->GetSeamSpringIndices())
            spring += springOffset;
        if (pair->GetFirstSolverWing() >= 0)
            pair->SetFirstSolverWing(pair->GetFirstSolverWing() + bendingWingOffset);
    }
    DeforZelm::OffsetIndices(vertexOffset, edgeOffset, triangleOffset, springOffset);
}

QByteArray ClothController::RestPositionText() const
{
    QByteArray text = QString::asprintf("Count: %d\n", static_cast<int>(3 * GetTriangleCount())).toLatin1();
    for (const Pattern* pattern : m_PatternList) {
        const vec2* points = pattern->GetMeshPoints2D();
        const std::uint32_t* corners = pattern->GetTriangleIndices();
        if (points == nullptr || corners == nullptr)
            continue;
        const std::uint32_t cornerCount = 3 * pattern->GetTriangleCount();
        for (std::uint32_t i = 0; i < cornerCount; ++i) {
            if (corners[i] >= pattern->GetMeshVertexCount())
                continue;
            const vec2& point = points[corners[i]];
            text += QString::asprintf("%f %f ", point.x, point.y).toLatin1();
        }
    }
    return text;
}

void ClothController::WriteRestPositions(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(RestPositionText());
}

QString ClothController::DumpRestPositions() const
{
    // A new file of its own in the private temporary folder, created
    // exclusively, so that no existing file or link is written through.
    QTemporaryFile file(GetTempFolderPath() + QStringLiteral("restpos-XXXXXX.txt"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QByteArray text = RestPositionText();
    if (file.write(text) != text.size()) {
        file.remove();
        return QString();
    }
    return file.fileName();
}

} // namespace Tandrel
