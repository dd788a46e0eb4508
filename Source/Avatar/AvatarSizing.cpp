// Sizing the avatar: the preset grid and its look-ups, the blend by target
// height and waist, the measurement setters, the rebuild of the skin and
// skeleton for the current body, and the animated size morph.
#include "Avatar/Avatar.h"

#include "Avatar/MeasurementVector.h"
#include "Avatar/SkinController.h"
#include "Common/ErrorReport.h"
#include "Common/Units.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// Rows (or columns) whose quantities differ by less than this count as one.
constexpr float kFlat = 1e-6f;
// Fit and segment rows closer than this (mm) extrapolate less far.
constexpr float kNearRows = 10.0f;
// Rows close together make a small overshoot in mm look like a large factor. With rows 5 mm apart,
// a target 20 mm above the lower row gives 4, which this range cuts to 2, one row gap beyond the
// upper row.
constexpr float kNearRowLow = -1.0f;
constexpr float kNearRowHigh = 2.0f;
// These limits hold for the row factor otherwise and for the column factor in every case. 0 is the
// lower preset and 1 the upper, so the blend may run up to four gaps past either one.
constexpr float kFactorLow = -4.0f;
constexpr float kFactorHigh = 5.0f;
// The length definitions that make up the body height, and the waist girth.
constexpr int kHeightLengths[] = {Body::HeightToNeck, Body::NeckLength, Body::HeadLength};

float Clamp(float value, float low, float high)
{
    return std::clamp(value, low, high);
}

} // namespace

// ---- the preset grid ----

