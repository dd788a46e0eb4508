// The program's own avatars under Data/Model/Avatar/Body: their names and
// file paths, and a structural reading of their COLLADA documents (what the
// data tests check against; the program's own COLLADA loader is not used).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <array>
#include <map>
#include <ostream>
#include <vector>

namespace TandrelTest {

struct AvatarCase {
    const char* name;
    float minHeight; // mm
    float maxHeight;
};

// Heights of the base bodies: adult women, men and a child.
inline const std::array<AvatarCase, 5>& AvatarCases()
{
    static const std::array<AvatarCase, 5> cases {{
        {"woman_west", 1650, 1700},
        {"woman_east", 1580, 1660},
        {"man_west", 1750, 1830},
        {"man_east", 1690, 1770},
        {"kid", 1100, 1300},
    }};
    return cases;
}

// Test names and messages show the avatar's name.
inline void PrintTo(const AvatarCase& avatar, std::ostream* out)
{
    *out << avatar.name;
}

inline QString AvatarFile(const char* avatar, const char* suffix)
{
    return QDir::cleanPath(QStringLiteral(TANDREL_TEST_DATA_DIR "/../../Data/Model/Avatar/Body/%1/%1%2")
                               .arg(QLatin1String(avatar), QLatin1String(suffix)));
}

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

// A JOINT or plain node of the visual scene.
struct ColladaNode {
    QString id;
    QString name;
    QString sid;
    QString type;
    int parent = -1; // index into the node list
    std::vector<double> matrix; // row-major, as written
    Point3 world; // the translation of the product of the matrices from the root
    QString controllerUrl; // of an instance_controller
    QStringList skeletons;
    QString materialSymbol;
    QString materialTarget;
};

// What the avatar tests read from a document.
struct ColladaDocument {
    bool parsed = false;
    QString error;
    double unitMeter = 0;
    QString upAxis;
    std::map<QString, std::vector<double>> floatArrays; // by id
    std::map<QString, QStringList> nameArrays;
    struct Accessor {
        int count = 0;
        int stride = 0;
        QString array; // the id of the array it reads
    };
    std::map<QString, Accessor> accessors; // by source id
    QString positionSource;
    int polygonCount = 0;
    QString polygonMaterial;
    std::vector<int> polygonSizes;
    std::vector<int> corners;
    QString controllerId;
    QString skinSource;
    QString jointSource;
    QString bindPoseSource;
    QString weightSource;
    int weightedVertexCount = 0;
    std::vector<int> influenceCounts;
    std::vector<int> influences; // joint, weight index pairs
    std::vector<ColladaNode> nodes;
    QStringList materialIds;

