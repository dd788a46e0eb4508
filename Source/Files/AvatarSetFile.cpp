#include "Files/AvatarSetFile.h"

#include "Common/CNumericLocaleScope.h"
#include "Common/ErrorReport.h"
#include "Common/Paths.h"
#include "Common/StringIO.h"
#include "Common/ZipArchive.h"
#include "Files/PackedCopies.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace Tandrel {

namespace {

const QString kNone = QStringLiteral("NULL");
// The texture kinds whose images travel with the model.
const int kPackedTextureKinds[]
    = {TextureKindPattern, TextureKindDiffuse, TextureKindAmbient, TextureKindSpecular, TextureKindTransparent};

QString Translated(const char* text)
{
    return QCoreApplication::translate("AvatarSetFile", text);
}

// The descriptor text read the way the records' scanf forms read it.
class RecordCursor {
public:
    explicit RecordCursor(const QByteArray& text)
        : m_Text(text)
    {
    }

    // A blank of the literal matches any run of white space, also none.
    bool Literal(const char* literal)
    {
        qsizetype at = m_At;
        for (const char* c = literal; *c; ++c) {
            if (*c == ' ') {
                at = SkipSpace(at);
                continue;
            }
            if (at >= m_Text.size() || m_Text[at] != *c)
                return false;
            ++at;
        }
        m_At = at;
        return true;
    }
    bool Int(int& value)
    {
        const char* begin = m_Text.constData() + m_At;
        char* end = nullptr;
        errno = 0;
        const long read = std::strtol(begin, &end, 10);
        if (end == begin || errno == ERANGE || read < INT_MIN || read > INT_MAX)
            return false;
        value = static_cast<int>(read);
        m_At += end - begin;
        return true;
    }
    // Only finite values count as read.
    bool Float(float& value)
    {
        const char* begin = m_Text.constData() + m_At;
        char* end = nullptr;
        const float read = std::strtof(begin, &end);
        if (end == begin || !std::isfinite(read))
            return false;
        value = read;
        m_At += end - begin;
        return true;
    }
    bool Flag(bool& value)
    {
        int read = 0;
        if (!Int(read))
            return false;
        value = read != 0;
        return true;
    }
    // At least one character up to the first '|', '^' or the end; tooLong
    // when there are more than the limit.
    bool Name(QString& name, bool& tooLong)
    {
        const qsizetype begin = m_At;
        qsizetype at = begin;
        while (at < m_Text.size() && m_Text[at] != '|' && m_Text[at] != '^' && m_Text[at] != '\0')
            ++at;
        if (at == begin)
            return false;
        if (at - begin > AvatarSet::kNameLimit) {
            tooLong = true;
            return false;
        }
        name = DecodeStoredText(m_Text.constData() + begin, at - begin);
        m_At = at;
        return true;
    }

private:
    qsizetype SkipSpace(qsizetype at) const
    {
        while (at < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[at])))
            ++at;
        return at;
    }

    const QByteArray& m_Text;
    qsizetype m_At = 0;
};

bool ReadModelParameters(RecordCursor& cursor, ModelParameters& p)
{
    const auto axis = [&cursor](int& value) { return cursor.Int(value) && value >= 0 && value <= 2; };
    return cursor.Literal("ModelParameter: ") && cursor.Float(p.scale) && cursor.Flag(p.autoScale) && axis(p.fromX)
        && axis(p.fromY) && axis(p.fromZ) && cursor.Flag(p.invertX) && cursor.Flag(p.invertY) && cursor.Flag(p.invertZ);
}

bool IsSet(const TDFileInfo& record)
{
    return record.FilePath() != kNone;
}

// The path with its last four characters (".dae" of a shoe, ".obj" of a
// model) replaced by the suffix.
QString WithSuffix(const QString& path, const char* oldSuffix, const char* newSuffix)
{
    if (path.endsWith(QLatin1String(oldSuffix), Qt::CaseInsensitive))
        return path.left(path.size() - 4) + QLatin1String(newSuffix);
    return ReplaceSuffix(path, QLatin1String(newSuffix + 1));
}

// The image files of the packed texture kinds in the avatar's render
// shapes, accessories included, each once, in the shapes' id order.
QStringList AvatarTextureFiles()
{
    std::map<int, MatShape*> shapes;
    g_Library.GetAvatar().VisitSkinRoot(shapes);
    QStringList files;
    for (const auto& [id, shape] : shapes) {
        for (MatMesh* mesh : shape->Meshes()) {
            const Material* material = mesh->GetMaterial();
            for (int kind : kPackedTextureKinds) {
                const Texture* texture = material ? material->FindTexture(kind) : nullptr;
                const QString image = texture ? texture->GetImagePath() : QString();
                if (!image.isEmpty() && !files.contains(image))
                    files.append(image);
            }
        }
    }
    return files;
}

