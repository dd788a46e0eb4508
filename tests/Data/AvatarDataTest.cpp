// The committed avatars: each ".dae" read for its structure with Qt's XML
// stream reader, each ".avs" read field by field, each ".pos" for its node
// list. They are what the program's COLLADA loader, sizing and pose reader
// are given, so these tests hold what those rely on.
#include "Data/AvatarFiles.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <string>

using namespace TandrelTest;

namespace {

constexpr int kVertexCount = 13380;
constexpr int kQuadCount = 13378;
constexpr int kLengthCount = 11;
constexpr int kGirthCount = 17;
constexpr double kPositionTolerance = 1e-3; // mm: four written decimals, float32 in the size file
constexpr double kWeightTolerance = 1e-5;

const char* const kLengthNames[kLengthCount] = {"To Hip", "To Waist", "To Neck", "To Knee", "Neck Length",
    "Head Length", "Shoulder Width", "Left Arm Length", "Right Arm Length", "Left Upper Arm Length",
    "Right Upper Arm Length"};
const char* const kGirthNames[kGirthCount] = {"Head", "Neck", "Upper Chest", "Upper Back", "Chest", "Waist", "Hip",
    "Bicep", "Elbow", "Forearm", "Wrist", "Hand", "Thigh", "Knee", "Calf", "Ankle", "Foot"};
// Joints the accessory and shoe loaders attach to.
const char* const kNamedJoints[] = {"j_c_headTip", "j_c_neckB", "j_l_lowarmTw6", "j_l_lowarm_middle", "j_lh_ringA",
    "j_l_ankle", "j_r_ankle"};
constexpr int kToNeck = 2;
constexpr int kNeckLength = 4;
constexpr int kHeadLength = 5;
constexpr int kShoulderWidth = 6;
constexpr int kWaist = 5;

// ---- the size file, read by its field table, every read bounded ----

class SizeReader {
public:
    explicit SizeReader(QByteArray bytes)
        : m_Bytes(std::move(bytes))
    {
    }

    bool Ok() const { return m_Ok; }
    bool AtEnd() const { return m_At == m_Bytes.size(); }

    int32_t Int() { return Value<int32_t>(); }
    float Float() { return Value<float>(); }
    uint8_t Byte() { return Value<uint8_t>(); }
    QString String()
    {
        const int32_t length = Count(1);
        if (!m_Ok)
            return {};
        const QString text = QString::fromUtf8(m_Bytes.constData() + m_At, length);
        m_At += length;
        return text;
    }
    // A count whose elements of the given size fit in the bytes left.
    int32_t Count(qsizetype elementSize)
    {
        const int32_t count = Int();
        if (count < 0 || count > (m_Bytes.size() - m_At) / elementSize)
            m_Ok = false;
        return m_Ok ? count : 0;
    }

private:
    template <typename T> T Value()
    {
        T value {};
        Take(&value, sizeof value);
        return value;
    }
    void Take(void* out, qsizetype size)
    {
        if (!m_Ok || m_Bytes.size() - m_At < size) {
            m_Ok = false;
            return;
        }
        std::memcpy(out, m_Bytes.constData() + m_At, static_cast<size_t>(size));
        m_At += size;
    }

    QByteArray m_Bytes;
    qsizetype m_At = 0;
    bool m_Ok = true;
};

struct Body {
    QString name;
    QStringList landmarkNames;
    std::vector<Point3> landmarks; // translations
    bool landmarksUnrotated = true;
    std::vector<float> lengths;
    std::vector<float> girths;
    std::vector<Point3> points;