    // The accessor of the source a "#id" URL names; empty when there is none.
    Accessor SourceAccessor(const QString& url) const
    {
        const auto found = accessors.find(url.mid(1));
        return found == accessors.end() ? Accessor {} : found->second;
    }
    const std::vector<double>& SourceFloats(const QString& url) const
    {
        static const std::vector<double> none;
        const auto found = floatArrays.find(SourceAccessor(url).array);
        return found == floatArrays.end() ? none : found->second;
    }
    QStringList SourceNames(const QString& url) const
    {
        const auto found = nameArrays.find(SourceAccessor(url).array);
        return found == nameArrays.end() ? QStringList() : found->second;
    }
};

namespace AvatarFilesDetail {

inline std::vector<double> Numbers(const QString& text)
{
    std::vector<double> values;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values.push_back(token.toDouble());
    return values;
}

inline std::vector<int> Integers(const QString& text)
{
    std::vector<int> values;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values.push_back(token.toInt());
    return values;
}

inline QString Simplified(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
}

} // namespace AvatarFilesDetail

inline ColladaDocument ReadCollada(const QString& path)
{
    using namespace AvatarFilesDetail;
    ColladaDocument doc;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.error = QStringLiteral("cannot open ") + path;
        return doc;
    }
    QXmlStreamReader xml(&file);
    std::vector<int> nodeStack;
    QString currentSource;
    bool inVertexWeights = false;
    bool inPolylist = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml.name();
            if (name == u"node")
                nodeStack.pop_back();
            else if (name == u"vertex_weights")
                inVertexWeights = false;
            else if (name == u"polylist")
                inPolylist = false;
            else if (name == u"source")
                currentSource.clear();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == u"unit") {
            doc.unitMeter = attributes.value(QLatin1String("meter")).toDouble();
        } else if (name == u"up_axis") {
            doc.upAxis = Simplified(xml);
        } else if (name == u"material") {
            doc.materialIds << attributes.value(QLatin1String("id")).toString();
        } else if (name == u"source") {
            currentSource = attributes.value(QLatin1String("id")).toString();
        } else if (name == u"float_array") {
            const QString id = attributes.value(QLatin1String("id")).toString();
            doc.floatArrays[id] = Numbers(Simplified(xml));
        } else if (name == u"Name_array") {
            const QString id = attributes.value(QLatin1String("id")).toString();
            doc.nameArrays[id] = Simplified(xml).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        } else if (name == u"accessor") {
            doc.accessors[currentSource] = {attributes.value(QLatin1String("count")).toInt(), attributes.value(QLatin1String("stride")).toInt(),
                attributes.value(QLatin1String("source")).toString().mid(1)};
        } else if (name == u"polylist") {
            inPolylist = true;
            doc.polygonCount = attributes.value(QLatin1String("count")).toInt();
            doc.polygonMaterial = attributes.value(QLatin1String("material")).toString();
        } else if (name == u"vcount") {
            (inVertexWeights ? doc.influenceCounts : doc.polygonSizes) = Integers(Simplified(xml));
        } else if (name == u"p" && inPolylist) {
            doc.corners = Integers(Simplified(xml));
        } else if (name == u"controller") {
            doc.controllerId = attributes.value(QLatin1String("id")).toString();
        } else if (name == u"skin") {
            doc.skinSource = attributes.value(QLatin1String("source")).toString();
        } else if (name == u"input") {
            const QStringView semantic = attributes.value(QLatin1String("semantic"));
            const QString source = attributes.value(QLatin1String("source")).toString();
            if (semantic == u"POSITION")
                doc.positionSource = source;
            else if (semantic == u"JOINT")
                doc.jointSource = source;
            else if (semantic == u"INV_BIND_MATRIX")
                doc.bindPoseSource = source;
            else if (semantic == u"WEIGHT")
                doc.weightSource = source;
        } else if (name == u"vertex_weights") {
            inVertexWeights = true;
            doc.weightedVertexCount = attributes.value(QLatin1String("count")).toInt();
        } else if (name == u"v") {
            doc.influences = Integers(Simplified(xml));
        } else if (name == u"node") {
            ColladaNode node;
            node.id = attributes.value(QLatin1String("id")).toString();
            node.name = attributes.value(QLatin1String("name")).toString();
            node.sid = attributes.value(QLatin1String("sid")).toString();
            node.type = attributes.value(QLatin1String("type")).toString();
            node.parent = nodeStack.empty() ? -1 : nodeStack.back();
            nodeStack.push_back(static_cast<int>(doc.nodes.size()));
            doc.nodes.push_back(node);
        } else if (name == u"matrix" && !nodeStack.empty()) {
            doc.nodes[static_cast<size_t>(nodeStack.back())].matrix = Numbers(Simplified(xml));
        } else if (name == u"instance_controller" && !nodeStack.empty()) {
            doc.nodes[static_cast<size_t>(nodeStack.back())].controllerUrl = attributes.value(QLatin1String("url")).toString();
        } else if (name == u"skeleton" && !nodeStack.empty()) {
            doc.nodes[static_cast<size_t>(nodeStack.back())].skeletons << Simplified(xml);
        } else if (name == u"instance_material" && !nodeStack.empty()) {
            ColladaNode& node = doc.nodes[static_cast<size_t>(nodeStack.back())];
            node.materialSymbol = attributes.value(QLatin1String("symbol")).toString();
            node.materialTarget = attributes.value(QLatin1String("target")).toString();
        }
    }
    if (xml.hasError()) {
        doc.error = xml.errorString();
        return doc;
    }
    // World translations: the joints rest unrotated, so the translations of
    // the matrices add up; the tests check that the rotations are identity.
    for (ColladaNode& node : doc.nodes) {
        Point3 local;
        if (node.matrix.size() == 16)
            local = {node.matrix[3], node.matrix[7], node.matrix[11]};
        const Point3 parent = node.parent >= 0 ? doc.nodes[static_cast<size_t>(node.parent)].world : Point3 {};
        node.world = {parent.x + local.x, parent.y + local.y, parent.z + local.z};
    }
    doc.parsed = true;
    return doc;
}

} // namespace TandrelTest