// The files of a set in the order they are packed, the names they are
// stored under (ArchiveMemberNames) and the copies packed in place of the
// documents that name pictures stored under other names.
class SetMembers {
public:
    explicit SetMembers(const QString& descriptor) { Add(descriptor, true); }

    // A file the set cannot do without (required: the save fails without
    // it) or one it is saved without, said, when it cannot be read.
    qsizetype Add(const QString& file, bool required)
    {
        m_Files.append(file);
        m_Wanted.append(QString());
        m_Companions.append(QString());
        if (required)
            m_Required.append(file);
        return m_Files.size() - 1;
    }
    // A file the descriptor names, which the set cannot do without. It asks
    // for a name the descriptor can carry ('|' and '^' end a name there and
    // become "_"); its companion is the file its reader finds by its name
    // with another suffix (its MTL file, its map), listed after it or not.
    qsizetype AddNamed(const QString& file, const QString& companion = QString())
    {
        const qsizetype at = Add(file, true);
        m_Wanted[at] = UnderscoredName(QFileInfo(file).fileName(), u"|^");
        m_Companions[at] = companion;
        return at;
    }
    void AddPicture(const QString& file) { m_Pictures.push_back(Add(file, false)); }

    // The names, in list order; known from here on.
    const QStringList& Names()
    {
        m_Names = ArchiveMemberNames(m_Files, m_Wanted, m_Companions);
        return m_Names;
    }
    // The OBJ model packed so that it names its MTL file by the member that
    // takes (its companion). Empty, or the copy that could not be written.
    QString NameMaterial(qsizetype at, const QString& material, const QString& copy)
    {
        return Replace(
            at, ObjNamingMaterial(m_Files[at], material, ArchiveCompanionName(m_Names[at], material), copy), copy);
    }
    // The COLLADA document packed so that it names each listed picture by
    // its member. Empty, or the copy that could not be made.
    QString NamePictures(qsizetype at, const QString& copy)
    {
        if (!m_Files[at].endsWith(QLatin1String(".dae"), Qt::CaseInsensitive))
            return QString();
        return Replace(at, ColladaNamingPictures(m_Files[at], PictureMember(), copy), copy);
    }
    // The same for the MTL file's maps.
    QString NameMaps(qsizetype at, const QString& copy)
    {
        return Replace(at, MtlNamingMaps(m_Files[at], PictureMember(), copy), copy);
    }

    const QStringList& Files() const { return m_Files; }
    const QStringList& Required() const { return m_Required; }

private:
    // The member of a listed picture, by its file; empty for another file.
    std::function<QString(const QString&)> PictureMember() const
    {
        return [this](const QString& picture) {
            const QString file = QFileInfo(picture).canonicalFilePath();
            for (const qsizetype listed : m_Pictures) {
                if (!file.isEmpty() && QFileInfo(m_Files[listed]).canonicalFilePath() == file)
                    return m_Names[listed];
            }
            return QString();
        };
    }
    QString Replace(qsizetype at, const QString& packed, const QString& copy)
    {
        if (packed.isEmpty())
            return copy;
        if (const qsizetype required = m_Required.indexOf(m_Files[at]); required >= 0)
            m_Required[required] = packed;
        m_Files[at] = packed;
        return QString();
    }

    QStringList m_Files;
    QStringList m_Wanted;
    QStringList m_Companions;
    QStringList m_Required;
    QStringList m_Names;
    std::vector<qsizetype> m_Pictures;
};

} // namespace

QByteArray WriteAvatarSet(const AvatarSet& set)
{
    const CNumericLocaleScope numbers;
    const ModelParameters& p = set.parameters;
    char parameters[256];
    std::snprintf(parameters, sizeof parameters, "ModelParameter: %f %d %d %d %d %d %d %d|^^|Property: %f %f %f|^^|",
        static_cast<double>(p.scale), p.autoScale ? 1 : 0, p.fromX, p.fromY, p.fromZ, p.invertX ? 1 : 0,
        p.invertY ? 1 : 0, p.invertZ ? 1 : 0, static_cast<double>(set.skinOffset),
        static_cast<double>(set.staticFriction), static_cast<double>(set.kineticFriction));
    const auto record
        = [](const char* key, const QString& value) { return QByteArray(key) + EncodeStoredText(value) + "|^^|"; };
    return QByteArray("Version: 1|^^|") + record("Model: ", set.model) + parameters + record("Size: ", set.size)
        + record("Pose: ", set.pose) + record("ArrangementBV: ", set.arrangementBV)
        + record("ArrangementPoint: ", set.arrangementPoint) + record("Accessory: 0 ", set.hair)
        + record("Accessory: 1 ", set.leftShoe) + record("Accessory: 2 ", set.rightShoe);
}

