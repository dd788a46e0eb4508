// The avatar size file (".avs") and the avatar element of the XML garment
// file.
#include "Avatar/Avatar.h"

#include "Avatar/MeasurementVector.h"
#include "Avatar/SkinController.h"
#include "Common/AtomicSave.h"
#include "Common/BinaryIO.h"
#include "Common/ErrorReport.h"
#include "Common/StringIO.h"
#include "Common/Units.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>

namespace Tandrel {

namespace {

constexpr int32_t kSizeFileVersion = 0;
// The fewest bytes a stored body takes: its name's count and four list
// counts.
constexpr int64_t kMinBodyBytes = 5 * 4;

QString Translated(const char* text)
{
    return QCoreApplication::translate("Avatar", text);
}

// Everything a size file holds, read before any of it reaches the avatar.
struct SizeFileContent {
    QString mainSkin;
    float targetHeight = 0.0f;
    float targetWaist = 0.0f;
    Body body;
    std::vector<LengthMeasurement> lengths;
    std::vector<GirthMeasurement> girths;
    std::vector<std::vector<Body>> presets;
    std::vector<BodySegment> segments;
};

template <typename Record> bool ReadRecords(FILE* file, int64_t minBytes, std::vector<Record>& records)
{
    int32_t count = 0;
    if (!ReadInt32(file, count) || !HasBytesFor(file, count, minBytes))
        return false;
    records.resize(static_cast<size_t>(count));
    for (Record& record : records) {
        if (!record.Read(file))
            return false;
    }
    return true;
}

bool ReadContent(FILE* file, SizeFileContent& content)
{
    if (!ReadString(file, content.mainSkin) || !ReadFloat(file, content.targetHeight)
        || !ReadFloat(file, content.targetWaist) || !content.body.Read(file))
        return false;
    // A length definition takes a name, a list count, a byte and two floats.
    if (!ReadRecords(file, 4 + 4 + 1 + 8, content.lengths) || !ReadRecords(file, 4 + 8, content.girths))
        return false;
    int32_t rows = 0;
    int32_t columns = 0;
    if (!ReadInt32(file, rows) || !ReadInt32(file, columns) || rows < 0 || columns < 0
        || !HasBytesFor(file, static_cast<int64_t>(rows) * columns, kMinBodyBytes))
        return false;
    // A grid without a row or without a column holds no body: it is read as
    // no grid, whatever the other count says.
    if (rows == 0 || columns == 0)
        rows = columns = 0;
    content.presets.assign(static_cast<size_t>(rows), std::vector<Body>(static_cast<size_t>(columns)));
    for (std::vector<Body>& row : content.presets) {
        for (Body& body : row) {
            if (!body.Read(file))
                return false;
        }
    }
    // A segment takes a name, two list counts and three indices.
    return ReadRecords(file, 4 + 8 + 12, content.segments);
}

// A body fits the skin it sizes: a value per definition (or none yet, as
// a fresh current body has) and, once a body model was loaded into it, a
// landmark per joint and a point per vertex. A cell of a grid being
// authored has values but no model yet; the sizing does not size from it.
bool FitsSkin(const Body& body, size_t joints, size_t vertices)
{
    const bool values = (body.m_Lengths.size() == Body::LengthCount && body.m_Girths.size() == Body::GirthCount)
        || (body.m_Lengths.empty() && body.m_Girths.empty());
    const bool model = (body.m_Landmarks.size() == joints && body.m_Points.size() == vertices)
        || (body.m_Landmarks.empty() && body.m_Points.empty());
    return values && model;
}

bool IsConsistent(const SizeFileContent& content, const SkinController* skin)
{
    if (content.lengths.size() != Body::LengthCount || content.girths.size() != Body::GirthCount)
        return false;
    // Without the named skin the file's first body with a model sets the
    // counts.
    std::vector<const Body*> bodies = {&content.body};
    for (const std::vector<Body>& row : content.presets) {
        for (const Body& body : row)
            bodies.push_back(&body);
    }
    size_t joints = skin ? skin->GetJointCount() : 0;
    size_t vertices = skin ? skin->GetVertexCount() : 0;
    if (!skin) {
        const auto modelled = std::find_if(
            bodies.begin(), bodies.end(), [](const Body* body) { return !body->m_Landmarks.empty(); });
        if (modelled != bodies.end()) {
            joints = (*modelled)->m_Landmarks.size();
            vertices = (*modelled)->m_Points.size();
        }
    }
    if (!std::all_of(
            bodies.begin(), bodies.end(), [&](const Body* body) { return FitsSkin(*body, joints, vertices); }))
        return false;
    for (const LengthMeasurement& length : content.lengths) {
        for (int32_t joint : length.m_JointIndices) {
            if (joint < 0 || static_cast<size_t>(joint) >= joints)
                return false;
        }
    }
    for (const BodySegment& segment : content.segments) {
        if (segment.m_Weights.size() != segment.m_VertexIndices.size() || segment.m_JointIndex0 < -1
            || segment.m_JointIndex0 >= static_cast<int32_t>(joints) || segment.m_JointIndex1 < -1
            || segment.m_JointIndex1 >= static_cast<int32_t>(joints) || segment.m_FatnessIndex < 0
            || segment.m_FatnessIndex >= Body::GirthCount)
            return false;
        // A segment sized by two joints needs its frame joint.
        if (segment.m_JointIndex1 >= 0 && segment.m_JointIndex0 < 0)
            return false;
        for (int32_t vertex : segment.m_VertexIndices) {
            if (vertex < 0 || static_cast<size_t>(vertex) >= vertices)
                return false;
        }
    }
    return true;
}

// The file read whole and checked against the skin it names among the
// skins of the model that is to take it (the last one of that name); the
// reason it is refused (untranslated) or null.
const char* ReadSizeFile(const QString& path, Transformer3D* model, SizeFileContent& content, SkinController*& mainSkin)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return "Failed to load the Avatar Size file. Invalid file path.";
    int32_t version = 0;
    if (!ReadInt32(file, version)) {
        std::fclose(file);
        return "Failed to load the Avatar Size file because this file is damaged.";
    }
    if (version != kSizeFileVersion) {
        std::fclose(file);
        return "Failed to load the Avatar Size file because this file was created by higher version.";
    }
    const bool read = ReadContent(file, content);
    std::fclose(file);
    mainSkin = nullptr;
    if (read && model) {
        std::vector<SkinController*> skins;
        model->CollectSkinControllers(skins);
        for (SkinController* skin : skins) {
            if (skin->GetName() == content.mainSkin)
                mainSkin = skin;
        }
    }
    if (!read || !IsConsistent(content, mainSkin))
        return "Failed to load the Avatar Size file because this file is damaged.";
    return nullptr;
}

} // namespace