Body* Avatar::GetSizePreset(int row, int column)
{
    // The column is tested against its own row, since rows may differ in length. The pointer
    // returned leads into the grid's vectors, so it lasts only until they are resized or replaced.
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_SizePresets.size()
        || static_cast<size_t>(column) >= m_SizePresets[static_cast<size_t>(row)].size())
        return nullptr;
    return &m_SizePresets[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

// Fills a cell that the grid already has; it doesn't enlarge the grid, and does nothing without a
// skin root. The current body isn't rebuilt here, so new data shows at the next rebuild.
void Avatar::SetSizePresetData(int row, int column, const QString& name, int jointCount,
    Transformer3D* const* joints, int pointCount, const vec3* positions)
{
    Body* preset = GetSizePreset(row, column);
    if (!m_SkinRoot || !preset)
        return;
    preset->m_Name = name;
    preset->SetLandmarks(jointCount, joints);
    preset->SetPoints(pointCount, positions);
}

// Adds the upper limits of the three lengths that are stacked to form the height. The limits come
// from the length definitions, not from the presets, so a preset may lie outside them.
float Avatar::GetMaxHeight() const
{
    float height = 0.0f;
    for (int index : kHeightLengths)
        height += m_LengthMeasurements[static_cast<size_t>(index)].m_Max;
    return height;
}

float Avatar::GetMinHeight() const
{
    float height = 0.0f;
    for (int index : kHeightLengths)
        height += m_LengthMeasurements[static_cast<size_t>(index)].m_Min;
    return height;
}

float Avatar::GetMaxWaist() const
{
    return m_GirthMeasurements[Body::WaistWidth].m_Max;
}

float Avatar::GetMinWaist() const
{
    return m_GirthMeasurements[Body::WaistWidth].m_Min;
}

// Maps the limits to 0 and 1 without clamping. With limits of 1500 and 1900, a height of 1600
// gives 0.25 and a height of 2000 gives 1.25.
float Avatar::NormalizeHeight(float height) const
{
    return (height - GetMinHeight()) / (GetMaxHeight() - GetMinHeight());
}

float Avatar::NormalizeWaist(float waist) const
{
    return (waist - GetMinWaist()) / (GetMaxWaist() - GetMinWaist());
}

// A missing preset gives 0, the same value as a preset of exactly the minimum height, so callers
// that must tell them apart need GetSizePreset.
float Avatar::GetPresetNormalizedHeight(int row, int column)
{
    const Body* preset = GetSizePreset(row, column);
    return preset ? NormalizeHeight(preset->GetHeight()) : 0.0f;
}

float Avatar::GetPresetNormalizedWaist(int row, int column)
{
    const Body* preset = GetSizePreset(row, column);
    return preset ? NormalizeWaist(preset->GetWaistWidth()) : 0.0f;
}

// Finds the four presets around a target and the factors between them. Rows must ascend by
// rowValue and columns by columnValue. With rows at 1500, 1600 and 1700, a target of 1620 picks
// rows 1600 and 1700 with s = 0.2.
template <typename RowValue, typename ColumnValue>
Avatar::PresetQuad Avatar::LocatePresets(
    float rowTarget, float columnTarget, RowValue rowValue, ColumnValue columnValue, bool narrowNearRows) const
{
    const size_t rows = m_SizePresets.size();
    // Starting at 1 leaves a lower row for every choice. A target under the first row uses rows 0
    // and 1 with a negative s, and one above the last row uses the last two with s above 1.
    size_t upper = 1;
    while (upper < rows && !(rowValue(m_SizePresets[upper][0]) > rowTarget))
        ++upper;
    if (upper >= rows)
        upper = rows - 1;
    const size_t lower = upper - 1;
    const std::vector<Body>& upperRow = m_SizePresets[upper];
    const std::vector<Body>& lowerRow = m_SizePresets[lower];

    PresetQuad quad;
    // Column 0 alone stands for the height of its whole row.
    const float high = rowValue(upperRow[0]);
    const float low = rowValue(lowerRow[0]);
    const bool near = narrowNearRows && std::fabs(high - low) < kNearRows;
    // Rows of equal value would divide by zero, so the lower row is then taken as it is.
    quad.s = std::fabs(high - low) < kFlat ? 0.0f : (rowTarget - low) / (high - low);
    quad.s = near ? Clamp(quad.s, kNearRowLow, kNearRowHigh) : Clamp(quad.s, kFactorLow, kFactorHigh);

    const float s = quad.s;
    // The columns are searched along a row that is itself blended at s, because the two rows may
    // hold different values in the same column.
    auto blended = [&](size_t c) { return s * columnValue(upperRow[c]) + (1.0f - s) * columnValue(lowerRow[c]); };
    // A column must exist in both rows to be a corner, so the shorter row sets the limit.
    const size_t columns = std::min(upperRow.size(), lowerRow.size());
    size_t column = 1;
    while (column < columns && !(blended(column) > columnTarget))
        ++column;
    if (column >= columns)
        column = columns - 1;
    const size_t left = column - 1;
    const float u = blended(left);
    const float v = blended(column) - u;
    quad.t = std::fabs(v) < kFlat ? 0.0f : Clamp((columnTarget - u) / v, kFactorLow, kFactorHigh);
    // The corners run a = lower left, b = lower right, c = upper left, d = upper right. The blends
    // rely on this: s weighs c and d against a and b, and t weighs b and d against a and c.
    quad.a = &lowerRow[left];
    quad.b = &lowerRow[column];
    quad.c = &upperRow[left];
    quad.d = &upperRow[column];
    return quad;
}

// Works on normalised values, where distances are fractions of the range. The near-row limit is in
// millimetres and would take ordinary rows for near ones, so it is switched off here.
Avatar::PresetQuad Avatar::LocateSizePreset() const
{
    return LocatePresets(
        NormalizeHeight(m_TargetHeight), NormalizeWaist(m_TargetWaist),
        [this](const Body& body) { return NormalizeHeight(body.GetHeight()); },
        [this](const Body& body) { return NormalizeWaist(body.GetWaistWidth()); }, false);
}

Avatar::PresetQuad Avatar::LocateFitPresets(float heightToNeck, float shoulderWidth) const
{
    return LocatePresets(
        heightToNeck, shoulderWidth, [](const Body& body) { return body.GetHeightToNeck(); },
        [](const Body& body) { return body.GetShoulderLength(); }, true);
}

// Compares presets by the size of this one segment, the distance between its two joints and its
// girth. Each segment can therefore draw on other presets than its neighbours do.
Avatar::PresetQuad Avatar::LocateSegmentPresets(const BodySegment& segment, float length, float girth) const
{
    const int first = segment.m_JointIndex0;
    const int second = segment.m_JointIndex1;
    const int fatness = segment.m_FatnessIndex;
    return LocatePresets(
        length, girth, [first, second](const Body& body) { return body.GetLandmarkDistance(first, second); },
        [fatness](const Body& body) { return body.GetGirth(fatness); }, true);
}

// ---- blending by target height and waist ----

void Avatar::SetTargetHeight(float height)
{
    // The waist target stays as it was, and the blend uses both targets together.
    m_TargetHeight = height;
    BlendSizePresets();
}

void Avatar::SetTargetWaist(float waist)
{
    m_TargetWaist = waist;
    BlendSizePresets();
}

// Without blend, the body takes over the preset but neither the skin nor the skeleton is rebuilt;
// that is left to a later call that reaches UpdateSize.
void Avatar::SelectSizePreset(int row, int column, bool blend)
{
    const Body* preset = GetSizePreset(row, column);
    if (!m_SkinRoot || !preset)
        return;
    m_Body = *preset;
    // The targets move to the preset as well, so that a later change of height or waist alone
    // starts from this body and not from the previous targets.
    m_TargetHeight = m_Body.GetHeight();
    m_TargetWaist = m_Body.GetWaistWidth();
    if (blend)
        BlendSizePresets();
}

// Overwrites every defined length and girth of the body, so values set one by one through
// SetMeasurement are lost at the next change of a target.
void Avatar::BlendSizePresets()
{
    if (!HasSizePresets())
        return;
    const PresetQuad q = LocateSizePreset();
    // The four weights add up to 1, even when extrapolating. s = 0.25 and t = 0.5 give 0.375,
    // 0.375, 0.125 and 0.125; s = 2 and t = 0 give -1, 0, 2 and 0.
    const float wa = (1 - q.s) * (1 - q.t);
    const float wb = (1 - q.s) * q.t;
    const float wc = q.s * (1 - q.t);
    const float wd = q.s * q.t;
    for (size_t i = 0; i < m_LengthMeasurements.size(); ++i) {
        const int index = static_cast<int>(i);
        m_Body.SetLength(index, wa * q.a->GetLength(index) + wb * q.b->GetLength(index)
                + wc * q.c->GetLength(index) + wd * q.d->GetLength(index));
    }
    for (size_t i = 0; i < m_GirthMeasurements.size(); ++i) {
        const int index = static_cast<int>(i);
        m_Body.SetGirth(index, wa * q.a->GetGirth(index) + wb * q.b->GetGirth(index) + wc * q.c->GetGirth(index)
                + wd * q.d->GetGirth(index));
    }
    UpdateSize();
}

// ---- measurements ----

void Avatar::SetMeasurement(int position, float millimetres)
{
    // Neither the targets nor the collected morph values follow a single change; they keep what
    // they held.
    SetMeasurementAt(m_Body, position, millimetres);
    UpdateSize();
}

// A list that is too short changes nothing, and surplus values are ignored. False can also mean
// that the rebuild was refused, in which case the body has already taken the new values.
bool Avatar::SetMeasurements(const std::vector<float>& values, int unit)
{
    if (values.size() < static_cast<size_t>(MeasurementCount))
        return false;
    for (int i = 0; i < MeasurementCount; ++i)
        SetMeasurementAt(m_Body, i, ConvertLength(values[static_cast<size_t>(i)], unit, UnitMillimetre));
    // Runs before UpdateSize, so the list holds the measurements as they were entered and not as
    // the fit may leave them.
    CollectMeasurements(unit);
    return UpdateSize();
}

bool Avatar::SetSavedMeasurements(const std::vector<float>& values, int unit)
{
    if (values.size() < static_cast<size_t>(MeasurementCount))
        return false;
    const bool rebuilt = SetMeasurements(values, unit);
    // Read after the rebuild, so the targets match the fitted body. They are assigned directly
    // because SetTargetHeight would blend the presets and overwrite the measurements just loaded.
    m_TargetHeight = m_Body.GetHeight();
    m_TargetWaist = m_Body.GetWaistWidth();
    return rebuilt;
}

void Avatar::CollectMeasurements(int unit)
{
    m_MorphCurrent.clear();
    for (int i = 0; i < MeasurementCount; ++i)
        m_MorphCurrent.push_back(ConvertLength(MeasurementAt(m_Body, i), UnitMillimetre, unit));
}

// A key that is absent or has the value 0 leaves that measurement unchanged, so a partial map is
// allowed. The rebuild runs once, after all values are in.
void Avatar::ApplyMeasurementMap(const std::map<QString, float>& centimetres)
{
    for (int i = 0; i < MeasurementCount; ++i) {
        const auto found = centimetres.find(QLatin1String(MeasurementKey(i)));
        if (found != centimetres.end() && found->second != 0.0f)
            SetMeasurementAt(m_Body, i, ConvertLength(found->second, UnitCentimetre, UnitMillimetre));
    }
    UpdateSize();
}

// ---- the rebuild ----

bool Avatar::IsSizeDataComplete() const
{
    // This is the gate that lets UpdateSize and its helpers index landmarks, lengths and girths
    // without further tests. Body points aren't counted here, as ApplySizeDeformation copes with
    // presets that have fewer.
    const size_t joints = m_MainSkinController->GetJointCount();
    const auto fits = [this, joints](const Body& body) {
        return body.m_Landmarks.size() == joints && body.m_Lengths.size() == m_LengthMeasurements.size()
            && body.m_Girths.size() >= m_GirthMeasurements.size();
    };
    if (!fits(m_Body))
        return false;
    for (const std::vector<Body>& row : m_SizePresets) {
        if (!std::all_of(row.begin(), row.end(), fits))
            return false;
    }
    const auto isJoint = [joints](int32_t joint) { return joint >= 0 && static_cast<size_t>(joint) < joints; };
    for (const LengthMeasurement& length : m_LengthMeasurements) {
        if (!std::all_of(length.m_JointIndices.begin(), length.m_JointIndices.end(), isJoint))
            return false;
    }
    // A segment may have no joints, or the first one alone, but a second joint requires a valid
    // first one. Weights and vertices must pair up, because the rebuild walks both with one index.
    for (const BodySegment& segment : m_BodySegments) {
        if (segment.m_Weights.size() != segment.m_VertexIndices.size()
            || (segment.m_JointIndex0 >= 0 && !isJoint(segment.m_JointIndex0))
            || (segment.m_JointIndex1 >= 0 && !isJoint(segment.m_JointIndex0))
            || (segment.m_JointIndex1 >= 0 && !isJoint(segment.m_JointIndex1)) || segment.m_FatnessIndex < 0
            || static_cast<size_t>(segment.m_FatnessIndex) >= m_GirthMeasurements.size())
            return false;
    }
    return true;
}

// Rebuilds rest positions, joints, bind matrices and the rest skeleton from m_Body, then puts the
// pose back. On false the measurements already written to m_Body remain, while skin and skeleton
// stay as they were.
bool Avatar::UpdateSize()
{
    // A size change from elsewhere stops a running morph, even if the rebuild is then refused.
    // StepSizeMorph raises the flag around its own call so that it doesn't stop itself.
    if (!m_MorphStepping)
        m_MorphActive = false;
    if (!HasSizePresets() || !IsSizeDataComplete())
        return false;
    // The rebuild starts from the body's own shape, and the change from
    // where the body stands.
    std::vector<SkinShape> reached;
    const float changeFrames = m_BodyChangeFrames;
    const int changeCloth = m_BodyChangeCloth;
    if (IsBodyChangeActive()) {
        // The shape must be captured before the change ends, since it is the start of the change
        // that is begun again at the bottom.
        reached = CaptureBodyShape();
        EndBodyChange();
    }
    // Must come before the joints are overwritten: the pose is the difference between the current
    // nodes and the old rest skeleton, and both are about to change.
    CapturePoseOffsets();
    const PresetQuad fit = LocateFitPresets(m_Body.GetHeightToNeck(), m_Body.GetShoulderLength());
    m_Body.FitToMeasurements(fit.s, fit.t, *fit.a, *fit.b, *fit.c, *fit.d, m_LengthMeasurements);

    std::vector<vec3>& rest = m_MainSkinController->RestPositions();
    // Each segment adds its weighted share to a vertex, so the sums must start at zero. A vertex
    // with weights 0.7 and 0.3 in two segments gets 70 % of one position and 30 % of the other.
    std::fill(rest.begin(), rest.end(), vec3 {0.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < m_BodySegments.size(); ++i) {
        const BodySegment& segment = m_BodySegments[i];
        ApplySizeDeformation(static_cast<int>(i), m_SegmentPositions);
        // An empty result covers segments without a usable frame joint, so the landmark look-up
        // below has a valid index.
        if (m_SegmentPositions.empty())
            continue;
        // The segment's positions are relative to its first joint; this matrix carries them to
        // where that joint lies on the fitted body.
        const mat4& frame = m_Body.m_Landmarks[static_cast<size_t>(segment.m_JointIndex0)].m_Matrix;
        for (size_t k = 0; k < m_SegmentPositions.size(); ++k) {
            const auto vertex = static_cast<size_t>(segment.m_VertexIndices[k]);
            if (vertex < rest.size())
                rest[vertex] = rest[vertex] + TransformPoint(frame, m_SegmentPositions[k]) * segment.m_Weights[k];
        }
    }
    m_MainSkinController->RequestRebuild();

    m_SkinRoot->ComputeWorldMatrixFromRoot();
    const uint32_t joints = std::min<uint32_t>(
        m_MainSkinController->GetJointCount(), static_cast<uint32_t>(m_Body.m_Landmarks.size()));
    // All world matrices are set before any local one is derived. In a single loop, a joint
    // visited before its parent would get a local matrix based on the parent's old place.
    for (uint32_t j = 0; j < joints; ++j) {
        if (Transformer3D* joint = m_MainSkinController->GetJoint(j))
            joint->SetWorldMatrix(m_Body.m_Landmarks[j].m_Matrix);
    }
    for (uint32_t j = 0; j < joints; ++j) {
        if (Transformer3D* joint = m_MainSkinController->GetJoint(j))
            joint->SetLocalMatrix(joint->GetParentWorldMatrix().Inverse() * joint->WorldMatrix());
    }
    // Binding at the new landmarks makes joint matrix times inverse bind the identity at rest, so
    // the unposed skin lies exactly on the rest positions just built.
    for (uint32_t j = 0; j < joints; ++j)
        m_MainSkinController->SetInverseBindMatrix(j, m_Body.m_Landmarks[j].m_Matrix.Inverse());

    // The rest skeleton keeps its nodes while the tree keeps its shape.
    if (!m_RestSkeleton || !m_SkinRoot->UpdateClonedHierarchy(*m_RestSkeleton)) {
        DeleteTransformerChildren(m_RestSkeleton);
        m_RestSkeleton = nullptr;
        m_SkinRoot->CloneHierarchy(&m_RestSkeleton);
    }
    // Must follow the copy of the skeleton. The joints still stand at rest until here, and a copy
    // made afterwards would take the pose for the rest.
    RestorePoseOffsets();

    UpdateAllSkinning();
    // The change starts again from the shape reached, with its earlier frame count and cloth
    // setting, and now leads to the rebuilt body.
    if (!reached.empty())
        StartBodyChange(reached, changeFrames, changeCloth);
    return true;
}

// Fills positions with the segment's vertices relative to its first joint, in the order of
// m_VertexIndices. The list comes back empty if the segment has no usable frame joint or a corner
// preset lacks that landmark.
void Avatar::ApplySizeDeformation(int segmentIndex, std::vector<vec3>& positions) const
{
    if (segmentIndex < 0 || static_cast<size_t>(segmentIndex) >= m_BodySegments.size())
        return;
    const BodySegment& segment = m_BodySegments[static_cast<size_t>(segmentIndex)];
    const int first = segment.m_JointIndex0;
    const int landmarks = static_cast<int>(m_Body.m_Landmarks.size());
    // A segment without a second joint has no length of its own, so the height to the neck takes
    // its place.
    float length = m_Body.GetHeightToNeck();
    if (segment.m_JointIndex1 >= 0) {
        CheckUnexpectedError(first >= 0 && first < landmarks, "..\\Source\\Avatar\\Avatar", 1368);
        CheckUnexpectedError(segment.m_JointIndex1 < landmarks, "..\\Source\\Avatar\\Avatar", 1369);
        length = m_Body.GetLandmarkDistance(first, segment.m_JointIndex1);
    }
    positions.clear();
    // A segment made from the weights alone has no frame joint until the
    // sizing dialog or the size file gives it one.
    if (first < 0 || first >= landmarks || segment.m_VertexIndices.empty())
        return;
    // The girth is read from the current body by the segment's own index, so changing one girth
    // reshapes the segments tied to it.
    const PresetQuad q = LocateSegmentPresets(segment, length, m_Body.GetGirth(segment.m_FatnessIndex));
    const size_t frame = static_cast<size_t>(first);
    const Body* presets[] = {q.a, q.b, q.c, q.d};
    // The four presets may hold different numbers of points. The smallest count bounds the
    // vertices that can be read from all of them.
    size_t points = q.a->m_Points.size();
    for (const Body* preset : presets) {
        if (preset->m_Landmarks.size() <= frame)
            return;
        points = std::min(points, preset->m_Points.size());
    }
    // The four frames are inverted once per segment, not per vertex.
    const mat4 toA = q.a->m_Landmarks[frame].m_Matrix.Inverse();
    const mat4 toB = q.b->m_Landmarks[frame].m_Matrix.Inverse();
    const mat4 toC = q.c->m_Landmarks[frame].m_Matrix.Inverse();
    const mat4 toD = q.d->m_Landmarks[frame].m_Matrix.Inverse();
    // Blending in the joint's frame compares shape alone; where each preset holds the joint drops
    // out before the positions are mixed.
    const float wa = (1 - q.t) * (1 - q.s);
    const float wc = (1 - q.t) * q.s;
    const float wb = q.t * (1 - q.s);
    const float wd = q.t * q.s;
    positions.resize(segment.m_VertexIndices.size());
    for (size_t k = 0; k < segment.m_VertexIndices.size(); ++k) {
        const size_t v = static_cast<size_t>(segment.m_VertexIndices[k]);
        // The entry is kept as zero instead of being dropped, because the caller matches positions
        // to vertices and weights by index.
        if (v >= points) {
            positions[k] = vec3 {0.0f, 0.0f, 0.0f};
            continue;
        }
        positions[k] = TransformPoint(toA, q.a->m_Points[v]) * wa + TransformPoint(toC, q.c->m_Points[v]) * wc
            + TransformPoint(toB, q.b->m_Points[v]) * wb + TransformPoint(toD, q.d->m_Points[v]) * wd;
    }
}

// ---- the pose across a rebuild ----

void Avatar::CollectPoseNodeLists(std::vector<Transformer3D*>& current, std::vector<Transformer3D*>& rest) const
{
    current.clear();
    rest.clear();
    if (!m_SkinRoot || !m_RestSkeleton)
        return;
    // With several children, only the first one's subtree takes part in the pose. Both lists are
    // gathered by the same walk, so that equal indices mean matching nodes.
    if (m_SkinRoot->GetChildren().Size() < 2) {
        m_SkinRoot->CollectUnskippedNodes(current);
        m_RestSkeleton->CollectUnskippedNodes(rest);
        return;
    }
    auto* currentModel = dynamic_cast<Transformer3D*>(m_SkinRoot->GetChildren()[0]);
    auto* restModel = m_RestSkeleton->GetChildren().IsEmpty()
        ? nullptr
        : dynamic_cast<Transformer3D*>(m_RestSkeleton->GetChildren()[0]);
    if (currentModel)
        currentModel->CollectUnskippedNodes(current);
    if (restModel)
        restModel->CollectUnskippedNodes(rest);
}

void Avatar::CapturePoseOffsets()
{
    if (!m_SkinRoot)
        return;
    m_PoseOffsets.clear();
    CollectPoseNodeLists(m_PoseNodes, m_RestNodes);
    // Lists of unequal length can't be paired. The offsets then stay empty, and RestorePoseOffsets
    // leaves the rebuilt joints at rest unless there are no nodes at all.
    if (m_PoseNodes.empty() || m_PoseNodes.size() != m_RestNodes.size())
        return;
    for (size_t i = 0; i < m_PoseNodes.size(); ++i) {
        const mat4& current = m_PoseNodes[i]->GetLocalMatrix();
        const mat4& rest = m_RestNodes[i]->GetLocalMatrix();
        // This is the turn that leads from the rest to the current rotation. RestorePoseOffsets
        // multiplies it by the new rest rotation, so the joint keeps its bend on a changed
        // skeleton.
        const mat3 rotation = current.GetRotationPart() * rest.GetRotationPart().Inverse();
        mat4 offset = mat4::FromMat3(mat3::Identity());
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 3; ++row)
                offset(row, column) = rotation[3 * column + row];
        }
        // Translations are kept as a difference: a node at 12 with a rest of 10 stores 2, and a
        // new rest of 11 puts it at 13.
        const vec3 translation = current.GetTranslation() - rest.GetTranslation();
        offset[12] = translation.x;
        offset[13] = translation.y;
        offset[14] = translation.z;
        m_PoseOffsets.push_back(offset);
    }
}