AvatarSetRead ReadAvatarSet(const QByteArray& text, AvatarSet& set)
{
    const CNumericLocaleScope numbers;
    RecordCursor cursor(text);
    bool tooLong = false;
    const auto name = [&cursor, &tooLong](const char* key, QString& value) {
        return cursor.Literal(key) && cursor.Name(value, tooLong) && cursor.Literal("|^^|");
    };
    int version = 0;
    const bool head
        = cursor.Literal("Version: ") && cursor.Int(version) && cursor.Literal("|^^|") && name("Model: ", set.model);
    if (tooLong)
        return AvatarSetRead::NameTooLong;
    ModelParameters parameters;
    if (!head || !ReadModelParameters(cursor, parameters)) {
        set.model = kNone;
        return AvatarSetRead::NoModelParameter;
    }
    set.parameters = parameters;
    // Every later record is read where the one before it stopped, as a
    // sequence of scanf reads does: one that is not there (a set without
    // its skin values) leaves its value unset and the rest is still read.
    (void)cursor.Literal("|^^|");
    float values[3] = {};
    set.hasProperties
        = cursor.Literal("Property: ") && cursor.Float(values[0]) && cursor.Float(values[1]) && cursor.Float(values[2]);
    if (set.hasProperties) {
        set.skinOffset = values[0];
        set.staticFriction = values[1];
        set.kineticFriction = values[2];
    }
    (void)cursor.Literal("|^^|");
    const std::pair<const char*, QString*> names[] = {{"Size: ", &set.size}, {"Pose: ", &set.pose},
        {"ArrangementBV: ", &set.arrangementBV}, {"ArrangementPoint: ", &set.arrangementPoint},
        {"Accessory: 0 ", &set.hair}, {"Accessory: 1 ", &set.leftShoe}, {"Accessory: 2 ", &set.rightShoe}};
    for (const auto& [key, value] : names) {
        // A name is taken even when its record's end is not found after it.
        (void)(cursor.Literal(key) && cursor.Name(*value, tooLong) && cursor.Literal("|^^|"));
        if (tooLong)
            return AvatarSetRead::NameTooLong;
    }
    return AvatarSetRead::Read;
}

const char* AvatarSetRefusal(AvatarSetRead read)
{
    switch (read) {
    case AvatarSetRead::NoModelParameter:
        return "Failed to read ModelParameter";
    case AvatarSetRead::NameTooLong:
        return "Failed to read the avatar set because a file name in it is too long.";
    case AvatarSetRead::Read:
        break;
    }
    return nullptr;
}