bool Avatar::SaveAvatarSizeFile(const QString& path)
{
    // Checked before the file is touched, so a refused save leaves it.
    if (m_SizePresets.empty() || m_SizePresets.front().empty()) {
        ShowMessage(Translated("Failed to save the Avatar Size file. No Body Space Data."));
        return false;
    }
    if (!m_MainSkinController) {
        ShowMessage(Translated("Failed to save the Avatar Size file. Main Skin Controller are not specified."));
        return false;
    }
    const size_t columns = m_SizePresets.front().size();
    // A size morph on its way has not brought the body to the height and
    // waist it was given: the file holds the body's own, as its shape has
    // them.
    const float height = m_MorphActive ? m_Body.GetHeight() : m_TargetHeight;
    const float waist = m_MorphActive ? m_Body.GetWaistWidth() : m_TargetWaist;
    const bool saved = SaveAtomically(path, false, [&](FILE* file) {
        bool ok = WriteInt32(file, kSizeFileVersion);
        WriteString(file, m_MainSkinController->GetName());
        ok = ok && WriteFloat(file, height) && WriteFloat(file, waist) && m_Body.Write(file);
        ok = ok && WriteInt32(file, static_cast<int32_t>(m_LengthMeasurements.size()));
        for (const LengthMeasurement& length : m_LengthMeasurements)
            ok = ok && length.Write(file);
        ok = ok && WriteInt32(file, static_cast<int32_t>(m_GirthMeasurements.size()));
        for (const GirthMeasurement& girth : m_GirthMeasurements)
            ok = ok && girth.Write(file);
        ok = ok && WriteInt32(file, static_cast<int32_t>(m_SizePresets.size()))
            && WriteInt32(file, static_cast<int32_t>(columns));
        // The grid is rectangular; a shorter row would be written short of
        // bodies, so it is filled with default ones.
        const Body filler;
        for (const std::vector<Body>& row : m_SizePresets) {
            for (size_t c = 0; c < columns; ++c)
                ok = ok && (c < row.size() ? row[c] : filler).Write(file);
        }
        ok = ok && WriteInt32(file, static_cast<int32_t>(m_BodySegments.size()));
        for (const BodySegment& segment : m_BodySegments)
            ok = ok && segment.Write(file);
        return ok && !std::ferror(file);
    });
    if (saved)
        g_Library.GetFileRecord(SceneFileAvatarSize).SetFile(path);
    return saved;
}