void Avatar::RestorePoseOffsets()
{
    if (!m_SkinRoot)
        return;
    // Gathered again, since the rest skeleton may have been replaced during the rebuild and the
    // old pointers would then dangle.
    CollectPoseNodeLists(m_PoseNodes, m_RestNodes);
    m_BelowRootFlags.clear();
    if (m_SkinRoot->GetChildren().Size() < 2) {
        m_SkinRoot->MarkSubtreesById(m_BelowRootFlags, m_RootJointIds, false, true);
    } else if (!m_RootJointIds.empty()) {
        if (auto* model = dynamic_cast<Transformer3D*>(m_SkinRoot->GetChildren()[0]))
            model->MarkSubtreeById(m_BelowRootFlags, m_RootJointIds.back(), false, true);
    }
    if (m_PoseOffsets.size() != m_PoseNodes.size() || m_RestNodes.size() != m_PoseNodes.size())
        return;
    for (size_t i = 0; i < m_PoseNodes.size(); ++i) {
        mat4 rotation = m_PoseOffsets[i];
        rotation[12] = rotation[13] = rotation[14] = 0.0f;
        const mat4& rest = m_RestNodes[i]->GetLocalMatrix();
        mat4 local = rotation * rest;
        // Flagged joints take the new rest translation, so bone lengths follow the new size and
        // only the rotation comes from the old pose. Unflagged nodes also keep their shift.
        const bool belowRoot = i < m_BelowRootFlags.size() && m_BelowRootFlags[i];
        const vec3 translation
            = belowRoot ? rest.GetTranslation() : m_PoseOffsets[i].GetTranslation() + rest.GetTranslation();
        local[12] = translation.x;
        local[13] = translation.y;
        local[14] = translation.z;
        m_PoseNodes[i]->SetLocalMatrix(local);
    }
}