QString SaveAvatarSetFile(const QString& path, MemberSaveReport* member)
{
    QString base;
    QString archive;
    if (path.endsWith(QLatin1String(".zprj"), Qt::CaseInsensitive)) {
        base = path.left(path.size() - 5);
        archive = base + QStringLiteral("__.avt");
    } else if (path.endsWith(QLatin1String(".avt"), Qt::CaseInsensitive)) {
        base = path.left(path.size() - 4);
        archive = path;
    } else {
        return QString();
    }
    // The working files carry the names the archive stores, but live in a
    // folder of their own, so that no file beside the target is replaced.
    const QString failure = Translated("Failed to save AVT file");
    QTemporaryDir work(GetTempFolderPath() + QStringLiteral("avatar-set-XXXXXX"));
    if (!work.isValid()) {
        ReportSaveFailure(member, WriteFailureText(failure, work.path()), MessageBoxWarning);
        return QString();
    }
    const QString stem = QFileInfo(base).fileName();
    const QString descriptor = work.filePath(stem + QStringLiteral(".acs"));
    const auto companion = [&work, &stem](const char* suffix) { return work.filePath(stem + QLatin1String(suffix)); };

    Library& library = g_Library;
    Avatar& avatar = library.GetAvatar();
    AvatarSet set;
    // What the descriptor names, and the shoes' maps, which their loader
    // cannot do without: a set without one would not open as it was saved,
    // so the save fails naming it. The model's pictures and MTL file only
    // change its look and a user cannot drop them from the model: the set
    // is saved without one that cannot be read, and says so.
    SetMembers members(descriptor);
    const TDFileInfo& model = library.GetFileRecord(SceneFileAvatarModel);
    const bool objModel = model.FilePath().endsWith(QLatin1String(".obj"), Qt::CaseInsensitive);
    const QString material = WithSuffix(model.FilePath(), ".obj", ".mtl");
    qsizetype modelAt = -1;
    qsizetype materialAt = -1;
    if (IsSet(model)) {
        modelAt = members.AddNamed(model.FilePath(), objModel ? material : QString());
        for (const QString& picture : AvatarTextureFiles())
            members.AddPicture(picture);
        if (objModel && QFileInfo::exists(material))
            materialAt = members.Add(material, false);
    }
    const TDFileInfo& hair = library.GetFileRecord(SceneFileAccessory0);
    const qsizetype hairAt = IsSet(hair) ? members.AddNamed(hair.FilePath()) : -1;
    qsizetype shoeAt[2] = {-1, -1};
    for (int side = 0; side < 2; ++side) {
        const TDFileInfo& record = library.GetFileRecord(side == 0 ? SceneFileAccessory1 : SceneFileAccessory2);
        if (IsSet(record)) {
            const QString map = WithSuffix(record.FilePath(), ".dae", ".acc");
            shoeAt[side] = members.AddNamed(record.FilePath(), map);
            members.Add(map, true);
        }
    }

    // The writers record the files they wrote; the scene keeps its own.
    const SceneFile written[] = {SceneFileArrangement, SceneFilePan, SceneFileAvatarSize, SceneFilePose};
    std::map<SceneFile, TDFileInfo> kept;
    for (SceneFile file : written)
        kept[file] = library.GetFileRecord(file);
    // A companion whose writer failed: the set would not reopen as it is.
    QString unwritten;
    // By companion written, its place among the members.
    std::vector<std::pair<QString*, qsizetype>> companions;
    const auto add = [&](const QString& file, bool ok, QString& name) {
        if (!ok && unwritten.isEmpty())
            unwritten = file;
        if (ok && QFileInfo::exists(file))
            companions.emplace_back(&name, members.Add(file, true));
    };
    if (IsSet(kept[SceneFileArrangement]))
        add(companion("__.arr"), library.WriteArrangementFile(companion("__.arr")), set.arrangementPoint);
    if (IsSet(kept[SceneFilePan]))
        add(companion("__.pan"), library.WritePanFile(companion("__.pan")), set.arrangementBV);
    // The size writer says itself why a grid cannot be written; the set is
    // then saved without a size file, as before.
    if (IsSet(kept[SceneFileAvatarSize]) && avatar.SaveAvatarSizeFile(companion("__.avs")))
        add(companion("__.avs"), true, set.size);
    add(companion("__.pos"), avatar.SavePoseFile(companion("__.pos")), set.pose);
    for (SceneFile file : written)
        library.GetFileRecord(file) = kept[file];
    if (!unwritten.isEmpty()) {
        ReportSaveFailure(member, WriteFailureText(failure, unwritten), MessageBoxWarning);
        return QString();
    }

    // The descriptor names each file by the member it is stored under, and
    // the documents that name pictures stored under other names than their
    // own are packed as copies naming those.
    const QStringList names = members.Names();
    set.model = modelAt >= 0 ? names[modelAt] : kNone;
    set.hair = hairAt >= 0 ? names[hairAt] : kNone;
    set.leftShoe = shoeAt[0] >= 0 ? names[shoeAt[0]] : kNone;
    set.rightShoe = shoeAt[1] >= 0 ? names[shoeAt[1]] : kNone;
    for (const auto& [name, at] : companions)
        *name = names[at];
    QString uncopied;
    if (modelAt >= 0 && objModel)
        uncopied = members.NameMaterial(modelAt, material, work.filePath(QStringLiteral("model.obj")));
    if (materialAt >= 0 && uncopied.isEmpty())
        uncopied = members.NameMaps(materialAt, work.filePath(QStringLiteral("model.mtl")));
    for (const qsizetype at : {modelAt, hairAt, shoeAt[0], shoeAt[1]}) {
        if (at >= 0 && uncopied.isEmpty())
            uncopied = members.NamePictures(at, work.filePath(QStringLiteral("document-%1.dae").arg(at)));
    }
    if (!uncopied.isEmpty()) {
        ReportSaveFailure(member, WriteFailureText(failure, uncopied), MessageBoxWarning);
        return QString();
    }

    set.parameters = library.GetAvatarImport();
    set.hasProperties = true;
    set.skinOffset = avatar.GetSkinOffset();
    set.staticFriction = avatar.GetStaticFriction();
    set.kineticFriction = avatar.GetKineticFriction();
    QFile text(descriptor);
    const QByteArray bytes = WriteAvatarSet(set);
    if (!text.open(QIODevice::WriteOnly) || text.write(bytes) != bytes.size() || !text.flush()) {
        ReportSaveFailure(member, WriteFailureText(failure, descriptor), MessageBoxWarning);
        return QString();
    }
    text.close();

    QString missing;
    QStringList leftOut;
    if (!ZipFilesInPlace(archive, members.Files(), members.Required(), &missing, &leftOut, names)) {
        ReportSaveFailure(member,
            missing.isEmpty() ? WriteFailureText(failure, archive) : SaveFailureText(failure, missing),
            MessageBoxWarning);
        return QString();
    }
    ReportLeftOut(member, leftOut);
    library.GetFileRecord(SceneFileAvatar).SetFile(path);
    return archive;
}

} // namespace Tandrel