bool Avatar::LoadAvatarSizeFile(const QString& path, bool applySize)
{
    // The last skin of the most recently loaded model with the stored name.
    Transformer3D* model = nullptr;
    if (m_SkinRoot && !m_SkinRoot->GetChildren().IsEmpty())
        model = dynamic_cast<Transformer3D*>(m_SkinRoot->GetChildren()[m_SkinRoot->GetChildren().Size() - 1]);
    SizeFileContent content;
    SkinController* mainSkin = nullptr;
    if (const char* failure = ReadSizeFile(path, model, content, mainSkin)) {
        ShowMessage(Translated(failure));
        return false;
    }

    m_MainSkinController = mainSkin;
    m_TargetHeight = content.targetHeight;
    m_TargetWaist = content.targetWaist;
    m_Body = std::move(content.body);
    m_LengthMeasurements = std::move(content.lengths);
    m_GirthMeasurements = std::move(content.girths);
    m_SizePresets = std::move(content.presets);
    m_BodySegments = std::move(content.segments);
    if (applySize)
        UpdateSize();
    g_Library.GetFileRecord(SceneFileAvatarSize).SetFile(path);
    return true;
}

QString Avatar::CheckAvatarSizeFile(const QString& path, Transformer3D* model)
{
    SizeFileContent content;
    SkinController* mainSkin = nullptr;
    const char* failure = ReadSizeFile(path, model, content, mainSkin);
    return failure != nullptr ? Translated(failure) : QString();
}

void Avatar::ResizePresetGrid(unsigned rows, unsigned columns)
{
    if (!m_SkinRoot)
        return;
    m_SizePresets.resize(rows);
    for (std::vector<Body>& row : m_SizePresets) {
        row.resize(columns);
        for (Body& body : row) {
            body.m_Lengths.resize(m_LengthMeasurements.size(), 0.0f);
            body.m_Girths.resize(m_GirthMeasurements.size(), 0.0f);
        }
    }
}

void Avatar::WritePacxAvatarElement(QXmlStreamWriter& writer, const QString& avatarName) const
{
    writer.writeStartElement(QStringLiteral("Avatar"));
    writer.writeAttribute(QStringLiteral("AvatarName"), avatarName);
    writer.writeAttribute(QStringLiteral("Path"), QString());
    for (int i = 0; i < MeasurementCount; ++i) {
        const float centimetres = ConvertLength(MeasurementAt(m_Body, i), UnitMillimetre, UnitCentimetre);
        writer.writeAttribute(QLatin1String(MeasurementKey(i)), QString::number(centimetres, 'g', 6));
    }
    writer.writeEndElement();
}

} // namespace Tandrel