    double Height() const { return lengths[kToNeck] + lengths[kNeckLength] + lengths[kHeadLength]; }
    double Top() const
    {
        double top = -std::numeric_limits<double>::max();
        for (const Point3& p : points)
            top = std::max(top, p.y);
        return top;
    }
};

struct LengthDefinition {
    QString name;
    std::vector<int32_t> joints;
    bool fixFirstJoint = false;
    float min = 0;
    float max = 0;
};

struct GirthDefinition {
    QString name;
    float min = 0;
    float max = 0;
};

struct Segment {
    QString name;
    std::vector<int32_t> vertices;
    std::vector<float> weights;
    int32_t joint0 = -1;
    int32_t joint1 = -1;
    int32_t fatness = 0;
};

struct SizeFile {
    int32_t version = -1;
    QString mainSkin;
    float targetHeight = 0;
    float targetWaist = 0;
    Body current;
    std::vector<LengthDefinition> lengths;
    std::vector<GirthDefinition> girths;
    std::vector<std::vector<Body>> grid;
    std::vector<Segment> segments;
    bool complete = false; // every field read and nothing left
};

Body ReadBody(SizeReader& in)
{
    Body body;
    body.name = in.String();
    const int32_t landmarks = in.Count(4 + 64);
    for (int32_t i = 0; i < landmarks && in.Ok(); ++i) {
        body.landmarkNames << in.String();
        float m[16];
        for (float& value : m)
            value = in.Float();
        const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
        body.landmarksUnrotated = body.landmarksUnrotated && std::equal(identity, identity + 12, m) && m[15] == 1;
        body.landmarks.push_back({m[12], m[13], m[14]});
    }
    for (std::vector<float>* list : {&body.lengths, &body.girths}) {
        const int32_t count = in.Count(4);
        for (int32_t i = 0; i < count && in.Ok(); ++i)
            list->push_back(in.Float());
    }
    const int32_t points = in.Count(12);
    for (int32_t i = 0; i < points && in.Ok(); ++i) {
        const float x = in.Float();
        const float y = in.Float();
        const float z = in.Float();
        body.points.push_back({x, y, z});
    }
    return body;
}

SizeFile ReadSizeFile(const QString& path)
{
    SizeFile file;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return file;
    SizeReader in(device.readAll());
    file.version = in.Int();
    file.mainSkin = in.String();
    file.targetHeight = in.Float();
    file.targetWaist = in.Float();
    file.current = ReadBody(in);
    const int32_t lengths = in.Count(4 + 4 + 1 + 8);
    for (int32_t i = 0; i < lengths && in.Ok(); ++i) {
        LengthDefinition d;
        d.name = in.String();
        const int32_t joints = in.Count(4);
        for (int32_t k = 0; k < joints && in.Ok(); ++k)
            d.joints.push_back(in.Int());
        d.fixFirstJoint = in.Byte() != 0;
        d.min = in.Float();
        d.max = in.Float();
        file.lengths.push_back(d);
    }
    const int32_t girths = in.Count(4 + 8);
    for (int32_t i = 0; i < girths && in.Ok(); ++i) {
        GirthDefinition d;
        d.name = in.String();
        d.min = in.Float();
        d.max = in.Float();
        file.girths.push_back(d);
    }
    const int32_t rows = in.Count(1);
    const int32_t columns = in.Count(1);
    for (int32_t r = 0; r < rows && in.Ok(); ++r) {
        file.grid.emplace_back();
        for (int32_t c = 0; c < columns && in.Ok(); ++c)
            file.grid.back().push_back(ReadBody(in));
    }
    const int32_t segments = in.Count(4 + 4 + 4 + 12);
    for (int32_t i = 0; i < segments && in.Ok(); ++i) {
        Segment s;
        s.name = in.String();
        const int32_t vertices = in.Count(4);
        for (int32_t k = 0; k < vertices && in.Ok(); ++k)
            s.vertices.push_back(in.Int());
        const int32_t weights = in.Count(4);
        for (int32_t k = 0; k < weights && in.Ok(); ++k)
            s.weights.push_back(in.Float());
        s.joint0 = in.Int();
        s.joint1 = in.Int();
        s.fatness = in.Int();
        file.segments.push_back(s);
    }
    file.complete = in.Ok() && in.AtEnd();
    return file;
}

double Distance(const Point3& a, const Point3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// ---- what both file kinds are checked against ----

struct Skin {
    std::vector<Point3> positions;
    QStringList joints; // in skin order
    std::vector<Point3> jointWorld; // in skin order
};

Skin SkinOf(const ColladaDocument& doc)
{
    Skin skin;
    const std::vector<double>& values = doc.SourceFloats(doc.positionSource);
    for (size_t i = 0; i + 2 < values.size(); i += 3)
        skin.positions.push_back({values[i], values[i + 1], values[i + 2]});
    skin.joints = doc.SourceNames(doc.jointSource);
    for (const QString& joint : skin.joints) {
        const auto node = std::find_if(
            doc.nodes.begin(), doc.nodes.end(), [&](const ColladaNode& n) { return n.sid == joint; });
        skin.jointWorld.push_back(node == doc.nodes.end() ? Point3 {} : node->world);
    }
    return skin;
}

class AvatarDataTest : public ::testing::TestWithParam<AvatarCase> {
protected:
    void SetUp() override
    {
        m_Doc = ReadCollada(AvatarFile(GetParam().name, ".dae"));
        ASSERT_TRUE(m_Doc.parsed) << m_Doc.error.toStdString();
        m_Skin = SkinOf(m_Doc);
    }

    const ColladaNode* SkinNode() const
    {
        for (const ColladaNode& node : m_Doc.nodes) {
            if (!node.controllerUrl.isEmpty())
                return &node;
        }
        return nullptr;
    }

    ColladaDocument m_Doc;
    Skin m_Skin;
};

TEST_P(AvatarDataTest, DaeIsOneMillimetreYUpQuadMeshOf13380VerticesStandingOnTheFloor)
{
    EXPECT_DOUBLE_EQ(m_Doc.unitMeter, 0.001);
    EXPECT_EQ(m_Doc.upAxis, QStringLiteral("Y_UP"));
    const ColladaDocument::Accessor positions = m_Doc.SourceAccessor(m_Doc.positionSource);
    EXPECT_EQ(positions.count, kVertexCount);
    EXPECT_EQ(positions.stride, 3);
    ASSERT_EQ(m_Skin.positions.size(), size_t(kVertexCount));

    EXPECT_EQ(m_Doc.polygonCount, kQuadCount);
    ASSERT_EQ(m_Doc.polygonSizes.size(), size_t(kQuadCount));
    EXPECT_TRUE(std::all_of(m_Doc.polygonSizes.begin(), m_Doc.polygonSizes.end(), [](int n) { return n == 4; }));
    ASSERT_EQ(m_Doc.corners.size(), size_t(4 * kQuadCount));
    std::set<int> used(m_Doc.corners.begin(), m_Doc.corners.end());
    EXPECT_EQ(used.size(), size_t(kVertexCount)) << "every vertex belongs to a face";
    EXPECT_EQ(*used.begin(), 0);
    EXPECT_EQ(*used.rbegin(), kVertexCount - 1);

    double low = std::numeric_limits<double>::max();
    double high = -low;
    double left = low;
    double right = -low;
    for (const Point3& p : m_Skin.positions) {
        low = std::min(low, p.y);
        high = std::max(high, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_NEAR(low, 0.0, kPositionTolerance);
    EXPECT_GE(high, GetParam().minHeight);
    EXPECT_LE(high, GetParam().maxHeight);
    // Arms hang down at the sides: the span is well under the height.
    EXPECT_LT(right - left, 0.7 * high);
    EXPECT_NEAR(right, -left, 1.0) << "the body is symmetric about x = 0";
}

TEST_P(AvatarDataTest, DaeSkinBindsEveryJointNodeAndTheNamedJoints)
{
    ASSERT_FALSE(m_Skin.joints.isEmpty());
    QStringList jointNodes;
    for (const ColladaNode& node : m_Doc.nodes) {
        if (node.type == QStringLiteral("JOINT")) {
            jointNodes << node.name;
            EXPECT_EQ(node.sid, node.name);
            EXPECT_EQ(node.id, node.name);
            ASSERT_EQ(node.matrix.size(), 16u) << node.name.toStdString();
            // Row-major: a pure translation in the last column.
            const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15})
                EXPECT_EQ(node.matrix[size_t(i)], identity[i]) << node.name.toStdString();
        }
    }
    EXPECT_EQ(m_Skin.joints, jointNodes) << "the skin lists the joint nodes in document order";
    for (const char* joint : kNamedJoints)
        EXPECT_TRUE(m_Skin.joints.contains(QLatin1String(joint))) << joint;

    const ColladaNode* skinNode = SkinNode();
    ASSERT_NE(skinNode, nullptr);
    EXPECT_EQ(skinNode->name, QStringLiteral("bodyShape_skin"));
    EXPECT_NE(skinNode->type, QStringLiteral("JOINT"));
    EXPECT_EQ(skinNode->controllerUrl, QStringLiteral("#") + m_Doc.controllerId);
    ASSERT_EQ(skinNode->skeletons.size(), 1);
    EXPECT_EQ(skinNode->skeletons[0], QStringLiteral("#") + m_Skin.joints[0]);
    EXPECT_EQ(m_Doc.nodes[0].name, m_Skin.joints[0]);
    EXPECT_EQ(m_Doc.nodes[0].parent, -1) << "the root joint is a top node";
    EXPECT_EQ(skinNode->materialSymbol, m_Doc.polygonMaterial);
    EXPECT_TRUE(m_Doc.materialIds.contains(skinNode->materialTarget.mid(1)));

    // Each inverse bind matrix undoes its joint's rest placement.
    const std::vector<double>& bindPoses = m_Doc.SourceFloats(m_Doc.bindPoseSource);
    EXPECT_EQ(m_Doc.SourceAccessor(m_Doc.bindPoseSource).stride, 16);
    ASSERT_EQ(bindPoses.size(), size_t(16 * m_Skin.joints.size()));
    for (qsizetype j = 0; j < m_Skin.joints.size(); ++j) {
        const double* m = bindPoses.data() + 16 * j;
        const Point3& world = m_Skin.jointWorld[size_t(j)];
        EXPECT_NEAR(m[3], -world.x, kPositionTolerance) << m_Skin.joints[j].toStdString();
        EXPECT_NEAR(m[7], -world.y, kPositionTolerance);
        EXPECT_NEAR(m[11], -world.z, kPositionTolerance);
        EXPECT_EQ(m[0] + m[5] + m[10] + m[15], 4.0);
    }
}

TEST_P(AvatarDataTest, DaeWeightsAreNormalisedPerVertex)
{
    EXPECT_EQ(m_Doc.weightedVertexCount, kVertexCount);
    ASSERT_EQ(m_Doc.influenceCounts.size(), size_t(kVertexCount));
    const std::vector<double>& weights = m_Doc.SourceFloats(m_Doc.weightSource);
    ASSERT_FALSE(weights.empty());
    size_t at = 0;
    int worst = -1;
    double worstError = 0;
    for (int v = 0; v < kVertexCount; ++v) {
        const int count = m_Doc.influenceCounts[size_t(v)];
        ASSERT_GE(count, 1) << "vertex " << v;
        ASSERT_LE(at + 2 * size_t(count), m_Doc.influences.size());
        double sum = 0;
        for (int k = 0; k < count; ++k, at += 2) {
            const int joint = m_Doc.influences[at];
            const int weight = m_Doc.influences[at + 1];
            ASSERT_GE(joint, 0);
            ASSERT_LT(joint, m_Skin.joints.size());
            ASSERT_GE(weight, 0);
            ASSERT_LT(size_t(weight), weights.size());
            EXPECT_GT(weights[size_t(weight)], 0.0);
            sum += weights[size_t(weight)];
        }
        if (std::fabs(sum - 1) > worstError) {
            worstError = std::fabs(sum - 1);
            worst = v;
        }
    }
    EXPECT_EQ(at, m_Doc.influences.size()) << "no pairs after the last vertex";
    EXPECT_LE(worstError, kWeightTolerance) << "vertex " << worst;
}

TEST_P(AvatarDataTest, AvsHoldsDefinitionsPresetsAndSegmentsOfTheDaeSkin)
{
    const SizeFile size = ReadSizeFile(AvatarFile(GetParam().name, ".avs"));
    ASSERT_TRUE(size.complete) << "every field present, nothing after the last segment";
    EXPECT_EQ(size.version, 0);
    EXPECT_EQ(size.mainSkin, m_Doc.controllerId);

    ASSERT_EQ(size.lengths.size(), size_t(kLengthCount));
    ASSERT_EQ(size.girths.size(), size_t(kGirthCount));
    for (int i = 0; i < kLengthCount; ++i) {
        EXPECT_EQ(size.lengths[size_t(i)].name, QLatin1String(kLengthNames[i]));
        EXPECT_FALSE(size.lengths[size_t(i)].joints.empty()) << kLengthNames[i];
        for (int32_t joint : size.lengths[size_t(i)].joints) {
            EXPECT_GE(joint, 0);
            EXPECT_LT(joint, m_Skin.joints.size());
        }
    }
    for (int i = 0; i < kGirthCount; ++i)
        EXPECT_EQ(size.girths[size_t(i)].name, QLatin1String(kGirthNames[i]));

    // The grid: at least 3 x 3, rows growing in height, columns in waist and
    // shoulder width; every preset a whole body of this skin.
    ASSERT_GE(size.grid.size(), 3u);
    const size_t columns = size.grid[0].size();
    ASSERT_GE(columns, 3u);
    std::vector<const Body*> bodies {&size.current};
    for (const std::vector<Body>& row : size.grid) {
        ASSERT_EQ(row.size(), columns);
        for (const Body& body : row)
            bodies.push_back(&body);
    }
    for (const Body* body : bodies) {
        SCOPED_TRACE(body->name.toStdString());
        EXPECT_EQ(body->landmarkNames, m_Skin.joints) << "a landmark per joint, in skin order";
        EXPECT_TRUE(body->landmarksUnrotated);
        ASSERT_EQ(body->points.size(), size_t(kVertexCount));
        ASSERT_EQ(body->lengths.size(), size_t(kLengthCount));
        ASSERT_EQ(body->girths.size(), size_t(kGirthCount));
        EXPECT_NEAR(body->Height(), body->Top(), 0.01) << "the height reaches the top of the skin";
        for (int i = 0; i < kLengthCount; ++i) {
            EXPECT_GE(body->lengths[size_t(i)], size.lengths[size_t(i)].min) << kLengthNames[i];
            EXPECT_LE(body->lengths[size_t(i)], size.lengths[size_t(i)].max) << kLengthNames[i];
        }
        for (int i = 0; i < kGirthCount; ++i) {
            EXPECT_GE(body->girths[size_t(i)], size.girths[size_t(i)].min) << kGirthNames[i];
            EXPECT_LE(body->girths[size_t(i)], size.girths[size_t(i)].max) << kGirthNames[i];
        }
    }
    for (size_t c = 0; c < columns; ++c) {
        for (size_t r = 1; r < size.grid.size(); ++r) {
            EXPECT_GT(size.grid[r][c].Height(), size.grid[r - 1][c].Height());
            EXPECT_GT(size.grid[r][c].lengths[kToNeck], size.grid[r - 1][c].lengths[kToNeck]);
        }
    }
    for (const std::vector<Body>& row : size.grid) {
        for (size_t c = 1; c < columns; ++c) {
            EXPECT_GT(row[c].girths[kWaist], row[c - 1].girths[kWaist]);
            EXPECT_GT(row[c].lengths[kShoulderWidth], row[c - 1].lengths[kShoulderWidth]);
        }
    }

    // The current body is the skin as the ".dae" holds it.
    EXPECT_FLOAT_EQ(size.targetHeight, float(size.current.Height()));
    EXPECT_FLOAT_EQ(size.targetWaist, size.current.girths[kWaist]);
    double pointError = 0;
    for (size_t v = 0; v < size.current.points.size(); ++v)
        pointError = std::max(pointError, Distance(size.current.points[v], m_Skin.positions[v]));
    EXPECT_LE(pointError, kPositionTolerance);
    for (size_t j = 0; j < size.current.landmarks.size(); ++j)
        EXPECT_LE(Distance(size.current.landmarks[j], m_Skin.jointWorld[j]), kPositionTolerance);

    // Segments carry the skin's weights: each vertex's shares add up to 1.
    std::vector<double> sums(kVertexCount, 0.0);
    for (const Segment& s : size.segments) {
        SCOPED_TRACE(s.name.toStdString());
        ASSERT_GE(s.joint0, 0);
        ASSERT_LT(s.joint0, m_Skin.joints.size());
        EXPECT_EQ(s.name, m_Skin.joints[s.joint0]);
        EXPECT_LT(s.joint1, m_Skin.joints.size());
        EXPECT_GE(s.fatness, 0);
        EXPECT_LT(s.fatness, kGirthCount);
        ASSERT_EQ(s.vertices.size(), s.weights.size());
        EXPECT_TRUE(std::is_sorted(s.vertices.begin(), s.vertices.end()));
        for (size_t k = 0; k < s.vertices.size(); ++k) {
            ASSERT_GE(s.vertices[k], 0);
            ASSERT_LT(s.vertices[k], kVertexCount);
            sums[size_t(s.vertices[k])] += s.weights[k];
        }
    }
    const auto worst = std::max_element(
        sums.begin(), sums.end(), [](double a, double b) { return std::fabs(a - 1) < std::fabs(b - 1); });
    EXPECT_NEAR(*worst, 1.0, 1e-4) << "vertex " << (worst - sums.begin());
}

TEST_P(AvatarDataTest, PosListsTheLoadedNodesInPreOrderAtRest)
{
    QFile file(AvatarFile(GetParam().name, ".pos"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList records = text.split(QStringLiteral("|^^|"));
    const int nodeCount = int(m_Doc.nodes.size()) + 2; // the avatar root and the model root besides
    const QString head = QStringLiteral("Version: 1.4|^^|JointCount: %1|^^|PelvisCount: 1|^^|BasePose:|^^|")
                             .arg(nodeCount);
    ASSERT_TRUE(text.startsWith(head)) << text.left(80).toStdString();

    QStringList expected {QStringLiteral("Avatar"), QLatin1String(GetParam().name)};
    for (const ColladaNode& node : m_Doc.nodes)
        expected << node.name;
    const int base = 4;
    const int current = base + 2 * nodeCount + 1;
    ASSERT_EQ(records.value(current - 1), QStringLiteral("CurrentPose:"));
    for (int pose : {base, current}) {
        for (int i = 0; i < nodeCount; ++i) {
            const QStringList node = records.value(pose + 2 * i).split(QLatin1Char(' '));
            ASSERT_GE(node.size(), 3);
            EXPECT_EQ(node.mid(2).join(QLatin1Char(' ')), expected[i]);
            const QStringList matrix = records.value(pose + 2 * i + 1).split(QLatin1Char(' '));
            ASSERT_EQ(matrix.size(), 16);
            if (i >= 2 && i - 2 < int(m_Doc.nodes.size()) && m_Doc.nodes[size_t(i - 2)].matrix.size() == 16) {
                const std::vector<double>& local = m_Doc.nodes[size_t(i - 2)].matrix;
                for (int k = 0; k < 16; ++k)
                    EXPECT_NEAR(matrix[k].toDouble(), local[size_t(k)], 1e-6) << expected[i].toStdString();
            }
        }
    }
    const int tail = current + 2 * nodeCount;
    EXPECT_EQ(records.value(tail), QStringLiteral("RootId:"));
    EXPECT_EQ(records.value(tail + 1), QStringLiteral("2"));
    EXPECT_EQ(records.value(tail + 2), QStringLiteral("PelvisId:"));
    EXPECT_EQ(records.value(tail + 3), QStringLiteral("3")) << "the root joint follows the two roots";
    EXPECT_EQ(records.value(tail + 4), QString()) << "nothing after the last record";
    EXPECT_EQ(records.size(), tail + 5);
}

INSTANTIATE_TEST_SUITE_P(Avatars, AvatarDataTest, ::testing::ValuesIn(AvatarCases()),
    [](const ::testing::TestParamInfo<AvatarCase>& info) { return std::string(info.param.name); });

} // namespace