// ---- the animated size morph ----

void Avatar::SetSizeMorphTarget(const std::vector<float>& target, float frameCount)
{
    // Copies the target and rewinds the progress, but doesn't start the morph; SetSizeMorphActive
    // does that.
    m_MorphTarget = target;
    // A head target from an earlier morph must not carry over. SetSizeMorphHeadTarget therefore
    // has to be called after this method, not before.
    m_MorphHeadTarget.reset();
    m_MorphProgress = 0.0f;
    m_MorphFrameCount = frameCount;
}

void Avatar::SetSizeMorphHeadTarget(float millimetres)
{
    m_MorphHeadTarget = millimetres;
}

void Avatar::ApplySizeMorphTarget(int unit)
{
    if (m_MorphTarget.size() < static_cast<size_t>(MeasurementCount))
        return;
    // Written to the body first, so the one rebuild inside SetMeasurements includes the head
    // length.
    if (m_MorphHeadTarget)
        m_Body.SetLength(Body::HeadLength, *m_MorphHeadTarget);
    SetMeasurements(m_MorphTarget, unit);
}

void Avatar::SetSizeMorphActive(bool active)
{
    if (m_SkinRoot)
        m_MorphActive = active;
}

// Moves one step and rebuilds the body. False means that the progress had already reached 1 and
// nothing was changed.
bool Avatar::StepSizeMorph(float frameCount)
{
    if (m_MorphProgress >= 1.0f)
        return false;
    // A count of 0 or less would never reach the end.
    if (!(frameCount > 0.0f))
        frameCount = 1.0f;
    // The steps are calculated in centimetres, so the target list must be in centimetres too; the
    // head target is in millimetres.
    if (m_MorphCurrent.size() != m_MorphTarget.size())
        CollectMeasurements(UnitCentimetre);
    const float p = m_MorphProgress;
    // The share p is taken of the gap that is left, not of the original one. With a count of 4, p
    // runs 0, 0.25, 0.5, 0.75, so the first step leaves the values as they are.
    for (size_t i = 0; i < m_MorphTarget.size() && i < m_MorphCurrent.size(); ++i)
        m_MorphCurrent[i] += (m_MorphTarget[i] - m_MorphCurrent[i]) * p;
    if (m_MorphHeadTarget) {
        const float head = m_Body.GetHeadLength();
        m_Body.SetLength(Body::HeadLength, head + (*m_MorphHeadTarget - head) * p);
    }
    // SetMeasurements reads the values before it collects them anew.
    m_MorphStepping = true;
    SetMeasurements(m_MorphCurrent, UnitCentimetre);
    // Lowered again at once, so that the next size change from outside does end the morph.
    m_MorphStepping = false;
    m_MorphProgress += 1.0f / frameCount;
    return true;
}

} // namespace Tandrel
